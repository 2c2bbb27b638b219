/*
 * Converts macros between text rows, macro file lines and the fixed-size MacroRecord. A file is
 * read by ReadMacroFileLines, then MacroFileOfLines takes off the cycle line and runs the rest
 * through RowsOfFileLines, StepsOfRows and Encode; FileLines and RowsOfRecord lead back to text.
 * In rows and lines a delay stands on its own after its key, while in a record it is stored inside
 * that key's event, which is why the conversions must keep the order.
 */
#include "core/macros/MacroEncoding.h"

#include "core/device/DeviceGlobals.h"
#include "core/macros/KeyTable.h"
#include "core/macros/MacroKeyNames.h"
#include "core/macros/MacroNames.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace MacroEncoding {
namespace {

const QLatin1String delayMark("ms");
const QChar fieldSeparator(QLatin1Char(' '));

// Added in 64 bits, so two large waits cannot wrap round to a short one before the limit is
// applied.
quint32 AddDelay(quint32 wait, quint32 more)
{
    return quint32(qMin<quint64>(quint64(wait) + more, longestEventWaitMs));
}

} // namespace

bool IsEmptyEvent(const MacroEvent &event)
{
    const MacroEvent empty;
    return std::memcmp(&event, &empty, sizeof event) == 0;
}

bool IsDelayText(const QString &text)
{
    return text.contains(delayMark);
}

// "15ms" gives 15. Without digits, with other characters or above 32 bits the conversion fails and
// the delay is 0.
quint32 DelayOfText(const QString &text)
{
    QString digits = text;
    digits.remove(delayMark);
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 10);
    return ok ? value : 0;
}

MacroStep StepOfItem(const QString &text, int itemType)
{
    MacroStep step;
    step.text = text;
    if (IsDelayText(text)) {
        step.kind = MacroStep::Delay;
        step.delay = DelayOfText(text);
    } else {
        step.action = itemType == EventRelease ? EventRelease : EventPress;
    }
    return step;
}

MacroStepList StepsOfRows(const MacroRowList &rows)
{
    MacroStepList steps;
    steps.reserve(rows.size());
    for (const MacroRow &row : rows)
        steps.append(StepOfItem(row.text, row.type));
    return steps;
}

bool StepOfOutsideRow(const MacroRow &row, MacroStep *step)
{
    // \z, unlike $, rejects a trailing line end; nine digits at most keep the number within 32
    // bits, so DelayOfText cannot fail on it.
    static const QRegularExpression delayText(QStringLiteral("\\A[0-9]{1,9}ms\\z"));
    if (IsDelayText(row.text)) {
        if (!delayText.match(row.text).hasMatch())
            return false;
    } else if (MacroKeyNames::KeyNameToCode(row.text).isEmpty()) {
        return false;
    }
    *step = StepOfItem(row.text, row.type);
    return true;
}

bool IsCycleValue(int value)
{
    return (value >= smallestRepeatCount && value <= largestRepeatCount) || value == untilPressedAgainCycle
           || value == untilReleasedCycle || value == untilAnyPressedCycle;
}

int CycleOfValue(int value)
{
    return IsCycleValue(value) ? value : newMacroRepeatCount;
}

int CycleOfLine(const QString &line)
{
    // A blank line or a word converts to 0, which CycleOfValue then checks like any other number.
    return CycleOfValue(line.split(fieldSeparator, Qt::SkipEmptyParts).value(0).trimmed().toInt());
}

int CycleValueOfText(const QString &text)
{
    // Three plain digits cannot overflow toInt, and signs or spaces are refused. Unlike in
    // CycleOfLine, a bad text is reported as -1 and not replaced.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,3}\\z"));
    if (!digits.match(text).hasMatch())
        return -1;
    const int value = text.toInt();
    return IsCycleValue(value) ? value : -1;
}

