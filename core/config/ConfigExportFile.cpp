/*
 * Saves the mouse's configuration image as three counted blocks and takes such a file back only
 * after checking it field by field. Reading goes from the cheapest test to the fullest: tag,
 * sensor, image size, DPI level count, then ValueProblem over the whole image. The helpers below
 * it report in one way: an empty string means no problem, anything else is the text of the first
 * one found, and the callers stop there. Later checks lean on earlier ones, so their order
 * matters. The caller's image is assigned only after the last check has passed.
 */
#include "core/config/ConfigExportFile.h"

#include <QDataStream>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/macros/ButtonFunctionKinds.h"
#include "core/macros/ConsumerUsages.h"
#include "core/macros/KeyTable.h"
#include "core/product/DpiConversion.h"
#include "core/files/FileSave.h"
#include "core/protocol/ImageFieldCodes.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroNames.h"
#include "core/product/ProductModels.h"

namespace ConfigExportFile {

namespace {

// text's bytes, zero-padded (or cut) to one name block.
QByteArray NameBlock(const QByteArray &text)
{
    QByteArray block(nameBlockSize, '\0');
    // A text of 12 bytes or more fills the block and leaves no closing zero, which BlockText
    // allows for.
    std::memcpy(block.data(), text.constData(), size_t(qMin(text.size(), nameBlockSize)));
    return block;
}

// One block as QDataStream::writeBytes writes it. False when the count
// claims more than the file still holds; 0xFFFFFFFF is an empty block, as
// the stream reads it.
bool ReadBlock(QFile &file, QByteArray *block)
{
    // QDataStream keeps no buffer of its own, so the file.read below carries on at the byte right
    // after the count.
    QDataStream stream(&file);
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (count == 0xFFFFFFFFu) {
        block->clear();
        return true;
    }
    // Checked before reading, so a damaged count cannot ask for a buffer of gigabytes. The
    // comparison is made in 64 bits, where a count above 2^31 stays positive.
    if (qint64(count) > file.bytesAvailable())
        return false;
    *block = file.read(qint64(count));
    // A read that fails midway gives fewer bytes than the count and is refused here.
    return block->size() == int(count);
}

// The block's bytes up to its first zero byte, as UTF-8.
QString BlockText(const QByteArray &block)
{
    // With no zero byte, indexOf gives -1 and the whole block is the text.
    const int end = block.indexOf('\0');
    return QString::fromUtf8(end < 0 ? block : block.left(end));
}

// --- The values the program gives each field it reads ---

constexpr int liftOffCodes[] = {1, 2, 3}; // 1 mm, 2 mm, 0.7 mm
constexpr int maxAngleDegrees = 30;
constexpr int dpiLedModes[] = {1, 2}; // steady, breathing
constexpr int minDpiLedSpeed = 1;
constexpr int maxDpiLedSpeed = 5;
constexpr int maxLightMode = 6;
constexpr int maxLightStep = 9; // speed and brightness, shown 1..10
constexpr int dpiSwitchValues[] = {1, 2, 3};         // cycle, up, down
constexpr int scrollValues[] = {1, 2};               // left or up, right or down
constexpr int lightToggleValues[] = {0, 1, 3, 4};    // all, DPI indicator, strip, strip effect
constexpr int minFireInterval = 10;
constexpr int maxFireShots = 3;
// Each event of a key sequence must hold exactly this delay; macro events may hold any delay up to
// a limit.
constexpr int keySequenceDelay = 10;
// Key sequences take these four bits only, while a macro's modifier event may hold any single bit
// of the byte.
constexpr int combinationModifierBits[] = {0x01, 0x02, 0x04, 0x08}; // the left Ctrl, Shift, Alt, Win
constexpr int maxKeyUsage = 0xFF;
// Keeps the low two bits of each axis's half of the range byte, the part that is compared with the
// range bytes of the model's mode.
constexpr int multiplierBits = 0x33;

// Takes the plain arrays above as well as the initializer_list MacroRecordProblem builds in place,
// since std::begin and std::end work on both.
template <typename Codes>
bool OneOf(const Codes &codes, int value)
{
    return std::find(std::begin(codes), std::end(codes), value) != std::end(codes);
}

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsSwitch(int value)
{
    return value == 0 || value == 1;
}

// A modifier event holds one bit of the modifier byte; the event that ends
// a macro after its last delay is all zero.
bool IsModifierBitOrNone(int code)
{
    // code & (code - 1) clears the lowest set bit, so only a single bit or none leaves 0: 0x04 &
    // 0x03 is 0 and passes, 0x05 & 0x04 is 0x04 and fails.
    return code <= 0xFF && (code & (code - 1)) == 0;
}

// Whether the bytes are all zero: the state of every byte a record does not
// use, as the program writes it.
bool AllZero(const void *bytes, size_t size)
{
    const auto *begin = static_cast<const uint8_t *>(bytes);
    // A size of 0 counts as all zero, so a record filled to its last event or last name byte
    // passes.
    return std::all_of(begin, begin + size, [](uint8_t byte) { return byte == 0; });
}

// One field's check, with the verdict already worked out. Every verdict in a list is computed
// before FirstBroken looks at the first, so no rule may count on an earlier one having passed.
struct Rule
{
    const char *field;
    qint64 value;
    bool valid;
};

QString Named(const QString &field, qint64 value)
{
    return QStringLiteral("%1 holds %2").arg(field).arg(value);
}

// Rules are tried in list order, and the first broken one gives the message: a fire key on the
// third button with 5 shots gives "button 3 extra holds 5". Empty when all hold.
QString FirstBroken(const QString &prefix, std::initializer_list<Rule> rules)
{
    for (const Rule &rule : rules) {
        if (!rule.valid)
            return Named(prefix + QLatin1String(rule.field), rule.value);
    }
    return QString();
}

// Checks the settings outside the DPI levels and the buttons. The current level counts from 0, so
// an image with 4 levels allows 0 to 3. The level count itself is not judged here; Read compares
// it with the model first.
QString SettingsProblem(const FlashDataMap &image)
{
    // Valid when it appears in either of the two code tables.
    const int sleep = image.lightOffTime;
    // The division drops a remainder, so the rule below also asks for an exact multiple. A
    // debounce of 0 gives 0 steps and is refused.
    const int wheelSteps = image.wheelDebounce / wheelDebounceStepMs;
    return FirstBroken(QString(), {
        {"report rate", image.reportRate,
         std::any_of(std::begin(reportRateCodes), std::end(reportRateCodes),
                     [&image](const ReportRateCode &rate) { return rate.code == image.reportRate; })},
        {"current DPI level", image.currentDpiLevel, image.currentDpiLevel < image.dpiLevelCount},
        {"fast click", image.fastClickFlags, (image.fastClickFlags & ~(leftFastClickBit | rightFastClickBit)) == 0},
        {"lift-off distance", image.liftOffDistance, OneOf(liftOffCodes, image.liftOffDistance)},
        {"button debounce", image.debounceTime, image.debounceTime <= maxDebounceMs},
        {"motion sync", image.motionSync, IsSwitch(image.motionSync)},
        {"sleep time", sleep, OneOf(sleepCodes, sleep) || OneOf(lightOffCodes, sleep)},
        {"angle snapping", image.straightLine, IsSwitch(image.straightLine)},
        {"ripple control", image.rippleControl, IsSwitch(image.rippleControl)},
        {"lights off while moving", image.lightsOffWhileMoving, IsSwitch(image.lightsOffWhileMoving)},
        {"performance mode", image.performanceMode, IsSwitch(image.performanceMode)},
        {"performance time", image.performanceTime, OneOf(performanceTimeCodes, image.performanceTime)},
        {"sensor mode", image.sensorMode, IsSwitch(image.sensorMode)},
        {"angle", image.angleAdjust, Within(image.angleAdjust, -maxAngleDegrees, maxAngleDegrees)},
        {"angle switch", image.angleAdjustEnabled, IsSwitch(image.angleAdjustEnabled)},
        {"20K frame rate", image.kfps20Mode, IsSwitch(image.kfps20Mode)},
        {"wheel debounce", image.wheelDebounce,
         image.wheelDebounce % wheelDebounceStepMs == 0 && Within(wheelSteps, 1, wheelDebounceChoices)},
        {"release debounce", image.releaseDebounce, image.releaseDebounce <= maxDebounceMs},
        {"DPI light effect", image.dpiLedMode, OneOf(dpiLedModes, image.dpiLedMode)},
        {"DPI light brightness", image.dpiLedBrightness, OneOf(dpiLedBrightnessTable, image.dpiLedBrightness)},
        {"DPI light speed", image.dpiLedSpeed, Within(image.dpiLedSpeed, minDpiLedSpeed, maxDpiLedSpeed)},
        {"DPI light switch", image.dpiLedOn, IsSwitch(image.dpiLedOn)},
        {"light effect", image.lightMode, image.lightMode <= maxLightMode},
        {"light speed", image.lightSpeed, image.lightSpeed <= maxLightStep},
        {"light brightness", image.lightBrightness, image.lightBrightness <= maxLightStep},
        {"light switch", image.lightOn, IsSwitch(image.lightOn)},
    });
}

// Codes as the DPI conversion writes them: x and y alike, the same range
// for both axes, a range the model's mode offers, code bits 8-9 only for
// the sensors that carry them, and the code and range the DPI editor stores
// for a DPI inside the model's ranges.
QString DpiLevelProblem(const DpiLevel &level, int index, const Model &model)
{
    const QString prefix = QStringLiteral("DPI level %1 ").arg(index + 1);
    const int range = level.rangeBits;
    // The low half of the byte is one axis's range and the high half the other's: 0x22 has 2 in
    // both and passes, 0x21 has 1 and 2 and fails.
    const bool axesAlike = (range & 0x0F) == (range >> 4);
    const int highBits = range & rangeBitsHighCode;
    const int dpi = DecodeLevelDpi(model.sensor, level.xCode, range);
    // The round trip back from the DPI catches a code that decodes to a valid DPI but is not the
    // one the editor would store for it. Only the low eight bits are compared with xCode, as the
    // higher code bits sit in the range byte.
    const DpiCode stored = EncodeDpiCode(model.sensor, model.dpiRanges, dpi, range);
    return FirstBroken(prefix, {
        {"y code", level.yCode, level.yCode == level.xCode},
        {"range", range, axesAlike && RangeBytesOfMode(model.dpiRanges.mode).contains(range & multiplierBits)
                             && (highBits == 0 || SensorHasHighCodeBits(model.sensor))},
        {"DPI", dpi, WithinDpiRanges(model.dpiRanges, dpi) && (stored.code & 0xFF) == level.xCode
                         && stored.rangeBits == range},
    });
}

// Checks a key sequence from its count to its last event. An all-zero sequence fails at once, its
// count of 0 being below 2.
QString KeySequenceProblem(const KeySequence &sequence, const QString &prefix)
{
    const int count = sequence.eventCount;
    // Must come before the checks below, which use count as an offset into events and subtract it
    // from maxEvents; a larger count would read past the array.
    if (count < 2 || count > KeySequence::maxEvents || count % 2 != 0)
        return Named(prefix + QStringLiteral("key count"), count);
    if (!AllZero(sequence.reserved, sizeof sequence.reserved)
        || !AllZero(sequence.events + count, sizeof(MacroEvent) * size_t(KeySequence::maxEvents - count)))
        return prefix + QStringLiteral("key sequence holds bytes past its events");
    for (int i = 0; i < count; ++i) {
        const MacroEvent &event = sequence.events[i];
        const QString eventPrefix = prefix + QStringLiteral("key event %1 ").arg(i + 1);
        // Stays false for a kind with no branch below, so such an event is refused by the kind
        // rule or, failing that, by the code rule.
        bool codeValid = false;
        // A consumer usage passes only in a sequence of exactly two events; a longer sequence that
        // holds one is refused.
        if (event.kind == EventModifierBit)
            codeValid = OneOf(combinationModifierBits, event.code);
        else if (event.kind == EventKeyboardUsage)
            codeValid = event.code <= maxKeyUsage;
        else if (event.kind == EventConsumerUsage)
            codeValid = count == 2 && std::any_of(std::begin(consumerUsages), std::end(consumerUsages),
                                                  [&event](const ConsumerUsage &u) { return u.usage == event.code; });
        const QString problem = FirstBroken(eventPrefix, {
            {"action", event.action, IsSwitch(event.action)},
            {"kind", event.kind, event.kind <= EventConsumerUsage},
            {"code", event.code, codeValid},
            {"delay", qint64(event.delay), event.delay == keySequenceDelay},
        });
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// Checks a macro record's name first, then its count, then its events. Unlike a key sequence, a
// macro may hold an odd number of events or none.
QString MacroRecordProblem(const MacroRecord &record, const QString &prefix)
{
    const QString name = MacroNames::FromRecord(record);
    // The name ends at its first zero byte, or fills the field when there is none. For "Ab" this
    // is 2, so the length byte must be 2 and every byte after the second must be zero.
    const int nameBytes = int(std::find(std::begin(record.name), std::end(record.name), 0) - std::begin(record.name));
    if (record.nameLength != nameBytes || !MacroNames::IsValid(name)
        || !AllZero(record.name + nameBytes, size_t(MacroRecord::nameBytes - nameBytes)))
        return QStringLiteral("%1macro name \"%2\" (length byte %3)").arg(prefix, name).arg(record.nameLength);
    // Guards the offset and the subtraction in the next check, as in KeySequenceProblem.
    if (record.eventCount > MacroRecord::maxEvents)
        return Named(prefix + QStringLiteral("macro event count"), record.eventCount);
    if (!AllZero(record.events + record.eventCount,
                 sizeof(MacroEvent) * size_t(MacroRecord::maxEvents - record.eventCount)))
        return prefix + QStringLiteral("macro record holds bytes past its events");
    for (int i = 0; i < record.eventCount; ++i) {
        const MacroEvent &event = record.events[i];
        bool codeValid = false;
        if (event.kind == EventModifierBit)
            codeValid = IsModifierBitOrNone(event.code);
        else if (event.kind == EventKeyboardUsage)
            codeValid = event.code <= maxKeyUsage;
        else if (event.kind == EventMouseButtonBit)
            codeValid = OneOf(KeyTable::mouseButtonBits, event.code);
        // The kinds are listed one by one because consumer usages, allowed in key sequences, are
        // refused in macros.
        const QString problem = FirstBroken(prefix + QStringLiteral("macro event %1 ").arg(i + 1), {
            {"action", event.action, IsSwitch(event.action)},
            {"kind", event.kind, OneOf(std::initializer_list<int>{EventModifierBit, EventKeyboardUsage,
                                                                   EventMouseButtonBit}, event.kind)},
            {"code", event.code, codeValid},
            {"delay", qint64(event.delay), event.delay <= MacroEncoding::longestEventWaitMs},
        });
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// A record goes to the mouse whether its button uses it or not. One that is
// not used is all zero (the factory's, a factory reset's) or what an earlier
// binding left: a record as the program writes it.
template <typename Record>
QString RecordProblem(const Record &record, bool used, const QString &prefix,
                      QString (*problemOf)(const Record &, const QString &))
{
    // A used record gets no allowance for being all zero and has to pass the full check.
    if (used)
        return problemOf(record, prefix);
    return AllZero(&record, sizeof record) ? QString() : problemOf(record, prefix + QStringLiteral("unused "));
}

// The buttons that play a macro of one name play the same record: the name
// is the macro's file, which the mouse's records are read back into.
QString MacroNameProblem(const FlashDataMap &image)
{
    // Maps each macro name to the first button that plays it. Comparing later players with that
    // one is enough, since records equal to it are equal to each other.
    QHash<QString, int> firstPlayer;
    for (int button = 0; button < ButtonSlots; ++button) {
        // Records left by earlier bindings are passed over, so an unused record may share a name
        // with a different macro that is in use.
        if (image.buttonBindings[button].kind != FunctionMacro)
            continue;
        const MacroRecord &record = image.macroRecords[button];
        const QString name = MacroNames::FromRecord(record);
        const auto first = firstPlayer.constFind(name);
        if (first == firstPlayer.constEnd()) {
            firstPlayer.insert(name, button);
        } else if (std::memcmp(&image.macroRecords[*first], &record, sizeof record) != 0) {
            // The comparison covers every byte, so it relies on MacroRecordProblem having found
            // only zeros past the name and the last event. Otherwise leftover bytes could make two
            // equal macros look different.
            return QStringLiteral("buttons %1 and %2 play different macros named \"%3\"")
                .arg(*first + 1)
                .arg(button + 1)
                .arg(name);
        }
    }
    return QString();
}

// Checks one button: its function, the two arguments of that function, then both records kept in
// the button's slot.
QString BindingProblem(const FlashDataMap &image, int button)
{
    const ButtonBinding &binding = image.buttonBindings[button];
    const QString prefix = QStringLiteral("button %1 ").arg(button + 1);
    const int value = binding.value;
    const int extra = binding.extra;
    // Both arguments must be 0 unless the function's case below widens the choice, so a new
    // function that takes an argument needs a case that says so.
    bool valueValid = value == 0;
    bool extraValid = extra == 0;
    switch (binding.kind) {
    case FunctionDisabled:
    case FunctionKeySequence:
    case FunctionReportRateSwitch:
    case FunctionProfileSwitch:
        break;
    case FunctionMouseButton:
        valueValid = OneOf(KeyTable::mouseButtonBits, value);
        break;
    case FunctionDpiSwitch:
        valueValid = OneOf(dpiSwitchValues, value);
        break;
    case FunctionHorizontalScroll:
    case FunctionVerticalScroll:
        valueValid = OneOf(scrollValues, value);
        break;
    case FunctionFireKey:
        // The interval has a lower bound only, and the shots may be 0 to 3.
        valueValid = value >= minFireInterval;
        extraValid = extra <= maxFireShots;
        break;
    case FunctionMacro:
        // A macro binding names its own slot, counted from 0: the button reported as 4 must hold
        // 3, and its macro is macroRecords[3].
        valueValid = value == button;
        // 0 is what a macro file without a cycle line binds with.
        extraValid = extra == 0 || MacroEncoding::IsCycleValue(extra);
        break;
    case FunctionLights:
        valueValid = OneOf(lightToggleValues, value);
        break;
    case FunctionDpiLock:
        valueValid = true; // the sensor's own code of the DPI
        break;
    default:
        // Returns at once, since no rule for value or extra is known for such a function.
        return Named(prefix + QStringLiteral("function"), binding.kind);
    }
    QString problem = FirstBroken(prefix, {
        {"value", value, valueValid},
        {"extra", extra, extraValid},
    });
    if (!problem.isEmpty())
        return problem;
    // Both records are checked whatever the function is. At most one of them counts as used, and
    // the other may also be all zero.
    problem = RecordProblem(image.keySequences[button], binding.kind == FunctionKeySequence, prefix,
                            KeySequenceProblem);
    if (!problem.isEmpty())
        return problem;
    return RecordProblem(image.macroRecords[button], binding.kind == FunctionMacro, prefix, MacroRecordProblem);
}

} // namespace

Model ModelOfDrive(int driveIndex)
{
    const ProductModel productModel(driveIndex);
    Model model;
    model.sensor = productModel.Sensor();
    // With 0 here Read accepts no image: a count of 0 is refused in itself, and any higher one is
    // above the model's.
    model.maxDpiLevels = productModel.DpiLevelChoices();
    model.dpiRanges = DpiRangeSetOf(productModel.DpiRanges());
    return model;
}

bool Write(const QString &path, const QString &sensor, const FlashDataMap &image)
{
    // The whole file is put together in memory first, so FileSave gets all of it in one call.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    const QByteArray tag = NameBlock(fileTag);
    const QByteArray sensorBlock = NameBlock(sensor.toUtf8());
    // writeBytes puts a four-byte count before each block, which makes 16 + 16 + 10,464 = 10,496
    // bytes in all.
    stream.writeBytes(tag.constData(), uint(tag.size()));
    stream.writeBytes(sensorBlock.constData(), uint(sensorBlock.size()));
    // The image is written as it lies in memory, so the layout of FlashDataMap is the file format:
    // moving or resizing a field changes what older exports mean.
    stream.writeBytes(reinterpret_cast<const char *>(&image), uint(sizeof image));
    // In a folder the user chose: nothing is touched but the file and the
    // temporaries killed exports of it left.
    QString reason;
    if (stream.status() == QDataStream::Ok && FileSave::Save(path, bytes, FileSave::Mode::Binary, &reason))
        return true;
    qWarning("Configuration export %s not written: %s", qPrintable(path), qPrintable(reason));
    return false;
}

ReadResult Read(const QString &path, const Model &model, FlashDataMap *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Import of %s refused: the file cannot be read", qPrintable(path));
        return ReadResult::Unreadable;
    }
    // Traces the reason and gives the answer in one step. The returns that do not go through it
    // leave no trace.
    const auto refused = [&path](const QString &reason) {
        qWarning("Import of %s refused: %s", qPrintable(path), qPrintable(reason));
        return ReadResult::Unreadable;
    };
    QByteArray tag;
    QByteArray sensor;
    if (!ReadBlock(file, &tag))
        return refused(QStringLiteral("the file is damaged"));
    if (BlockText(tag) != QLatin1String(fileTag))
        return ReadResult::Unreadable;
    if (!ReadBlock(file, &sensor))
        return refused(QStringLiteral("the file is damaged"));
    if (BlockText(sensor) != model.sensor)
        return ReadResult::OtherModel;

    // Whatever follows this third block in the file is not read.
    QByteArray image;
    if (!ReadBlock(file, &image))
        return refused(QStringLiteral("the file is damaged"));
    // A shorter image would leave part of the mouse's settings undefined.
    if (image.size() < int(sizeof(FlashDataMap)))
        return refused(QStringLiteral("its image holds %1 bytes").arg(image.size()));

    // Checked in a local copy, so a refused file leaves the caller's image as it was.
    FlashDataMap imported;
    std::memcpy(static_cast<void *>(&imported), image.constData(), sizeof imported);
    // Comes before ValueProblem because the current DPI level is compared with this count there,
    // and because a wrong count is answered with OtherModel, not Unreadable.
    if (imported.dpiLevelCount == 0 || imported.dpiLevelCount > model.maxDpiLevels)
        return ReadResult::OtherModel;
    const QString problem = ValueProblem(imported, model);
    if (!problem.isEmpty())
        return refused(problem);
    *out = imported;
    return ReadResult::Accepted;
}

QString ValueProblem(const FlashDataMap &image, const Model &model)
{
    QString problem = SettingsProblem(image);
    // Goes through every slot, also those above the image's level count, so an unused level must
    // hold a storable DPI too. Each loop ends at the first problem.
    for (int level = 0; level < DpiLevelSlots && problem.isEmpty(); ++level)
        problem = DpiLevelProblem(image.dpiLevels[level], level, model);
    for (int button = 0; button < ButtonSlots && problem.isEmpty(); ++button)
        problem = BindingProblem(image, button);
    // Runs last, once every record has passed its own check, because it compares whole records
    // byte by byte.
    return problem.isEmpty() ? MacroNameProblem(image) : problem;
}

} // namespace ConfigExportFile
