/*
 * Runs the device list page: it styles the form, registers itself as the view the card code works
 * on, and keeps its prompt, repair offer and arrows in step with the hub's signals. CardsView
 * hands the form's widgets to the card code and brings each connected card's click back to
 * slotButtonClicked, which reads the card's number from its object name and passes it on with the
 * frame maker. The stored texts come from SlotAllLanguage, so that has to run before the repair
 * offer is switched. The corner buttons change no window themselves; they send a number over the
 * hub, 2 for minimise and 3 for close.
 */
#include "shell/DialogChange.h"
#include "ui_DialogChange.h"

#include "shell/DeviceCardOpening.h"
#include "shell/DeviceCards.h"
#include "shell/DeviceListValues.h"
#include "widgets/ComboBoxStyle.h"
#include "shell/DeviceListUsbChanged.h"
#include "widgets/DialogPlacement.h"
#include "settings/UpDateRepair.h"
#include "widgets/KeptChoice.h"
#include "widgets/mytoolButtonEnter.h"

#include "core/files/AppPaths.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/device/DeviceSession.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/files/MacroIniStore.h"
#include "core/product/ThemeColors.h"
#include "core/product/Pictures.h"
#include "core/product/ProductModels.h"

#include <QLabel>
#include <QSignalBlocker>

// Null while no list page exists. The constructor sets it and the destructor clears it, so
// callbacks that can run without a page have to test it first.
DialogChange *deviceListPage = nullptr;

namespace {
constexpr int languageBoxVisibleItems = 5;

// A corner button's three looks, as background pictures.
QString CornerButtonStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    // Takes bare paths and writes url() around them, so it needs Pictures::Path; Pictures::Url
    // goes straight after a property instead. The pressed rule stands last because a pressed
    // button is usually hovered too, and of two equally specific rules the later one wins.
    const QString common = QStringLiteral("border:0px;background-position:center;background-repeat:no-repeat;");
    return QStringLiteral("QToolButton{") + common + QStringLiteral("background-image:url(") + normal
           + QStringLiteral(");}QToolButton:hover{background-image:url(") + hover
           + QStringLiteral(");}QToolButton:pressed{background-image:url(") + pressed + QStringLiteral(");}");
}

QString ArrowStyle(const QString &normal, const QString &hover)
{
    // border-image stretches the picture to the button's size, where the corner buttons'
    // background-image keeps its own. With no pressed rule, an arrow held down keeps its hover
    // picture.
    return QStringLiteral("QToolButton{border:0px;border-image:url(") + normal
           + QStringLiteral(");}QToolButton:hover{border-image:url(") + hover + QStringLiteral(");}");
}
} // namespace

DialogChange::DialogChange(QWidget *parent) : QWidget(parent), ui(new Ui::DialogChange)
{
    ui->setupUi(this);
    deviceListPage = this;
    SetDeviceListView(this);
    deviceListPictureDir = AppPaths::PictureDir(QStringLiteral("DialogChange"));

    SetStyles();

    ui->label_2->show();
    ui->label_3->show();
    ui->RightButton->hide();
    ui->LeftButton->hide();

    ui->Repair->hide();
    // A failure text left from an update brings the repair offer up as soon as the page is built.
    // This is settled before SlotAllLanguage runs below, because that picks the prompt by whether
    // Repair is hidden.
    if (!UpdateFailInfoText().isEmpty())
        ui->Repair->show();

    deviceListModelCount =
        ProductModels::ModelTotal();

    ConnectHub(&PostMsg::SigAllLanguage, this, &DialogChange::SlotAllLanguage);
    ConnectHub(&PostMsg::SigLanguageSameA, this, &DialogChange::SlotSameLanguageA);
    ConnectHub(&PostMsg::SigUpDateButton, this, &DialogChange::SlotUpDateButton);
    ConnectHub(&PostMsg::SigEnterKey, this, &DialogChange::SlotEnterKey);
    // The hub's signal brings only later changes, so the current language is applied by hand once.
    // It also fills the texts ShowRepairOffer uses.
    SlotAllLanguage(languageIndex);

    ui->FindVer->hide();

    mytoolButtonEnter::SetCardRefresher(RefreshDeviceCard);
    WatchHotPlug(DeviceListUsbChanged, hotPlugWatchInterval);
}

