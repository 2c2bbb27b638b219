#include "shell/Dialog.h"
#include "ui_Dialog.h"

#include "widgets/DialogPlacement.h"
#include "widgets/FactoryReset.h"
#include "shell/CacheSaveNotice.h"
#include "widgets/ModalRunner.h"
#include "widgets/WidgetFonts.h"
#include "shell/Match.h"
#include "shell/PreVier.h"
#include "shell/UpDataParam.h"

#include "advanced/Advanced.h"
#include "buttons/Buttoninterface.h"
#include "core/files/AppPaths.h"
#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceReadHold.h"
#include "core/device/DeviceSession.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/device/OpenedDeviceCache.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"
#include "core/base/ProgramTimer.h"
#include "shell/PageTurnsGiveWay.h"
#include "core/base/TimeSource.h"
#include "core/base/TraceCategories.h"
#include "core/link/Worker.h"
#include "lighting/LampLight.h"
#include "macro/Macro.h"
#include "sensor/Sensor.h"
#include "settings/FormSetting.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QTimer>

namespace {
constexpr int leaveDeviceWait = 100;
constexpr int waitNoticeRaise = 20;
constexpr int lowBatteryLevel = 15;
constexpr char batteryUnknownColour[] = "rgb(191, 191, 191)";

enum PageIndex { SummaryPage = 0, ButtonsPage, SensorPage, MacroPage, LightingPage, AdvancedPage, SettingsPage };

QString PageButtonStyle(const QString &normal, const QString &hover, const QString &checked)
{
    return QStringLiteral("QToolButton{border: 0px;background-position:center;background-repeat:no-repeat;"
                          "background-image: url(")
           + normal + QStringLiteral(");}QToolButton:hover{background-image:  url(") + hover
           + QStringLiteral(");}QToolButton:checked{background-image: url(") + checked + QStringLiteral(");}");
}

QString WindowButtonStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    return QStringLiteral("QToolButton{border:0px;background-image: url(") + normal
           + QStringLiteral(");background-position:center;background-repeat:no-repeat;}"
                            "QToolButton:hover{background-image: url(")
           + hover + QStringLiteral(");}QToolButton:pressed{background-image: url(") + pressed
           + QStringLiteral(");}");
}

QString BatteryChunkStyle(const char *colour)
{
    return QStringLiteral("#progressBar{border: none;background-color: transparent;}"
                          "#progressBar::chunk {background-color: ")
           + QLatin1String(colour) + QStringLiteral(";}");
}

// One device for the frame: the same path on the same kind of connection.
bool SameDevice(const DeviceAllInfo &a, const DeviceAllInfo &b)
{
    return !a.path.isEmpty() && a.path == b.path && a.deviceKind == b.deviceKind;
}
// The frame's dialogs that its pages open.
void SetPageDialogMakers()
{
    // A factory reset, on the button or the settings page, waits with the
    // frame's kind of notice.
    SetFactoryResetWaitNoticeMaker([] {
        auto *notice = new UpDataParam(nullptr);
        notice->StartWaitTimer();
        notice->resetWait = true;
        return notice;
    });
    Buttoninterface::SetImportNoticeMaker([](const QString &path) {
        auto *notice = new UpDataParam(nullptr);
        notice->StartWaitTimer();
        notice->importPending = true;
        notice->importPath = path;
        return notice;
    });
    // The settings page's pair button runs the frame's pairing dialog.
    FormSetting::SetPairingOpener([](QWidget *page) {
        Match::Open(MatchOpener::SettingsPage, page, DeviceDataCallback);
    });
}
} // namespace

