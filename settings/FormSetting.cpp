// The settings page: its construction and styles, its texts, the language,
// autostart, pairing and the factory reset; the firmware checks and the
// upgrade run lie in FormSettingUpgrade.cpp.

#include "settings/FormSetting.h"

#include "ui_FormSetting.h"

#include "core/files/Autostart.h"
#include "core/device/DeviceGlobals.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/base/ProgramTimer.h"
#include "core/product/ThemeColors.h"
#include "platform/Launcher.h"
#include "settings/UpDateRepair.h"
#include "settings/UpDateWarning.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/FactoryReset.h"
#include "widgets/KeptChoice.h"
#include "widgets/ThemeStyles.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

const QString settingsPictureFolder = QStringLiteral("FormSetting");
constexpr int checkInterval = 1000;
// The size at 96 dpi; SlotAllLanguage scales it for other screens from its second call on.
constexpr int upgradeButtonPointSize = 10;
// Added at every scroll position, so the version label also stands this much below its form
// position when scrolled back to the top.
constexpr int scrollLabelDrop = 10;
const char programVersion[] = "1.0.2.0";

// Where the two version labels start, per language (English, Chinese,
// Russian): one column right of the longer caption, so that the two values
// start at one x.
constexpr int versionX[] = {202, 150, 270};
constexpr int receiverVersionY = 155;
constexpr int mouseVersionY = 185;

// Company items by language: English shows the name and the English web
// address, the others the local name and the local address.
enum CompanyItem { CompanyName = 0, CompanyNameLocal = 1, CompanyWebLocal = 2, CompanyWebEnglish = 3 };

// The one opener shared by every settings page. As a static inside a function it is created on
// first use, so it can be set before a page exists.
FormSetting::PairingOpener &PairingOpenerSlot()
{
    static FormSetting::PairingOpener opener;
    return opener;
}

} // namespace

void FormSetting::SetPairingOpener(PairingOpener opener)
{
    PairingOpenerSlot() = std::move(opener);
}

FormSetting::FormSetting(QWidget *parent)
    : QWidget(parent), ui(new Ui::FormSetting)
{
    // The form comes first: all the connections, styles and texts below work on its widgets.
    ui->setupUi(this);
    ui->NewLabel->hide();
    ui->Receive_2->hide();

    ConnectHub(&PostMsg::SigLanguageSameB, this, &FormSetting::SlotLanguageSameB);
    ConnectHub(&PostMsg::SigLabelText, this, &FormSetting::SlotLabelText);
    ConnectHub(&PostMsg::SigLabelTextB, this, &FormSetting::SlotLabelTextB);
    ConnectHub(&PostMsg::SigUpdateFrame, this, &FormSetting::SlotUpdateFrame);
    ConnectHub(&PostMsg::SigSetNewVer, this, &FormSetting::SetVerText);
    ConnectHub(&PostMsg::SigSetver, this, &FormSetting::SetVer);
    ConnectHub(&PostMsg::SigCheckUpdate, this, &FormSetting::SlotCheckUpdate);
    ConnectHub(&PostMsg::SigUpdateStart, this, &FormSetting::on_Start);
    ConnectHub(&PostMsg::SigContinue, this, &FormSetting::SlotContinue);
    // The emitters of these wait until the slot has run, so they stay
    // connected although the page does nothing with them.
    ConnectHub(&PostMsg::SigRGBValue, this, &FormSetting::SlotRGBValue);
    ConnectHub(&PostMsg::SigLongRangeMode, this, &FormSetting::SlotLongRangeMode);
    ConnectHub(&PostMsg::SigForm, this, &FormSetting::SlotForm);
    ConnectHub(&PostMsg::SigFormReset, this, &FormSetting::SlotFormResetForm);
    ConnectHub(&PostMsg::SigFormB, this, &FormSetting::SlotFormB);
    ConnectHub(&PostMsg::SigLightToFrom, this, &FormSetting::SlotLightToFrom);
    connect(ui->scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &FormSetting::SlotScroolChange);

    // The program's one update and repair dialog exists from here on; the
    // device list and the device-page hot-plug rely on it.
    updateRepairDialog()->hide();
    // Built without a parent, so no widget deletes it; the unique_ptr is its only owner.
    updateWarning = std::make_unique<UpDateWarning>(nullptr);

    ApplyStyles();

    // Both timers are only prepared here and are children of the page; nothing in this constructor
    // starts them.
    dongleCheckTimer = new ProgramTimer(this);
    dongleCheckTimer->setInterval(checkInterval);
    connect(dongleCheckTimer, &ProgramTimer::timeout, this, &FormSetting::onDongleCheckTimer);
    mouseCheckTimer = new ProgramTimer(this);
    mouseCheckTimer->setInterval(checkInterval);
    connect(mouseCheckTimer, &ProgramTimer::timeout, this, &FormSetting::onMouseCheckTimer);

    // The position from the form, which SlotScroolChange uses as its fixed base.
    versionLabelPos = ui->label->pos();
    // setChecked emits no clicked signal, so showing the stored setting does not call
    // Autostart::Set.
    ui->checkBox->setChecked(Autostart::Enabled());

    ConnectHub(&PostMsg::SigAllLanguage, this, &FormSetting::SlotAllLanguage);
    // The signal only brings later changes, so the present language is applied by hand. This is
    // also the first call that SlotAllLanguage treats differently for its font.
    SlotAllLanguage(languageIndex);
}

