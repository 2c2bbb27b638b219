/*
 * Reads come from one QSettings object, while changes go round it: ChangeIniFile works on the file
 * by its path, and a fresh settings object then takes the place of the old. One mutex covers the
 * path, the object and the whole of a change.
 */
#include "core/files/LockedIniFile.h"

#include "core/files/FileSave.h"
#include "platform/IniFileWrite.h"

#include <QSettings>

LockedIniFile::LockedIniFile(const QString &filePath)
{
    SetFilePath(filePath);
}

// Defined here because unique_ptr needs the complete QSettings type to destroy it, and the header
// only declares it.
LockedIniFile::~LockedIniFile() = default;

QString LockedIniFile::FilePath() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return path;
}

void LockedIniFile::SetFilePath(const QString &filePath)
{
    std::lock_guard<std::mutex> lock(mutex);
    path = filePath;
    ReadAnewLocked();
}

QVariant LockedIniFile::Value(const QString &keyPath) const
{
    // Reads lock too: a change on another thread destroys the settings object this one would be
    // using.
    std::lock_guard<std::mutex> lock(mutex);
    return settings->value(keyPath);
}

bool LockedIniFile::SetValue(const QString &keyPath, const QVariant &value)
{
    std::lock_guard<std::mutex> lock(mutex);
    return ChangeLocked([&](IniValues &values) { values.insert(keyPath, value); });
}

bool LockedIniFile::Remove(const QString &keyPath)
{
    std::lock_guard<std::mutex> lock(mutex);
    return ChangeLocked([&](IniValues &values) { RemoveIniKey(values, keyPath); });
}

bool LockedIniFile::Change(const QMap<QString, QVariant> &changes)
{
    std::lock_guard<std::mutex> lock(mutex);
    return ChangeLocked([&](IniValues &values) {
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
            if (change.value().isValid())
                values.insert(change.key(), change.value());
            else
                RemoveIniKey(values, change.key());
        }
    });
}

// The caller holds the mutex, which is not recursive, so change must not call this object's public
// methods.
bool LockedIniFile::ChangeLocked(const std::function<void(IniValues &)> &change)
{
    const bool changed = ChangeIniFile(path, change, &SaveIniFile);
    // What is read from now on is the file as it is: changed, or as it was.
    ReadAnewLocked();
    return changed;
}

void LockedIniFile::ReadAnewLocked()
{
    settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Qt 5 takes INI text as Latin-1 unless told otherwise, so the codec is set before any value
    // is read.
    settings->setIniCodec("UTF-8");
}

bool SaveIniFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    return FileSave::Save(path, bytes, FileSave::Mode::Binary, reason);
}