Dialog::Dialog(QWidget *parent, Pages pages)
    : QWidget(parent),
      ui(new Ui::Dialog),
      summaryBackground(Pictures::Path("Dialog", "BackGround2.png")),
      pagesBackground(Pictures::Path("Dialog", "BackGround.png")),
      dueTimer(new ProgramTimer(this))
{
    ui->setupUi(this);
    pageFont = font();
    dueTimer->setSingleShot(true);
    connect(dueTimer, &ProgramTimer::timeout, this, &Dialog::RunDue);
    picturePath = AppPaths::PictureDir(QStringLiteral("Dialog"));

    SetPageDialogMakers();
    preVier = new PreVier(this);
    if (pages == Pages::All) {
        // In the order in which the pages join the hub.
        advancedPage = new Advanced(this);
        buttonPage = new Buttoninterface(this);
        lightPage = new LampLight(this);
        macroPage = new Macro(this);
        sensorPage = new Sensor(this);
        settingsPage = new FormSetting(this);
    } else {
        // It joins the hub before the others: it takes none of the device
        // data they share, so nothing reaches them in another order.
        settingsPage = new FormSetting(this);
        keepingForPages = {ConnectHub(&PostMsg::SigMouseIndex, this, &Dialog::KeepMouseIndexForPages),
                           ConnectHub(&PostMsg::SigSelectMouseInfo, this, &Dialog::SelectDeviceForWorker)};
    }
    PlacePages();

    waitNotice = new UpDataParam(nullptr);
    turnsGiveWay = new PageTurnsGiveWay(waitNotice, [this] { BuildPagesInTurns(laterFontFactor); }, this);
    qCDebug(lcFrame, "Start");

    SetStyles();
    ui->label->hide();
    ui->SetButton->hide();

    unusedGroup = new QButtonGroup(this);
    unusedGroup->setExclusive(true);
    pageButtons = new QButtonGroup(this);
    pageButtons->setExclusive(true);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             ui->PreButton, ui->Advanced, ui->ButtonMain, ui->MacroButton, ui->LightsButton, ui->SensorButton,
             ui->FormSetting})
        pageButtons->addButton(button);

    connect(ui->MinButton, &QToolButton::clicked, this, &Dialog::WindowMin);
    ui->PreButton->setChecked(true);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(size());

    ui->stackedWidgetDialog->setCurrentWidget(preVier);

    ConnectHub(&PostMsg::SigSecondPageChange, this, &Dialog::SlotSecondDialog);
    ConnectHub(&PostMsg::SigIsUsb, this, &Dialog::SlotIsUsb);
    ConnectHub(&PostMsg::SigUpDataParam, this, &Dialog::SlotUpDataParam);
    ConnectHub(&PostMsg::SigStartRecord, this, &Dialog::SlotStartRecord);
    ConnectHub(&PostMsg::SigMouseIndex, this, &Dialog::SlotMouseIndex);
    ConnectHub(&PostMsg::SigBattery, this, &Dialog::SlotBattery);
    // Until the chosen mouse answers the header shows nothing of it, and
    // whenever it is found gone (by a write, or by the device link itself)
    // it must not show the connection and battery of a mouse not there.
    ConnectHub(&PostMsg::SigSelectMouseInfo, this, &Dialog::SlotSelectMouseInfo);
    ConnectHub(&PostMsg::SigMouseOffLineo, this, &Dialog::ShowOffline);
    ConnectHub(&PostMsg::SigMouseGone, this, &Dialog::ShowOffline);

    ui->label_3->hide();
    ShowNothingTold();
}

Dialog::~Dialog()
{
    // The notice first: its closing may let the page turns go on, which
    // hold the read again. A frame let go with pages still unbuilt holds no
    // later frame's read.
    delete waitNotice;
    unplacedPageHolder.reset();
    ReleaseDeviceReadsOf(this);
}

void Dialog::PlacePages()
{
    int index = 0;
    for (QWidget *page : std::initializer_list<QWidget *>{preVier, buttonPage, sensorPage, macroPage, lightPage,
                                                          advancedPage, settingsPage}) {
        if (!page || (unplacedPageHolder && page->parentWidget() == unplacedPageHolder.get()))
            continue;
        if (ui->stackedWidgetDialog->indexOf(page) < 0)
            ui->stackedWidgetDialog->insertWidget(index, page);
        ++index;
    }
}

bool Dialog::PagesBuilt() const
{
    return advancedPage && buttonPage && lightPage && macroPage && sensorPage && !unplacedPageHolder;
}