// Defined here, where UpDateWarning is a complete type, as the unique_ptr needs to delete it.
FormSetting::~FormSetting() = default;

void FormSetting::ApplyStyles()
{
    const QString labelStyle = LabelStyle();
    for (QLabel *label : {ui->label, ui->label_2, ui->label_3, ui->label_4, ui->label_5, ui->label_6, ui->label_7,
                          ui->label_8, ui->label_9, ui->label_10})
        label->setStyleSheet(labelStyle);

    const QString buttonColor = ThemeColors::Style(QStringLiteral("ButtonColor"));
    const QString labelColor = ThemeColors::Style(QStringLiteral("LabelColor"));
    // Only the body of a rule: the selector is put in front below, because one button is a
    // QPushButton and the other a QToolButton and each matches only its own class.
    const QString pictureButton = QStringLiteral("{border:0px;background-position:center;background-repeat:no-repeat;"
                                                 "color: ")
                                  + buttonColor + QStringLiteral(";background-image: ")
                                  + Pictures::Url("FormSetting", "PariButton.png") + QStringLiteral(";}");
    ui->pushButton_2->setStyleSheet(QStringLiteral("QPushButton") + pictureButton);
    ui->Reset->setStyleSheet(QStringLiteral("QToolButton") + pictureButton);

    const QString linkHead = QStringLiteral("QPushButton{border:none;background:transparent;color: ") + labelColor;
    ui->pushButton->setStyleSheet(linkHead + QStringLiteral(";text-align : left;padding-right:1px;}"));
    const QString rightLink = linkHead + QStringLiteral(";text-align : right;padding-right:1px;}");
    ui->pushButton_3->setStyleSheet(rightLink);
    ui->pushButton_4->setStyleSheet(rightLink);

    // Each rule names its marker by object name, so the picture applies to that widget alone and
    // is not passed on to its tooltip.
    for (QToolButton *marker :
         {ui->TitleButton_2, ui->TitleButton_3, ui->TitleButton_4, ui->TitleButton_5, ui->TitleButton_8})
        marker->setStyleSheet(QLatin1Char('#') + marker->objectName() + QStringLiteral("{border-image: ")
                              + Pictures::Url("FormSetting", "Title.png") + QStringLiteral(";}"));
    ui->toolButton->setStyleSheet(QStringLiteral("#toolButton{border-image: ")
                                  + Pictures::Url("FormSetting", "Mouse.png") + QStringLiteral(";}"));

    ApplyComboBoxStyle(ui->comboBox, settingsPictureFolder);

    ui->checkBox->setStyleSheet(QStringLiteral("#checkBox{color: rgb(255, 255, 255);}#checkBox::indicator:unchecked"
                                               "{image: ")
                                + Pictures::Url("FormSetting", "CheckBox.png")
                                + QStringLiteral(";}#checkBox::indicator:checked{image: ")
                                + Pictures::Url("FormSetting", "CheckBoxChecked.png")
                                + QStringLiteral(";}"));

    const QString mark = QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:"
                                        "no-repeat;color: rgb(255,106,0);background-image: ")
                         + Pictures::Url("FormSetting", "Picture.png") + QStringLiteral(";}");
    ui->toolButton_2->setStyleSheet(mark);
    ui->toolButton_3->setStyleSheet(mark);
    // Both marks are styled once but start hidden.
    ui->toolButton_2->hide();
    ui->toolButton_3->hide();

    ui->scrollArea->setFrameShape(QFrame::NoFrame);
    ui->scrollAreaWidgetContents->setStyleSheet(QStringLiteral("background-color:transparent;border:none;"));
}

// Returns a rule that is still open: the caller must add its picture and the closing brace, or the
// style sheet is invalid.
QString FormSetting::UpdateButtonHead() const
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;color: ")
           + ThemeColors::Style(QStringLiteral("ButtonColor"));
}