QStringList FileLines(const MacroStepList &steps)
{
    QStringList lines;
    lines.reserve(steps.size());
    for (const MacroStep &step : steps) {
        if (step.kind == MacroStep::Delay) {
            lines << QString::number(step.delay) + delayMark;
            continue;
        }
        const QLatin1String action(step.action == EventRelease ? releaseField : pressField);
        const QStringList code = MacroKeyNames::KeyNameToCode(step.text);
        // A name without a code leaves the action alone on its line, which RowsOfFileLines does
        // not read as a key event.
        lines << (code.isEmpty() ? action : code.join(fieldSeparator) + fieldSeparator + action);
    }
    return lines;
}

QByteArray NameBytes(const QString &name)
{
    QString text = name;
    text.remove(QChar(0));
    QByteArray bytes;
    for (const uint codePoint : text.toUcs4()) {
        const QByteArray one = QString::fromUcs4(&codePoint, 1).toUtf8();
        // Stops at the first character that does not fit, so the result is a prefix of the name
        // and no UTF-8 sequence is cut: with two bytes left, a three-byte character ends it.
        if (bytes.size() + one.size() > MacroRecord::nameBytes)
            break;
        bytes += one;
    }
    return bytes;
}

// Each key step takes one event while there is room, and the delays after it add up in that event:
// 10 ms and 20 ms after a key add 30. Delays before the first key have no event and are dropped.
MacroRecord Encode(const QString &name, const MacroStepList &steps)
{
    MacroRecord record;
    const QByteArray nameBytes = NameBytes(name);
    std::memcpy(record.name, nameBytes.constData(), size_t(nameBytes.size()));
    record.nameLength = uint8_t(nameBytes.size());

    int count = 0;
    bool lastKeyKept = false;   // a following delay belongs to a stored event
    bool delayAfterLastKey = false;
    for (const MacroStep &step : steps) {
        if (step.kind == MacroStep::Key) {
            // Keys past maxEvents are dropped; clearing the flag drops their delays too, which
            // would otherwise lengthen the last stored event.
            lastKeyKept = count < MacroRecord::maxEvents;
            delayAfterLastKey = false;
            if (!lastKeyKept)
                continue;
            MacroEvent &event = record.events[count];
            KeyTable::KeyNameToUsage(step.text, count, record);
            event.action = step.action;
            ++count;
        } else if (lastKeyKept) {
            MacroEvent &event = record.events[count - 1];
            event.delay = AddDelay(event.delay, step.delay);
            delayAfterLastKey = true;
        }
    }
    // The mouse reads a wait after the last key as one more, empty event.
    if (delayAfterLastKey && count < MacroRecord::maxEvents)
        ++count;
    record.eventCount = uint8_t(count);
    return record;
}

MacroRowList RowsOfFileLines(const QStringList &lines)
{
    // The lines must still carry their line ends, as MacroFileLines leaves them.
    const QString pressedLineEnd = QLatin1String(pressField) + QLatin1Char('\n');
    const QString releasedLineEnd = QLatin1String(releaseField) + QLatin1Char('\n');
    MacroRowList rows;
    for (const QString &line : lines) {
        const QStringList parts = line.split(fieldSeparator, Qt::SkipEmptyParts);
        if (parts.size() == 3) {
            // The action ends the line: a line without its line end, or with
            // anything after or instead of the action, is no event.
            const QString &action = parts.at(2);
            if (action != pressedLineEnd && action != releasedLineEnd)
                continue;
            rows.append(MacroRow{MacroKeyNames::KeyCodeToName(parts.at(0), parts.at(1).toInt()),
                                 action == releasedLineEnd ? int(EventRelease) : int(EventPress)});
        } else if (parts.size() == 1 && IsDelayText(parts.at(0))) {
            rows.append(MacroRow{QString(parts.at(0)).remove(QLatin1Char('\n')), int(EventPress)});
        }
    }
    return rows;
}

