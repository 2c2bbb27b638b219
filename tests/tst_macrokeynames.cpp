// The three forms of a macro event: display names, the code and kind texts of
// macro files, and the codes of the mouse's records; the mouse-button names
// of each language and how names made before a language switch convert.

#include "ProgramFolder.h"

#include "core/macros/KeyTable.h"
#include "core/language/LanguageText.h"
#include "core/macros/MacroKeyNames.h"

#include <QSet>
#include <QTest>

namespace {
// These indexes match the language rows further down: 0 is English, 1 is Chinese.
constexpr int english = 0;
constexpr int chinese = 1;

// Fills event 3 only and leaves the rest zero. Action 1 and delay 77 are markers: keyNameToUsage
// checks that a conversion leaves them alone. The code field takes 16 bits, so 0x1234 survives the
// cast whole.
MacroRecord EventRecord(int kind, int code)
{
    MacroRecord record{};
    record.events[3].kind = uint8_t(kind);
    record.events[3].code = uint16_t(code);
    record.events[3].action = 1;
    record.events[3].delay = 77;
    return record;
}
} // namespace

class TestMacroKeyNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    // Runs before every test function and data row. The button names are shared globals, so
    // without this a test that switches to Chinese would leave its names to the next one, whose
    // rows expect English.
    void init() { SetMouseButtonNames(english); }

    // The code text alone is ambiguous and the kind decides: 0x04 is A as kind 1, LAlt as kind 0
    // and the middle button as kind 4. Text or a kind outside the file form gives an empty name.
    void keyCodeToName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("usage 0x04") << "0x04" << 1 << "A";
        QTest::newRow("modifier 0x04") << "0x04" << 0 << "LAlt";
        QTest::newRow("mouse 0x04") << "0x04" << 4 << "Middle button";
        QTest::newRow("kind 2") << "0x04" << 2 << "";
        // The digits are matched as written: 0x0a finds nothing, while 0x0A in the next row is G.
        QTest::newRow("lower-case digits") << "0x0a" << 1 << "";
        QTest::newRow("upper-case digits") << "0x0A" << 1 << "G";
        QTest::newRow("empty name") << "0x00" << 1 << "";
        QTest::newRow("modifier without row") << "0x05" << 0 << "";
        QTest::newRow("F12") << "0x45" << 1 << "F12";
        QTest::newRow("right Win") << "0x80" << 0 << "RWin";
        QTest::newRow("back button") << "0x08" << 4 << "Back button";
        QTest::newRow("forward button") << "0x10" << 4 << "Forward button";
        // The file form has no name for 0x58, although UsageToKeyName answers Enter for the same
        // code.
        QTest::newRow("keypad Enter") << "0x58" << 1 << "";
        QTest::newRow("three digits") << "0x004" << 1 << "";
        QTest::newRow("no prefix") << "04" << 1 << "";
    }

    void keyCodeToName()
    {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(MacroKeyNames::KeyCodeToName(code, kind), name);
    }

    // The answer is a pair of texts, code then kind, or an empty list for an unknown name. Letter
    // case counts: A converts, a does not.
    void keyNameToCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("code");
        QTest::newRow("LShift") << "LShift" << QStringList{"0x02", "0"};
        QTest::newRow("A") << "A" << QStringList{"0x04", "1"};
        // An empty name is a hit and not a failure: it gives 0x00 with kind 1, so a caller can
        // tell it from the empty list of an unknown name.
        QTest::newRow("empty name") << "" << QStringList{"0x00", "1"};
        QTest::newRow("right button") << "Right button" << QStringList{"0x02", "4"};
        QTest::newRow("F7") << "F7" << QStringList{"0x40", "1"};
        QTest::newRow("APPs") << "APPs" << QStringList{"0x65", "1"};
        // Names without a side have no code in the file form; LShift converts, Shift does not.
        QTest::newRow("Ctrl") << "Ctrl" << QStringList{};
        QTest::newRow("Shift") << "Shift" << QStringList{};
        QTest::newRow("lower-case letter") << "a" << QStringList{};
        // A name no key will be given: F13 and the like may join the table.
        QTest::newRow("no such key") << "NoSuchKey" << QStringList{};
    }

    void keyNameToCode()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, code);
        QCOMPARE(MacroKeyNames::KeyNameToCode(name), code);
    }

    // Over the whole table, in both directions.
    void fileFormRoundTrip()
    {
        int rows = 0;
        // The kinds with names in the file form: modifiers, keys and mouse buttons.
        for (int kind : {0, 1, 4}) {
            for (int code = 0; code <= 0xFF; ++code) {
                // toUpper() applies to the digits only, before the prefix is joined: code 10
                // becomes 0x0A and not 0X0A, which the lookup needs.
                const QString codeText =
                    QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
                const QString name = MacroKeyNames::KeyCodeToName(codeText, kind);
                // An empty name means there is no row, except for kind 1 with code 0, whose empty
                // name is a row of its own and must convert back.
                if (name.isEmpty() && !(kind == 1 && code == 0))
                    continue;
                ++rows;
                QCOMPARE(MacroKeyNames::KeyNameToCode(name), (QStringList{codeText, QString::number(kind)}));
            }
        }
        // Rows whose lookup wrongly came back empty are skipped above without a failure; only this
        // total shows that they are gone.
        QCOMPARE(rows, KeyTable::keyCount + KeyTable::modifierCount + KeyTable::mouseButtonCount);
    }

    void keyNameToUsage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("RWin") << "RWin" << 0 << 0x80;
        QTest::newRow("left button") << "Left button" << 4 << 0x01;
        QTest::newRow("empty name") << "" << 1 << 0x00;
        // Alt sets the kind to 1 but leaves the code as it was, so the expected 0x1234 is the
        // value the test put in beforehand.
        QTest::newRow("Alt keeps the code") << "Alt" << 1 << 0x1234;
        QTest::newRow("F1") << "F1" << 1 << 0x3A;
    }

    void keyNameToUsage()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, code);
        // Kind 9 is expected by no row, so a kind that was not written shows up.
        MacroRecord record = EventRecord(9, 0x1234);
        KeyTable::KeyNameToUsage(name, 3, record);
        QCOMPARE(int(record.events[3].kind), kind);
        QCOMPARE(int(record.events[3].code), code);
        QCOMPARE(int(record.events[3].action), 1);
        QCOMPARE(int(record.events[3].delay), 77);
    }

    // Takes the numeric codes of the mouse's records, which are looser than the file form: a kind
    // of 0 or 1 does not strictly limit which names can come back.
    void usageToKeyName_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("keypad Enter") << 0x58 << 1 << "Enter";
        QTest::newRow("0x40 modifier") << 0x40 << 0 << "RAlt";
        QTest::newRow("0x40 key") << 0x40 << 1 << "F7";
        // Kind 2 reads 0x40 as the key F7, yet 0x20 gives no name under it, so kind 2 is not
        // simply another spelling of kind 1.
        QTest::newRow("0x40 kind 2") << 0x40 << 2 << "F7";
        QTest::newRow("0x20 modifier") << 0x20 << 0 << "RShift";
        QTest::newRow("0x20 key") << 0x20 << 1 << "3";
        QTest::newRow("0x20 kind 2") << 0x20 << 2 << "";
        QTest::newRow("0x04 modifier") << 0x04 << 0 << "LAlt";
        QTest::newRow("0x04 key") << 0x04 << 1 << "A";
        QTest::newRow("0x08 modifier") << 0x08 << 0 << "LWin";
        QTest::newRow("0x10 key") << 0x10 << 1 << "M";
        // A modifier's code marked as a key still gets the modifier's name.
        QTest::newRow("0x80 as a key") << 0x80 << 1 << "RWin";
        QTest::newRow("0x01 as a key") << 0x01 << 1 << "LCtrl";
        QTest::newRow("0x02 as a modifier") << 0x02 << 0 << "LShift";
        // The reverse case: no modifier has 0x05, so the key's name B is given.
        QTest::newRow("0x05 as a modifier") << 0x05 << 0 << "B";
        QTest::newRow("0x00") << 0x00 << 1 << "";
        QTest::newRow("a reserved usage, outside the table") << 0xA5 << 1 << "";
        // Cut to a byte, 0x104 would be 0x04 and read as A; the code must be looked up whole.
        QTest::newRow("beyond a byte") << 0x104 << 1 << "";
    }

    void usageToKeyName()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(MacroKeyNames::UsageToKeyName(code, kind), name);
    }

    void mouseButtonName_data()
    {
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("name");
        QTest::newRow("left") << 0x01 << "Left button";
        QTest::newRow("right") << 0x02 << "Right button";
        QTest::newRow("middle") << 0x04 << "Middle button";
        QTest::newRow("back") << 0x08 << "Back button";
        QTest::newRow("forward") << 0x10 << "Forward button";
        // 0x03 is left and right together (0x01 | 0x02), and a combination has no name.
        QTest::newRow("two bits") << 0x03 << "";
        QTest::newRow("zero") << 0x00 << "";
        // The low byte alone would name the left button.
        QTest::newRow("beyond a byte") << 0x101 << "";
    }

    void mouseButtonName()
    {
        QFETCH(int, bit);
        QFETCH(QString, name);
        QCOMPARE(MacroKeyNames::MouseButtonName(bit), name);
    }

    // An event made in English keeps its name after a switch to Chinese; it
    // still converts as the mouse button it names, while names in the file
    // and names from the mouse are Chinese.
    void nameFromBeforeALanguageSwitch()
    {
        // Copied first, because the switch below replaces the text in leftButtonName.
        const QString englishLeft = leftButtonName;
        SetMouseButtonNames(chinese);
        // If both languages had the same text, the checks below would prove nothing about old
        // names.
        QVERIFY(leftButtonName != englishLeft);
        QCOMPARE(MacroKeyNames::KeyNameToCode(englishLeft), (QStringList{"0x01", "4"}));
        // Starts as kind 1 with code 0, so both fields have to change for the checks to pass.
        MacroRecord record = EventRecord(1, 0);
        KeyTable::KeyNameToUsage(englishLeft, 3, record);
        QCOMPARE(int(record.events[3].kind), int(EventMouseButtonBit));
        QCOMPARE(int(record.events[3].code), 0x01);
        QCOMPARE(MacroKeyNames::KeyCodeToName("0x01", 4), leftButtonName);
        QCOMPARE(MacroKeyNames::MouseButtonName(0x01), leftButtonName);
    }

    // The product's texts: five names per language, none empty, none shared
    // by two buttons, none equal to a key's name (which would convert as
    // that key).
    void mouseButtonNamesOfTheLanguageFiles_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void mouseButtonNamesOfTheLanguageFiles()
    {
        QFETCH(int, language);
        QSet<QString> keyNames;
        // Collects the key names of all 256 virtual key values, to compare the button texts with.
        for (int virtualKey = 0; virtualKey < 256; ++virtualKey)
            keyNames << KeyTable::VirtualKeyNameWithSides(virtualKey);
        const MouseButtonNameSet set = MouseButtonNamesOf(language);
        const QStringList names = {set.left, set.right, set.middle, set.forward, set.back};
        // A set keeps equal texts once, so a size of 5 means that all five differ.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 5);
        for (const QString &name : names) {
            QVERIFY(!name.isEmpty());
            QVERIFY2(!keyNames.contains(name), qPrintable(name));
        }
    }
};

QTEST_MAIN(TestMacroKeyNames)
#include "tst_macrokeynames.moc"