DialogChange::~DialogChange()
{
    // A page built later takes over the pointer and the registrations. When the older one is then
    // destroyed, it must leave them alone, or the newer page would lose its cards and its view.
    if (deviceListPage == this) {
        // The registered callback outlives the page; it finds no page now.
        deviceListPage = nullptr;
        SetDeviceListView(nullptr);
        mytoolButtonEnter::SetCardRefresher({});
        ForgetDeviceCards();
    }
}

void DialogChange::SetStyles()
{
    const QString labelColor = ThemeColors::Style(QStringLiteral("LabelColor"));
    const QString buttonColor = ThemeColors::Style(QStringLiteral("ButtonColor"));

    // The #frameChange selector confines the picture to the frame. A bare declaration would apply
    // to its child widgets as well.
    ui->frameChange->setStyleSheet(QStringLiteral("#frameChange{border-image:")
                                   + Pictures::Url("DialogChange", "MainBack.png") + QStringLiteral(";}"));
    ui->CloseButton->setStyleSheet(CornerButtonStyle(Pictures::Path("DialogChange", "Close.png"),
                                                     Pictures::Path("DialogChange", "CloseHover.png"),
                                                     Pictures::Path("DialogChange", "CloseClick.png")));
    ui->MinButton->setStyleSheet(CornerButtonStyle(Pictures::Path("DialogChange", "Min.png"),
                                                   Pictures::Path("DialogChange", "MinHover.png"),
                                                   Pictures::Path("DialogChange", "MinClick.png")));
    ui->Repair->setStyleSheet(
        QStringLiteral("QPushButton{border:0px;background-position:center;background-repeat:no-repeat;"
                       "background-image:")
        + Pictures::Url("DialogChange", "Repair.png") + QStringLiteral(";}"));
    ui->RightButton->setStyleSheet(
        ArrowStyle(Pictures::Path("DialogChange", "Right.png"), Pictures::Path("DialogChange", "RightClick.png")));
    ui->LeftButton->setStyleSheet(
        ArrowStyle(Pictures::Path("DialogChange", "Left.png"), Pictures::Path("DialogChange", "LeftClick.png")));

    ApplyComboBoxStyleListLater(ui->comboBox, QStringLiteral("DialogChange"));
    ui->comboBox->setMaxVisibleItems(languageBoxVisibleItems);

    ui->FindVerlaebl->setStyleSheet(QStringLiteral("color:") + labelColor + QStringLiteral(";"));
    ui->NewHong->setStyleSheet(QStringLiteral("QToolButton{border:0px;color:") + buttonColor
                               + QStringLiteral(";border-image:") + Pictures::Url("WarningDialog", "Confirm.png")
                               + QStringLiteral(";}QToolButton:pressed{border-image:")
                               + Pictures::Url("WarningDialog", "ConfirmClick.png") + QStringLiteral(";}"));
    ui->CloseButton_2->setStyleSheet(CornerButtonStyle(Pictures::Path("WarningDialog", "Close.png"),
                                                       Pictures::Path("WarningDialog", "CloseHover.png"),
                                                       Pictures::Path("WarningDialog", "CloseClick.png")));
    ui->FindVer->setStyleSheet(
        QStringLiteral("#FindVer{border:0px;background-position:center;background-repeat:no-repeat;"
                       "background-image:")
        + Pictures::Url("WarningDialog", "BackGround.png") + QStringLiteral(";}"));
    ui->NoApear->setStyleSheet(QStringLiteral("QCheckBox{color:") + labelColor
                               + QStringLiteral(";}QCheckBox::indicator:checked{image:")
                               + Pictures::Url("WarningDialog", "CheckBoxCheck.png")
                               + QStringLiteral(";}QCheckBox::indicator:unchecked{image:")
                               + Pictures::Url("WarningDialog", "CheckBox.png") + QStringLiteral(";}"));
}