// Counts keys before Encode cuts them, so the result can be compared with maxEvents to see whether
// any would be lost.
int KeyEventCount(const MacroStepList &steps)
{
    return int(std::count_if(steps.cbegin(), steps.cend(),
                             [](const MacroStep &step) { return step.kind == MacroStep::Key; }));
}

MacroRowList RowsOfRecord(const MacroRecord &record)
{
    MacroRowList rows;
    const int count = qMin(int(record.eventCount), MacroRecord::maxEvents);
    for (int i = 0; i < count; ++i) {
        const MacroEvent &event = record.events[i];
        // The empty event that closes a macro ending in a wait is no key:
        // the wait before it is the macro's last row.
        if (i + 1 == count && IsEmptyEvent(event))
            break;
        const QString name = event.kind == EventMouseButtonBit ? MacroKeyNames::MouseButtonName(event.code)
                                                               : MacroKeyNames::UsageToKeyName(event.code, event.kind);
        rows.append(MacroRow{name, event.action == EventPress ? int(EventPress) : int(EventRelease)});
        // The last event's wait gets no row. In a macro ending in a wait, the closing empty event
        // means the key before it is not the last, so its wait is kept.
        if (i + 1 < count)
            rows.append(MacroRow{QString::number(event.delay) + delayMark, int(EventPress)});
    }
    return rows;
}

} // namespace MacroEncoding

// Appends to lines and leaves them untouched on failure.
bool ReadMacroFileLines(const QString &name, QStringList &lines)
{
    QString plainName = name;
    plainName.remove(QChar(0));
    const QString path = MacroNames::FilePath(plainName);
    if (path.isEmpty())
        return false;
    QFile file(path);
    // Text mode turns \r\n into \n, which RowsOfFileLines needs to recognise the end of an action.
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    lines += MacroFileLines(file);
    return true;
}

QStringList MacroFileLines(QIODevice &device)
{
    QStringList lines;
    while (!device.atEnd())
        lines.append(QString::fromUtf8(device.readLine()));
    return lines;
}

MacroFileRead MacroFileOfLines(const QString &name, QStringList lines)
{
    MacroFileRead file;
    file.found = true;
    // Noted before takeFirst, which must not be called on an empty list.
    file.empty = lines.isEmpty();
    const QString cycleLine = file.empty ? QString() : lines.takeFirst();
    const MacroStepList steps = MacroEncoding::StepsOfRows(MacroEncoding::RowsOfFileLines(lines));
    file.fitsRecord = MacroEncoding::KeyEventCount(steps) <= MacroRecord::maxEvents;
    // A macro never saved has the count a new macro starts with, as the page
    // shows it after New.
    file.cycle = file.empty ? MacroEncoding::newMacroRepeatCount : MacroEncoding::CycleOfLine(cycleLine);
    file.record = MacroEncoding::Encode(name, steps);
    // A macro file without events still plays one, empty event.
    if (file.record.eventCount == 0)
        file.record.eventCount = 1;
    return file;
}

MacroFileRead ReadMacroFileAsSent(const QString &name)
{
    QStringList lines;
    if (!ReadMacroFileLines(name, lines))
        return MacroFileRead();
    return MacroFileOfLines(name, lines);
}

// While device writes are off, the macro is reported as not found, but fitsRecord still tells the
// caller whether it was too long.
MacroFileRead ReadMacroFile(const QString &name)
{
    MacroFileRead file = ReadMacroFileAsSent(name);
    if (!deviceWritesEnabled) {
        MacroFileRead notFound;
        notFound.fitsRecord = file.fitsRecord;
        return notFound;
    }
    return file;
}

// 0 is returned for a file that cannot be read; an empty file gives the count of a new macro.
int ReadMacroCycle(const QString &name)
{
    QStringList lines;
    if (!ReadMacroFileLines(name, lines))
        return 0;
    return lines.isEmpty() ? MacroEncoding::newMacroRepeatCount : MacroEncoding::CycleOfLine(lines.first());
}
