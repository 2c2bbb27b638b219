#pragma once

#include <QByteArray>
#include <QString>

// How the library saves a file of its world: whole or not at all. The bytes
// go unbuffered to a temporary of its own beside the file (a full disk fails
// the write itself), which is synced and then renamed over the file; any
// failure drops the temporary and keeps the earlier file. A path that is a
// symbolic link, no regular file or a read-only file is refused. The
// temporaries an earlier, killed save of the file left beside it are
// removed first, and nothing else: the library's files lie in a folder of
// its own.
[[nodiscard]] bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *reason);