// Builds a fresh view at each call. Its pointers belong to the form, so a view must not be used
// after the page is gone, and tipFont is the font as it stands at the call.
DeviceCardsView DialogChange::CardsView()
{
    DeviceCardsView view;
    view.page = this;
    view.stack = ui->stackedWidget;
    view.prompt = ui->label_2;
    view.pageHint = ui->label_3;
    view.nextButton = ui->RightButton;
    view.previousButton = ui->LeftButton;
    view.tipFont = ui->NoApear->font();
    // Call this once per card: a second connection would deliver each click twice. With the page
    // as receiver, the connection ends when the page does.
    view.connectCard = [this](QAbstractButton *card) {
        connect(card, &QAbstractButton::clicked, this, &DialogChange::slotButtonClicked);
    };
    return view;
}

void DialogChange::ShowRepairOffer(bool shown)
{
    // Button and prompt change together, so the repair notice shows exactly while the offer does.
    ui->Repair->setVisible(shown);
    ui->label_2->setText(shown ? repairNoticeText : connectPromptText);
}

void DialogChange::WindowClosedA()
{
    close();
}

void DialogChange::WindowMinA()
{
    showMinimized();
}

void DialogChange::on_MinButton_clicked()
{
    PostMsg::GetInstance()->EmitSigChangeSize(2);
}

void DialogChange::on_CloseButton_clicked()
{
    PostMsg::GetInstance()->EmitSigChangeSize(3);
}

void DialogChange::SetDeviceFrameMaker(DeviceFrameMaker maker)
{
    frameMaker = std::move(maker);
}

void DialogChange::on_Repair_clicked()
{
    // Every page of the device frame is asked for before the repair window opens; the returned
    // pointer is not needed here. Without a maker the repair still goes ahead.
    if (frameMaker)
        frameMaker(Dialog::Pages::All);
    UpDateRepair *repair = updateRepairDialog();
    CentreOn(repair, this);
    repair->ResetView();
    // Modality takes effect only when set before the window is shown. show() returns at once, so
    // nothing here waits for the repair to end.
    repair->setModal(true);
    PostMsg::GetInstance()->EmitSigRepairCheckUpdate();
    repair->show();
}

void DialogChange::on_comboBox_activated(int index)
{
    // A choice that could not be kept is not announced, so the pages stay in their present
    // language. Otherwise this page's own texts change through SlotAllLanguage, by the signal sent
    // next.
    if (!KeepLanguageChoice(ui->comboBox, index, this))
        return;
    PostMsg::GetInstance()->EmitSigAllLanguage(index);
    PostMsg::GetInstance()->EmitSigLanguageSameB(index);
}

void DialogChange::SlotSameLanguageA(int index)
{
    // The box only mirrors a language chosen elsewhere; the blocker keeps its index change from
    // being announced as a new one.
    const QSignalBlocker quiet(ui->comboBox);
    ui->comboBox->setCurrentIndex(index);
}

void DialogChange::SlotUpDateButton(bool ok)
{
    ShowRepairOffer(!ok);
}

void DialogChange::SlotEnterKey()
{
    // One press does one thing. With both the notice and the repair offer up, the first Enter
    // closes the notice and the second opens the repair.
    if (!ui->FindVer->isHidden())
        ui->FindVer->hide();
    else if (!ui->Repair->isHidden())
        on_Repair_clicked();
}

void DialogChange::on_CloseButton_2_clicked()
{
    ui->FindVer->hide();
}

void DialogChange::on_NewHong_clicked()
{
    ui->FindVer->hide();
}

