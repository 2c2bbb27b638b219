#pragma once

#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The user interface's texts and option lists, one entry per language file.
//
// Every table holds one entry per language file in load order (0 English,
// 1 Simplified Chinese, 2 Russian); a file that could not be read still has
// its (empty) entry, so an index always means the same language.

// Key to text of one language. Keys compare as text, case-sensitive (so the
// option key "10" sorts before "2"). The option lists that add keep several
// entries under one key: value() is the one read last, values() lists them
// read-last first, and a walk meets the one read last first among its equals.
using LanguageMap = QMultiMap<QString, QString>;
using LanguageTable = QVector<LanguageMap>;

// (option text, info text) in file order.
using LanguagePair = QPair<QString, QString>;
using LanguagePairList = QVector<LanguagePair>;
using LanguagePairTable = QVector<LanguagePairList>;

// One record per "English" section of Net.xml: CompanyName, CompanyNameCn,
// CompanyWebcn, CompanyWeben in document order.
using CompanyInfo = QVector<QStringList>;

constexpr int languageCount = 3;

// The "type" texts of the keyboard key-function list, in the order of
// LanguageTables::keyboardKeyFunctionOptions.
constexpr std::array<const char *, 8> keyboardKeyFunctionTypes = {
    "0x00", "0x01", "0x02", "0x03", "0x05", "0x06", "0x09", "0x0A"};

struct LanguageTables
{
    // Text tables, by mode and section of the language files.
    LanguageTable advancedSettingsTexts;
    LanguageTable settingsTexts;
    LanguageTable commonTexts;
    LanguageTable homeTexts;
    LanguageTable infoTipsTexts;
    LanguageTable keyTexts;
    LanguageTable lightTexts;
    LanguageTable macroTexts;
    LanguageTable pairTexts;
    LanguageTable sensorTexts;
    LanguageTable updateTexts;
    LanguageTable keyboardSettingsTexts;
    LanguageTable keyboardCommonTexts;
    LanguageTable keyboardKeyTexts;
    LanguageTable keyboardLightTexts;
    LanguageTable keyboardMacroTexts;
    LanguageTable keyboardPairTexts;
    LanguageTable keyboardUpdateTexts;

    // Option tables, by array name and mode.
    LanguageTable keyOptions;
    LanguageTable lightOffTimeOptions;
    LanguageTable keyboardLightOffTimeOptions;
    LanguageTable reportRateOptions;
    LanguageTable keyboardReportRateOptions;
    LanguageTable keyboardTabOptions;
    LanguageTable disableOptions;
    LanguageTable functionOptions;
    std::array<LanguageTable, keyboardKeyFunctionTypes.size()> keyboardKeyFunctionOptions;
    LanguageTable modeOptions;
    LanguageTable keyboardInsertEventOptions;
    LanguageTable insertEventOptions;
    LanguageTable dpiModeOptions;
    LanguageTable tabOptions;
    LanguageTable profileOptions;
    LanguageTable dpiEffectOptions;
    LanguageTable lightModeOptions;
    LanguageTable statusDescriptions;
    LanguageTable receiverOptions;
    LanguagePairTable receiverStatusTexts;
    LanguageTable lodOptions;
    LanguageTable performanceOptions;
    LanguageTable sensorModeOptions;
    LanguageTable randomDelayOptions;

    // Empties every table (no language entries at all).
    void Clear();
    // Appends one empty language entry to every table.
    void AddLanguage();

    // The 48 map tables by their names above; a keyboard key-function table
    // is named "keyboardKeyFunctionOptions" + its type, e.g.
    // "keyboardKeyFunctionOptions0x05". Null for another name.
    const LanguageTable *FindTable(const QString &name) const;
    QStringList TableNames() const;
};

// The program's tables, filled once at start-up (LanguageLoader).
extern LanguageTables languageTextTables;
// The company records of Net.xml, filled with the tables.
extern CompanyInfo companyInfo;

// The program-wide tables under their own names.
inline LanguageTable &advancedSettingsTexts = languageTextTables.advancedSettingsTexts;
inline LanguageTable &settingsTexts = languageTextTables.settingsTexts;
inline LanguageTable &commonTexts = languageTextTables.commonTexts;
inline LanguageTable &homeTexts = languageTextTables.homeTexts;
inline LanguageTable &infoTipsTexts = languageTextTables.infoTipsTexts;
inline LanguageTable &keyTexts = languageTextTables.keyTexts;
inline LanguageTable &lightTexts = languageTextTables.lightTexts;
inline LanguageTable &macroTexts = languageTextTables.macroTexts;
inline LanguageTable &pairTexts = languageTextTables.pairTexts;
inline LanguageTable &sensorTexts = languageTextTables.sensorTexts;
inline LanguageTable &updateTexts = languageTextTables.updateTexts;
inline LanguageTable &keyboardSettingsTexts = languageTextTables.keyboardSettingsTexts;
inline LanguageTable &keyboardCommonTexts = languageTextTables.keyboardCommonTexts;
inline LanguageTable &keyboardKeyTexts = languageTextTables.keyboardKeyTexts;
inline LanguageTable &keyboardLightTexts = languageTextTables.keyboardLightTexts;
inline LanguageTable &keyboardMacroTexts = languageTextTables.keyboardMacroTexts;
inline LanguageTable &keyboardPairTexts = languageTextTables.keyboardPairTexts;
inline LanguageTable &keyboardUpdateTexts = languageTextTables.keyboardUpdateTexts;

inline LanguageTable &keyOptions = languageTextTables.keyOptions;
inline LanguageTable &lightOffTimeOptions = languageTextTables.lightOffTimeOptions;
inline LanguageTable &keyboardLightOffTimeOptions = languageTextTables.keyboardLightOffTimeOptions;
inline LanguageTable &reportRateOptions = languageTextTables.reportRateOptions;
inline LanguageTable &keyboardReportRateOptions = languageTextTables.keyboardReportRateOptions;
inline LanguageTable &keyboardTabOptions = languageTextTables.keyboardTabOptions;
inline LanguageTable &disableOptions = languageTextTables.disableOptions;
inline LanguageTable &functionOptions = languageTextTables.functionOptions;
inline auto &keyboardKeyFunctionOptions = languageTextTables.keyboardKeyFunctionOptions;
inline LanguageTable &modeOptions = languageTextTables.modeOptions;
inline LanguageTable &keyboardInsertEventOptions = languageTextTables.keyboardInsertEventOptions;
inline LanguageTable &insertEventOptions = languageTextTables.insertEventOptions;
inline LanguageTable &dpiModeOptions = languageTextTables.dpiModeOptions;
inline LanguageTable &tabOptions = languageTextTables.tabOptions;
inline LanguageTable &profileOptions = languageTextTables.profileOptions;
inline LanguageTable &dpiEffectOptions = languageTextTables.dpiEffectOptions;
inline LanguageTable &lightModeOptions = languageTextTables.lightModeOptions;
inline LanguageTable &statusDescriptions = languageTextTables.statusDescriptions;
inline LanguageTable &receiverOptions = languageTextTables.receiverOptions;
inline LanguagePairTable &receiverStatusTexts = languageTextTables.receiverStatusTexts;
inline LanguageTable &lodOptions = languageTextTables.lodOptions;
inline LanguageTable &performanceOptions = languageTextTables.performanceOptions;
inline LanguageTable &sensorModeOptions = languageTextTables.sensorModeOptions;
inline LanguageTable &randomDelayOptions = languageTextTables.randomDelayOptions;

// The settings page's name for companyInfo.
inline CompanyInfo &companyTexts = companyInfo;
