/*
 * Chooses the world to simulate by trying candidate files in order and falling back to the
 * built-in text. Load collects the candidates from two environment variables and the library's own
 * folder, and the first one that ReadFile can open and parse wins. A refused file costs a warning,
 * and the search goes on.
 */
#include "WorldSource.h"

#include "HidUsbLog.h"
#include "WorldJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString WorldSource::LibraryFolder()
{
    Dl_info info{};
    // dladdr finds the loaded file holding this very function. On failure the empty result makes
    // Load skip this candidate.
    if (dladdr(reinterpret_cast<const void *>(&WorldSource::LibraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

bool WorldSource::ReadFile(const QString &filePath, SimWorld *world, QString *error, QByteArray *text)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read: %1").arg(file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (text)
        *text = bytes;
    return WorldJson::Parse(bytes, world, error);
}

void WorldSource::WarnRefused(const QString &filePath, const QString &error)
{
    qCWarning(lcHidUsb, "World file %s refused: %s", qUtf8Printable(QDir::toNativeSeparators(filePath)),
              qUtf8Printable(error));
}

SimWorld WorldSource::Load(QString *origin, QByteArray *text)
{
    QStringList candidates;
    const QString named = qEnvironmentVariable("VELTRANE_SIM_WORLD");
    if (!named.isEmpty())
        candidates << named;
    const QString programFolder = qEnvironmentVariable("VELTRANE_PROGRAM_DIR");
    if (!programFolder.isEmpty())
        candidates << programFolder + QStringLiteral("/usersetting/SimWorld.json");
    const QString libraryFolder = LibraryFolder();
    if (!libraryFolder.isEmpty())
        candidates << libraryFolder + QStringLiteral("/usersetting/SimWorld.json");

    SimWorld world;
    for (const QString &candidate : candidates) {
        // A missing file is passed over silently unless it was named explicitly; that one is tried
        // anyway, so its absence gets a warning.
        if (candidate != named && !QFileInfo::exists(candidate))
            continue;
        QString error;
        if (ReadFile(candidate, &world, &error, text)) {
            *origin = candidate;
            return world;
        }
        WarnRefused(candidate, error);
    }
    // ReadFile stores the bytes before it parses them, so those of a refused file may still be
    // here.
    if (text)
        *text = QByteArray();
    QString error;
    WorldJson::Parse(WorldJson::BuiltIn(), &world, &error);
    *origin = QStringLiteral("built-in");
    return world;
}
