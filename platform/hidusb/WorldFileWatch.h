#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

// Watches the world file while the program runs, so that devices can be
// plugged, unplugged and switched from outside by editing it. Lives in the
// application's thread; one watch at a time, for the world last read.
class WorldFileWatch : public QObject
{
    Q_OBJECT

public:
    // apply(generation, filePath, text) takes an edited file; false ends the
    // watch (another world has been read since).
    using Apply = std::function<bool(uint64_t, const QString &, const QByteArray &)>;

    // From any thread: watch filePath, whose bytes were text when the world
    // of that generation was read. Without an application nothing is watched.
    static void Start(uint64_t generation, const QString &filePath, const QByteArray &text, Apply apply);

private:
    WorldFileWatch(uint64_t generation, const QString &filePath, const QByteArray &text, Apply apply,
                   QObject *parent);
    void Check();

    QFileSystemWatcher watcher;
    const uint64_t generation;
    const Apply apply;
    const QString filePath;
    QByteArray lastText;
};
