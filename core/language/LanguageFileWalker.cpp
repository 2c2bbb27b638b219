/*
 * Reads a language file as JSON and sorts its texts into the last map of each table, so a table
 * needs a map before the walk or its texts are dropped. Objects pass through ParseLanguageNode,
 * which files their strings by the current mode and section; arrays pass through
 * ParseLanguageOptions, which files their elements by array name and mode. Mode and section are
 * state of the walker, changed by member names on the way down and not restored on the way up.
 */
#include "core/language/LanguageFileWalker.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Mode = LanguageFileWalker::Mode;
using TableMember = LanguageTable LanguageTables::*;

// Sends the strings of one section in one mode to one table. Each pair of mode and section has a
// single row, so StoreText can stop at the first match.
struct TextRoute
{
    Mode mode;
    const char *section;
    TableMember table;
};

// Sections that have no row store nothing in that mode.
const TextRoute textRoutes[] = {
    {Mode::Mouse, "AdvancedSettings", &LanguageTables::advancedSettingsTexts},
    {Mode::Mouse, "Settings", &LanguageTables::settingsTexts},
    {Mode::Mouse, "common", &LanguageTables::commonTexts},
    {Mode::Mouse, "home", &LanguageTables::homeTexts},
    {Mode::Mouse, "infoTips", &LanguageTables::infoTipsTexts},
    {Mode::Mouse, "key", &LanguageTables::keyTexts},
    {Mode::Mouse, "light", &LanguageTables::lightTexts},
    {Mode::Mouse, "macro", &LanguageTables::macroTexts},
    {Mode::Mouse, "pair", &LanguageTables::pairTexts},
    {Mode::Mouse, "sensor", &LanguageTables::sensorTexts},
    {Mode::Mouse, "update", &LanguageTables::updateTexts},
    {Mode::Keyboard, "Settings", &LanguageTables::keyboardSettingsTexts},
    {Mode::Keyboard, "common", &LanguageTables::keyboardCommonTexts},
    {Mode::Keyboard, "key", &LanguageTables::keyboardKeyTexts},
    {Mode::Keyboard, "light", &LanguageTables::keyboardLightTexts},
    {Mode::Keyboard, "macro", &LanguageTables::keyboardMacroTexts},
    {Mode::Keyboard, "pair", &LanguageTables::keyboardPairTexts},
    {Mode::Keyboard, "update", &LanguageTables::keyboardUpdateTexts},
};

// Every section named in textRoutes must be here too, or the walk never enters it. A name without
// a row for the current mode, such as "home" under Keyboard, still becomes the section, so its
// strings are dropped instead of landing in the section before it.
const QStringList sectionNames = {
    QStringLiteral("AdvancedSettings"), QStringLiteral("Settings"), QStringLiteral("common"),
    QStringLiteral("home"), QStringLiteral("infoTips"), QStringLiteral("key"),
    QStringLiteral("light"), QStringLiteral("macro"), QStringLiteral("pair"),
    QStringLiteral("sensor"), QStringLiteral("update")};

enum class KeyKind { Number, Text };
enum class Insertion { Add, Replace };

// Tells StoreOption which fields of an element hold its key and text, and which table takes them.
// An array name may have one row per mode: "ReportRates" fills reportRateOptions under Mouse and
// keyboardReportRateOptions under Keyboard.
struct OptionRoute
{
    const char *array;
    Mode mode;
    const char *textField;
    const char *keyField;
    KeyKind keyKind;
    Insertion insertion;
    TableMember table; // null: chosen per element (keyboardKeyfunctions)
};

