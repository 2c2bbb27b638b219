/*
 * Fills and reads the small event records of key combinations and consumer usages.
 * ParseKeyCombination splits the text and passes the record through KeyLabelToEvent once per part,
 * setting the event count itself at the end; CombinationLabel goes back by reading the press half
 * alone.
 */
#include "core/macros/KeySequences.h"

#include "core/macros/KeyTable.h"

#include <QStringList>

namespace {
const QChar combinationSeparator('+');

MacroEvent SequenceEvent(uint8_t action, uint8_t kind, uint16_t code)
{
    MacroEvent event;
    event.action = action;
    event.kind = kind;
    event.code = code;
    event.delay = keySequenceEventDelay;
    return event;
}
} // namespace

int CombinationPartCount(const QString &text)
{
    return text.count(combinationSeparator) + 1;
}

KeySequence KeyLabelToEvent(const QString &label, int position, int count, KeySequence record)
{
    // Of three keys, position 0 takes events 0 and 5, position 2 takes events 2 and 3.
    const int release = 2 * count - 1 - position;
    if (position < 0 || position >= count || release >= KeySequence::maxEvents)
        return record;
    const KeyTable::KeyEvent key = KeyTable::LabelToEvent(label);
    record.events[position] = SequenceEvent(EventPress, key.kind, key.code);
    record.events[release] = SequenceEvent(EventRelease, key.kind, key.code);
    return record;
}

KeySequence ParseKeyCombination(const QString &text)
{
    const QStringList parts = text.split(combinationSeparator);
    const int count = qMin(parts.size(), maxCombinationKeys);
    KeySequence record;
    for (int i = 0; i < count; ++i)
        record = KeyLabelToEvent(parts.at(i), i, count, record);
    // The empty text is one empty part, so it still gives two events, both of usage 0x00.
    record.eventCount = uint8_t(2 * count);
    return record;
}

QString CombinationLabel(const KeySequence &record)
{
    // The stored count may be larger than the record; the bound keeps the loop inside events.
    const int presses = qMin(record.eventCount / 2, int(KeySequence::maxEvents));
    QString label;
    for (int e = 0; e < presses; ++e) {
        if (e > 0)
            label += combinationSeparator;
        label += KeyTable::CodeToLabel(record.events[e].code & 0xFF, record.events[e].kind);
    }
    return label;
}

KeySequence BuildConsumerSequence(uint8_t high, uint8_t low)
{
    // High 0x02 and low 0x23 give 0x0223.
    const uint16_t usage = uint16_t(high << 8 | low);
    KeySequence record;
    record.eventCount = 2;
    record.events[0] = SequenceEvent(EventPress, EventConsumerUsage, usage);
    record.events[1] = SequenceEvent(EventRelease, EventConsumerUsage, usage);
    return record;
}
