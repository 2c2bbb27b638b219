#pragma once

#include <QByteArray>
#include <QString>

// How the library saves a file of its world: whole or not at all. The bytes
// go unbuffered to a temporary beside the file (a full disk fails the write
// itself), which is then renamed over the file; any failure drops the
// temporary and keeps the earlier file. A path that is a symbolic link or no
// regular file is refused. Temporaries an earlier, killed save of the file
// left beside it are removed first.
[[nodiscard]] bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *reason);
