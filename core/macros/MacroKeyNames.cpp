/*
 * Translates between key names, file code texts and numeric codes by lookups in KeyTable, adding
 * only the checks and tie-breaks each form needs. Input outside a form gives an empty name or
 * list, so callers must handle empty results.
 */
#include "core/macros/MacroKeyNames.h"

#include "core/protocol/FlashDataMap.h"
#include "core/macros/KeyTable.h"

#include <QRegularExpression>

namespace MacroKeyNames {

namespace {
// The code that names both a key (F7) and a modifier (RAlt) and reads as the
// key for every kind but the modifier's.
constexpr int rightAltBit = 0x40;

QString NameOf(int kind, int code)
{
    QString name;
    KeyTable::EventToName(KeyTable::KeyEvent{uint8_t(kind), uint16_t(code)}, name);
    return name;
}
} // namespace

QString KeyCodeToName(const QString &codeText, int kind)
{
    static const QRegularExpression codeForm(QStringLiteral("^0x[0-9A-F]{2}$"));
    if (!codeForm.match(codeText).hasMatch())
        return QString();
    if (kind != EventKeyboardUsage && kind != EventModifierBit && kind != EventMouseButtonBit)
        return QString();
    return NameOf(kind, codeText.midRef(2).toInt(nullptr, 16));
}

QStringList KeyNameToCode(const QString &name)
{
    KeyTable::KeyEvent event;
    if (!KeyTable::NameToEvent(name, event))
        return {};
    // The prefix stays outside toUpper so that its x remains lower case, as KeyCodeToName demands:
    // code 26 becomes "1a", then "0x1A".
    return {QStringLiteral("0x") + QStringLiteral("%1").arg(event.code, 2, 16, QLatin1Char('0')).toUpper(),
            QString::number(event.kind)};
}

QString UsageToKeyName(int code, int kind)
{
    // The range is checked before the cast to 16 bits, which would turn 0x10004 into 4 and name
    // the wrong key.
    if (code < 0 || code > 0xFF)
        return QString();
    QString key;
    QString modifier;
    const bool isKey = KeyTable::EventToName(KeyTable::KeyEvent{EventKeyboardUsage, uint16_t(code)}, key);
    const bool isModifier = KeyTable::EventToName(KeyTable::KeyEvent{EventModifierBit, uint16_t(code)}, modifier);
    if (isKey && isModifier) {
        if (kind == EventModifierBit)
            return modifier;
        // For kind 4, code 0x40 still gives the key's name, while 0x04 gives the empty name.
        return kind == EventKeyboardUsage || code == rightAltBit ? key : QString();
    }
    if (isModifier)
        return modifier;
    if (code == KeyTable::keypadEnterUsage)
        return NameOf(EventKeyboardUsage, KeyTable::enterUsage);
    return key;
}

QString MouseButtonName(int bit)
{
    if (bit < 0 || bit > 0xFF)
        return QString();
    return NameOf(EventMouseButtonBit, bit);
}

} // namespace MacroKeyNames
