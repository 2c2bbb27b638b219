#include "core/FileSave.h"

#include "platform/IniFileLeftovers.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

FileSave::BeforeCommitHook beforeCommitHook;

bool Refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

namespace FileSave {

bool Save(const QString &path, const QByteArray &bytes, Mode mode, QString *reason)
{
    const QFileInfo target(path);
    // A link would carry the write out of the folder it seems to be in.
    if (target.isSymLink())
        return Refuse(reason, QStringLiteral("it is a symbolic link"));
    if (target.exists() && !target.isFile())
        return Refuse(reason, QStringLiteral("it is not a regular file"));
    RemoveSaveTemporaries(path);

    QSaveFile file(path);
    // Unbuffered: a short write shows here. Buffered, the bytes would only
    // reach the disk in the flush inside commit(), whose failure Qt does not
    // hold against the rename that follows.
    QIODevice::OpenMode openMode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (mode == Mode::Text)
        openMode |= QIODevice::Text;
    if (!file.open(openMode))
        return Refuse(reason, file.errorString());
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : QStringLiteral("the disk took only part of it");
        file.cancelWriting();
        return Refuse(reason, why);
    }
    if (beforeCommitHook && !beforeCommitHook(path)) {
        file.cancelWriting();
        return Refuse(reason, QStringLiteral("failed before the commit"));
    }
    if (!file.commit())
        return Refuse(reason, file.errorString());
    return true;
}

void SetBeforeCommitHook(BeforeCommitHook hook)
{
    beforeCommitHook = std::move(hook);
}

} // namespace FileSave
