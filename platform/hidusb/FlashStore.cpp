/*
 * Keeps each simulated mouse's flash and each receiver's few lasting settings in a file of its
 * own, named after the device's id. Load tries Read, which checks the whole file before it changes
 * the device. When that fails, a mouse gets the factory flash, while a receiver keeps the values
 * it came with. Save builds the complete file in memory, works out the checksum last and hands the
 * bytes to WriteFile. The byte offsets in each Save and Read pair must stay in step.
 */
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

const char mouseMagic[8] = {'V', 'L', 'T', 'F', 'L', 'A', 'S', 'H'};
// Format 1 held no firmware version: the world's stands for it.
const uint8_t firstMouseFormat = 1;
// Save writes this format only; Read takes both. A changed layout needs a new number and a size of
// its own, because Read tells the formats apart by file size.
const uint8_t mouseFormat = 2;
constexpr int firstHeaderSize = 16;
constexpr int headerSize = 18;
// Header bytes: 0 to 7 the magic, 8 the format, 9 CID, 10 MID, 11 the profile, 12 to 15 the
// checksum, and from format 2 on 16 and 17 the firmware version. With the 6,912-byte dump the
// files have 6,928 and 6,930 bytes.
constexpr int firmwareOffset = 16;
constexpr int firstFileSize = firstHeaderSize + int(FlashLayout::dumpSize);
constexpr int fileSize = headerSize + int(FlashLayout::dumpSize);

const char receiverMagic[8] = {'V', 'L', 'T', 'R', 'E', 'C', 'V', 'R'};
const uint8_t receiverFormat = 1;
constexpr int receiverFileSize = 20;
constexpr int receiverCrcOffset = 16;

// The common reflected CRC-32, worked bit by bit without a table. The mask 0 - (crc & 1) is all
// ones when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
// Empty input gives 0.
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

uint32_t ReadLow32(const uint8_t *data)
{
    // The lowest byte comes first whatever the machine's own order: 78 56 34 12 reads as
    // 0x12345678. Going byte by byte also lets the data lie at an unaligned address.
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

void WriteLow32(uint8_t *data, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[i] = uint8_t(value >> (8 * i));
}

QString SafeFileName(const std::string &id)
{
    QString name = QString::fromStdString(id);
    for (QChar &c : name) {
        // Only ASCII letters, digits, '_' and '-' stay, so separators and dots cannot turn an id
        // into another path: "usb/1.a" becomes "usb_1_a".
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return name;
}

// The whole file, or why not: missing (no problem), unreadable, or not of
// one of the sizes given.
bool ReadWhole(const QString &path, std::initializer_list<int> sizes, QByteArray *bytes, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.exists() ? QStringLiteral("cannot be read") : QString();
        return false;
    }
    // The message names the last size in the list as the expected one, so callers put the current
    // format's size last.
    if (std::find(sizes.begin(), sizes.end(), file.size()) == sizes.end()) {
        *problem = QStringLiteral("has %1 bytes instead of %2").arg(file.size()).arg(*(sizes.end() - 1));
        return false;
    }
    *bytes = file.readAll();
    // The size is checked again because readAll signals an error only by returning fewer bytes.
    if (std::find(sizes.begin(), sizes.end(), bytes->size()) == sizes.end()) {
        *problem = QStringLiteral("cannot be read whole");
        return false;
    }
    return true;
}

void WarnRefused(const QString &path, const QString &problem, const char *device)
{
    qCWarning(lcHidUsb, "Flash file %s %s: refused, the %s is back at its factory values",
              qUtf8Printable(QDir::toNativeSeparators(path)), qUtf8Printable(problem), device);
}

} // namespace

QString FlashStore::Folder()
{
    // The environment variable lets a run keep its files apart from the user's own; when unset or
    // empty, the folder under the home directory is used.
    const QString folder = qEnvironmentVariable("VELTRANE_SIM_FLASH_DIR");
    if (!folder.isEmpty())
        return folder;
    return QDir::homePath() + QStringLiteral("/AppData/Local/Veltrane/SimFlash");
}

