#include "WorldFileWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

void WorldFileWatch::Start(uint64_t generation, const QString &filePath, const QByteArray &text, Apply apply)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [=] {
            static QPointer<WorldFileWatch> current;
            delete current;
            current = new WorldFileWatch(generation, filePath, text, apply, application);
            current->Check(); // an edit made before the watch began
        },
        Qt::QueuedConnection);
}

WorldFileWatch::WorldFileWatch(uint64_t generation, const QString &filePath, const QByteArray &text, Apply apply,
                               QObject *parent)
    : QObject(parent), generation(generation), apply(std::move(apply)), filePath(QFileInfo(filePath).absoluteFilePath()), lastText(text)
{
    // The folder too: an editor that saves by renaming or by deleting and
    // creating replaces the file, which the file's own watch does not see.
    watcher.addPath(QFileInfo(this->filePath).absolutePath());
    watcher.addPath(this->filePath);
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &WorldFileWatch::Check);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, &WorldFileWatch::Check);
}

void WorldFileWatch::Check()
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return; // gone for the moment: the world stays as it is
    // Watched anew, before it is read: a file saved by replacing it is
    // another file, and the watch must follow the one at the path now, also
    // when the one it replaced lives on (a backup, a second link) and so
    // never tells that it left.
    watcher.removePath(filePath);
    watcher.addPath(filePath);
    const QByteArray text = file.readAll();
    if (text == lastText)
        return;
    lastText = text;
    if (!apply(generation, filePath, text))
        deleteLater();
}
