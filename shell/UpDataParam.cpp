#include "shell/UpDataParam.h"
#include "ui_UpDataParam.h"

#include "shell/InportFail.h"
#include "widgets/DialogPlacement.h"
#include "widgets/FileNotice.h"
#include "widgets/ModalRunner.h"

#include "core/AppPaths.h"
#include "core/ConfigIniStore.h"
#include "core/DeviceGlobals.h"
#include "core/DeviceImageCache.h"
#include "core/DeviceWriters.h"
#include "core/NoticeReasons.h"
#include "core/OpenedDeviceCache.h"
#include "core/ProductModels.h"
#include "core/ProgramTimer.h"
#include "core/TimeSource.h"

#include <QDebug>
#include <QFile>

namespace {
constexpr int waitDelay = 2500;
constexpr int pollInterval = 500;
constexpr int pollCount = 12;
constexpr int resetHold = 2000;
constexpr int importSettleSlices = 5;

const char exportTag[] = "Revoz";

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

// One block as QDataStream::writeBytes writes it: a 32-bit big-endian byte
// count, then the bytes. False when the count claims more than the file
// still holds; 0xFFFFFFFF is an empty block, as the stream reads it.
bool ReadBlock(QFile &file, QByteArray *block)
{
    QDataStream stream(&file);
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (count == 0xFFFFFFFFu) {
        block->clear();
        return true;
    }
    if (qint64(count) > file.bytesAvailable())
        return false;
    *block = file.read(qint64(count));
    return block->size() == int(count);
}

// The block's bytes up to its first zero byte, as UTF-8.
QString BlockText(const QByteArray &block)
{
    const int end = block.indexOf('\0');
    return QString::fromUtf8(end < 0 ? block : block.left(end));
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
    qDebug("z");
    if (importPending) {
        RunImport();
        return;
    }
    qDebug("x");
    if (!flashDataReceived.load()) {
        ReplayCacheAfterMissedHandshake();
        return;
    }
    RunNormalWait();
}

void UpDataParam::RunResetWait()
{
    const bool acknowledged = WaitForPages();
    // The mouse needs the time to settle after a reset, whatever the pages did.
    TimeSource::Sleep(resetHold);
    resetWait = false;
    close();
    if (!acknowledged)
        PostMsg::GetInstance()->EmitSigMouseOffLineo(0);
}

void UpDataParam::RunImport()
{
    FlashDataMap scratch;
    int result = ImportConfigFile(importPath, &scratch);
    if (result == 0) {
        const bool written = ChangeDeviceImage([&scratch](FlashDataMap &image) { image = scratch; });
        if (written) {
            EmitPageRefresh(scratch);
            for (int slice = 0; slice < importSettleSlices; ++slice)
                TimeSource::WaitProcessingEvents(pollInterval);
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
    qDebug("v");
    const bool acknowledged = WaitForPages();
    if (acknowledged) {
        sensorPageRefreshed = false;
        lightPageRefreshed = false;
        buttonPageRefreshed = false;
    }
    close();
    qDebug("vvv");
    if (!acknowledged)
        PostMsg::GetInstance()->EmitSigMouseOffLineo(1);
    qDebug("vv");
    FlashDataMap cached;
    // Only a first cache for an offline start later; the next leave tries
    // again after a refused write.
    if (deviceOnline.load() && !ReadDeviceCache(SelectedCacheName(), &cached)
        && SaveOpenedDeviceCache() == CacheSave::NotWritten)
        FileNotice::ShowOver(this, FileNotice::Failure::DeviceCacheNotSaved);
}

int UpDataParam::ImportConfigFile(const QString &path, FlashDataMap *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("failed");
        return 1;
    }
    const auto damaged = [&path] {
        qWarning("Import of %s refused: the file is damaged", qPrintable(path));
        return 1;
    };
    // Tag and model are told before the image is read, so that a damaged or
    // short file of another model is reported as not for this one.
    QByteArray tag;
    QByteArray sensor;
    if (!ReadBlock(file, &tag))
        return damaged();
    if (BlockText(tag) != QLatin1String(exportTag))
        return 1;
    if (!ReadBlock(file, &sensor))
        return damaged();
    const QString group = ProductModels::GroupName(SelectedDevice().driveIndex);
    ConfigIniStore *config = ConfigIniStore::GetInstance();
    if (BlockText(sensor) != config->ReadValue(group, QStringLiteral("Sensor")))
        return 2;

    QByteArray image;
    if (!ReadBlock(file, &image))
        return damaged();
    // A shorter image would leave part of the mouse's settings undefined.
    if (image.size() < int(sizeof(FlashDataMap))) {
        qWarning("Import of %s refused: its image holds %d bytes", qPrintable(path), image.size());
        return 1;
    }

    FlashDataMap imported;
    memcpy(&imported, image.constData(), sizeof imported);
    const int maxLevels = config->ReadValue(group, QStringLiteral("DPIMaxGrade")).toInt();
    if (imported.dpiLevelCount == 0 || imported.dpiLevelCount > maxLevels)
        return 2;
    *out = imported;
    return 0;
}
