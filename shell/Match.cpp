/*
 * Runs a modal pairing dialog and then sets the device connection up again for whoever opened it.
 * Open picks the receiver through PreparePairing and waits; a 100 ms check decides whether pairing
 * is possible, and a click points the report connection at PairResultCallback and starts the
 * pairing. From then on one timer asks for the status and looks for the receiver, while another
 * moves the dots on the button. The outcome comes through hub signals, or from the receiver's path
 * having gone. While pairingActive is set the dialog refuses to close.
 */
#include "shell/Match.h"

#include "ui_Match.h"

#include "shell/DeviceListUsbChanged.h"
#include "shell/DeviceListValues.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/link/DevicePageHotPlug.h"
#include "core/device/DeviceSession.h"
#include "core/device/PairingState.h"
#include "core/product/Pictures.h"
#include "core/product/ProductModels.h"
#include "core/base/ProgramTimer.h"
#include "core/product/ThemeColors.h"
#include "core/base/TraceCategories.h"

#include <QDebug>

namespace {
// All three are in milliseconds, as the timers' setInterval takes them.
constexpr int modeCheckInterval = 100;
constexpr int statusPollInterval = 1000;
constexpr int dotStepInterval = 500;
// The settings page's opener sits the dialog this far left of and above centre.
const QPoint settingsPageOffset(-70, -30);

// Both arguments go into the style sheet as they are, so callers pass complete values, such as
// rgb(0,0,0) for the colour.
QString PairButtonStyle(const QString &textColor, const QString &pictureUrl)
{
    return QStringLiteral("QPushButton{border:0px;background-position:center;background-repeat:no-repeat;color:")
           + textColor + QStringLiteral(";background-image:") + pictureUrl + QStringLiteral(";}");
}

// The report connection back on the opened device with the data callback.
void RestartReportConnection(UsbReportCallback dataCallback)
{
    // The local array keeps the bytes alive for both pointers during the call.
    const QByteArray path = CurrentDevicePath();
    UsbServerC_Start(path.constData(), path.constData(), dataCallback);
}

} // namespace

Match::Match(QWidget *parent) : NoticeDialog(parent), ui(new Ui::Match)
{
    ui->setupUi(this);
    ScaleFonts();
    ApplyWindowFlags();
    setFixedSize(size());

    const QString labelColor = ThemeColors::Style(QStringLiteral("LabelColor"));
    // The #textEdit selector keeps the style to this widget; without one, Qt would hand it down to
    // the child widgets too.
    ui->textEdit->setStyleSheet(QStringLiteral("#textEdit{border:0px solid transparent;background:transparent;color:")
                                + labelColor + QStringLiteral(";}"));
    ui->label->setStyleSheet(QStringLiteral("#label{color:") + labelColor + QStringLiteral(";}"));
    ui->MatchA->setStyleSheet(QStringLiteral("#MatchA{border:0px;background-position:center;"
                                             "background-repeat:no-repeat;background-image:")
                              + Pictures::Url("Setting", "BackSecondPage.png") + QStringLiteral(";}"));
    ui->toolButton_2->setStyleSheet(QStringLiteral("QToolButton{border:0px;color:white;background-image:")
                                    + Pictures::Url("Setting", "Picture.png") + QStringLiteral(";}"));
    ui->CloseButton->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;"
                       "background-image:")
        + Pictures::Url("Setting", "CloseSecondPage.png") + QStringLiteral(";}QToolButton:hover{background-image:")
        + Pictures::Url("Setting", "CloseSecondPageHover.png")
        + QStringLiteral(";}QToolButton:pressed{background-image:")
        + Pictures::Url("Setting", "CloseSecondPageClick.png") + QStringLiteral(";}"));
    SetButtonLook(ButtonLook::Ready);

    // Taken at construction; PreparePairing uses it as the receiver's path when the device page is
    // active.
    openedDevicePath = SelectedDevice().path;

    usbModeTimer = new ProgramTimer(this);
    pairTimer = new ProgramTimer(this);
    pairTextTimer = new ProgramTimer(this);
    connect(usbModeTimer, &ProgramTimer::timeout, this, &Match::onUSBTimeupDestroy);
    connect(pairTimer, &ProgramTimer::timeout, this, &Match::onPairTimeupDestroy);
    connect(pairTextTimer, &ProgramTimer::timeout, this, &Match::onTextTimeupDestroy);
    usbModeTimer->setInterval(modeCheckInterval);
    pairTimer->setInterval(statusPollInterval);
    pairTextTimer->setInterval(dotStepInterval);

    ConnectHub(&PostMsg::SigTimerStop, this, &Match::SlotStopTimer);
    ConnectHub(&PostMsg::SigButtonEnable, this, &Match::SlotButtonenable);
    // Connected by hand, since the slot's name does not follow the on_CloseButton_clicked pattern
    // that setupUi connects by itself.
    connect(ui->CloseButton, &QToolButton::clicked, this, &Match::WindowClosedSet);
    FollowAllLanguage(&Match::SlotAllLanguage);

    ui->label->hide();
    ui->textEdit->hide();
}