QString FlashStore::FilePath(const std::string &deviceId)
{
    return Folder() + QLatin1Char('/') + SafeFileName(deviceId) + QStringLiteral(".flash");
}

std::vector<uint8_t> FlashStore::FactoryFlash(uint8_t mid)
{
    const std::vector<uint8_t> image = FactoryDefaults::Image(mid);
    std::vector<uint8_t> flash(FlashLayout::dumpSize, 0);
    DumpCodec::Encode(image.data(), flash.data());
    return flash;
}

bool FlashStore::Read(const QString &path, SimMouse *mouse, QString *problem)
{
    QByteArray bytes;
    if (!ReadWhole(path, {firstFileSize, fileSize}, &bytes, problem))
        return false;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const bool first = bytes.size() == firstFileSize;
    const int dumpOffset = first ? firstHeaderSize : headerSize;
    // The checksum covers what follows the header's first 16 bytes: the
    // firmware version (from format 2 on) and the dump.
    const int checkedOffset = first ? firstHeaderSize : firmwareOffset;
    // The size has chosen the format, and byte 8 must agree with it: a 6,928-byte file marked as
    // format 2 is refused.
    if (!std::equal(mouseMagic, mouseMagic + sizeof mouseMagic, bytes.constData())
        || data[8] != (first ? firstMouseFormat : mouseFormat)) {
        *problem = QStringLiteral("is not a flash file");
        return false;
    }
    if (ReadLow32(data + 12) != Crc32(data + checkedOffset, std::size_t(bytes.size() - checkedOffset))) {
        *problem = QStringLiteral("is damaged (checksum)");
        return false;
    }
    // The checksum does not cover bytes 9 to 11, so the model here and the profile below are
    // checked by value.
    if (data[9] != mouse->cid || data[10] != mouse->mid) {
        *problem = QStringLiteral("belongs to another model (CID %1, MID %2)").arg(data[9]).arg(data[10]);
        return false;
    }
    if (data[11] > 3) {
        *problem = QStringLiteral("holds profile %1").arg(data[11]);
        return false;
    }
    // A dump whose record area does not decode cannot have come from us.
    const uint8_t *dump = data + dumpOffset;
    // The decoded image is thrown away; decoding serves only as a test of the record area.
    std::vector<uint8_t> image(FlashLayout::imageSize);
    if (!DumpCodec::Decode(dump, image.data())) {
        *problem = QStringLiteral("holds a damaged record area");
        return false;
    }
    // Nothing in the mouse changes before this point, so a refused file leaves it as it was.
    mouse->flash.assign(dump, dump + FlashLayout::dumpSize);
    mouse->profile = data[11];
    if (!first)
        mouse->firmware = uint16_t(data[firmwareOffset] | data[firmwareOffset + 1] << 8);
    return true;
}

void FlashStore::Load(SimMouse *mouse, FileUse use)
{
    const QString path = FilePath(mouse->id);
    QString problem;
    if (Read(path, mouse, &problem))
        return;
    // An empty problem means there was no file yet, which is normal on first use and gives no
    // warning.
    if (!problem.isEmpty())
        WarnRefused(path, problem, "mouse");
    mouse->flash = FactoryFlash(mouse->mid);
    // This replaces a refused file with factory values; with another use the file stays on disk as
    // it is.
    if (use == WriteFactoryValues)
        static_cast<void>(Save(*mouse)); // warned when the file did not take it
}

