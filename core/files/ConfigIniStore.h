#pragma once

#include "core/files/IniStore.h"

#include <QString>
#include <QStringList>

// Read-only access to the product data, <program folder>/usersetting/Config.ini.
//
// Thirteen keys (identities and firmware image names, see IsBase64Key; those
// of the receivers follow the rate classes of core/protocol/DeviceKinds) are stored
// Base64-coded in whatever group they appear; reads decode them so callers
// always see plain text. Reads are safe from any thread: the GUI
// thread and the device library's callbacks read the same store.
class ConfigIniStore : public IniStore
{
public:
    // The program-wide store, created on first use. It reads the Config.ini of
    // the program folder current at the call (AppPaths), so a test that points
    // the program folder elsewhere gets that folder's file.
    static ConfigIniStore *GetInstance();

    // The group of the program-wide options (product ids, theme, counts).
    static QString OptionGroup() { return QStringLiteral("Option"); }

    // A store over any file; a missing file reads as empty.
    explicit ConfigIniStore(const QString &filePath);

    // The value as text; empty when absent, and empty for a list of several
    // items (a value with an unquoted comma).
    QString ReadValue(const QString &group, const QString &key) const;

    // The value as a list; empty when absent, one item for a plain value.
    // Base64 keys are decoded item by item.
    QStringList ReadValueList(const QString &group, const QString &key) const;

    // Item `index` of the list; empty text when the list is shorter (or the
    // index negative). Readers that index colours, `Adveanced` or
    // `KeyParam<i>` use this, so short product data never reads out of bounds.
    QString ReadListItem(const QString &group, const QString &key, int index) const;

    // Nothing on the program's roads writes this store (WriteValue and
    // RemoveKey are kept for the product-data tools).
    static QString DecodeBase64(const QString &text);

    static bool IsBase64Key(const QString &key);

private:
    QString Decoded(const QString &key, const QString &text) const;

    int decodeSwitch = 1;
};