Match::~Match()
{
}

void Match::Open(MatchOpener opener, QWidget *placeOn, UsbReportCallback dataCallback)
{
    // SettingsPage leaves the flag as it was. PreparePairing reads it only while devicePageActive
    // is not 1.
    if (opener == MatchOpener::DeviceCard || opener == MatchOpener::FrameSpace)
        pairWithOpenedDevice = true;
    else if (opener == MatchOpener::ListSpace)
        pairWithOpenedDevice = false;

    // Lives on the stack until Open returns, so the connection is set up again below while the
    // dialog still exists.
    Match dialog;
    dialog.PreparePairing();
    CentreOn(&dialog, placeOn, opener == MatchOpener::SettingsPage ? settingsPageOffset : QPoint());
    ModalRunner::Run(&dialog);

    switch (opener) {
    case MatchOpener::DeviceCard:
        break;
    case MatchOpener::ListSpace:
        // A pairing leaves the report connection with PairResultCallback; this hands the reports
        // back to the opener's callback.
        RestartReportConnection(dataCallback);
        break;
    case MatchOpener::FrameSpace:
    case MatchOpener::SettingsPage:
        // Closing the dialog registered the list's callback; the device page
        // is still the one shown.
        WatchHotPlug(DevicePageUsbChanged, hotPlugWatchInterval);
        RestartReportConnection(dataCallback);
        break;
    }
}

void Match::PreparePairing()
{
    ui->MatchButton->setShortcut(QKeySequence(Qt::Key_Space));
    pairTextDots = 0;
    pairResult = PairPrepared;
    ui->MatchButton->setEnabled(true);
    SetButtonLook(ButtonLook::Ready);
    ui->MatchButton->setText(startPairText);

    // Must run before a click on the button, which clears devicePageActive and would send this
    // choice down the other branch.
    if (devicePageActive == 1) {
        const DeviceAllInfo opened = SelectedDevice();
        receiverPath = openedDevicePath;
        receiverVid = opened.vid;
        receiverPid = opened.pid;
        receiverWired = opened.wired;
    } else {
        DeviceAllInfo device;
        if (pairWithOpenedDevice)
            device = pairingCandidate;
        else if (!cardDevices.isEmpty())
            device = cardDevices.first();
        // With no card the path stays empty and nothing can be paired.
        receiverPath = device.path;
        receiverVid = device.vid;
        receiverPid = device.pid;
        receiverWired = device.wired;
    }
    // Only the low eight bits are kept: 258 would become 2.
    pairCid = quint8(ProductModels::Cid());

    // The first check comes about 100 ms later and shows either the tips or the label, both hidden
    // by the constructor.
    usbModeTimer->start();
}

void Match::onUSBTimeupDestroy()
{
    // During a pairing canPair and the two texts stay as they were; only the button's enabled
    // state is set again.
    if (!pairingActive) {
        canPair = !receiverWired && !receiverPath.isEmpty();
        ui->label->setVisible(!canPair);
        ui->textEdit->setVisible(canPair);
    }
    ui->MatchButton->setEnabled(canPair);
    // The look is changed only when pairing is impossible. Setting it on every tick would wipe out
    // the success or failure picture.
    if (!canPair)
        SetButtonLook(ButtonLook::Unavailable);
}

void Match::on_MatchButton_clicked()
{
    // The check timer enables the button again soon after a success, so it is this test, not the
    // disabled state, that turns away another click. A failed pairing may be tried again.
    if (pairResult == PairSucceeded || !canPair)
        return;
    pairResult = PairRequested;
    pairTextTimer->start();
    ui->MatchButton->setText(pairingText);
    SetButtonLook(ButtonLook::Ready);
    if (devicePageActive == 1) {
        // The Worker does no handshake while the receiver is pairing.
        devicePageActive = 0;
        pairFromDevicePage = true;
    }
    pairingActive = false;
    StartPairing();
}

void Match::StartPairing()
{
    qCDebug(lcFrame) << "Enter";
    pairingActive = true;
    pairTimer->start();
    const QByteArray path = receiverPath.toLatin1();
    // The connection is opened before the pairing command goes out, so that PairResultCallback is
    // in place for the reports that follow.
    UsbServerC_Start(path.constData(), path.constData(), PairResultCallback);
    UsbServer_EnterDonglePairOnlyCid(pairCid);
}

