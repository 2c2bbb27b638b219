#pragma once

#include "core/language/LanguageTables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Walks language files into the last language entry of every table.
//
// A file is read by the order in which the walker meets its keys, not by its
// depth: members are visited in sorted key order; a key "keyboard" or "mouse"
// switches the mode, a section name switches the section, at any depth, and
// both hold until the next such key, also across files. A non-empty string
// is stored under its key in the text table of the current mode and section;
// arrays fill the option tables by their name and the current mode.
class LanguageFileWalker
{
public:
    enum class Mode { Keyboard, Mouse };

    explicit LanguageFileWalker(LanguageTables &tables);

    // Reads and walks one file. The caller adds the language entry first
    // (LanguageTables::AddLanguage). False, with nothing stored, when the
    // file cannot be opened or is not valid JSON.
    bool ReadLanguageJson(const QString &path);

    void ParseLanguageNode(const QJsonValue &value, const QString &key);
    void ParseLanguageOptions(const QJsonArray &array, const QString &name);

    Mode CurrentMode() const { return mode; }
    QString CurrentSection() const { return section; }

private:
    void StoreText(const QString &key, const QString &text);
    void StoreOption(const QJsonObject &element, const QString &name);

    LanguageTables &tables;
    Mode mode = Mode::Keyboard;
    QString section;
};
