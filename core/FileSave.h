#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The one way the program saves a file: whole or not at all. The bytes go to
// a temporary beside the file, unbuffered, so that a disk that fills up
// fails the write itself rather than a flush nobody checks; the temporary is
// synced and only then renamed over the file. Any failure drops the
// temporary and leaves the earlier file as it was.
namespace FileSave {

enum class Mode {
    Binary,
    // Line ends as the system writes them in text files.
    Text,
};

// Replaces the file at path by bytes. False, with the reason in *reason when
// given, when the file did not take them: the path is a symbolic link or no
// regular file (refused, nothing written), or the temporary could not be
// made, written whole, synced or renamed. A temporary an earlier, killed
// save of the same file left beside it is removed first.
[[nodiscard]] bool Save(const QString &path, const QByteArray &bytes, Mode mode = Mode::Binary,
                        QString *reason = nullptr);

// Tests only: runs when the bytes are written and before the temporary is
// synced and renamed; false makes the save fail there, as a full disk would.
// An empty function removes it.
using BeforeCommitHook = std::function<bool(const QString &path)>;
void SetBeforeCommitHook(BeforeCommitHook hook);

} // namespace FileSave
