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
    // Replaces the file's text at once, as an editor saving it does.
    bool Write(const QByteArray &json) const;

private:
    QTemporaryDir folder;
    QString path;
    SavedVariable world{"VELTRANE_SIM_WORLD"};
};