void Match::onPairTimeupDestroy()
{
    // Only asks; the result is not read here. The rest of the tick checks that the receiver is
    // still plugged in.
    UsbServer_ReadDonglePairStatus();

    const QList<QByteArray> paths = SearchDevicePaths(receiverVid.toLatin1(), receiverPid.toLatin1());
    for (const QByteArray &path : paths) {
        // The whole path must match: another receiver with the same vid and pid does not count as
        // this one.
        if (QString::fromLatin1(path) == receiverPath)
            return;
    }
    if (pairingActive)
        FailOnLostReceiver();
}

void Match::FailOnLostReceiver()
{
    pairTimer->stop();
    pairTextTimer->stop();
    // Lets the dialog close again and the 100 ms check decide canPair afresh.
    pairingActive = false;
    pairResult = PairFailed;
    ui->MatchButton->setText(pairFailText);
    SetButtonLook(ButtonLook::Failed);
    GiveBackDevicePage();
}

void Match::onTextTimeupDestroy()
{
    static const QString dots[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("...")};
    // Keeps the index within the four entries: the ticks show none, one, two and three dots, then
    // 4 goes back to 0, a round of two seconds.
    if (pairTextDots >= 4)
        pairTextDots = 0;
    ui->MatchButton->setText(pairingText + dots[pairTextDots]);
    ++pairTextDots;
}

void Match::SlotStopTimer()
{
    pairTimer->stop();
    pairTextTimer->stop();
}

void Match::SlotButtonenable(int result)
{
    // Values other than 1 and 0 leave the button alone. The timers are stopped by SlotStopTimer,
    // not here.
    if (result == 1) {
        ui->MatchButton->setText(pairSuccessText);
        SetButtonLook(ButtonLook::Succeeded);
        ui->MatchButton->setEnabled(false);
    } else if (result == 0) {
        ui->MatchButton->setText(pairFailText);
        SetButtonLook(ButtonLook::Failed);
    }
}

void Match::WindowClosedSet()
{
    if (pairingActive)
        return;
    // For FrameSpace and SettingsPage, Open puts the device page's watch in place of this one
    // after the dialog has ended.
    WatchHotPlug(DeviceListUsbChanged, hotPlugWatchInterval);
    usbModeTimer->stop();
    pairTimer->stop();
    pairTextTimer->stop();
    close();
}

// QDialog comes here on Escape and on a close event, so the ban on closing during a pairing has to
// be kept here as well as in WindowClosedSet.
void Match::reject()
{
    if (pairingActive)
        return;
    NoticeDialog::reject();
}

void Match::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("NoPair")));
    ui->textEdit->setHtml(LanguageText(pairTexts, index, QStringLiteral("DialogPairTips")));
    // These four are kept because the click, the dot timer and the result slots change the
    // button's text without knowing the language index.
    startPairText = LanguageText(pairTexts, index, QStringLiteral("StartPair"));
    pairingText = LanguageText(pairTexts, index, QStringLiteral("Pairing"));
    pairFailText = LanguageText(pairTexts, index, QStringLiteral("PairFail"));
    pairSuccessText = LanguageText(pairTexts, index, QStringLiteral("PairSuccess"));
    ui->MatchButton->setText(startPairText);
}

void Match::changeEvent(QEvent *event)
{
    // Other change events are not passed on.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void Match::SetButtonLook(ButtonLook look)
{
    const QString buttonColor = ThemeColors::Style(QStringLiteral("ButtonColor"));
    switch (look) {
    case ButtonLook::Ready:
        ui->MatchButton->setStyleSheet(PairButtonStyle(buttonColor, Pictures::Url("Setting", "Pair.png")));
        break;
    case ButtonLook::Succeeded:
        ui->MatchButton->setStyleSheet(PairButtonStyle(buttonColor, Pictures::Url("Setting", "PairSuccess.png")));
        break;
    case ButtonLook::Failed:
        ui->MatchButton->setStyleSheet(PairButtonStyle(buttonColor, Pictures::Url("Setting", "PairFail.png")));
        break;
    case ButtonLook::Unavailable:
        ui->MatchButton->setStyleSheet(PairButtonStyle(QStringLiteral("rgb(0,0,0)"), Pictures::Url("Setting", "Pair.png")));
        break;
    }
}

// Runs on the library's report thread.
void PairResultCallback(const unsigned char *header, int headerLength, const unsigned char *data, int dataLength)
{
    // Qt widgets may be used only on the GUI thread, so the report is passed on without touching
    // the dialog.
    PairingReportCallback(header, headerLength, data, dataLength);
}