void DialogChange::on_NoApear_clicked(bool checked)
{
    // Recorded only: nothing shows the new-firmware notice yet.
    if (MacroIniStore::GetInstance()->WriteValue(QStringLiteral("FindNew"), QStringLiteral("IsShow"),
                                                 checked ? QStringLiteral("1") : QStringLiteral("0")))
        return;
    // The click has already switched the box, so !checked is its state before: ticking it gives
    // checked true, and a failed write passes on false.
    ShowSettingNotKept(ui->NoApear, !checked, this);
}


void DialogChange::changeEvent(QEvent *event)
{
    // The program installs no translator; should one raise this, the form's
    // own texts come back with English in the box. Other change events are
    // not passed on.
    if (event->type() == QEvent::LanguageChange) {
        const QSignalBlocker quiet(ui->comboBox);
        ui->retranslateUi(this);
        ui->comboBox->setCurrentIndex(0);
    }
}

void DialogChange::on_RightButton_clicked()
{
    ui->label_2->hide();
    ui->label_3->show();
    const int current = ui->stackedWidget->currentIndex();
    // True when the page about to show is the last. With two pages and page 0 showing, 0 + 2
    // equals 2, so the arrows swap and page 1 comes up.
    if (current + 2 == ui->stackedWidget->count()) {
        ui->LeftButton->show();
        ui->RightButton->hide();
    }
    ui->stackedWidget->setCurrentIndex(current + 1);
}

void DialogChange::on_LeftButton_clicked()
{
    ui->label_2->hide();
    ui->label_3->show();
    const int current = ui->stackedWidget->currentIndex();
    // Page 1 is showing, so the step leads to page 0, where there is nothing further left.
    if (current == 1) {
        ui->LeftButton->hide();
        ui->RightButton->show();
    }
    ui->stackedWidget->setCurrentIndex(current - 1);
}

void DialogChange::slotButtonClicked()
{
    // sender() is set only while a signal is being delivered; called directly, the slot finds null
    // and does nothing.
    const QObject *card = sender();
    if (!card || !card->objectName().startsWith(QLatin1String("btn")))
        return;
    bool isNumber = false;
    // A card has to be named "btn" followed by its number: "btn12" gives 12, while "btnA" fails
    // the conversion and is ignored.
    const int index = card->objectName().mid(3).toInt(&isNumber);
    if (!isNumber)
        return;
    OpenDeviceOfCard(this, index, frameMaker);
}

void DialogChange::SlotAllLanguage(int index)
{
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // page is not yet on screen, as during construction, and the wrong prompt would be chosen.
    if (ui->Repair->isHidden())
        ui->label_2->setText(LanguageText(homeTexts, index, QStringLiteral("PleaseEnter")));
    ui->label_3->setText(LanguageText(homeTexts, index, QStringLiteral("ClickIn")));
    connectPromptText = LanguageText(homeTexts, index, QStringLiteral("PleaseEnter"));
    offlineTipText = LanguageText(homeTexts, index, QStringLiteral("DialogOffline"));
    pairTipText = LanguageText(homeTexts, index, QStringLiteral("PairTips_z"));
    repairNoticeText = LanguageText(homeTexts, index, QStringLiteral("RepairDevice"));
    // Done after repairNoticeText is renewed, or the prompt would keep the previous language.
    if (!ui->Repair->isHidden())
        ui->label_2->setText(repairNoticeText);
    ui->FindVerlaebl->setText(LanguageText(homeTexts, index, QStringLiteral("UpgradeTips")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->NoApear->setText(LanguageText(homeTexts, index, QStringLiteral("NoApear")));
    newFirmwareTipText = LanguageText(homeTexts, index, QStringLiteral("NewVerTips"));
    // Icons already made hold their own copy of the tool tip, so each is rewritten. qAsConst keeps
    // the loop from detaching the shared list.
    for (QLabel *icon : qAsConst(offlineIcons)) {
        icon->setToolTip(offlineTipText + QLatin1Char('\n') + pairTipText);
        icon->setFont(ui->NoApear->font());
    }
}
