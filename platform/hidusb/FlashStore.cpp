#include "FlashStore.h"

#include "DumpCodec.h"
#include "FactoryDefaults.h"
#include "FlashLayout.h"
#include "HidUsbLog.h"
#include "WholeFileSave.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const char magic[8] = {'V', 'L', 'T', 'F', 'L', 'A', 'S', 'H'};
const uint8_t formatVersion = 1;
constexpr int headerSize = 16;
constexpr int fileSize = headerSize + int(FlashLayout::dumpSize);

uint32_t Crc32(const uint8_t *data, std::size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QString SafeFileName(const std::string &id)
{
    QString name = QString::fromStdString(id);
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return name;
}

} // namespace

QString FlashStore::Folder()
{
    const QString folder = qEnvironmentVariable("VELTRANE_SIM_FLASH_DIR");
    if (!folder.isEmpty())
        return folder;
    return QDir::homePath() + QStringLiteral("/AppData/Local/Veltrane/SimFlash");
}

QString FlashStore::FilePath(const std::string &mouseId)
{
    return Folder() + QLatin1Char('/') + SafeFileName(mouseId) + QStringLiteral(".flash");
}

std::vector<uint8_t> FlashStore::FactoryFlash(uint8_t mid)
{
    const std::vector<uint8_t> image = FactoryDefaults::Image(mid);
    std::vector<uint8_t> flash(FlashLayout::dumpSize, 0);
    DumpCodec::Encode(image.data(), flash.data());
    return flash;
}

bool FlashStore::Read(const QString &path, const SimMouse &mouse, std::vector<uint8_t> *flash, uint8_t *profile,
                      QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.exists() ? QStringLiteral("cannot be read") : QString();
        return false;
    }
    if (file.size() != fileSize) {
        *problem = QStringLiteral("has %1 bytes instead of %2").arg(file.size()).arg(fileSize);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != fileSize) {
        *problem = QStringLiteral("cannot be read whole");
        return false;
    }
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const uint8_t *dump = data + headerSize;
    const uint32_t crc = uint32_t(data[12]) | uint32_t(data[13]) << 8 | uint32_t(data[14]) << 16
        | uint32_t(data[15]) << 24;
    if (!std::equal(magic, magic + sizeof magic, bytes.constData()) || data[8] != formatVersion) {
        *problem = QStringLiteral("is not a flash file");
        return false;
    }
    if (crc != Crc32(dump, FlashLayout::dumpSize)) {
        *problem = QStringLiteral("is damaged (checksum)");
        return false;
    }
    if (data[9] != mouse.cid || data[10] != mouse.mid) {
        *problem = QStringLiteral("belongs to another model (CID %1, MID %2)").arg(data[9]).arg(data[10]);
        return false;
    }
    if (data[11] > 3) {
        *problem = QStringLiteral("holds profile %1").arg(data[11]);
        return false;
    }
    // A dump whose record area does not decode cannot have come from us.
    std::vector<uint8_t> image(FlashLayout::imageSize);
    if (!DumpCodec::Decode(dump, image.data())) {
        *problem = QStringLiteral("holds a damaged record area");
        return false;
    }
    flash->assign(dump, dump + FlashLayout::dumpSize);
    *profile = data[11];
    return true;
}

void FlashStore::Load(SimMouse *mouse, FileUse use)
{
    const QString path = FilePath(mouse->id);
    QString problem;
    std::vector<uint8_t> flash;
    uint8_t profile = 0;
    if (Read(path, *mouse, &flash, &profile, &problem)) {
        mouse->flash = std::move(flash);
        mouse->profile = profile;
        return;
    }
    if (!problem.isEmpty()) {
        qCWarning(lcHidUsb, "Flash file %s %s: refused, the mouse is back at its factory values",
                  qUtf8Printable(QDir::toNativeSeparators(path)), qUtf8Printable(problem));
    }
    mouse->flash = FactoryFlash(mouse->mid);
    if (use == WriteFactoryValues)
        static_cast<void>(Save(*mouse)); // warned when the file did not take it
}

bool FlashStore::Save(const SimMouse &mouse)
{
    const QString path = FilePath(mouse.id);
    QDir().mkpath(Folder());
    QByteArray bytes(fileSize, '\0');
    auto *data = reinterpret_cast<uint8_t *>(bytes.data());
    std::copy(magic, magic + sizeof magic, data);
    data[8] = formatVersion;
    data[9] = mouse.cid;
    data[10] = mouse.mid;
    data[11] = mouse.profile;
    const uint32_t crc = Crc32(mouse.flash.data(), FlashLayout::dumpSize);
    for (int i = 0; i < 4; ++i)
        data[12 + i] = uint8_t(crc >> (8 * i));
    std::copy(mouse.flash.begin(), mouse.flash.end(), data + headerSize);
    QString reason;
    if (SaveWholeFile(path, bytes, &reason))
        return true;
    // The file keeps the flash as it was; the change lives in memory only.
    qCWarning(lcHidUsb, "Flash file %s cannot be written: %s", qUtf8Printable(QDir::toNativeSeparators(path)),
              qUtf8Printable(reason));
    return false;
}
