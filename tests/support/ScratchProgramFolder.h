#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A throw-away program folder for the life of the object: the product data
// of data/usersetting/Config.ini and an empty bin/ folder, with
// AppPaths::SetProgramDir pointed at it (back to the default afterwards).
class ScratchProgramFolder
{
public:
    ScratchProgramFolder();
    ~ScratchProgramFolder();

    QString Path() const { return dir.path(); }
    QString BinDir() const; // <folder>/bin

    // Writes bin/<fileName>; false when it cannot.
    bool WriteBinFile(const QString &fileName, const QByteArray &bytes) const;
    bool RemoveBin() const;
    // Replaces lines of one group of Config.ini (key to value; a null value
    // drops the key's line); false when the file cannot be rewritten. The
    // store reads it from its first look-up on.
    bool ReplaceConfigLines(const QString &group, const QMap<QString, QString> &lines) const;

private:
    QTemporaryDir dir;
};
