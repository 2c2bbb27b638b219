#pragma once

#include "core/device/DeviceAllInfo.h"
#include "core/protocol/DeviceKinds.h"
#include "core/upgrade/FirmwareImageList.h"
#include "platform/hidusb/HIDUsbTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The firmware upgrade's decisions, for both roads that flash: the settings
// page's upgrade of the opened device (UpgradePlan) and the repair of a
// failed upgrade in the update dialog (RepairPlan). Which part is flashed
// with which image, how many boot-mode devices take it, where a stage's
// percentage puts the bar and how a run ends are decided here, and the
// library's upgrade calls are made here; the two dialogs ask and show the
// answer. The dialogs hear of progress and ends through the hub
// (SigProgress, SigAutoRepair, SigAutoRepairProgress, SigUpDateButton,
// SigLabelText, SigAddUpdate).
//
// Everything here belongs to the GUI thread: the library's upgrade
// callbacks only post their packets there (HandOverUpgradePacket).

using UpgradePacketCallback = void (*)(const UpgradePacket *packet);

// Why an upgrade cannot start, or why a run ended without flashing; each
// dialog shows the text it names.
enum class UpgradeReason {
    None,          // ready: nothing to say
    NoRecord,      // the repair: no four-field record, the view stays
    NoUsb,         // home "NoUSB"
    NoReceiver,    // home "NoRecieve"
    NewestVersion, // keyboard/update "newTips"
    MultiDongle,   // home "MultiDongle"
    MultiMouse,    // home "MultiMouse"
    Error,         // home "Error"
    NoDevice,      // home "NoDevice"
    NotDevice,     // home "NotDevice": none in boot mode
    SameDevice,    // home "SameDevice"
    WiredMode,     // home "WiredMode"
    ErrorFile,     // home "ErrorFile"
};

// The rules both roads share.
namespace UpgradeRules {

// The bar's value for a stage's percent: a run of one stage fills the bar;
// of two, the receiver (stage 0) fills 0-50 and the mouse (stage 1) 50-100.
int StageProgress(int percent, int stageCount, int stage);

// The boot-mode devices that take the first image of images, as the library
// counts them from preset; 0 without asking when no image is queued.
int CountBootDevices(const FirmwareImageList &images, int preset);

// Hands the first image of images to the library, kept in *kept while it
// flashes. False when none is queued (the library is not called) or the
// library refused: no packet will come then.
bool StartFlashing(const FirmwareImageList &images, UpgradePacketCallback callback, QByteArray *kept);

enum class PacketMeaning { Ignored, Progress, Succeeded, Failed };
PacketMeaning Meaning(const UpgradePacket &packet);

} // namespace UpgradeRules

// --- The settings page's upgrade

// Per part: what its last run came to.
enum UpgradePartState : int {
    PartIdle = 0,
    PartFlashing = 1,
    PartSucceeded = 2,
    PartFailed = 3,
    PartSkipped = 4, // ended without flashing
};

extern int dongleUpgradeState;
extern int mouseUpgradeState;
// 210 or 211: the part handed to the library last.
extern int flashingType;
// 2 while both parts are due to be flashed in one run (the bar halves),
// else 1.
extern int upgradeStageCount;
// The image handed to the library last; it stays valid while it flashes.
extern QByteArray flashingImage;
// The run's end is on the dialog already: a failure, a success, a wrong
// mouse.
extern bool upgradeEndShown;

// The UpgradeCallbacks given to the library for the receiver and the mouse.
// They run on the library's thread and post the packet to the GUI thread.
void DongleUpgradeCallback(const UpgradePacket *packet);
void MouseUpgradeCallback(const UpgradePacket *packet);

// The settings page's upgrade of the opened device: a receiver part (image
// type 211) before a mouse part (210). Each part runs on its own timer of
// the page, stepping through 0 look for an image, 1 count the devices and
// start the flashing, 2 flashing, 3 wait for the end packet, 4 end the part.
// The page owns one plan, asks it at each slot and shows what it answers.
class UpgradePlan
{
public:
    struct Versions
    {
        QString receiver;
        QString mouse;
    };

    // The versions of the opened device as the device records give them:
    // an online mouse's own, and its receiver's (the paired one beside a
    // cabled mouse); offline only the receiver's.
    static Versions OpenedVersions();
    // The versions shown, which the checks and the run compare with.
    void SetVersions(const Versions &versions) { shown = versions; }
    void SetVersion(int imageType, const QString &version);
    QString Version(int imageType) const;

    enum class Offer { NoFolder, Nothing, Update };
    // Whether bin holds another image for either part of the shown
    // versions; sets the update-available flags and tells the summary page
    // (SigAddUpdate). NoFolder changes nothing.
    Offer CheckForNewImages();

    // Prepares an upgrade: None when one can start (the stage count set,
    // the receiver image named), otherwise why not.
    UpgradeReason Check();

    // The user's start. Clears the boot counts and begins a run; what the
    // page then starts:
    enum class RunStart {
        MouseRepair, // the mouse part, program-started
        Receiver,    // the receiver part
        UpToDate,    // the receiver needs nothing: the marks go, the due part continues
        Nothing,     // a part is running already
    };
    RunStart BeginRun();

    // The receiver part's start: the rate class of the opened device, and
    // whether the part may start.
    bool MayStartReceiver();
    enum class MouseStart { WrongMouse, Start, UpToDate, Nothing };
    // The mouse part's start. WrongMouse: the cabled mouse is not the opened
    // model; the dialog has been told (its failure view at half).
    MouseStart MayStartMouse();
    // A part starts: busy, step 0, the online check paused.
    void BeginPart(int imageType);

