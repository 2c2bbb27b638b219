#pragma once

#include <QByteArray>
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

private:
    QTemporaryDir dir;
};