void Dialog::BuildPages(int language, double fontFactor)
{
    laterFontFactor = fontFactor;
    if (PagesBuilt())
        return;
    while (!PagesBuilt())
        BuildNextPage(language);
    RunWhenPagesBuilt();
}

void Dialog::BuildPagesInTurns(double fontFactor)
{
    laterFontFactor = fontFactor;
    if (PagesBuilt() || turnPending)
        return;
    HoldDeviceReads(this);
    turnPending = true;
    QTimer::singleShot(0, this, &Dialog::BuildPageInTurn);
}

void Dialog::BuildPageInTurn()
{
    turnPending = false;
    if (PagesBuilt() || turnsGiveWay->Giving())
        return;
    BuildNextPage(languageIndex);
    if (PagesBuilt())
        RunWhenPagesBuilt();
    else
        BuildPagesInTurns(laterFontFactor);
}

// In the order in which the pages join the hub.
void Dialog::BuildNextPage(int language)
{
    if (unplacedPageHolder) {
        PlaceBuiltPage(std::move(unplacedPageHolder), buttonPage, language);
        return;
    }
    auto fontHolder = std::make_unique<QWidget>();
    fontHolder->setFont(pageFont);
    QWidget *page = nullptr;
    if (!advancedPage) {
        page = advancedPage = new Advanced(fontHolder.get());
    } else if (!buttonPage) {
        // The button page's Worker takes the hub's selection from now on.
        for (const QMetaObject::Connection &keeping : qAsConst(keepingForPages))
            disconnect(keeping);
        keepingForPages.clear();
        page = buttonPage = new Buttoninterface(fontHolder.get());
    } else if (!lightPage) {
        page = lightPage = new LampLight(fontHolder.get());
    } else if (!macroPage) {
        page = macroPage = new Macro(fontHolder.get());
    } else {
        page = sensorPage = new Sensor(fontHolder.get());
    }
    if (page != buttonPage) {
        PlaceBuiltPage(std::move(fontHolder), page, language);
        return;
    }
    // The Worker is made: what waits for it runs now, the handshake with
    // it, and the page takes its place in the next turn, after the wait
    // notice the handshake asks for. Its place costs it a second style pass,
    // nearly half of its build.
    unplacedPageHolder = std::move(fontHolder);
    if (keptMouseIndex) {
        buttonPage->SlotMouseIndex(*keptMouseIndex);
        keptMouseIndex.reset();
    }
    while (!whenWorkerMade.isEmpty())
        whenWorkerMade.takeFirst()();
    if (dueWaitsForWorker) {
        dueWaitsForWorker = false;
        ArmDue();
    }
}

void Dialog::PlaceBuiltPage(std::unique_ptr<QWidget> fontHolder, QWidget *page, int language)
{
    PlacePages();
    // Empty now that the page is in its place.
    fontHolder.reset();
    if (page == buttonPage)
        buttonPage->SlotAllLanguage(language);
    if (laterFontFactor != 0)
        ScaleWidgetFonts(page, laterFontFactor);
}

void Dialog::WhenPagesBuilt(std::function<void()> fn)
{
    whenPagesBuilt.append(std::move(fn));
    if (PagesBuilt())
        RunWhenPagesBuilt();
}

void Dialog::WhenWorkerMade(std::function<void()> fn)
{
    if (buttonPage)
        fn();
    else
        whenWorkerMade.append(std::move(fn));
}

void Dialog::WhenWorkerMadeAt(qint64 due, std::function<void()> fn)
{
    dueFn = std::move(fn);
    dueMs = due;
    dueTimer->stop();
    dueWaitsForWorker = !buttonPage;
    if (!dueWaitsForWorker)
        ArmDue();
}

void Dialog::ArmDue()
{
    if (!PagesBuilt())
        turnsGiveWay->GiveWay();
    const qint64 left = dueMs - TimeSource::NowMs();
    if (left <= 0)
        RunDue();
    else
        dueTimer->start(int(left));
}

void Dialog::RunDue()
{
    const std::function<void()> fn = std::move(dueFn);
    dueFn = nullptr;
    if (fn)
        fn();
    turnsGiveWay->HandshakeRan();
}

