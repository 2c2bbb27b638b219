#pragma once

#include "widgets/NoticeDialog.h"

#include "platform/hidusb/HIDUsb.h"

#include <memory>

namespace Ui {
class Match;
}

class ProgramTimer;

// Who opens the pairing dialog. Each places it its own way and puts back
// afterwards what the pairing replaced.
enum class MatchOpener {
    // A card's device needs pairing. The caller sets pairingCandidate to the
    // card's device first. Centred on the device list; nothing afterwards.
    DeviceCard,
    // Space on the device list with one wireless device: pairs the first
    // card. Centred on the main window; restarts the report connection.
    ListSpace,
    // Space on the device frame: pairs the opened device. Centred on the main
    // window; registers the device page's hot-plug callback again (closing
    // the dialog registers the list's) and restarts the report connection.
    FrameSpace,
    // The settings page's pair button. Centred on the page, 70 px left and
    // 30 px up; afterwards as FrameSpace.
    SettingsPage,
};

// The receiver pairing dialog. While a pairing runs, the library's report
// connection is on the receiver with PairResultCallback; the dialog polls the
// pairing status every second, animates its pair button's text and shows
// success or failure on it. It cannot be closed while a pairing runs.
class Match : public NoticeDialog
{
    Q_OBJECT

public:
    explicit Match(QWidget *parent = nullptr);
    ~Match() override;

    // Builds the dialog without parent, prepares it, centres it on placeOn,
    // runs it modally and then does the opener's follow-up; the report
    // connection is restarted on currentDevicePath with dataCallback (not
    // used by DeviceCard).
    static void Open(MatchOpener opener, QWidget *placeOn, UsbReportCallback dataCallback);

    // Chooses the receiver and readies the pair button; every opener calls it
    // after construction and before running the dialog.
    void PreparePairing();

public slots:
    void WindowClosedSet();
    void on_MatchButton_clicked();
    void onPairTimeupDestroy();
    void onUSBTimeupDestroy();
    void onTextTimeupDestroy();
    void SlotStopTimer();
    void SlotButtonenable(int result);
    void SlotAllLanguage(int index);

protected:
    void changeEvent(QEvent *event) override;
    // Escape, like the close button, does nothing while a pairing runs.
    void reject() override;

private:
    enum class ButtonLook { Ready, Succeeded, Failed, Unavailable };

    void StartPairing();
    void SetButtonLook(ButtonLook look);
    void FailOnLostReceiver();

    std::unique_ptr<Ui::Match> ui;
    bool canPair = false;
    QString openedDevicePath;
    quint8 pairCid = 0;
    QString receiverPath;
    QString receiverVid;
    QString receiverPid;
    bool receiverWired = false;
    QString startPairText;
    QString pairingText;
    QString pairFailText;
    QString pairSuccessText;

    int pairTextDots = 0;
    ProgramTimer *usbModeTimer = nullptr;
    ProgramTimer *pairTimer = nullptr;
    ProgramTimer *pairTextTimer = nullptr;
};

// The report callback while pairing (library's report thread): takes the
// receiver's pairing status and tells the dialog through the hub.
void PairResultCallback(const unsigned char *header, int headerLength, const unsigned char *data, int dataLength);
