#include "shell/UpDataParam.h"
#include "ui_UpDataParam.h"

#include "shell/InportFail.h"
#include "shell/NoticeReasons.h"
#include "widgets/DialogPlacement.h"
#include "shell/CacheSaveNotice.h"
#include "widgets/ModalRunner.h"

#include "core/files/AppPaths.h"
#include "core/config/ConfigExportFile.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/DeviceWriters.h"
#include "core/device/OpenedDeviceCache.h"
#include "core/base/ProgramTimer.h"
#include "core/base/TimeSource.h"
#include "core/base/TraceCategories.h"

#include <QDebug>

namespace {
constexpr int waitDelay = 2500;
constexpr int pollInterval = 500;
constexpr int pollCount = 12;
constexpr int resetHold = 2000;
constexpr int importSettleSlices = 5;

bool PagesAcknowledged()
{
    return sensorPageRefreshed.load() && lightPageRefreshed.load() && buttonPageRefreshed.load();
}

// Polls the three acknowledgements every 500 ms, events running in between:
// tested at 0, 500, ..., 5500 ms; false 6000 ms after the start.
bool WaitForPages()
{
    for (int poll = 0; poll < pollCount; ++poll) {
        if (PagesAcknowledged())
            return true;
        TimeSource::WaitProcessingEvents(pollInterval);
    }
    return false;
}

void EmitPageRefresh(const FlashDataMap &image)
{
    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigUpDataLightUIA(image);
    hub->EmitSigUpDataSensorUIB(image);
    hub->EmitSigUpDataButtonUIC(image);
    hub->EmitSigFormB();
}
} // namespace

UpDataParam::UpDataParam(QWidget *parent)
    : NoticeDialog(parent), ui(new Ui::UpDataParam), waitTimer(new ProgramTimer(this))
{
    ui->setupUi(this);
    picturePath = AppPaths::PictureDir(QStringLiteral("WarningDialog"));
    ApplyWindowFlags();
    ApplyLook(this, NoticeLook(QStringLiteral("UpDataParamA")));
    waitTimer->setSingleShot(true);
    waitTimer->setInterval(waitDelay);
    connect(waitTimer, &ProgramTimer::timeout, this, &UpDataParam::onTimeupDestroy);
    FollowAllLanguage(&UpDataParam::SlotAllLanguage);
    ScaleFonts();
}

UpDataParam::~UpDataParam()
{
}

void UpDataParam::StartWaitTimer()
{
    waitTimer->setSingleShot(true);
    waitTimer->start(waitDelay);
}

void UpDataParam::StopWaitTimer()
{
    waitTimer->stop();
}

void UpDataParam::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(infoTipsTexts, index, QStringLiteral("DialogUpdating")));
}

void UpDataParam::onTimeupDestroy()
{
    PostMsg::GetInstance()->EmitSigSetver(4);
    if (resetWait) {
        RunResetWait();
        return;
    }
    qCDebug(lcFrame, "z");
    if (importPending) {
        RunImport();
        return;
    }
    qCDebug(lcFrame, "x");
    if (!flashDataReceived.load()) {
        ReplayCacheAfterMissedHandshake();
        return;
    }
    RunNormalWait();
}

void UpDataParam::RunResetWait()
{
    const bool acknowledged = WaitForPages();
    // The mouse needs the time to settle after a reset, whatever the pages
    // did; the notice paints and answers meanwhile.
    TimeSource::WaitProcessingEvents(resetHold);
    resetWait = false;
    close();
    if (!acknowledged)
        PostMsg::GetInstance()->EmitSigMouseOffLineo(0);
}

void UpDataParam::RunImport()
{
    // The mouse or its receiver gone while the notice waited is told as the
    // offline notice tells it: the file is not at fault, and the device list
    // may already have dropped the model the file would be checked against.
    if (!OpenedDeviceOnline()) {
        EndImportWithDeviceGone();
        return;
    }
    FlashDataMap scratch;
    int result = ImportConfigFile(importPath, &scratch);
    if (result == 0) {
        const bool written = ChangeDeviceImage([&scratch](FlashDataMap &image) { image = scratch; });
        if (written) {
            // What the pages keep of the image they take now is told as the
            // file's (the macro page's notice of kept copies).
            importedImageArriving = true;
            EmitPageRefresh(scratch);
            for (int slice = 0; slice < importSettleSlices; ++slice)
                TimeSource::WaitProcessingEvents(pollInterval);
            importedImageArriving = false;
        } else if (!OpenedDeviceOnline()) {
            EndImportWithDeviceGone();
            return;
        } else {
            // The mouse took nothing and the image is back as it was: report
            // it as a file that could not be applied, with no page refreshed.
            qWarning("Import not written: the mouse refused the image");
            result = 1;
        }
    }
    importResult = result;
    if (result != 0) {
        InportFail notice(nullptr);
        CentreOn(&notice, this);
        ModalRunner::Run(&notice);
    }
    importPending = false;
    close();
}

void UpDataParam::EndImportWithDeviceGone()
{
    importPending = false;
    close();
    ReportDeviceOffline();
}

void UpDataParam::ReplayCacheAfterMissedHandshake()
{
    FlashDataMap cached;
    if (ReadDeviceCache(SelectedCacheName(), &cached))
        EmitPageRefresh(cached);
    PostMsg::GetInstance()->EmitSigMouseOffLineo(0);
    close();
}

void UpDataParam::RunNormalWait()
{
    qCDebug(lcFrame, "v");
    const bool acknowledged = WaitForPages();
    if (acknowledged) {
        sensorPageRefreshed = false;
        lightPageRefreshed = false;
        buttonPageRefreshed = false;
    }
    close();
    qCDebug(lcFrame, "vvv");
    if (!acknowledged)
        PostMsg::GetInstance()->EmitSigMouseOffLineo(1);
    qCDebug(lcFrame, "vv");
    FlashDataMap cached;
    // Only a first cache for an offline start later; the next leave tries
    // again after a refused write.
    if (deviceOnline.load() && !ReadDeviceCache(SelectedCacheName(), &cached))
        TellIfCacheNotSaved(this, SaveOpenedDeviceCache());
}

int UpDataParam::ImportConfigFile(const QString &path, FlashDataMap *out)
{
    return int(ConfigExportFile::Read(path, ConfigExportFile::ModelOfDrive(SelectedDevice().driveIndex), out));
}
