#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/protocol/FlashDataMap.h"

// A macro's file and a record of the mouse that carry one name: which of the
// two is the newer. A read of the mouse writes a played macro's record into
// its file, so that the file shows what the button plays; a file the user
// changed since the mouse last took it must not be lost that way.
//
// Facts are kept in Macro.ini (group MacroSync), so that a restart between
// a save and the mouse's return changes nothing:
// - per button, the macro it held when the program last read or wrote it
//   (its name and content); a rename made while the mouse could not hear it
//   (the name the button still holds beside it); the copy a read kept its
//   macro as, beside the user's file of the same name; a delete's reset of
//   the button that did not reach the mouse (while the removal of its file
//   is under way, with the file's name: the reset stands once the file is
//   gone);
// - per macro file, the contents the program wrote into it from records:
//   while the file holds one of them it is a copy of a record, not the
//   user's. Only the program's own write from a record sets it; every other
//   write of the file ends it (the writers of MacroFileWriters.h keep this);
// - the copies of users' files a read kept that no notice has named yet;
// - a rename or removal of a file under way: what it changed, what that
//   was before, and the content of the file it changes (FinishInterrupted).
// A content is a digest of what a macro plays (MacroSync::ContentOf): two
// macros the mouse plays alike have the same one, however their files are
// written.
namespace MacroSync {

// What comes of a played macro's record arriving from the mouse (a read, a
// configuration import or the device cache) where its file is.
enum class Arrival {
    // The file plays what the record plays: nothing to write.
    Same,
    // No file, an empty one (a new macro never saved), or one the program
    // wrote from a record and nobody wrote since: the record is written
    // into it.
    Write,
    // The user changed the file since the button last held it, and the
    // button holds what it held then: the file goes to the button.
    SendFile,
    // Both changed: the user's file is kept under a name of its own, and
    // the record takes the name.
    KeepFile,
    // The file is another button's: that button plays it under this name,
    // or a rename onto the name waits to bring it there. The record is kept
    // under a name of its own.
    KeepRecord,
};

// The digest of a record's events and the cycle value its binding carries
// (read as the macro page reads it).
QByteArray ContentOf(const MacroRecord &record, int cycle);

// The digest of the macro file of name, as a button holding it would play
// it; empty when the file is missing, cannot be read or is empty.
QByteArray FileContent(const QString &name);

// The same for a macro file that would hold text.
QByteArray TextContent(const QByteArray &text);

// What to do with the record that button holds, of content, for the file of
// name. image is what every button holds now, as the read (or import, or
// cache) brings it: another button's facts count only where it agrees, so
// the answer is the same whichever button a read reaches first.
Arrival Compare(int button, const QString &name, const QByteArray &content, const FlashDataMap &image);

// Finishes a rename or removal of a macro file that a kill cut short (or
// whose closing write the store refused), by what became of the file: the
// facts the operation took down stand unless the file still stands at its
// name with the content it had, else they go back to what they were. A
// record of it that cannot be read whole is dropped, and a delete's reset
// it left stands only where the file is gone. Called at start, before
// anything reads the record or changes a macro file; each writer's Begins
// below does the same first, so that no later change of the files is taken
// for the operation's.
void FinishInterrupted();

// What the buttons hold.

// The button now holds the macro of name with content: read from the mouse
// or taken by it. A rename or reset waiting for the button is over.
void ButtonHolds(int button, const QString &name, const QByteArray &content);

// The same for a record kept beside the user's file of name under copyName
// (Arrival::KeepRecord): the button holds none of the user's macro of that
// name, and a save, rename or delete of it passes the button by, until the
// button holds anything else.
void ButtonKeptBeside(int button, const QString &name, const QByteArray &content, const QString &copyName);
bool HoldsKeptMacro(int button);

// The same for a read that found the file alike (Arrival::Same): where the
// button held that macro already, the file is the program's copy of it
// again, as after a write from the record.
void ButtonFoundHolding(int button, const QString &name, const QByteArray &content);

// A read found the button holding no macro: nothing is known of a macro on
// it any more.
void ButtonHoldsNoMacro(int button);

// The name the user gave the macro the button holds (name, content) while
// the mouse could not take the new name; empty when nothing waits, or the
// button was changed since.
QString RenamedSince(int button, const QString &name, const QByteArray &content);

// The mouse did not take the renamed macro: the button keeps the macro it
// holds, under the name it holds.
void RenameRefused(int button);

// A delete's reset of the button, which holds name with content, did not
// reach the mouse: it is made once the mouse answers.
void ResetWaits(int button, const QString &name, const QByteArray &content);

// Whether a delete's reset waits for the button, holding name with content
// (false once it holds anything else).
bool ResetWaiting(int button, const QString &name, const QByteArray &content);

// Whether a delete's reset waits for the button, whatever it holds.
bool ResetWaitsFor(int button);

// The copies kept of users' files, from before each copy is made until a
// notice has named it: a kill in between leaves the name to the next
// notice. A copy renamed meanwhile is named by its new name; one removed,
// not at all.
void CopyToTell(const QString &copyName);
QStringList CopiesToTell();
void CopiesTold(const QStringList &copyNames);

// The writers' side: only the macro file writers (MacroFileWriters.h) call these.

// Each Begins first finishes an operation a refused close left (as
// FinishInterrupted does), and is false when that could not be kept.

// Before the program writes content into the file of name from a record:
// the file counts as the program's both as it stands (if it is) and as it
// will be, so that a kill during the write changes nothing. False when the
// record could not be kept so: the write must not go ahead.
[[nodiscard]] bool RecordWriteBegins(const QString &name, const QByteArray &content);
// The write from a record is over: the file is the program's copy of
// content when written, else as it was.
void RecordWriteEnds(const QString &name, const QByteArray &content, bool written);

// Before any other write of the file of name, of content: that content is
// no longer the program's copy, so that a kill after the write leaves the
// user's file the user's. False when the record could not be kept so: the
// write must not go ahead.
[[nodiscard]] bool UsersWriteBegins(const QString &name, const QByteArray &content);
// The other write is over: whatever the file holds is the user's.
void UsersWriteEnds(const QString &name);

// Before the file of oldName is renamed newName, in one write with the
// rename itself: the new file is the user's, and the buttons holding oldName
// are to hold newName. False when the record could not be kept so: the file
// must not be renamed. RenameEnds says whether it was; a kill in between is
// finished by FinishInterrupted. False when the store did not take the end:
// the next Begins or start finishes it by the file.
[[nodiscard]] bool RenameBegins(const QString &oldName, const QString &newName);
[[nodiscard]] bool RenameEnds(bool renamed);

// Before the file of name is removed, in one write with the removal itself:
// nothing is known of the macro any more, and each button holding it waits
// for its reset (ResetWaiting), which stands once the file is gone. False
// when the record could not be kept so: the file must not be removed.
// RemovalEnds says whether it was, as RenameEnds does.
[[nodiscard]] bool RemovalBegins(const QString &name);
[[nodiscard]] bool RemovalEnds(bool removed);

} // namespace MacroSync