void Dialog::StartNoticeWaitHeldForPages()
{
    if (!noticeWaitsForPages)
        return;
    noticeWaitsForPages = false;
    waitNotice->StartWaitTimer();
}

void Dialog::DropWaiting()
{
    ++waitingDrops;
    // A notice up for this device still ends by its timer.
    StartNoticeWaitHeldForPages();
    whenPagesBuilt.clear();
    whenWorkerMade.clear();
    dueWaitsForWorker = false;
    dueTimer->stop();
    dueFn = nullptr;
    turnsGiveWay->End();
}

void Dialog::RunWhenPagesBuilt()
{
    turnsGiveWay->End();
    ReleaseDeviceReadsOf(this);
    StartNoticeWaitHeldForPages();
    // One at a time: what one runs may show the list, which drops the rest.
    while (!whenPagesBuilt.isEmpty())
        whenPagesBuilt.takeFirst()();
}

void Dialog::KeepMouseIndexForPages(int index)
{
    keptMouseIndex = index;
}

void Dialog::SelectDeviceForWorker(const DeviceAllInfo &device)
{
    // The opening reads the selection at once.
    Worker::SelectDevice(device);
}

void Dialog::TakeLanguage(int index)
{
    if (buttonPage)
        buttonPage->SlotAllLanguage(index);
    settingsPage->SlotLanguageSameB(index);
}

void Dialog::SetStyles()
{
    ui->label_2->setStyleSheet(QStringLiteral("#label_2{color: ") + ThemeColors::Style(QStringLiteral("LabelColor"))
                               + QStringLiteral(";}"));
    ShowBackground(SummaryPage);
    // The header, the left column and the page area lie on the background
    // without panel edges of their own.
    for (QFrame *panel : {ui->frame, ui->frame_3, ui->frame_4})
        panel->setStyleSheet(QLatin1Char('#') + panel->objectName() + QStringLiteral("{border:0px;}"));
    ui->BatteryButtonC->setStyleSheet(QStringLiteral("#BatteryButtonC{border:0px;background-image: ")
                                      + Pictures::Url("Dialog", "Battery.png")
                                      + QStringLiteral(";background-position:center;background-repeat:no-repeat;}"));
    ui->label->setStyleSheet(QStringLiteral("#label{border-image: ") + Pictures::Url("Dialog", "Charg.png")
                             + QStringLiteral(";}"));

    ui->PreButton->setStyleSheet(PageButtonStyle(Pictures::Path("Dialog", "Pre.png"),
                                                 Pictures::Path("Dialog", "PreHover.png"),
                                                 Pictures::Path("Dialog", "PreHover.png")));
    ui->ButtonMain->setStyleSheet(PageButtonStyle(Pictures::Path("Dialog", "Home.png"),
                                                  Pictures::Path("Dialog", "HomeHover.png"),
                                                  Pictures::Path("Dialog", "HomeChecked.png")));
    ui->SensorButton->setStyleSheet(PageButtonStyle(Pictures::Path("Dialog", "Sensor.png"),
                                                    Pictures::Path("Dialog", "SensorHover.png"),
                                                    Pictures::Path("Dialog", "SensorChecked.png")));
    ui->MacroButton->setStyleSheet(PageButtonStyle(Pictures::Path("Dialog", "Macro.png"),
                                                   Pictures::Path("Dialog", "MacroHover.png"),
                                                   Pictures::Path("Dialog", "MacroChecked.png")));
    ui->LightsButton->setStyleSheet(PageButtonStyle(Pictures::Path("Dialog", "Light.png"),
                                                    Pictures::Path("Dialog", "LightHover.png"),
                                                    Pictures::Path("Dialog", "LightChecked.png")));
    ui->Advanced->setStyleSheet(PageButtonStyle(Pictures::Path("Dialog", "Advance.png"),
                                                Pictures::Path("Dialog", "AdvanceHover.png"),
                                                Pictures::Path("Dialog", "AdvanceHover.png")));
    ui->FormSetting->setStyleSheet(PageButtonStyle(Pictures::Path("Dialog", "Setting.png"),
                                                   Pictures::Path("Dialog", "SettingHover.png"),
                                                   Pictures::Path("Dialog", "SettingClick.png")));

    ui->CloseButton->setStyleSheet(WindowButtonStyle(Pictures::Path("Dialog", "Close.png"),
                                                     Pictures::Path("Dialog", "CloseHover.png"),
                                                     Pictures::Path("Dialog", "CloseClick.png")));
    ui->MinButton->setStyleSheet(WindowButtonStyle(Pictures::Path("Dialog", "Min.png"),
                                                   Pictures::Path("Dialog", "MinHover.png"),
                                                   Pictures::Path("Dialog", "MinClick.png")));
    ui->SetButton->setStyleSheet(WindowButtonStyle(Pictures::Path("Dialog", "Setting.png"),
                                                   Pictures::Path("Dialog", "SettingHover.png"),
                                                   Pictures::Path("Dialog", "SettingClick.png")));
    ui->UpArrow->setStyleSheet(WindowButtonStyle(Pictures::Path("Dialog", "PageChange.png"),
                                                 Pictures::Path("Dialog", "PageChangeHover.png"),
                                                 Pictures::Path("Dialog", "PageChangeClick.png")));
}

