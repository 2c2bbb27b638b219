// Key sequences byte by byte: combinations parsed from their text, their
// labels read back, and the consumer usages with their two-event records.

#include "TestBytes.h"

#include "core/macros/ConsumerUsages.h"
#include "core/macros/KeySequences.h"

#include <QSet>
#include <QTest>

namespace {
// One event of a key sequence as its eight bytes.
QByteArray Event(int action, int kind, int code)
{
    return Bytes({action, kind, code & 0xFF, code >> 8, 0x0A, 0, 0, 0});
}

// A whole 52-byte record: count, three zero bytes, the events, zeros.
QByteArray Record(int count, const QList<QByteArray> &events)
{
    QByteArray bytes = Bytes({count, 0, 0, 0});
    for (const QByteArray &event : events)
        bytes += event;
    return bytes.leftJustified(int(sizeof(KeySequence)), '\0');
}

constexpr int press = EventPress;
constexpr int release = EventRelease;
constexpr int bit = EventModifierBit;
constexpr int key = EventKeyboardUsage;
constexpr int consumer = EventConsumerUsage;
} // namespace

class TestKeySequences : public QObject
{
    Q_OBJECT

private slots:
    void combinations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("Shift+Ctrl+A")
            << "Shift+Ctrl+A"
            << QByteArray::fromHex("06000000"
                                   "000002000A000000"
                                   "000001000A000000"
                                   "000104000A000000"
                                   "010104000A000000"
                                   "010001000A000000"
                                   "010002000A000000");
        QTest::newRow("empty text") << "" << Record(2, {Event(press, key, 0), Event(release, key, 0)});
        QTest::newRow("one key") << "F" << Record(2, {Event(press, key, 0x09), Event(release, key, 0x09)});
        QTest::newRow("trailing plus")
            << "Ctrl+" << Record(4, {Event(press, bit, 0x01), Event(press, key, 0), Event(release, key, 0),
                                     Event(release, bit, 0x01)});
        QTest::newRow("Num+ cannot be named")
            << "Ctrl+Num+" << Record(6, {Event(press, bit, 0x01), Event(press, key, 0), Event(press, key, 0),
                                         Event(release, key, 0), Event(release, key, 0), Event(release, bit, 0x01)});
        QTest::newRow("side name has no row")
            << "LCtrl+C" << Record(4, {Event(press, key, 0), Event(press, key, 0x06), Event(release, key, 0x06),
                                       Event(release, key, 0)});
        QTest::newRow("same key twice")
            << "A+A" << Record(4, {Event(press, key, 0x04), Event(press, key, 0x04), Event(release, key, 0x04),
                                   Event(release, key, 0x04)});
        QTest::newRow("Win and Alt")
            << "Win+Alt" << Record(4, {Event(press, bit, 0x08), Event(press, bit, 0x04),
                                       Event(release, bit, 0x04), Event(release, bit, 0x08)});
        // Only product data can hold more than three parts: the first three
        // are kept and nothing is written past the sixth event.
        QTest::newRow("four parts keep three")
            << "Ctrl+Alt+Shift+Del"
            << Record(6, {Event(press, bit, 0x01), Event(press, bit, 0x04), Event(press, bit, 0x02),
                          Event(release, bit, 0x02), Event(release, bit, 0x04), Event(release, bit, 0x01)});
    }

    void combinations()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, record);
        QCOMPARE(Bytes(ParseKeyCombination(text)).toHex(' '), record.toHex(' '));
        // Parsing is a pure function of the text.
        QCOMPARE(Bytes(ParseKeyCombination(text)), Bytes(ParseKeyCombination(text)));
    }

    void partCounts()
    {
        QCOMPARE(CombinationPartCount(""), 1);
        QCOMPARE(CombinationPartCount("Ctrl+"), 2);
        QCOMPARE(CombinationPartCount("Ctrl+Num+"), 3);
        QCOMPARE(CombinationPartCount("Ctrl+Alt+Shift+Del"), 4);
    }

    // Events outside a combination of that size, or past the sixth, leave
    // the record as it came.
    void labelToEventStaysInsideTheRecord()
    {
        KeySequence start;
        start.reserved[1] = 0x77;
        const QByteArray before = Bytes(start);
        QCOMPARE(Bytes(KeyLabelToEvent("A", 0, 4, start)), before); // release would be event 7
        QCOMPARE(Bytes(KeyLabelToEvent("A", 1, 4, start)), before); // release would be event 6
        QCOMPARE(Bytes(KeyLabelToEvent("A", 3, 3, start)), before);
        QCOMPARE(Bytes(KeyLabelToEvent("A", -1, 2, start)), before);
        const KeySequence filled = KeyLabelToEvent("A", 1, 3, start);
        QCOMPARE(Bytes(filled).mid(4 + 8), Event(press, key, 0x04) + QByteArray(16, '\0') +
                                                Event(release, key, 0x04) + QByteArray(8, '\0'));
        QCOMPARE(int(filled.reserved[1]), 0x77);
    }

    // Reading back gives the text of every combination of known names.
    void labelsReadBack_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : {"Shift+Ctrl+A", "Ctrl+C", "Win+Alt", "F", "Num-", "A+A", "Alt+F7", "Shift+3"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void labelsReadBack()
    {
        QFETCH(QString, text);
        QCOMPARE(CombinationLabel(ParseKeyCombination(text)), text);
    }

    void labelEdges()
    {
        KeySequence record = ParseKeyCombination("Shift+Ctrl+A");
        record.eventCount = 0;
        QCOMPARE(CombinationLabel(record), QString());
        record.eventCount = 1;
        QCOMPARE(CombinationLabel(record), QString());
        // Only the code's low byte counts.
        record = ParseKeyCombination("A");
        record.events[0].code = 0x0104;
        QCOMPARE(CombinationLabel(record), QString("A"));
    }

    // A count beyond the record reads its six events and nothing past them:
    // the bytes that follow the record must not show up in the label.
    void countBeyondTheRecord()
    {
        struct {
            KeySequence record;
            KeySequence next;
        } pair;
        pair.record = ParseKeyCombination("Shift+Ctrl+A");
        pair.record.eventCount = 255;
        pair.next.eventCount = 0x04;
        for (MacroEvent &event : pair.next.events)
            event = MacroEvent{0, EventKeyboardUsage, 0x05, 0};
        QCOMPARE(CombinationLabel(pair.record), QString("Shift+Ctrl+A+A+Ctrl+Shift"));
    }

    void consumerRecord()
    {
        QCOMPARE(Bytes(BuildConsumerSequence(0x00, 0xCD)).toHex(' '),
                 QByteArray::fromHex("02000000"
                                     "0002CD000A000000"
                                     "0102CD000A000000")
                     .leftJustified(52, '\0')
                     .toHex(' '));
        QCOMPARE(Bytes(BuildConsumerSequence(0x01, 0x83)),
                 Record(2, {Event(press, consumer, 0x0183), Event(release, consumer, 0x0183)}));
    }

    // The product's 18 usages in their order; a low byte names one of them.
    void consumerUsageTable()
    {
        const QList<int> usages{0x0183, 0x00CD, 0x00B5, 0x00B6, 0x00B7, 0x00E2, 0x00E9, 0x00EA, 0x018A,
                                0x0192, 0x0194, 0x0223, 0x0221, 0x0225, 0x0224, 0x0226, 0x0227, 0x022A};
        const QStringList buttons{"Player",       "StartPause_2",  "BackMusic_2",   "TopMusic_2",   "Mute",
                                  "VolumeUp",     "VolumeDown",    "VolumeDown_4",  "VolumeDown_5", "VolumeDown_6",
                                  "VolumeDown_3", "VolumeDown_8",  "VolumeDown_9",  "VolumeDown_7", "VolumeDown_10",
                                  "VolumeDown_12", "VolumeDown_13", "VolumeDown_11"};
        QSet<int> lowBytes;
        for (int i = 0; i < consumerUsageCount; ++i) {
            QCOMPARE(int(consumerUsages[i].usage), usages.at(i));
            QCOMPARE(QString(consumerUsages[i].functionButton), buttons.at(i));
            QCOMPARE(QString(consumerUsages[i].languageKey),
                     QString("0x%1").arg(usages.at(i), 4, 16, QChar('0')).toUpper().replace("0X", "0x"));
            QCOMPARE(ConsumerUsageOfLowByte(usages.at(i) & 0xFF), &consumerUsages[i]);
            lowBytes.insert(usages.at(i) & 0xFF);
        }
        QCOMPARE(lowBytes.size(), consumerUsageCount);
        QCOMPARE(ConsumerUsageOfLowByte(0x183), nullptr);
        QCOMPARE(ConsumerUsageOfLowByte(0x99), nullptr);
        QCOMPARE(ConsumerUsageOfLowByte(-1), nullptr);
    }
};

QTEST_APPLESS_MAIN(TestKeySequences)
#include "tst_keysequences.moc"
