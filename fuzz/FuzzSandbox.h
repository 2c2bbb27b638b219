#pragma once

// What every fuzz target shares: a per-user tree in a temporary HOME, made
// once per process, so no input ever reaches the real one. The program
// folder is the executable's own (the build puts the targets beside the
// copied data files).

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

namespace FuzzSandbox {

// Points HOME at a temporary folder kept for the life of the process, in
// memory where the system offers it: every input is written to a file, and
// a disk makes that the slowest part of a run.
inline QString Home()
{
    static QTemporaryDir *dir = [] {
        const QString memory = QStringLiteral("/dev/shm");
        auto *made = QFileInfo(memory).isWritable()
                         ? new QTemporaryDir(memory + QStringLiteral("/veltrane-fuzz-XXXXXX"))
                         : new QTemporaryDir;
        qputenv("HOME", made->path().toLocal8Bit());
        qunsetenv("VELTRANE_SIM_FLASH_DIR");
        // The program's traces of refused input would drown the fuzzer's
        // own output and slow every run; a fatal message still aborts.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtFatalMsg) {
                fprintf(stderr, "%s\n", qPrintable(message));
                abort();
            }
        });
        return made;
    }();
    return dir->path();
}

// Writes the input to path whole; false when the sandbox refused it.
inline bool WriteInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

} // namespace FuzzSandbox