void Dialog::WindowClosed()
{
    on_CloseButton_clicked();
}

void Dialog::WindowMin()
{
    PostMsg::GetInstance()->EmitSigChangeSize(0);
}

void Dialog::on_PreButton_clicked()
{
    ui->stackedWidgetDialog->setCurrentIndex(SummaryPage);
}

void Dialog::on_ButtonMain_clicked()
{
    ShowPage(ButtonsPage);
    PostMsg::GetInstance()->EmitSigAddMacroButton();
}

void Dialog::on_SensorButton_clicked()
{
    ShowPage(SensorPage);
}

void Dialog::on_MacroButton_clicked()
{
    ShowPage(MacroPage);
}

void Dialog::on_LightsButton_clicked()
{
    ShowPage(LightingPage);
}

void Dialog::on_Advanced_clicked()
{
    BuildAllPages();
    PostMsg::GetInstance()->EmitSigtVis(0);
    ui->stackedWidgetDialog->setCurrentIndex(AdvancedPage);
}

void Dialog::on_FormSetting_clicked()
{
    ShowPage(SettingsPage);
}

void Dialog::BuildAllPages()
{
    BuildPages(languageIndex, laterFontFactor);
}

void Dialog::ShowPage(int index)
{
    BuildAllPages();
    ui->stackedWidgetDialog->setCurrentIndex(index);
}

void Dialog::on_SetButton_clicked() {}

void Dialog::on_MouseB_clicked() {}

void Dialog::on_MouseC_clicked() {}

void Dialog::on_stackedWidgetDialog_currentChanged(int index)
{
    ShowBackground(index);
    if (index != SummaryPage)
        ui->UpArrow->show();
}

void Dialog::ShowBackground(int pageIndex)
{
    const bool onSummary = pageIndex == SummaryPage;
    const QString shown =
        onSummary ? Pictures::Url("Dialog", "BackGround2.png") : Pictures::Url("Dialog", "BackGround.png");
    const QString styleSheet = QStringLiteral("#frame_2{border-image: ") + shown + QStringLiteral(";}");
    if (ui->frame_2->styleSheet() == styleSheet)
        return;
    // Before the style sheet loads it.
    (onSummary ? summaryBackground : pagesBackground).OfferToStyleSheets();
    ui->frame_2->setStyleSheet(styleSheet);
}

void Dialog::on_UpArrow_clicked()
{
    // Leaving waits with events running, in which the last page may be
    // built or a pause end: the device is left, nothing is to start for it.
    DropWaiting();
    const CacheSave cache = LeaveDevice([this] {
        ui->PreButton->setChecked(true);
        TimeSource::WaitProcessingEvents(leaveDeviceWait);
    });
    TellIfCacheNotSaved(window(), cache);
}

void Dialog::on_CloseButton_clicked()
{
    DropWaiting();
    // The program closes either way, once the user knows the cache was not kept.
    TellIfCacheNotSaved(this, SaveOpenedDeviceCache());
    PostMsg::GetInstance()->EmitSigChangeSize(1);
}