    // Which part is due after another ended well (succeeded or skipped):
    // the mouse after the receiver, the receiver after the mouse; a due part
    // is program-started. MouseDue, asked first, clears the boot counts.
    bool MouseDue();
    bool ReceiverDue();

    enum class StepOutcome {
        Nothing,        // the step ran; nothing to show
        PartEnded,      // the part ended here: show its end (FinishPart)
        NoSingleDevice, // no device or several: show its end and the warning
        EndOfPart,      // step 4: the part is over, chain to the next
    };
    // One step of a part; versionText is the part's shown version. The
    // part's timer runs the step due (StepDue).
    StepOutcome Step(int step, int imageType, const QString &versionText);
    int StepDue() const { return upgradeStep; }
    // The devices step 1 counted when it answered NoSingleDevice.
    int CountedDevices() const { return countedDevices; }

    // End of a part: the online check back, the records and flags of a
    // success, the summary's marks; the part's state, for the page's view.
    int FinishPart(int imageType);
    // Step 4 of a part: it is no longer active or busy.
    void EndPart(int imageType);

    // The warning of a part that found no device or several: the reason to
    // show, or None when the user started the part (the page shows its
    // mark then). Clears autoStarted.
    UpgradeReason PartWarning();

    // How the run ended, once no part is busy: a success no packet showed
    // is shown now (SigProgress success); a run that flashed nothing gives
    // the reason the dialog shows. None while a part is busy, when the end
    // is shown already, or when no run was begun.
    UpgradeReason EndRun();

    // SetVer(4): the part flags back to idle.
    void ResetPartFlags();
    bool ReceiverUpToDate() const { return receiverUpToDate; }
    void ClearReceiverUpToDate() { receiverUpToDate = false; }
    void SetAutoStarted(bool started) { autoStarted = started; }
    // The check found the mouse in its boot loader after a failed upgrade.
    bool MouseRepairPending() const { return mouseRepairPending == 1; }

private:
    bool LookForImage(bool mouse, const QString &versionText);
    bool PickImage(bool mouse, const QString &versionText);
    UpgradeReason CheckRepairRoad(const DeviceAllInfo &entry, const QStringList &record,
                                  const QString &mouseImageName);
    void EndWithoutFlashing(int imageType, int state, UpgradeReason reason);

    Versions shown;
    bool receiverUpToDate = false;
    bool mouseUpToDate = false;
    bool receiverUpgradeActive = false;
    bool mouseUpgradeActive = false;
    int upgradeStep = 0;
    QStringList receiverPaths;
    bool autoStarted = false;
    QString receiverImageName;
    QString modelGroup;
    // The receivers in their boot loaders that take the image of each rate
    // class, by position in receiverRateClasses (slowest first).
    std::array<int, receiverRateClasses.size()> bootCounts{};
    int mouseRepairPending = 0;
    int countedDevices = 0;

    // The run the user began: the parts it handed to the library, and why
    // the last part that flashed nothing ended.
    bool runBegun = false;
    bool receiverFlashedInRun = false;
    bool mouseFlashedInRun = false;
    UpgradeReason unflashedReason = UpgradeReason::NewestVersion;
};

// --- The repair of a failed upgrade

// The repair's program-wide values, one set for every update dialog.
// UpdateFailInfo split on "," by the last check (empty parts kept).
extern QStringList updateFailFields;
// A progress packet arrived in the running stage: the buttons do nothing.
extern bool repairProgressSeen;
// 0: the receiver image (211) is being flashed, 1: the mouse image (210).
extern int repairStage;
// 0: the record names the receiver, 1: the mouse.
extern int repairFailedPart;
// 2 when a receiver and a mouse image were both found, else 1.
extern int repairStageCount;
// The record's rate class (1, 2, 4, 8; 0 when none).
extern int repairRateClass;
// The record's CID; the MID of the model group the record names.
extern int repairCid;
extern int repairMid;
// MM of that model group.
extern QString repairMouseImageName;

// The repair of the part UpdateFailInfo names, from the device list or the
// main window's Space key: the receiver image first, then (after it) the
// mouse. Whether a repair flashing runs is UiState's IsRepairRunning.
class RepairPlan
{
public:
    // Prepares a repair from the record and the devices the device list
    // holds: None when exactly one device can take the failed part's image.
    // NoRecord changes nothing; NotDevice and SameDevice with an image
    // queued also end a repair marked running.
    UpgradeReason Check();

    // The main window's road: the image its caller queued in
    // repairImageList, for a receiver card of deviceKind (which gives the
    // rate class a failure records). ErrorFile when none is queued.
    UpgradeReason TakeQueuedImage(int deviceKind);

    bool ImageReady() const { return imageReady; }
    // Starts the repair flashing (only when an image is ready): ErrorFile
    // when the images vanished since the check (the device list is told),
    // otherwise None, also when the library refused (the end is reported).
    UpgradeReason Start();

    // The UpgradeCallback given to the library. Runs on the library's
    // thread: it copies the packet and posts it to the GUI thread, where the
    // repair's state changes.
    static void FirmwareUpgradeCallback(const UpgradePacket *packet);

private:
    static void HandleUpgradePacket(UpgradePacket packet);
    static void EndRefusedStart();
    static void FinishRepair(bool succeeded);
    static bool StartRepairFlash();
    bool QueueRepairImages();
    UpgradeReason CheckListedDevices(int failedMid) const;
    int ReceiversPresent(const QStringList &fields) const;

    int failedType = 0;
    QString repairReceiverImageName;
    QString repairGroup;
    bool imageReady = false;
    bool upgradeRequested = false;
};
