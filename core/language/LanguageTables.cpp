/*
 * Defines the program's tables and company records, and treats the map tables as one list of names
 * and pointers. Clearing, adding a language and finding a table by name all walk that list, so a
 * table left out of it would be passed over by each of them. receiverStatusTexts holds pairs
 * instead of maps, cannot stand in the list and is handled beside it. Clear followed by
 * AddLanguage calls keeps the tables equally long, which lets one index mean one language
 * everywhere.
 */
#include "core/language/LanguageTables.h"

#include <type_traits>

// The short names in the header are references to members of this object, so loading into another
// LanguageTables leaves them unchanged.
LanguageTables languageTextTables;
CompanyInfo companyInfo;

namespace {

// The map tables with their names; const-ness follows the tables given.
template <typename Tables>
auto NamedTables(Tables &t)
{
    using Table = std::conditional_t<std::is_const_v<Tables>, const LanguageTable, LanguageTable>;
    // The pointers lead into t itself: clearing or growing a table through them changes t, and the
    // list must not outlive it.
    QVector<QPair<QString, Table *>> tables = {
        {QStringLiteral("advancedSettingsTexts"), &t.advancedSettingsTexts},
        {QStringLiteral("settingsTexts"), &t.settingsTexts},
        {QStringLiteral("commonTexts"), &t.commonTexts},
        {QStringLiteral("homeTexts"), &t.homeTexts},
        {QStringLiteral("infoTipsTexts"), &t.infoTipsTexts},
        {QStringLiteral("keyTexts"), &t.keyTexts},
        {QStringLiteral("lightTexts"), &t.lightTexts},
        {QStringLiteral("macroTexts"), &t.macroTexts},
        {QStringLiteral("pairTexts"), &t.pairTexts},
        {QStringLiteral("sensorTexts"), &t.sensorTexts},
        {QStringLiteral("updateTexts"), &t.updateTexts},
        {QStringLiteral("keyboardSettingsTexts"), &t.keyboardSettingsTexts},
        {QStringLiteral("keyboardCommonTexts"), &t.keyboardCommonTexts},
        {QStringLiteral("keyboardKeyTexts"), &t.keyboardKeyTexts},
        {QStringLiteral("keyboardLightTexts"), &t.keyboardLightTexts},
        {QStringLiteral("keyboardMacroTexts"), &t.keyboardMacroTexts},
        {QStringLiteral("keyboardPairTexts"), &t.keyboardPairTexts},
        {QStringLiteral("keyboardUpdateTexts"), &t.keyboardUpdateTexts},
        {QStringLiteral("keyOptions"), &t.keyOptions},
        {QStringLiteral("lightOffTimeOptions"), &t.lightOffTimeOptions},
        {QStringLiteral("keyboardLightOffTimeOptions"), &t.keyboardLightOffTimeOptions},
        {QStringLiteral("reportRateOptions"), &t.reportRateOptions},
        {QStringLiteral("keyboardReportRateOptions"), &t.keyboardReportRateOptions},
        {QStringLiteral("keyboardTabOptions"), &t.keyboardTabOptions},
        {QStringLiteral("disableOptions"), &t.disableOptions},
        {QStringLiteral("functionOptions"), &t.functionOptions},
        {QStringLiteral("modeOptions"), &t.modeOptions},
        {QStringLiteral("keyboardInsertEventOptions"), &t.keyboardInsertEventOptions},
        {QStringLiteral("insertEventOptions"), &t.insertEventOptions},
        {QStringLiteral("dpiModeOptions"), &t.dpiModeOptions},
        {QStringLiteral("tabOptions"), &t.tabOptions},
        {QStringLiteral("profileOptions"), &t.profileOptions},
        {QStringLiteral("dpiEffectOptions"), &t.dpiEffectOptions},
        {QStringLiteral("lightModeOptions"), &t.lightModeOptions},
        {QStringLiteral("statusDescriptions"), &t.statusDescriptions},
        {QStringLiteral("receiverOptions"), &t.receiverOptions},
        {QStringLiteral("lodOptions"), &t.lodOptions},
        {QStringLiteral("performanceOptions"), &t.performanceOptions},
        {QStringLiteral("sensorModeOptions"), &t.sensorModeOptions},
        {QStringLiteral("randomDelayOptions"), &t.randomDelayOptions},
    };
    // The eight key-function tables follow the 40 above, each named with its type: index 4 has the
    // type "0x05" and becomes "keyboardKeyFunctionOptions0x05".
    for (size_t i = 0; i < t.keyboardKeyFunctionOptions.size(); ++i)
        tables.append({QStringLiteral("keyboardKeyFunctionOptions") + QLatin1String(keyboardKeyFunctionTypes[i]),
                       &t.keyboardKeyFunctionOptions[i]});
    return tables;
}

} // namespace

void LanguageTables::Clear()
{
    // This removes the language entries themselves, not just their texts, so AddLanguage has to
    // run before a table has a last entry to store into again.
    for (const auto &named : NamedTables(*this))
        named.second->clear();
    receiverStatusTexts.clear();
}

void LanguageTables::AddLanguage()
{
    // The empty entry holds the place of a language whose file fails: without it, a failed
    // zh-CN.json would move Russian from index 2 to 1.
    for (const auto &named : NamedTables(*this))
        named.second->append(LanguageMap());
    receiverStatusTexts.append(LanguagePairList());
}

const LanguageTable *LanguageTables::FindTable(const QString &name) const
{
    // The list is built anew and searched from the front on each call. The pointer found leads to
    // a member of this object, so it stays good after Clear and AddLanguage.
    for (const auto &named : NamedTables(*this)) {
        if (named.first == name)
            return named.second;
    }
    return nullptr;
}

QStringList LanguageTables::TableNames() const
{
    QStringList names;
    for (const auto &named : NamedTables(*this))
        names.append(named.first);
    return names;
}
