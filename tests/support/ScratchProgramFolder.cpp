#include "ScratchProgramFolder.h"

#include "ProgramFolder.h"
#include "core/AppPaths.h"

#include <QDir>
#include <QFile>

ScratchProgramFolder::ScratchProgramFolder()
{
    QDir(dir.path()).mkpath(QStringLiteral("usersetting"));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    if (!QFile::copy(ProgramFolder::SourceData() + QStringLiteral("/usersetting/Config.ini"),
                     dir.filePath(QStringLiteral("usersetting/Config.ini"))))
        qWarning("ScratchProgramFolder: Config.ini not copied");
    AppPaths::SetProgramDir(dir.path());
}

ScratchProgramFolder::~ScratchProgramFolder()
{
    AppPaths::SetProgramDir(QString());
}

QString ScratchProgramFolder::BinDir() const
{
    return dir.filePath(QStringLiteral("bin"));
}

bool ScratchProgramFolder::WriteBinFile(const QString &fileName, const QByteArray &bytes) const
{
    QFile file(BinDir() + QLatin1Char('/') + fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool ScratchProgramFolder::RemoveBin() const
{
    return QDir(BinDir()).removeRecursively();
}
