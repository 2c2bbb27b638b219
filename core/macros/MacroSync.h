#pragma once

#include <QByteArray>
#include <QString>

#include "core/device/FlashDataMap.h"

// A macro's file and a record of the mouse that carry one name: which of the
// two is the newer. A read of the mouse writes a played macro's record into
// its file, so that the file shows what the button plays; a file the user
// changed since the mouse last took it must not be lost that way.
//
// Two facts are kept in Macro.ini (group MacroSync), so that a restart
// between a save and the mouse's return changes nothing:
// - per button, the macro it held when the program last read or wrote it
//   (its name and content);
// - per macro file, the content the program last wrote into it from the
//   mouse, while the file still holds it: such a file is a copy of a record,
//   not the user's.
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
    // wrote from the mouse and nobody saved since: the record is written
    // into it.
    Write,
    // The user changed the file since the button last held it, and the
    // button holds what it held then: the file goes to the button.
    SendFile,
    // Both changed: the user's file is kept under a name of its own, and
    // the record takes the name.
    KeepFile,
};

// The digest of a record's events and the cycle value its binding carries
// (read as the macro page reads it).
QByteArray ContentOf(const MacroRecord &record, int cycle);

// The digest of the macro file of name, as a button holding it would play
// it; empty when the file is missing, cannot be read or is empty.
QByteArray FileContent(const QString &name);

// What to do with the record that button holds, of content, for the file of
// name.
Arrival Compare(int button, const QString &name, const QByteArray &content);

// The button now holds the macro of name with content: read from the mouse
// or taken by it.
void ButtonHolds(int button, const QString &name, const QByteArray &content);

// The program wrote content into the file of name from a record.
void FileWrittenFromMouse(const QString &name, const QByteArray &content);

// The macro's file was renamed: what is known of it follows.
void FileRenamed(const QString &oldName, const QString &newName);

// The macro's file was removed.
void FileRemoved(const QString &name);

} // namespace MacroSync
