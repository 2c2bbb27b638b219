#include "WholeFileSave.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

bool Refused(QString *reason, const QString &why)
{
    *reason = why;
    return false;
}

// QSaveFile's temporaries are "<file>.XXXXXX".
void RemoveLeftTemporaries(const QFileInfo &saved)
{
    QDir folder = saved.dir();
    const QRegularExpression temporary(QLatin1Char('^') + QRegularExpression::escape(saved.fileName())
                                       + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QStringList names = folder.entryList({saved.fileName() + QStringLiteral(".??????")}, QDir::Files);
    for (const QString &name : names) {
        if (temporary.match(name).hasMatch())
            folder.remove(name);
    }
}

} // namespace

bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    const QFileInfo target(path);
    if (target.isSymLink())
        return Refused(reason, QStringLiteral("it is a symbolic link"));
    if (target.exists() && !target.isFile())
        return Refused(reason, QStringLiteral("it is not a regular file"));
    RemoveLeftTemporaries(target);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Refused(reason, file.errorString());
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : QStringLiteral("the disk took only part of it");
        file.cancelWriting();
        return Refused(reason, why);
    }
    if (!file.commit())
        return Refused(reason, file.errorString());
    return true;
}
