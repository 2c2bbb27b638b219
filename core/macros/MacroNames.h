#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "core/protocol/FlashDataMap.h"

// Macro names and the files they name. A macro is the file <name>.ini in the
// macro folder; every road that turns a name into a file name (typed,
// imported, read from the mouse) goes through FilePath, so a name that could
// leave the folder, hide from its listing or not fit the mouse's record
// never becomes a file. Names are UTF-8 wherever they are bytes.
namespace MacroNames {

// <home>/AppData/Local/Veltrane/usersetting/MacroPage
QString Folder();

// Not empty, at most 30 UTF-8 bytes, no "/", "\" or control character, no
// leading ".", and containing neither "xml" nor ".ini" (case-sensitive; the
// folder's listing hides such files).
bool IsValid(const QString &name);

// The file of a valid name; the empty text for any other, and for a name
// whose file is a symbolic link (which is neither read nor written: it
// could lead out of the folder).
QString FilePath(const QString &name);

// Whether anything stands at the file of a valid name: a file, a folder or
// a link, even one that leads nowhere.
bool Taken(const QString &name);

// The macros of the folder, as the macro list and the button page's macro
// buttons show them: the names of its regular files (no folder, link or
// hidden file) "<name>.ini" whose name is valid, sorted ignoring case. A
// save's temporary (FileSave) is no macro.
QStringList List();

// Removes the temporaries that saves of macro files killed half-way left in
// the folder (only names FileSave gives its temporaries).
void RemoveSaveLeftovers();

// A name for a copy of the macro name: "<name> (2)", else "(3)" and so on,
// the first valid one that inUse does not take; the name is cut, by whole
// characters, so that the copy's still fits a record.
QString CopyName(const QString &name, const std::function<bool(const QString &)> &inUse);

// The first macro of the folder (List) that is a copy of name, as CopyName
// names them, and for which holds is true; empty when there is none.
QString ExistingCopy(const QString &name, const std::function<bool(const QString &)> &holds);

// The name a record holds: its name bytes up to the first zero byte (all 30
// when none is zero), as UTF-8. The length byte is not used.
QString FromRecord(const MacroRecord &record);

} // namespace MacroNames