void Dialog::SlotSecondDialog()
{
    // The list is shown again: nothing waits for the pages any more.
    DropWaiting();
    ui->PreButton->setChecked(true);
    ui->stackedWidgetDialog->setCurrentIndex(SummaryPage);
}

void Dialog::SlotIsUsb(bool usb, bool)
{
    ui->label_4->setStyleSheet(QStringLiteral("QLabel{border-image: ")
                               + (usb ? Pictures::Url("Dialog", "OnLineUsb.png")
                                      : Pictures::Url("Dialog", "OnLineWifi.png"))
                               + QStringLiteral(";}"));
}

void Dialog::SlotUpDataParam(int mode)
{
    // The notice's wait judges the mouse's answer: while the read waits for
    // the pages still to be built here, it begins once they are.
    if (PagesBuilt())
        waitNotice->StartWaitTimer();
    else
        noticeWaitsForPages = true;
    qCDebug(lcFrame, "q");
    if (mode == 1)
        waitNotice->resetWait = true;
    qCDebug(lcFrame, "w");
    CentreOn(waitNotice, this, QPoint(0, -waitNoticeRaise));
    qCDebug(lcFrame, "t1");
    // A handshake while the notice is up, or about to be, only restarts its
    // timer.
    if (waitNotice->isVisible() || noticeOpening)
        return;
    // What the user pressed before the notice showed, queued behind the
    // handshake's signal, reaches the frame first: the modal notice takes
    // only what comes after it. A page button pressed shows its page; the
    // device left meanwhile needs no notice.
    const int dropsBefore = waitingDrops;
    noticeOpening = true;
    QCoreApplication::processEvents();
    noticeOpening = false;
    if (waitingDrops != dropsBefore) {
        noticeWaitsForPages = false;
        waitNotice->StopWaitTimer();
        return;
    }
    ModalRunner::Run(waitNotice);
}

void Dialog::SlotStartRecord(int state)
{
    if (state != 0 && state != 1)
        return;
    for (QWidget *button : std::initializer_list<QWidget *>{ui->PreButton, ui->Advanced, ui->ButtonMain,
                                                             ui->SensorButton, ui->LightsButton, ui->MacroButton,
                                                             ui->FormSetting})
        button->setEnabled(state == 1);
}

void Dialog::SlotBattery(bool charging, int level, bool showPercent)
{
    goneDevice = DeviceAllInfo();
    ui->label->setVisible(charging);
    ui->progressBar->setValue(level);
    ui->label_2->setText(QString::number(level) + (showPercent ? QStringLiteral("%") : QString()));
    ui->progressBar->setStyleSheet(level <= lowBatteryLevel ? BatteryChunkStyle("rgb(152, 43, 34)")
                                                            : BatteryChunkStyle("rgb(0, 255, 153)"));
}

void Dialog::ShowNoBattery()
{
    ui->label->hide();
    ui->label_2->clear();
    ui->progressBar->setValue(0);
    ui->progressBar->setStyleSheet(BatteryChunkStyle(batteryUnknownColour));
}

void Dialog::ShowNothingTold()
{
    ui->label_4->setStyleSheet(QString());
    ShowNoBattery();
}

void Dialog::ShowOffline()
{
    goneDevice = chosenDevice;
    ui->label_4->setStyleSheet(QStringLiteral("QLabel{border-image: ") + Pictures::Url("Dialog", "DisOnline.png")
                               + QStringLiteral(";}"));
    ShowNoBattery();
}

void Dialog::SlotSelectMouseInfo(const DeviceAllInfo &device)
{
    // Chosen again, the mouse found gone is still so until it answers: its
    // handshake is skipped then, and nothing else would tell.
    if (SameDevice(device, goneDevice))
        ShowOffline();
    else
        ShowNothingTold();
    if (!SameDevice(device, chosenDevice))
        preVier->ClearValues();
    chosenDevice = device;
}

void Dialog::SlotMouseIndex(int) {}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12)
        return;
    QWidget::keyPressEvent(event);
}

void Dialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
