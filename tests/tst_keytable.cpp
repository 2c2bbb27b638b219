// The key vocabulary: every key row in every lookup direction, the side
// modifiers, the five collisions between modifier bits and usages, and the
// rows that are deliberately missing.

#include "CoreGlobalsScope.h"

#include "core/macros/KeyTable.h"

#include <QTest>

#include <cstring>

namespace {
const QString rightArrow(QChar(0x2192));
const QString leftArrow(QChar(0x2190));
const QString downArrow(QChar(0x2193));
const QString upArrow(QChar(0x2191));

// Sets the five mouse-button names for one test, empty again afterwards.
struct MouseButtonNames
{
    explicit MouseButtonNames(const QStringList &names) { LanguageState::UseButtonNames(names); }
    ~MouseButtonNames() { LanguageState::UseButtonNames(QStringList()); }
};

KeyTable::KeyEvent EventOf(const QString &name, bool &found)
{
    KeyTable::KeyEvent event{0xEE, 0xEEEE};
    found = KeyTable::NameToEvent(name, event);
    return event;
}
} // namespace

class TestKeyTable : public QObject
{
    Q_OBJECT

private slots:
    // Each range's ends and every single row, typed from the product's key
    // list: display name, virtual-key code, HID usage.
    void keys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<int>("usage");
        const struct {
            const char *name;
            int virtualKey;
            int usage;
        } rows[] = {{"A", 65, 0x04},      {"Z", 90, 0x1D},        {"1", 49, 0x1E},      {"9", 57, 0x26},
                    {"0", 48, 0x27},      {"Enter", 13, 0x28},    {"Esc", 27, 0x29},    {"BackSpace", 8, 0x2A},
                    {"Tab", 9, 0x2B},     {"Space", 32, 0x2C},    {"-", 189, 0x2D},     {"=", 187, 0x2E},
                    {"[", 219, 0x2F},     {"]", 221, 0x30},       {"\\", 220, 0x31},    {";", 186, 0x33},
                    {"'", 222, 0x34},     {"`", 192, 0x35},       {",", 188, 0x36},     {".", 190, 0x37},
                    {"/", 191, 0x38},     {"CapsLock", 20, 0x39}, {"F1", 112, 0x3A},    {"F12", 123, 0x45},
                    {"Screen", 44, 0x46}, {"Scroll", 145, 0x47},  {"Pause", 19, 0x48},  {"Insert", 45, 0x49},
                    {"Home", 36, 0x4A},   {"PgUp", 33, 0x4B},     {"Del", 46, 0x4C},    {"End", 35, 0x4D},
                    {"PgDn", 34, 0x4E},   {"NumLock", 144, 0x53}, {"Num/", 111, 0x54},  {"Num*", 106, 0x55},
                    {"Num-", 109, 0x56},  {"Num+", 107, 0x57},    {"Num1", 97, 0x59},   {"Num9", 105, 0x61},
                    {"Num0", 96, 0x62},   {"Num.", 110, 0x63},    {"APPs", 93, 0x65},   {"M", 77, 0x10},
                    {"E", 69, 0x08},      {"3", 51, 0x20},        {"F7", 118, 0x40}};
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << row.virtualKey << row.usage;
        QTest::newRow("right arrow") << rightArrow << 39 << 0x4F;
        QTest::newRow("left arrow") << leftArrow << 37 << 0x50;
        QTest::newRow("down arrow") << downArrow << 40 << 0x51;
        QTest::newRow("up arrow") << upArrow << 38 << 0x52;
    }

    void keys()
    {
        QFETCH(QString, name);
        QFETCH(int, virtualKey);
        QFETCH(int, usage);

        QCOMPARE(KeyTable::CodeToLabel(usage, EventKeyboardUsage), name);
        const KeyTable::KeyEvent combination = KeyTable::LabelToEvent(name);
        QCOMPARE(int(combination.kind), int(EventKeyboardUsage));
        QCOMPARE(int(combination.code), usage);
        bool found = false;
        const KeyTable::KeyEvent event = EventOf(name, found);
        QVERIFY(found);
        QCOMPARE(int(event.kind), int(EventKeyboardUsage));
        QCOMPARE(int(event.code), usage);
        QCOMPARE(KeyTable::VirtualKeyName(virtualKey), name);
        QCOMPARE(KeyTable::VirtualKeyNameWithSides(virtualKey), name);
    }

    // The empty name is the key of virtual-key code 12 and of usage 0x00.
    void emptyName()
    {
        QCOMPARE(KeyTable::VirtualKeyName(12), QString());
        QCOMPARE(KeyTable::CodeToLabel(0x00, EventKeyboardUsage), QString());
        const KeyTable::KeyEvent combination = KeyTable::LabelToEvent(QString());
        QCOMPARE(int(combination.kind), int(EventKeyboardUsage));
        QCOMPARE(int(combination.code), 0x00);
        bool found = false;
        const KeyTable::KeyEvent event = EventOf(QString(), found);
        QVERIFY(found);
        QCOMPARE(int(event.kind), int(EventKeyboardUsage));
        QCOMPARE(int(event.code), 0x00);
    }

    // Side names in events and capture, names without a side in labels and
    // combinations.
    void modifiers_data()
    {
        QTest::addColumn<QString>("sideName");
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("combinationName");
        QTest::newRow("LCtrl") << "LCtrl" << 162 << 0x01 << "Ctrl";
        QTest::newRow("LShift") << "LShift" << 160 << 0x02 << "Shift";
        QTest::newRow("LAlt") << "LAlt" << 164 << 0x04 << "Alt";
        QTest::newRow("LWin") << "LWin" << 91 << 0x08 << "Win";
        QTest::newRow("RCtrl") << "RCtrl" << 163 << 0x10 << "Ctrl";
        QTest::newRow("RShift") << "RShift" << 161 << 0x20 << "Shift";
        QTest::newRow("RAlt") << "RAlt" << 165 << 0x40 << "Alt";
        QTest::newRow("RWin") << "RWin" << 92 << 0x80 << "Win";
    }

    void modifiers()
    {
        QFETCH(QString, sideName);
        QFETCH(int, virtualKey);
        QFETCH(int, bit);
        QFETCH(QString, combinationName);

        QCOMPARE(KeyTable::CodeToLabel(bit, EventModifierBit), combinationName);
        bool found = false;
        const KeyTable::KeyEvent event = EventOf(sideName, found);
        QVERIFY(found);
        QCOMPARE(int(event.kind), int(EventModifierBit));
        QCOMPARE(int(event.code), bit);
        // The combination dialog offers no side modifiers; the others name them.
        QCOMPARE(KeyTable::VirtualKeyName(virtualKey), QString());
        QCOMPARE(KeyTable::VirtualKeyNameWithSides(virtualKey), sideName);
        // A combination name stands for the left bit; a side name is no combination name.
        const KeyTable::KeyEvent combination = KeyTable::LabelToEvent(combinationName);
        QCOMPARE(int(combination.kind), int(EventModifierBit));
        QCOMPARE(int(combination.code), bit < 0x10 ? bit : bit >> 4);
        const KeyTable::KeyEvent sideAsCombination = KeyTable::LabelToEvent(sideName);
        QCOMPARE(int(sideAsCombination.kind), int(EventKeyboardUsage));
        QCOMPARE(int(sideAsCombination.code), 0x00);
        // The names without a side are no event names.
        EventOf(combinationName, found);
        QVERIFY(!found);
    }

    // The label of one combination key by code byte and event kind.
    void labels_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        const int modifier = EventModifierBit;
        const int key = EventKeyboardUsage;
        const int consumer = EventConsumerUsage;
        QTest::newRow("0x04 key") << 0x04 << key << "A";
        QTest::newRow("0x04 modifier") << 0x04 << modifier << "Alt";
        QTest::newRow("0x08 key") << 0x08 << key << "E";
        QTest::newRow("0x08 modifier") << 0x08 << modifier << "Win";
        QTest::newRow("0x10 key") << 0x10 << key << "M";
        QTest::newRow("0x10 modifier") << 0x10 << modifier << "Ctrl";
        QTest::newRow("0x10 consumer") << 0x10 << consumer << "";
        QTest::newRow("0x20 key") << 0x20 << key << "3";
        QTest::newRow("0x20 modifier") << 0x20 << modifier << "Shift";
        QTest::newRow("0x40 key") << 0x40 << key << "F7";
        QTest::newRow("0x40 modifier") << 0x40 << modifier << "Alt";
        QTest::newRow("0x40 mouse") << 0x40 << int(EventMouseButtonBit) << "";
        QTest::newRow("0x01 any kind") << 0x01 << key << "Ctrl";
        QTest::newRow("0x02 any kind") << 0x02 << consumer << "Shift";
        QTest::newRow("0x80 any kind") << 0x80 << key << "Win";
        QTest::newRow("keypad Enter") << 0x58 << key << "Enter";
        QTest::newRow("other kinds read keys") << 0x05 << modifier << "B";
        // Usages the keyboard page reserves (an error code, the reserved
        // 0xA5 to 0xAF and 0xE8 on): no key row can take them.
        QTest::newRow("0x03 no row") << 0x03 << key << "";
        QTest::newRow("0xA5 no row") << 0xA5 << key << "";
        QTest::newRow("0xFF no row") << 0xFF << key << "";
    }

    void labels()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        QFETCH(QString, label);
        QCOMPARE(KeyTable::CodeToLabel(code, kind), label);
    }

    // Names and codes that have no row, each with its lookup's own answer.
    void missingRows()
    {
        bool found = true;
        for (const char *name : {"esc", "LCtrl ", "Num", "NoSuchKey", "a", "Ctrl"}) {
            const KeyTable::KeyEvent event = EventOf(QString::fromLatin1(name), found);
            QVERIFY2(!found, name);
            QCOMPARE(int(event.code), 0xEEEE); // left as it was
        }
        // Keypad Enter reads as "Enter" but "Enter" always goes back to 0x28.
        QCOMPARE(int(KeyTable::LabelToEvent("Enter").code), 0x28);
        const KeyTable::KeyEvent esc = KeyTable::LabelToEvent("esc");
        QCOMPARE(int(esc.kind), int(EventKeyboardUsage));
        QCOMPARE(int(esc.code), 0x00);
        // Shift, Control and Alt without a side have no virtual-key row.
        for (int virtualKey : {16, 17, 18, 0, 255}) {
            QCOMPARE(KeyTable::VirtualKeyName(virtualKey), QString());
            QCOMPARE(KeyTable::VirtualKeyNameWithSides(virtualKey), QString());
        }
    }

    // A name without a row makes the event a keyboard event and keeps its
    // code; a known name sets both; an index outside the record is ignored.
    void keyNameToUsage()
    {
        MacroRecord record;
        record.events[3].code = 0x1234;
        record.events[3].kind = EventModifierBit;
        KeyTable::KeyNameToUsage("Alt", 3, record);
        QCOMPARE(int(record.events[3].kind), int(EventKeyboardUsage));
        QCOMPARE(int(record.events[3].code), 0x1234);

        KeyTable::KeyNameToUsage("RWin", 69, record);
        QCOMPARE(int(record.events[69].kind), int(EventModifierBit));
        QCOMPARE(int(record.events[69].code), 0x80);

        const MacroRecord before = record;
        KeyTable::KeyNameToUsage("A", 70, record);
        KeyTable::KeyNameToUsage("A", -1, record);
        QVERIFY(std::memcmp(&before, &record, sizeof record) == 0);
    }

    // Mouse-button names come after the keys and modifiers but before F1 to
    // F12: a translated name equal to a key converts as that key, unless it
    // is one of F1 to F12.
    void mouseButtonNames()
    {
        const MouseButtonNames names({"Left", "A", "Middle", "F3", "Forward"});
        bool found = false;
        KeyTable::KeyEvent event = EventOf("Left", found);
        QVERIFY(found);
        QCOMPARE(int(event.kind), int(EventMouseButtonBit));
        QCOMPARE(int(event.code), 0x01);
        event = EventOf("Forward", found);
        QCOMPARE(int(event.code), 0x10);
        event = EventOf("A", found);
        QCOMPARE(int(event.kind), int(EventKeyboardUsage));
        QCOMPARE(int(event.code), 0x04);
        event = EventOf("F3", found);
        QCOMPARE(int(event.kind), int(EventMouseButtonBit));
        QCOMPARE(int(event.code), 0x08);
        // Mouse-button names are no combination names.
        QCOMPARE(int(KeyTable::LabelToEvent("Left").code), 0x00);
    }
};

QTEST_APPLESS_MAIN(TestKeyTable)
#include "tst_keytable.moc"
