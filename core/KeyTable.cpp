/*
 * Translates between key names, virtual keys and the kind and code of key events. One constant
 * table, built on first use, holds the keys by usage and the modifiers by bit in two lists.
 * Searches run from the front, so row order decides which of two equal names or codes is found.
 * Mouse buttons have no rows; their names come from the language texts at each lookup, which is
 * why name searches also go through the other loaded languages.
 */
#include "core/KeyTable.h"

#include "core/LanguageText.h"

#include <QStringList>
#include <QVector>

namespace KeyTable {
namespace {

// One key with its names and numbers. The code is a keyboard usage or a single modifier bit, as
// kind tells, so it means nothing without the kind.
struct Row
{
    QString name;
    int virtualKey = 0;
    uint8_t kind = EventKeyboardUsage;
    uint16_t code = 0;
    QString combinationName; // modifiers: the name without a side
    bool afterMouseButtons = false; // F1 to F12 come last in name lookups
};

// The lists are kept apart because their codes overlap: 0x08 is the usage of E and also the bit of
// LWin.
struct Rows
{
    QVector<Row> keys;
    QVector<Row> modifiers;
};

void AddKey(Rows &rows, const QString &name, int virtualKey, int usage, bool late = false)
{
    rows.keys.append(Row{name, virtualKey, EventKeyboardUsage, uint16_t(usage), QString(), late});
}

// A run of keys whose names, virtual keys and usages all count up in step.
void AddRun(Rows &rows, const QString &prefix, QChar first, int count, int virtualKey, int usage)
{
    // In the run from 'A', i = 2 gives C, virtual key 67, usage 0x06.
    for (int i = 0; i < count; ++i)
        AddKey(rows, prefix + QChar(first.unicode() + i), virtualKey + i, usage + i);
}

Rows BuildRows()
{
    Rows rows;
    AddRun(rows, QString(), 'A', 26, 65, 0x04);
    AddRun(rows, QString(), '1', 9, 49, 0x1E);
    // Outside the run because 0 comes after 9 in usages but before 1 in virtual keys.
    AddKey(rows, QStringLiteral("0"), 48, 0x27);
    AddKey(rows, QStringLiteral("Enter"), 13, enterUsage);
    AddKey(rows, QStringLiteral("Esc"), 27, 0x29);
    AddKey(rows, QStringLiteral("BackSpace"), 8, 0x2A);
    AddKey(rows, QStringLiteral("Tab"), 9, 0x2B);
    AddKey(rows, QStringLiteral("Space"), 32, 0x2C);
    AddKey(rows, QStringLiteral("-"), 189, 0x2D);
    AddKey(rows, QStringLiteral("="), 187, 0x2E);
    AddKey(rows, QStringLiteral("["), 219, 0x2F);
    AddKey(rows, QStringLiteral("]"), 221, 0x30);
    AddKey(rows, QStringLiteral("\\"), 220, 0x31);
    AddKey(rows, QStringLiteral(";"), 186, 0x33);
    AddKey(rows, QStringLiteral("'"), 222, 0x34);
    AddKey(rows, QStringLiteral("`"), 192, 0x35);
    AddKey(rows, QStringLiteral(","), 188, 0x36);
    AddKey(rows, QStringLiteral("."), 190, 0x37);
    AddKey(rows, QStringLiteral("/"), 191, 0x38);
    AddKey(rows, QStringLiteral("CapsLock"), 20, 0x39);
    // The late flag makes NameToEvent try these after the modifiers and the mouse buttons. For i =
    // 4 the row is F5, virtual key 116, usage 0x3E.
    for (int i = 0; i < 12; ++i)
        AddKey(rows, QStringLiteral("F%1").arg(i + 1), 112 + i, 0x3A + i, true);
    AddKey(rows, QStringLiteral("Screen"), 44, 0x46);
    AddKey(rows, QStringLiteral("Scroll"), 145, 0x47);
    AddKey(rows, QStringLiteral("Pause"), 19, 0x48);
    AddKey(rows, QStringLiteral("Insert"), 45, 0x49);
    AddKey(rows, QStringLiteral("Home"), 36, 0x4A);
    AddKey(rows, QStringLiteral("PgUp"), 33, 0x4B);
    AddKey(rows, QStringLiteral("Del"), 46, 0x4C);
    AddKey(rows, QStringLiteral("End"), 35, 0x4D);
    AddKey(rows, QStringLiteral("PgDn"), 34, 0x4E);
    // The arrow keys are named by arrow characters, in the order right, left, down, up.
    AddKey(rows, QString(QChar(0x2192)), 39, 0x4F);
    AddKey(rows, QString(QChar(0x2190)), 37, 0x50);
    AddKey(rows, QString(QChar(0x2193)), 40, 0x51);
    AddKey(rows, QString(QChar(0x2191)), 38, 0x52);
    AddKey(rows, QStringLiteral("NumLock"), 144, 0x53);
    AddKey(rows, QStringLiteral("Num/"), 111, 0x54);
    AddKey(rows, QStringLiteral("Num*"), 106, 0x55);
    AddKey(rows, QStringLiteral("Num-"), 109, 0x56);
    AddKey(rows, QStringLiteral("Num+"), 107, 0x57);
    AddRun(rows, QStringLiteral("Num"), '1', 9, 97, 0x59);
    // Apart from its run for the same reason as 0 above: last in usages, first in virtual keys.
    AddKey(rows, QStringLiteral("Num0"), 96, 0x62);
    AddKey(rows, QStringLiteral("Num."), 110, 0x63);
    AddKey(rows, QStringLiteral("APPs"), 93, 0x65);
    // Gives code 0 and virtual key 12 a row, so a search for either succeeds. It also counts
    // towards keyCount.
    AddKey(rows, QString(), 12, 0x00);

    // Bit order of the boot keyboard report; the left bits first, so that a
    // name without a side finds the left one.
    const struct {
        const char *name;
        int virtualKey;
        const char *combinationName;
    } modifiers[] = {{"LCtrl", 162, "Ctrl"}, {"LShift", 160, "Shift"}, {"LAlt", 164, "Alt"},
                     {"LWin", 91, "Win"},    {"RCtrl", 163, "Ctrl"},   {"RShift", 161, "Shift"},
                     {"RAlt", 165, "Alt"},   {"RWin", 92, "Win"}};
    // The position in the array is the bit number: RCtrl is at index 4 and gets the code 0x10.
    // Reordering the entries would change the codes.
    for (int bit = 0; bit < modifierCount; ++bit)
        rows.modifiers.append(Row{QLatin1String(modifiers[bit].name), modifiers[bit].virtualKey,
                                  EventModifierBit, uint16_t(1u << bit),
                                  QLatin1String(modifiers[bit].combinationName), false});
    // Checked in debug builds only. Adding or removing a key row needs keyCount changed with it.
    Q_ASSERT(rows.keys.size() == keyCount);
    return rows;
}

const Rows &AllRows()
{
    // Built once, on the first call, even when several threads arrive together. The rows never
    // change afterwards, so pointers to them stay valid.
    static const Rows rows = BuildRows();
    return rows;
}

const Row *FindByCode(const QVector<Row> &rows, int code)
{
    for (const Row &row : rows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

const Row *FindByName(const QVector<Row> &rows, const QString &name, bool late)
{
    for (const Row &row : rows) {
        // late picks one part of the list: false passes over F1 to F12, true finds nothing but
        // them.
        if (row.afterMouseButtons == late && row.name == name)
            return &row;
    }
    return nullptr;
}

QString NameOfVirtualKey(const QVector<Row> &rows, int virtualKey, bool &found)
{
    // found is left alone when no row matches, so the caller must start it at false.
    for (const Row &row : rows) {
        if (row.virtualKey == virtualKey) {
            found = true;
            return row.name;
        }
    }
    return QString();
}

// The mouse buttons of macro events in name-lookup order: left, right,
// middle, back, forward.
constexpr int mouseButtonCount = 5;
// Matches MouseButtons() and MouseButtonNames() index by index; a new order in one needs the same
// in the others.
constexpr uint16_t mouseButtonBits[mouseButtonCount] = {0x01, 0x02, 0x04, 0x08, 0x10};

QStringList MouseButtons()
{
    // Put together anew on each call, so it holds the names current at that moment.
    return {leftButtonName, rightButtonName, middleButtonName, backButtonName, forwardButtonName};
}

// The same names of one loaded language.
QStringList MouseButtonNames(int language)
{
    const MouseButtonNameSet names = MouseButtonNamesOf(language);
    return {names.left, names.right, names.middle, names.back, names.forward};
}

} // namespace

QString CodeToLabel(int codeByte, int kind)
{
    const Rows &rows = AllRows();
    const Row *key = FindByCode(rows.keys, codeByte);
    const Row *modifier = FindByCode(rows.modifiers, codeByte);
    // A code in both lists needs the kind: 0x08 gives "E" as a keyboard usage, "Win" as a modifier
    // bit and an empty text for any other kind.
    if (key && modifier) {
        if (kind == EventKeyboardUsage)
            return key->name;
        return kind == EventModifierBit ? modifier->combinationName : QString();
    }
    // With a modifier row only, the kind is not asked.
    if (modifier)
        return modifier->combinationName;
    // Shares its label with the main Enter key, so LabelToEvent cannot lead back to the keypad
    // one.
    if (codeByte == keypadEnterUsage)
        return QStringLiteral("Enter");
    return key ? key->name : QString();
}

KeyEvent LabelToEvent(const QString &label)
{
    const Rows &rows = AllRows();
    // Labels carry no side, and the left rows come first: "Ctrl" gives bit 0x01, so the right-hand
    // bits do not come out of here.
    for (const Row &row : rows.modifiers) {
        if (row.combinationName == label)
            return KeyEvent{EventModifierBit, row.code};
    }
    for (const Row &row : rows.keys) {
        if (row.name == label)
            return KeyEvent{EventKeyboardUsage, row.code};
    }
    // An unknown label is not reported as a failure; it gives usage 0.
    return KeyEvent{EventKeyboardUsage, 0x00};
}

bool NameToEvent(const QString &name, KeyEvent &event)
{
    const Rows &rows = AllRows();
    // Names are tried in a fixed order: keys without F1 to F12, modifiers with their side, the
    // current mouse button names, F1 to F12, and last the button names of the loaded languages.
    // The first hit wins. When nothing matches, event is left untouched, which KeyNameToUsage
    // relies on.
    const Row *row = FindByName(rows.keys, name, false);
    if (!row)
        row = FindByName(rows.modifiers, name, false);
    if (!row) {
        const int button = MouseButtons().indexOf(name);
        if (button >= 0) {
            event = KeyEvent{EventMouseButtonBit, mouseButtonBits[button]};
            return true;
        }
        row = FindByName(rows.keys, name, true);
    }
    if (row) {
        event = KeyEvent{row->kind, row->code};
        return true;
    }
    // A button name of another loaded language: events made before a
    // language switch keep their name and must still convert.
    for (int language = 0; language < languageCount; ++language) {
        const int button = MouseButtonNames(language).indexOf(name);
        if (button >= 0) {
            event = KeyEvent{EventMouseButtonBit, mouseButtonBits[button]};
            return true;
        }
    }
    return false;
}

bool EventToName(const KeyEvent &event, QString &name)
{
    const Rows &rows = AllRows();
    const Row *row = nullptr;
    if (event.kind == EventKeyboardUsage)
        row = FindByCode(rows.keys, event.code);
    else if (event.kind == EventModifierBit)
        row = FindByCode(rows.modifiers, event.code);
    if (row) {
        name = row->name;
        return true;
    }
    // A keyboard or modifier code without a row ends here, with name unchanged.
    if (event.kind != EventMouseButtonBit)
        return false;
    for (int button = 0; button < mouseButtonCount; ++button) {
        // The code must be a single button's bit; two buttons together, such as 0x03, have no
        // name.
        if (mouseButtonBits[button] == event.code) {
            name = MouseButtons().at(button);
            return true;
        }
    }
    return false;
}

void KeyNameToUsage(const QString &name, int index, MacroRecord &record)
{
    if (index < 0 || index >= MacroRecord::maxEvents)
        return;
    MacroEvent &target = record.events[index];
    // Starts from the code already in the record, so an unknown name keeps that code while the
    // kind becomes a keyboard usage.
    KeyEvent event{EventKeyboardUsage, target.code};
    NameToEvent(name, event);
    target.kind = event.kind;
    target.code = event.code;
}

QString VirtualKeyName(int virtualKey)
{
    bool found = false;
    // Looks at the keys only: a modifier such as 162 gives an empty text here, and the found
    // result is not passed on.
    return NameOfVirtualKey(AllRows().keys, virtualKey, found);
}

QString VirtualKeyNameWithSides(int virtualKey)
{
    QString name;
    // An unknown key leaves name as it was made, so the result is empty.
    FindVirtualKeyNameWithSides(virtualKey, name);
    return name;
}

bool FindVirtualKeyNameWithSides(int virtualKey, QString &name)
{
    bool found = false;
    QString rowName = NameOfVirtualKey(AllRows().keys, virtualKey, found);
    // Modifiers answer with their sided name: 163 gives "RCtrl", not "Ctrl".
    if (!found)
        rowName = NameOfVirtualKey(AllRows().modifiers, virtualKey, found);
    // name is written only on a hit, so the caller's text survives a miss.
    if (found)
        name = rowName;
    return found;
}

} // namespace KeyTable