void FormSetting::SetConfirmStyle()
{
    // border-image stretches the picture to the button's size, whereas the background-image of the
    // waiting style is drawn at its own size.
    ui->Receive_2->setStyleSheet(UpdateButtonHead() + QStringLiteral(";border-image: ")
                                 + Pictures::Url("FormSetting", "Confirm.png") + QStringLiteral(";}"));
}

void FormSetting::SetWaitUpdateStyle()
{
    // The hover rule changes only the picture; colour and position still come from the first rule.
    ui->Receive_2->setStyleSheet(UpdateButtonHead() + QStringLiteral(";background-image: ")
                                 + Pictures::Url("FormSetting", "WaitUpdate.png")
                                 + QStringLiteral(";}QToolButton::hover{background-image: ")
                                 + Pictures::Url("FormSetting", "WaitUpdateHover.png")
                                 + QStringLiteral(";}"));
}

void FormSetting::SlotAllLanguage(int language)
{
    // The start-up pass scales the first call's font with every other font
    // of the main window; later calls scale their own.
    QFont font(QStringLiteral("微软雅黑"));
    qreal pointSize = upgradeButtonPointSize;
    if (fontScaledOnce) {
        // At 120 dpi the factor is 120 / 96 = 1.25, which turns 10 points into 8. Without a
        // screen, 96 dpi leaves the size unchanged.
        const qreal dpi = screen() ? screen()->logicalDotsPerInchX() : 96.0;
        pointSize /= dpi / 96.0;
    }
    font.setPointSizeF(pointSize);
    ui->Receive_2->setFont(font);
    // Set at the end of the first call, so that only that call uses the unscaled size.
    fontScaledOnce = true;

    // versionX has three entries, so the bounded index picks the column: 2 puts both versions at x
    // 270. The text lookups below are given the language as it came.
    const int place = BoundedLanguageIndex(language);
    ui->label_5->move(versionX[place], receiverVersionY);
    ui->label_7->move(versionX[place], mouseVersionY);
    ui->Receive_2->move(280, 170);
    ui->toolButton_2->move(460, 160);
    ui->toolButton_3->move(460, 190);

    const bool english = place == 0;
    ui->pushButton_4->setText(CompanyInfoText(english ? CompanyName : CompanyNameLocal));
    // This caption is also the address that on_pushButton_3_clicked opens, so it has to stay a
    // usable address in every language.
    ui->pushButton_3->setText(CompanyInfoText(english ? CompanyWebEnglish : CompanyWebLocal));

    const auto home = [language](const char *key) { return LanguageText(homeTexts, language, QLatin1String(key)); };
    const auto settings = [language](const char *key) {
        return LanguageText(settingsTexts, language, QLatin1String(key));
    };
    ui->label->setText(home("Version") + QLatin1String(programVersion));
    ui->label_2->setText(settings("Language"));
    ui->label_3->setText(settings("DeviceInfo"));
    ui->label_4->setText(settings("DongleVersion"));
    ui->label_6->setText(settings("MouseVersion"));
    ui->label_8->setText(LanguageText(pairTexts, language, QStringLiteral("PairTool")));
    ui->pushButton_2->setText(LanguageText(pairTexts, language, QStringLiteral("Pair")));
    upgradeText = LanguageText(updateTexts, language, QStringLiteral("Upgrade"));
    // Puts the ordinary caption back, also over one set by SetVerText.
    ui->Receive_2->setText(upgradeText);
    ui->label_9->setText(home("Others"));
    ui->label_10->setText(home("AutoOpen"));
    ui->Reset->setText(settings("Restore"));
    ui->pushButton->setText(home("WindowSet"));
    // This and the other texts stored in members are not shown here; they are fetched again on
    // each language change so that later messages appear in the present language.
    wiredModeText = WiredModeText(language);
    noDeviceText = home("NoDevice");
    ui->NewLabel->setText(home("LabelTip"));
    sameDeviceText = home("SameDevice");
    newVersionTipText = LanguageText(keyboardUpdateTexts, language, QStringLiteral("newTips"));
    noReceiverText = home("NoRecieve");
    noUsbText = home("NoUSB");
    errorText = home("Error");
    multiMouseText = home("MultiMouse");
    multiDongleText = home("MultiDongle");
    ui->label_12->setText(settings("Restore"));
}

void FormSetting::SlotLanguageSameB(int index)
{
    // Keeps currentIndexChanged from reaching listeners. The activated signal comes only from the
    // user, so on_comboBox_activated does not run and the language is not stored or announced
    // again.
    const QSignalBlocker blocker(ui->comboBox);
    ui->comboBox->setCurrentIndex(index);
}

