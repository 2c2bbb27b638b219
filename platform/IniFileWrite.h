#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

// The INI stores are read through the settings layer (QSettings) but written
// here: the settings layer would save through a buffered temporary whose
// failed flush it does not notice, and rename an empty file over the store on
// a full disk. A change is saved whole by the program's save helper instead.

// "<group>/<key>" paths and their values, as QSettings::allKeys() names them.
using IniValues = QMap<QString, QVariant>;

// The file's text in the settings layer's INI format (UTF-8), such that
// QSettings reads the same values back: sections by first path part, the
// rest of a path with "\" for "/", keys and values escaped as it escapes them.
QByteArray IniText(const IniValues &values);

// Saves bytes as the whole file at path; whether the file took them, and if
// not why, in *reason. The program's save (SaveIniFile) also removes the
// temporaries that killed saves of the file left (its own only).
using SaveWhole = std::function<bool(const QString &path, const QByteArray &bytes, QString *reason)>;

// Removes keyPath as the settings layer removes a key: with every key below it.
void RemoveIniKey(IniValues &values, const QString &keyPath);

// Changes one INI file: under "<file>.lock", which the settings layer takes
// too (a live writer's lock is waited for, a dead one's taken over), the
// values the file holds now are read, change is applied to them, and the
// whole text is saved through save, still under the lock, with a time of
// change after that of the version it replaced (so that the layer, in this
// process too, reads the new version however soon it comes).
// Lines the layer cannot parse are dropped, as it drops them itself. False,
// with the file as it was, when the file cannot be read (it is not
// overwritten), the lock could not be had or the save failed; a warning
// says which.
[[nodiscard]] bool ChangeIniFile(const QString &path, const std::function<void(IniValues &)> &change,
                                 const SaveWhole &save);