// "receiverStatusList" fills the pair list and is handled on its own.
const OptionRoute optionRoutes[] = {
    {"KeyOptions", Mode::Mouse, "label", "value", KeyKind::Text, Insertion::Add, &LanguageTables::keyOptions},
    {"LightOffTimeOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::lightOffTimeOptions},
    {"LightOffTimeOptions", Mode::Keyboard, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::keyboardLightOffTimeOptions},
    {"ReportRates", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::reportRateOptions},
    {"ReportRates", Mode::Keyboard, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::keyboardReportRateOptions},
    {"keyboardTabList", Mode::Keyboard, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::keyboardTabOptions},
    {"DisableList", Mode::Keyboard, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::disableOptions},
    {"FunctionList", Mode::Keyboard, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::functionOptions},
    {"keyboardKeyfunctions", Mode::Keyboard, "label", "value", KeyKind::Text, Insertion::Add, nullptr},
    {"modeList", Mode::Keyboard, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::modeOptions},
    {"InsertEventOptions", Mode::Keyboard, "option", "command", KeyKind::Number, Insertion::Add, &LanguageTables::keyboardInsertEventOptions},
    {"InsertEventOptions", Mode::Mouse, "option", "command", KeyKind::Number, Insertion::Add, &LanguageTables::insertEventOptions},
    {"dpiModeOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Replace, &LanguageTables::dpiModeOptions},
    {"tabsList", Mode::Mouse, "option", "id", KeyKind::Number, Insertion::Add, &LanguageTables::tabOptions},
    {"ProfileOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::profileOptions},
    {"DPIEffectOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::dpiEffectOptions},
    {"LightModeOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Replace, &LanguageTables::lightModeOptions},
    {"StatusDescriptionList", Mode::Mouse, "option", "value", KeyKind::Text, Insertion::Add, &LanguageTables::statusDescriptions},
    {"receiverList", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::receiverOptions},
    {"LODOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::lodOptions},
    {"PerformanceOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::performanceOptions},
    {"SensorModeOptions", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::sensorModeOptions},
    {"randomDelayList", Mode::Mouse, "option", "value", KeyKind::Number, Insertion::Add, &LanguageTables::randomDelayOptions},
};

// Name and mode must both match, letter case included. Null means the array is not one to store,
// and StoreOption then ignores the element.
const OptionRoute *FindOptionRoute(const QString &name, Mode mode)
{
    for (const OptionRoute &route : optionRoutes) {
        if (route.mode == mode && name == QLatin1String(route.array))
            return &route;
    }
    return nullptr;
}

// A number key is a whole number as decimal text; anything else (missing,
// a string, a fraction, out of int range) reads as 0, as toInt() would.
QString OptionKey(const QJsonValue &field, KeyKind kind)
{
    // A text key that is missing or not a JSON string becomes empty; a number is not converted.
    if (kind == KeyKind::Text)
        return field.toString();
    // For example 125 gives "125", while 2.5, 3000000000 and the string "125" all give "0". The
    // range is checked before the cast because converting a double that does not fit an int is
    // undefined.
    const double number = field.toDouble(0);
    const bool whole = field.isDouble() && std::isfinite(number) && std::floor(number) == number
                       && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    return QString::number(whole ? static_cast<int>(number) : 0);
}

// The pointer leads into the table itself, so it is good only until the table is next changed.
LanguageMap *LastEntry(LanguageTable &table)
{
    return table.isEmpty() ? nullptr : &table.last();
}

} // namespace

LanguageFileWalker::LanguageFileWalker(LanguageTables &tables)
    : tables(tables)
{
}

// False means the file could not be opened or parsed, and nothing was stored. True says only that
// the JSON was valid, not that any text found a table.
bool LanguageFileWalker::ReadLanguageJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray content = file.readAll();
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    if (document.isObject())
        ParseLanguageNode(document.object(), QString());
    else if (document.isArray())
        ParseLanguageNode(document.array(), QString());
    return true;
}

// The key matters only for an array, as its option list name. Any other plain value ends the
// recursion here, since the loop over its parent has already stored it if it was a string.
void LanguageFileWalker::ParseLanguageNode(const QJsonValue &value, const QString &key)
{
    if (value.isArray()) {
        ParseLanguageOptions(value.toArray(), key);
        return;
    }
    if (!value.isObject())
        return;

    const QJsonObject object = value.toObject();
    QStringList keys = object.keys();
    // The order decides the result, because a mode lasts until the next member that changes it.
    // With "common", "keyboard" and "mouse" side by side, "common" is read in the mode held
    // before, then each of the others in its own. Capitals sort before small letters.
    std::sort(keys.begin(), keys.end());
    for (const QString &member : keys) {
        if (member == QLatin1String("keyboard"))
            mode = Mode::Keyboard;
        else if (member == QLatin1String("mouse"))
            mode = Mode::Mouse;
        // Set before the member is stored or entered, so both see the new section. The names count
        // at every depth and hold for later siblings too.
        if (sectionNames.contains(member))
            section = member;

        const QJsonValue child = object.value(member);
        // Skipping empty strings keeps them from overwriting a text already stored under the same
        // key.
        if (child.isString() && !child.toString().isEmpty())
            StoreText(member, child.toString());
        ParseLanguageNode(child, member);
    }
}

// Children keep the name of the outer array, so a nested tree ends up flat in the tables of that
// one list, each parent before its children. Other members of an element are not walked and cannot
// change mode or section.
void LanguageFileWalker::ParseLanguageOptions(const QJsonArray &array, const QString &name)
{
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        StoreOption(object, name);
        const QJsonValue children = object.value(QLatin1String("children"));
        if (children.isArray())
            ParseLanguageOptions(children.toArray(), name);
    }
}

void LanguageFileWalker::StoreText(const QString &key, const QString &text)
{
    for (const TextRoute &route : textRoutes) {
        if (route.mode != mode || section != QLatin1String(route.section))
            continue;
        // Within one mode and section, a later member of the same name takes the place of the
        // earlier text, whatever objects the two were nested in.
        if (LanguageMap *entry = LastEntry(tables.*route.table))
            entry->replace(key, text);
        return;
    }
}

void LanguageFileWalker::StoreOption(const QJsonObject &element, const QString &name)
{
    // These go into a list as pairs of option and info, in file order and without a key. Under
    // Keyboard the name has no route, so nothing is stored.
    if (mode == Mode::Mouse && name == QLatin1String("receiverStatusList")) {
        if (!tables.receiverStatusTexts.isEmpty()) {
            tables.receiverStatusTexts.last().append(
                {element.value(QLatin1String("option")).toString(), element.value(QLatin1String("info")).toString()});
        }
        return;
    }

    const OptionRoute *route = FindOptionRoute(name, mode);
    if (!route)
        return;

    LanguageTable *table = route->table ? &(tables.*route->table) : nullptr;
    if (!table) {
        const QString type = element.value(QLatin1String("type")).toString();
        // The position of a type name is also the index of its table, so both arrays must keep the
        // same order. An element of an unlisted type is dropped, but its children are still
        // visited and matched by their own type.
        for (size_t i = 0; i < keyboardKeyFunctionTypes.size(); ++i) {
            if (type == QLatin1String(keyboardKeyFunctionTypes[i]))
                table = &tables.keyboardKeyFunctionOptions[i];
        }
        if (!table)
            return;
    }

    LanguageMap *entry = LastEntry(*table);
    if (!entry)
        return;
    // A missing text field is stored as empty text, unlike in StoreText. Under a number route,
    // elements without a usable key all share "0".
    const QString key = OptionKey(element.value(QLatin1String(route->keyField)), route->keyKind);
    const QString text = element.value(QLatin1String(route->textField)).toString();
    if (route->insertion == Insertion::Replace)
        entry->replace(key, text);
    else
        entry->insert(key, text);
}