// Takes a version as news from the device and passes it to the upgrade plan, the page, the hub and
// the selected device's record. The numbering differs between the two sides: here 0 is the
// receiver and 1 the mouse, while SigAddVer uses 1 for the receiver and 0 for the mouse. Any other
// value is ignored.
void FormSetting::SlotLabelText(int which, const QString &version)
{
    PostMsg *hub = PostMsg::GetInstance();
    if (which == 0) {
        upgradePlan.SetVersion(FirmwareImageHeader::receiverImageType, version);
        ui->label_5->setText(version);
        hub->EmitSigAddVer(1, version);
        UpdateSelectedDevice([&version](DeviceAllInfo &device) { device.usbVersion = version; });
    } else if (which == 1) {
        upgradePlan.SetVersion(FirmwareImageHeader::mouseImageType, version);
        ui->label_7->setText(version);
        hub->EmitSigAddVer(0, version);
        UpdateSelectedDevice([&version](DeviceAllInfo &device) { device.firmwareVersion = version; });
    }
}

// For the receiver only: stores and shows its version like SlotLabelText, then also announces
// whether an update is waiting and styles the button to match. The selected device's record is not
// changed here.
void FormSetting::SlotLabelTextB(const QString &version, const QString &update)
{
    upgradePlan.SetVersion(FirmwareImageHeader::receiverImageType, version);
    ui->label_5->setText(version);
    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigAddVer(1, version);
    // Only the exact text "true" counts as newer; an empty string or different capitals mean no
    // update.
    const bool newer = update == QLatin1String("true");
    hub->EmitSigAddUpdate(1, newer);
    if (newer)
        SetWaitUpdateStyle();
    else
        SetConfirmStyle();
}

void FormSetting::SetVerText()
{
    // Changes the caption only; the button's picture is set separately by the two style methods.
    ui->Receive_2->setText(newVersionTipText);
}

void FormSetting::SlotScroolChange(int value)
{
    // Worked out from the form position rather than the present one, so repeated calls do not add
    // up: with a form y of 20 and a scroll value of 30 the label goes to 20 + 30 + 10 = 60.
    ui->label->move(versionLabelPos.x(), versionLabelPos.y() + value + scrollLabelDrop);
}

void FormSetting::SlotRGBValue(DongleRGB *) {}
void FormSetting::SlotLongRangeMode(bool) {}
void FormSetting::SlotForm() {}
void FormSetting::SlotFormResetForm() {}
void FormSetting::SlotFormB() {}
void FormSetting::SlotLightToFrom(int) {}

void FormSetting::mousePressEvent(QMouseEvent *event)
{
    // An accepted press is not passed on to the parent widget, so a click on the page's empty
    // areas ends here.
    event->accept();
}

// --- actions

void FormSetting::on_comboBox_activated(int index)
{
    // False means that the choice was not kept, so no other part of the program may hear of the
    // new language.
    if (!KeepLanguageChoice(ui->comboBox, index, this, QPoint(dialogOffsetX, dialogOffsetY)))
        return;
    PostMsg *hub = PostMsg::GetInstance();
    // Reaches this page as well, through the connection made in the constructor, which is why its
    // own texts are not set here.
    hub->EmitSigAllLanguage(index);
    hub->EmitSigLanguageSameA(index);
}

void FormSetting::on_checkBox_clicked(bool checked)
{
    // The click has already changed the box, so success needs nothing more.
    if (Autostart::Set(checked))
        return;
    // The box shows again what Macro.ini holds.
    ShowSettingNotKept(ui->checkBox, Autostart::Enabled(), this, QPoint(dialogOffsetX, dialogOffsetY));
}


void FormSetting::on_Reset_clicked()
{
    RunFactoryReset(this, QPoint(dialogOffsetX, dialogOffsetY));
}

void FormSetting::on_pushButton_2_clicked()
{
    // An empty opener tests false, so the button does nothing until SetPairingOpener has supplied
    // one.
    if (const PairingOpener &opener = PairingOpenerSlot())
        opener(this);
}

void FormSetting::on_pushButton_clicked()
{
    // What the system's settings do is outside the program; a failure to
    // start them is traced by the launcher.
    Launcher::Instance().RunCommandLine(QLatin1String(windowsMouseSettings));
}

void FormSetting::on_pushButton_3_clicked()
{
    // Opens what the button shows: the English address when the language is English, otherwise the
    // local one.
    Launcher::Instance().OpenUrl(ui->pushButton_3->text());
}
