/*
 * Looks up keys, side modifiers and mouse buttons in either direction between names, codes and
 * virtual keys. The constant rows of the header are checked at compile time, turned into QString
 * rows on the first lookup and then searched from the front. Mouse-button names stay out of these
 * rows because they change with the language; they are fetched at each lookup that needs them.
 */
#include "core/macros/KeyTable.h"

#include "core/language/LanguageText.h"

#include <QVector>

#include <algorithm>
#include <array>

namespace KeyTable {
namespace {

struct Row
{
    QString name;
    int virtualKey = 0;
    uint8_t kind = EventKeyboardUsage;
    uint16_t code = 0;
    QString combinationName; // modifiers: the name without a side
    bool afterMouseButtons = false; // F1 to F12 come last in name lookups
};

// Kept as two lists because a modifier bit and a usage can be the same number; one list searched
// by code would return whichever came first.
struct Rows
{
    QVector<Row> keys;
    QVector<Row> modifiers;
};

// Written out because the static asserts below need a comparison that runs at compile time. Texts
// are equal when both end together: "A" and "APPs" part at the second character.
constexpr bool SameText(const char *first, const char *second)
{
    while (*first != '\0' && *first == *second) {
        ++first;
        ++second;
    }
    return *first == *second;
}

// Whether no two rows of the key table are alike by same(row, row).
template <typename Same>
constexpr bool KeysDiffer(Same same)
{
    for (int i = 0; i < keyCount; ++i) {
        for (int j = i + 1; j < keyCount; ++j) {
            if (same(keyRows[i], keyRows[j]))
                return false;
        }
    }
    return true;
}

// Name and virtual-key lookups try the keys before the modifiers, so a shared value would make the
// modifier unreachable there.
constexpr bool NoKeyNamesASideModifier()
{
    for (const KeyRow &key : keyRows) {
        for (const SideModifierRow &modifier : sideModifierRows) {
            if (SameText(key.name, modifier.name) || key.virtualKey == modifier.virtualKey)
                return false;
        }
    }
    return true;
}

// Whether every usage fits the byte a macro file and a label read, and
// keypad Enter, which labels read as Enter, has no row.
constexpr bool UsagesReadAsTheirKeys()
{
    for (const KeyRow &key : keyRows) {
        if (key.usage > 0xFF || key.usage == keypadEnterUsage)
            return false;
    }
    return true;
}

static_assert(KeysDiffer([](const KeyRow &a, const KeyRow &b) { return SameText(a.name, b.name); }),
              "two keys of one name");
static_assert(KeysDiffer([](const KeyRow &a, const KeyRow &b) { return a.usage == b.usage; }),
              "two keys of one usage");
static_assert(KeysDiffer([](const KeyRow &a, const KeyRow &b) { return a.virtualKey == b.virtualKey; }),
              "two keys of one virtual key");
static_assert(NoKeyNamesASideModifier(), "a key with a side modifier's name or virtual key");
static_assert(UsagesReadAsTheirKeys(), "a usage beyond one byte, or keypad Enter's");

Rows BuildRows()
{
    Rows rows;
    for (const KeyRow &key : keyRows)
        rows.keys.append(Row{QString::fromUtf8(key.name), key.virtualKey, EventKeyboardUsage, key.usage, QString(),
                             key.nameLookedUpLast});
    // The row's index becomes its bit: RCtrl, at index 4, gets code 0x10. Reordering
    // sideModifierRows therefore changes the codes.
    for (int bit = 0; bit < modifierCount; ++bit) {
        const SideModifierRow &modifier = sideModifierRows[bit];
        rows.modifiers.append(Row{QLatin1String(modifier.name), modifier.virtualKey, EventModifierBit,
                                  uint16_t(1u << bit), QLatin1String(modifier.combinationName), false});
    }
    return rows;
}

const Rows &AllRows()
{
    // Built once, at the first call, and unchanged afterwards, so the row pointers the Find
    // functions return stay valid.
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

// late picks one of two groups: true searches F1 to F12, false the other rows. NameToEvent needs
// both passes to put the mouse buttons between them.
const Row *FindByName(const QVector<Row> &rows, const QString &name, bool late)
{
    for (const Row &row : rows) {
        if (row.afterMouseButtons == late && row.name == name)
            return &row;
    }
    return nullptr;
}

// found is set on a match and otherwise left alone, so the caller must start it as false.
QString NameOfVirtualKey(const QVector<Row> &rows, int virtualKey, bool &found)
{
    for (const Row &row : rows) {
        if (row.virtualKey == virtualKey) {
            found = true;
            return row.name;
        }
    }
    return QString();
}

// The names of the mouse buttons in the order of mouseButtonBits: a list
// of another length does not compile.
using MouseButtonNameList = std::array<QString, mouseButtonCount>;

// The array's size is the number of arguments. A std::array of fixed size would accept too few
// names and leave the rest empty.
template <typename... Names>
std::array<QString, sizeof...(Names)> NameList(const Names &...names)
{
    return {names...};
}

MouseButtonNameList MouseButtons()
{
    return NameList(leftButtonName, rightButtonName, middleButtonName, backButtonName, forwardButtonName);
}

// The same names of one loaded language.
MouseButtonNameList MouseButtonNames(int language)
{
    const MouseButtonNameSet names = MouseButtonNamesOf(language);
    return NameList(names.left, names.right, names.middle, names.back, names.forward);
}

// The bit of the mouse button of that name; 0 when none has it.
uint16_t MouseButtonBitOf(const MouseButtonNameList &names, const QString &name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    // The position in the list selects the bit: the third name, middle, gives 0x04. 0 can mean no
    // match because no button's bit is 0.
    return found == names.end() ? 0 : mouseButtonBits[found - names.begin()];
}

} // namespace

// The kind matters when both lists hold the code: 0x04 reads as "A" for a keyboard usage, "Alt"
// for a modifier bit and empty for any other kind. A code found in one list ignores the kind, so
// 0x01 gives "Ctrl" whatever it is.
QString CodeToLabel(int codeByte, int kind)
{
    const Rows &rows = AllRows();
    const Row *key = FindByCode(rows.keys, codeByte);
    const Row *modifier = FindByCode(rows.modifiers, codeByte);
    if (key && modifier) {
        if (kind == EventKeyboardUsage)
            return key->name;
        return kind == EventModifierBit ? modifier->combinationName : QString();
    }
    if (modifier)
        return modifier->combinationName;
    if (codeByte == keypadEnterUsage)
        return QStringLiteral("Enter");
    return key ? key->name : QString();
}

KeyEvent LabelToEvent(const QString &label)
{
    const Rows &rows = AllRows();
    for (const Row &row : rows.modifiers) {
        if (row.combinationName == label)
            return KeyEvent{EventModifierBit, row.code};
    }
    for (const Row &row : rows.keys) {
        if (row.name == label)
            return KeyEvent{EventKeyboardUsage, row.code};
    }
    return KeyEvent{EventKeyboardUsage, 0x00};
}

bool NameToEvent(const QString &name, KeyEvent &event)
{
    const Rows &rows = AllRows();
    const Row *row = FindByName(rows.keys, name, false);
    if (!row)
        row = FindByName(rows.modifiers, name, false);
    if (!row) {
        // A button named "F5" by its language is taken here, before the F5 key is tried.
        if (const uint16_t bit = MouseButtonBitOf(MouseButtons(), name)) {
            event = KeyEvent{EventMouseButtonBit, bit};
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
        if (const uint16_t bit = MouseButtonBitOf(MouseButtonNames(language), name)) {
            event = KeyEvent{EventMouseButtonBit, bit};
            return true;
        }
    }
    return false;
}

// The whole code must match one row: mouse bits 0x03, two buttons at once, give false.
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
    if (event.kind != EventMouseButtonBit)
        return false;
    for (int button = 0; button < mouseButtonCount; ++button) {
        if (mouseButtonBits[button] == event.code) {
            name = MouseButtons()[size_t(button)];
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
    // Starts with the code already stored, because NameToEvent leaves event alone on failure; an
    // unknown name then writes that code back.
    KeyEvent event{EventKeyboardUsage, target.code};
    NameToEvent(name, event);
    target.kind = event.kind;
    target.code = event.code;
}

QString VirtualKeyName(int virtualKey)
{
    bool found = false;
    return NameOfVirtualKey(AllRows().keys, virtualKey, found);
}

QString VirtualKeyNameWithSides(int virtualKey)
{
    QString name;
    FindVirtualKeyNameWithSides(virtualKey, name);
    return name;
}

bool FindVirtualKeyNameWithSides(int virtualKey, QString &name)
{
    bool found = false;
    QString rowName = NameOfVirtualKey(AllRows().keys, virtualKey, found);
    // Tests found, not the text: code 12 matches a key whose name is empty.
    if (!found)
        rowName = NameOfVirtualKey(AllRows().modifiers, virtualKey, found);
    if (found)
        name = rowName;
    return found;
}

} // namespace KeyTable
