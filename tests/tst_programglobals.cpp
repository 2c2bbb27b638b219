// The resets of the test support: every program-wide value a test may set up
// is back at its start value after ProgramGlobalsScope::Reset, whichever
// owner it belongs to. Writing the values is what this test checks.

#include "ProgramGlobalsScope.h"

#include "advanced/AngleMove.h"
#include "buttons/FireKeyChoice.h"
#include "buttons/ImportNoticeFlag.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/upgrade/FirmwareImageList.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/device/PairingState.h"
#include "core/device/ScreenClock.h"
#include "core/upgrade/UiState.h"
#include "core/upgrade/UpgradePlan.h"
#include "lighting/MouseLight.h"
#include "lighting/ReceiveLight.h"
#include "lighting/ThreeLed.h"
#include "macro/MacroRecordingFlag.h"
#include "macro/RecordingDelayChoice.h"
#include "settings/WiredModeText.h"
#include "shell/DeviceListValues.h"
#include "shell/NoticeReasons.h"

#include <QTest>

namespace {

struct Row {
    const char *name;
    void (*change)();
    bool (*atStart)();
};

DeviceAllInfo Device()
{
    DeviceAllInfo device;
    device.path = QStringLiteral("/dev/hidraw5");
    device.driveIndex = 2;
    return device;
}

bool IsStart(const DeviceAllInfo &device)
{
    return device.path.isEmpty() && device.driveIndex == 0;
}

const QStringList someTexts{QStringLiteral("0F14")};

// One row per value: a change away from its start, and its start.
const Row rows[] = {
    // the device link
    {"deviceImage", [] { ImageLock()->reportRate = 16; }, [] { return DeviceImageCopy().reportRate == 0; }},
    {"selectedDevice", [] { SetSelectedDevice(Device()); }, [] { return IsStart(SelectedDevice()); }}, // written: the test's subject
    {"foundDevices", [] { SetFoundDevices({Device()}); }, [] { return FoundDevices().isEmpty(); }}, // written: the test's subject
    {"currentDevicePath", [] { SetCurrentDevicePath("a"); }, [] { return CurrentDevicePath().isEmpty(); }}, // written: the test's subject
    {"dongleRgb", [] { SetDongleLedMode(2); }, [] { return DongleRgb().ledMode == 0; }}, // written: the test's subject
    {"dongleLightBar", [] { SetDongleLightBarRecord({1, 2, 3, 4, 5, 6, 1}); }, // written: the test's subject
     [] { return DongleLightBarRecord().mode == 0 && DongleLightBarRecord().on == 0; }},
    {"dongleIndicatorLeds", [] { SetDongleIndicatorLedsRecord({{1, 2, 3}}); }, // written: the test's subject
     [] { return DongleIndicatorLedsRecord().led[2] == 0; }},
    {"selectedCacheName", [] { SetSelectedCacheName("a.bin"); }, [] { return SelectedCacheName().isEmpty(); }}, // written: the test's subject
    {"dumpCacheName", [] { SetDumpCacheName("a.bin"); }, [] { return DumpCacheName().isEmpty(); }}, // written: the test's subject
    {"workerRunRequested", [] { workerRunRequested = true; }, [] { return !workerRunRequested; }}, // written: the test's subject
    {"deviceOnline", [] { deviceOnline = true; }, [] { return !deviceOnline; }}, // written: the test's subject
    {"lastOnlineState", [] { lastOnlineState = true; }, [] { return !lastOnlineState; }}, // written: the test's subject
    {"flashDataReceived", [] { flashDataReceived = true; }, [] { return !flashDataReceived; }}, // written: the test's subject
    {"forcedReload", [] { forcedReload = true; }, [] { return !forcedReload; }}, // written: the test's subject
    {"workerRestartRequested", [] { workerRestartRequested = true; }, [] { return !workerRestartRequested; }}, // written: the test's subject
    {"waitingForMouse", [] { waitingForMouse = true; }, [] { return !waitingForMouse; }}, // written: the test's subject
    {"devicePageActive", [] { devicePageActive = 1; }, [] { return devicePageActive == 0; }}, // written: the test's subject
    {"onlineCheckEnabled", [] { onlineCheckEnabled = false; }, [] { return onlineCheckEnabled.load(); }}, // written: the test's subject
    {"settingsBusy", [] { settingsBusy = true; }, [] { return !settingsBusy; }}, // written: the test's subject
    {"importedImageArriving", [] { importedImageArriving = true; }, [] { return !importedImageArriving; }}, // written: the test's subject
    {"deviceWritesEnabled", [] { deviceWritesEnabled = true; }, [] { return !deviceWritesEnabled; }}, // written: the test's subject
    {"sensorPageUpdating", [] { sensorPageUpdating = true; }, [] { return !sensorPageUpdating; }}, // written: the test's subject
    {"lightPageUpdating", [] { lightPageUpdating = true; }, [] { return !lightPageUpdating; }}, // written: the test's subject
    {"buttonPageUpdating", [] { buttonPageUpdating = true; }, [] { return !buttonPageUpdating; }}, // written: the test's subject
    {"sensorPageRefreshed", [] { sensorPageRefreshed = true; }, [] { return !sensorPageRefreshed; }}, // written: the test's subject
    {"lightPageRefreshed", [] { lightPageRefreshed = true; }, [] { return !lightPageRefreshed; }}, // written: the test's subject
    {"buttonPageRefreshed", [] { buttonPageRefreshed = true; }, [] { return !buttonPageRefreshed; }}, // written: the test's subject
    {"clearKeysAfterReset", [] { clearKeysAfterReset = true; }, [] { return !clearKeysAfterReset; }}, // written: the test's subject
    {"skipReceiverReadOnce", [] { skipReceiverReadOnce = true; }, [] { return !skipReceiverReadOnce; }}, // written: the test's subject
    {"showBatteryValue", [] { showBatteryValue = 1; }, [] { return showBatteryValue == 0; }}, // written: the test's subject
    // the language
    {"languageIndex", [] { languageIndex = 2; }, [] { return languageIndex == 0; }}, // written: the test's subject
    {"leftButtonName", [] { leftButtonName = "L"; }, [] { return leftButtonName.isEmpty(); }}, // written: the test's subject
    {"backButtonName", [] { backButtonName = "B"; }, [] { return backButtonName.isEmpty(); }}, // written: the test's subject
    // the device list
    {"cardDevices", [] { cardDevices = {Device()}; }, [] { return cardDevices.isEmpty(); }}, // written: the test's subject
    {"scannedDevices", [] { scannedDevices = {Device()}; }, [] { return scannedDevices.isEmpty(); }}, // written: the test's subject
    {"usbPidList", [] { usbPidList = someTexts; }, [] { return usbPidList.isEmpty(); }}, // written: the test's subject
    {"wireless8PidList", [] { wireless8PidList = someTexts; }, [] { return wireless8PidList.isEmpty(); }}, // written: the test's subject
    {"duplicateDevicesFound", [] { duplicateDevicesFound = true; }, [] { return !duplicateDevicesFound; }}, // written: the test's subject
    {"pairingCandidate", [] { pairingCandidate = Device(); }, [] { return IsStart(pairingCandidate); }}, // written: the test's subject
    // pairing
    {"pairingActive", [] { pairingActive = true; }, [] { return !pairingActive; }}, // written: the test's subject
    {"pairResult", [] { pairResult = PairFailed; }, [] { return pairResult == PairPrepared; }}, // written: the test's subject
    {"pairFromDevicePage", [] { pairFromDevicePage = true; }, [] { return !pairFromDevicePage; }}, // written: the test's subject
    {"pairWithOpenedDevice", [] { pairWithOpenedDevice = true; }, [] { return !pairWithOpenedDevice; }}, // written: the test's subject
    // the upgrade and the repair
    {"dongleUpgradeState", [] { dongleUpgradeState = PartFailed; }, [] { return dongleUpgradeState == PartIdle; }}, // written: the test's subject
    {"mouseUpgradeState", [] { mouseUpgradeState = PartSkipped; }, [] { return mouseUpgradeState == PartIdle; }}, // written: the test's subject
    {"upgradeStageCount", [] { upgradeStageCount = 2; }, [] { return upgradeStageCount == 1; }}, // written: the test's subject
    {"upgradeEndShown", [] { upgradeEndShown = true; }, [] { return !upgradeEndShown; }}, // written: the test's subject
    {"repairProgressSeen", [] { repairProgressSeen = true; }, [] { return !repairProgressSeen; }}, // written: the test's subject
    {"repairStageCount", [] { repairStageCount = 2; }, [] { return repairStageCount == 1; }}, // written: the test's subject
    {"rateClass", [] { rateClass = 4; }, [] { return rateClass == 0; }}, // written: the test's subject
    {"modelCid", [] { modelCid = 7; }, [] { return modelCid == 0; }}, // written: the test's subject
    {"repairImageList", [] { repairImageList.Queue(QByteArray(4096, 'x')); }, [] { return repairImageList.IsEmpty(); }},
    {"mouseUpdateAvailable", [] { UiState::Instance().SetMouseUpdateAvailable(true); }, // written: the test's subject
     [] { return !UiState::Instance().IsMouseUpdateAvailable(); }},
    {"repairRunning", [] { UiState::Instance().SetRepairRunning(true); }, // written: the test's subject
     [] { return !UiState::Instance().IsRepairRunning(); }},
    {"upgradeBusy", [] { UiState::Instance().SetUpgradeBusy(true); }, // written: the test's subject
     [] { return !UiState::Instance().IsUpgradeBusy(); }},
    // the screen clock
    {"screenDevicePaths", [] { ScreenClock::screenDevicePaths = someTexts; }, // written: the test's subject
     [] { return ScreenClock::screenDevicePaths.isEmpty(); }},
    // the frame's notices and the pages
    {"offlineReason", [] { offlineReason = 1; }, [] { return offlineReason == 0; }}, // written: the test's subject
    {"importResult", [] { importResult = 2; }, [] { return importResult == 0; }}, // written: the test's subject
    {"macroRecordingActive", [] { macroRecordingActive = true; }, [] { return !macroRecordingActive; }}, // written: the test's subject
    {"recordingDelayChoice", [] { recordingDelayChoice = RecordingDelayChoice{false, 40}; }, // written: the test's subject
     [] { return !recordingDelayChoice; }},
    {"importNoticeActive", [] { importNoticeActive = true; }, [] { return !importNoticeActive; }}, // written: the test's subject
    {"fireKeyInterval", [] { fireKeyInterval = 50; }, [] { return fireKeyInterval == 10; }}, // written: the test's subject
    {"fireKeyCount", [] { fireKeyCount = 0; }, [] { return fireKeyCount == 3; }}, // written: the test's subject
    {"mouseLightLastMode", [] { mouseLightLastMode = 3; }, [] { return mouseLightLastMode == 0; }}, // written: the test's subject
    {"acceptedIndicatorLeds", [] { acceptedIndicatorLeds = {1, 2, 3}; }, // written: the test's subject
     [] { return acceptedIndicatorLeds == std::array<int, 3>{0, 0, 0}; }},
    {"receiverLightLastSpeed", [] { receiverLightLastSpeed = 8; }, [] { return receiverLightLastSpeed == 0; }}, // written: the test's subject
    {"wiredModeText", [] { wiredModeText = "W"; }, [] { return wiredModeText.isEmpty(); }}, // written: the test's subject
    {"acceptedAngleAdjust", [] { acceptedAngleAdjust = 12; }, [] { return acceptedAngleAdjust == 0; }}, // written: the test's subject
};

} // namespace

class TestProgramGlobals : public QObject
{
    Q_OBJECT

private slots:
    void resetPutsTheValueBack_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(rows)); ++i)
            QTest::newRow(rows[i].name) << i;
    }

    void resetPutsTheValueBack()
    {
        QFETCH(int, row);
        ProgramGlobalsScope::Reset();
        QVERIFY(rows[row].atStart());
        rows[row].change();
        QVERIFY(!rows[row].atStart());

        ProgramGlobalsScope::Reset();

        QVERIFY(rows[row].atStart());
    }
};

QTEST_GUILESS_MAIN(TestProgramGlobals)
#include "tst_programglobals.moc"
