/*
 * Builds a small program tree in a temporary directory and makes it the program folder through
 * AppPaths once it is filled. The other methods work on that same tree and tell of a failure by
 * their return value. Config.ini is edited as plain text, so lines outside the named keys keep
 * their order and wording.
 */
#include "ScratchProgramFolder.h"

#include "ProgramFolder.h"
#include "core/files/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

ScratchProgramFolder::ScratchProgramFolder()
{
    QDir(dir.path()).mkpath(QStringLiteral("usersetting"));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    // QFile::copy makes no folders, so usersetting has to exist by now. A failed copy only warns
    // here; ReplaceConfigLines then returns false.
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
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool ScratchProgramFolder::RemoveBin() const
{
    return QDir(BinDir()).removeRecursively();
}

bool ScratchProgramFolder::ReplaceConfigLines(const QString &group, const QMap<QString, QString> &lines) const
{
    QFile file(dir.filePath(QStringLiteral("usersetting/Config.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const int start = text.indexOf(QLatin1Char('[') + group + QLatin1Char(']'));
    if (start < 0)
        return false;
    // The section ends before the newline that leads to the next header, or at the end of the text
    // for the last group.
    int end = text.indexOf(QStringLiteral("\n["), start);
    if (end < 0)
        end = text.size();
    QString section = text.mid(start, end - start);
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        // The leading newline ties the key to the start of a line: key B matches "B=1" but not
        // "AB=1". A key the group lacks is not added.
        const QRegularExpression key(QStringLiteral("\n") + QRegularExpression::escape(line.key())
                                     + QStringLiteral("=[^\n]*"));
        // An empty value that is not null keeps the line as "key=".
        section.replace(key, line.value().isNull() ? QString()
                                                   : QStringLiteral("\n") + line.key() + QLatin1Char('=') + line.value());
    }
    text.replace(start, end - start, section);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}
