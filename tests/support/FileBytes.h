#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes as a test compares them; a missing or unreadable file reads
// as "<missing>", which no saved file holds.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes a file whole, as a test prepares one; false when it could not.
inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
