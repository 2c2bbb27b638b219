#pragma once

#include "SavedVariable.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A world file the library reads (VELTRANE_SIM_WORLD names it for the life
// of the object) and watches. Make it before the SimWorldScope whose reset
// is to read it.
class WatchedWorldFile
{
public:
    explicit WatchedWorldFile(const QByteArray &json);
    ~WatchedWorldFile();

    QString Path() const { return path; }

    // How an editor saves: the new text written beside the file and renamed
    // over it (the old file kept under a second name, as a backup, or not),
    // the file itself truncated and written, or the file deleted and created
    // anew.
    enum class Save { Rename, RenameKeepingTheOld, InPlace, DeleteAndCreate };
    bool Write(const QByteArray &json, Save save = Save::Rename) const;

private:
    QTemporaryDir folder;
    QString path;
    SavedVariable world{"VELTRANE_SIM_WORLD"};
};
