#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The one way the program saves a file: whole or not at all. The bytes go to
// a temporary of our own beside the file, unbuffered, so that a disk that
// fills up fails the write itself rather than a flush nobody checks; the
// temporary is synced and only then renamed over the file. Any failure drops
// the temporary and leaves the earlier file as it was.
//
// A temporary is named "<file>" + temporaryMarker + six letters or digits,
// a name no other program and no user gives a file by chance. Only a copy of
// the program killed between its making and its rename leaves one behind,
// and only such names are ever cleared: by the next save of that same file,
// wherever it lies (in a folder the user chose, nothing else of it is
// touched), and by a sweep of the program's own folders.
namespace FileSave {

inline constexpr char temporaryMarker[] = ".veltrane-save-";
inline constexpr int temporaryRandomLength = 6;

enum class Mode {
    Binary,
    // Line ends as the system writes them in text files.
    Text,
};

// Replaces the file at path by bytes. The temporaries earlier, killed saves
// of this very file left beside it are removed first; every other file in
// its folder stays. False, with the reason in *reason when given, when the
// file did not take them: the path is a symbolic link, no regular file or a
// read-only file (refused, nothing written or removed), or the temporary
// could not be made, written whole, synced or renamed.
[[nodiscard]] bool Save(const QString &path, const QByteArray &bytes, Mode mode = Mode::Binary,
                        QString *reason = nullptr);

// Removes the temporaries killed saves left in folder beside the files whose
// names savedFile accepts (whether such a file is there or not). Every other
// file stays. Save asks for its own file's name alone; a sweep of more names
// is for the program's own folders only.
void RemoveLeftTemporaries(const QString &folder, const std::function<bool(const QString &savedFile)> &savedFile);

// Tests only: runs when the bytes are written and before the temporary is
// synced and renamed; false makes the save fail there, as a full disk would.
// An empty function removes it.
using BeforeCommitHook = std::function<bool(const QString &path)>;
void SetBeforeCommitHook(BeforeCommitHook hook);

} // namespace FileSave