bool FlashStore::Save(const SimMouse &mouse)
{
    QByteArray bytes(fileSize, '\0');
    auto *data = reinterpret_cast<uint8_t *>(bytes.data());
    std::copy(mouseMagic, mouseMagic + sizeof mouseMagic, data);
    data[8] = mouseFormat;
    data[9] = mouse.cid;
    data[10] = mouse.mid;
    data[11] = mouse.profile;
    data[firmwareOffset] = uint8_t(mouse.firmware & 0xFF);
    data[firmwareOffset + 1] = uint8_t(mouse.firmware >> 8);
    // The flash must hold exactly dumpSize bytes, since the copy takes its length from the vector
    // and not from the buffer.
    std::copy(mouse.flash.begin(), mouse.flash.end(), data + headerSize);
    // Must come after the firmware and the dump are in place, as it covers both.
    WriteLow32(data + 12, Crc32(data + firmwareOffset, std::size_t(fileSize - firmwareOffset)));
    return WriteFile(FilePath(mouse.id), bytes);
}

bool FlashStore::Read(const QString &path, SimReceiver *receiver, QString *problem)
{
    QByteArray bytes;
    if (!ReadWhole(path, {receiverFileSize}, &bytes, problem))
        return false;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    if (!std::equal(receiverMagic, receiverMagic + sizeof receiverMagic, bytes.constData())
        || data[8] != receiverFormat) {
        *problem = QStringLiteral("is not a flash file");
        return false;
    }
    // Unlike the mouse's, this checksum covers everything before it, bytes 0 to 15, including the
    // model and the mode.
    if (ReadLow32(data + receiverCrcOffset) != Crc32(data, receiverCrcOffset)) {
        *problem = QStringLiteral("is damaged (checksum)");
        return false;
    }
    if (data[14] > 1) {
        *problem = QStringLiteral("holds long-range mode %1").arg(data[14]);
        return false;
    }
    if (data[9] != receiver->kind || data[10] != receiver->cid || data[11] != receiver->mid) {
        *problem = QStringLiteral("belongs to another model (kind %1, CID %2, MID %3)")
                       .arg(data[9])
                       .arg(data[10])
                       .arg(data[11]);
        return false;
    }
    receiver->firmware = uint16_t(data[12] | data[13] << 8);
    // A receiver without the feature has no mode to keep.
    if (receiver->hasLongRange)
        receiver->longRange = data[14] != 0;
    return true;
}

void FlashStore::Load(SimReceiver *receiver, FileUse use)
{
    const QString path = FilePath(receiver->id);
    QString problem;
    if (Read(path, receiver, &problem))
        return;
    if (!problem.isEmpty())
        WarnRefused(path, problem, "receiver");
    // No values are set before saving: the receiver still has those it held when Load was called,
    // and they become the file.
    if (use == WriteFactoryValues)
        static_cast<void>(Save(*receiver)); // warned when the file did not take it
}

bool FlashStore::Save(const SimReceiver &receiver)
{
    QByteArray bytes(receiverFileSize, '\0');
    auto *data = reinterpret_cast<uint8_t *>(bytes.data());
    std::copy(receiverMagic, receiverMagic + sizeof receiverMagic, data);
    data[8] = receiverFormat;
    data[9] = receiver.kind;
    data[10] = receiver.cid;
    data[11] = receiver.mid;
    data[12] = uint8_t(receiver.firmware & 0xFF);
    data[13] = uint8_t(receiver.firmware >> 8);
    data[14] = receiver.longRange ? 1 : 0;
    // Comes last because it covers all the fields above, along with byte 15, which stays zero.
    WriteLow32(data + receiverCrcOffset, Crc32(data, receiverCrcOffset));
    return WriteFile(FilePath(receiver.id), bytes);
}

bool FlashStore::WriteFile(const QString &path, const QByteArray &bytes)
{
    // Creates the folder and its parents when they do not exist yet, as on a first save.
    QDir().mkpath(Folder());
    QString reason;
    if (SaveWholeFile(path, bytes, &reason))
        return true;
    // The file keeps the flash as it was; the change lives in memory only.
    qCWarning(lcHidUsb, "Flash file %s cannot be written: %s", qUtf8Printable(QDir::toNativeSeparators(path)),
              qUtf8Printable(reason));
    return false;
}
