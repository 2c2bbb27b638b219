#pragma once

#include <QString>
#include <QStringList>

// The writers of macro files: every road that changes a file of the macro
// folder goes through one of them, and each keeps the sync record
// (MacroSync.h) true: only WriteMacroFileFromRecord leaves a file counted as
// the program's copy of a record; any other write, a copy's and a rename's
// target among them, makes the file the user's. Every writer is declared
// here [[nodiscard]]: tst_macrosync kills each one so declared at each of its
// steps, checking at each that the record already notes the change, and
// fails for one it has no row for.

// Replaces the macro's file whole by the lines (UTF-8, each with its line
// end) through FileSave, creating it when missing; a file that holds them
// already is not written again. False, with the file as it was, for a name
// MacroNames refuses or a file that cannot be written. A user's write: the
// file is the user's afterwards, even when it holds what the program once
// wrote into it from the mouse.
[[nodiscard]] bool WriteMacroFile(const QString &name, const QStringList &lines);

// The same for the lines the program made of a record of the mouse: the
// file is the program's copy of that record until anything else writes it.
[[nodiscard]] bool WriteMacroFileFromRecord(const QString &name, const QStringList &lines);

// Copies the macro file of name byte for byte into a new file of copyName;
// false, with nothing made, when anything stands at copyName already or the
// copy did not come about.
[[nodiscard]] bool CopyMacroFile(const QString &name, const QString &copyName);

// The same with the single line text.
[[nodiscard]] bool WriteMacroFileLine(const QString &name, const QString &text);

// What became of a rename or a removal: done, or refused with nothing
// changed, by the sync record (Macro.ini could not take it) or at the file.
enum class FileChange { Done, RecordNotKept, FileNotChanged };

// Renames the macro file of oldName to newName; refused at the file when
// either name is refused, anything stands at newName or the rename fails.
// The buttons that held oldName are to hold newName (MacroSync), taken down
// before the file changes. A rename whose closing note the store refused
// is done: the next change of a macro file, or the next start, finishes the
// note by the file.
[[nodiscard]] FileChange RenameMacroFile(const QString &oldName, const QString &newName);

// Removes the macro file of name; a file already gone counts as removed.
// What the sync record knew of the macro goes with it, and the buttons that
// held it wait for their reset, taken down before the file goes; as
// RenameMacroFile otherwise.
[[nodiscard]] FileChange RemoveMacroFile(const QString &name);
