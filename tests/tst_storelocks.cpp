// The leftovers of a copy killed in the middle of a save, in the two user
// stores written while a mutex is held: a lock file left behind does not
// stall the next write, a live writer's lock is still waited for, and the
// save's temporaries do not pile up.

#include <QTest>

#include "core/files/FileSave.h"
#include "core/files/LockedIniFile.h"
#include "core/files/MacroIniStore.h"
#include "platform/IniRegistry.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// A write that waits for the lock to go stale takes the settings layer's
// 30 s stale time at least; one that takes the lock over at once is done long
// before, even on a loaded machine whose disk holds each sync back for
// seconds (a sandbox on the disk, not in memory).
constexpr qint64 writeBoundMs = 20000;

using Write = std::function<void(const QString &path, const QString &value)>;
using Read = std::function<QString(const QString &path)>;

struct Store {
    const char *fileName;
    Write write;
    Read read;
};

Store RegistryStore()
{
    return {"Registry.ini",
            [](const QString &path, const QString &value) {
                // Read back and compared by the tests.
                (void)IniRegistry(path, &SaveIniFile)
                    .WriteValue(Registry::programKey, Registry::languageIndexValue, value);
            },
            [](const QString &path) {
                return IniRegistry(path, &SaveIniFile)
                    .ReadValue(Registry::programKey, Registry::languageIndexValue)
                    .toString();
            }};
}

Store MacroStore()
{
    return {"Macro.ini",
            [](const QString &path, const QString &value) {
                // Read back and compared by the tests.
                (void)MacroIniStore(path).WriteValue("Language", "Language", value);
            },
            [](const QString &path) { return MacroIniStore(path).ReadValue("Language", "Language"); }};
}

Store StoreNamed(const QString &name)
{
    return name == QLatin1String("registry") ? RegistryStore() : MacroStore();
}

// The id of a process that has ended.
qint64 DeadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    if (!process.waitForStarted())
        return -1;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// A store's file in a folder of its own, written once.
struct StoreFile {
    Store store;
    QTemporaryDir folder;
    QString path;

    explicit StoreFile(const QString &name) : store(StoreNamed(name)), path(folder.filePath(store.fileName))
    {
        Write("1");
    }
    void Write(const QString &value) const { store.write(path, value); }
    QString Read() const { return store.read(path); }
};

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void AddStoreRows(const std::function<void(const QString &store)> &rows)
{
    for (const char *store : {"registry", "macro"})
        rows(QString::fromLatin1(store));
}

} // namespace

class TestStoreLocks : public QObject
{
    Q_OBJECT

private slots:
    void leftLockDoesNotStallTheWrite_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QByteArray>("lock");
        const qint64 dead = DeadProcessId();
        QVERIFY(dead > 0);
        const QByteArray deadWriter =
            QByteArray::number(dead) + "\nVeltrane\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        AddStoreRows([&](const QString &store) {
            QTest::newRow(qPrintable(store + ", empty lock")) << store << QByteArray();
            QTest::newRow(qPrintable(store + ", garbled lock")) << store << QByteArray("\x01\x02 not a lock\n");
            QTest::newRow(qPrintable(store + ", dead writer")) << store << deadWriter;
        });
    }

    void leftLockDoesNotStallTheWrite()
    {
        QFETCH(QString, store);
        QFETCH(QByteArray, lock);
        const StoreFile file(store);
        QVERIFY(WriteFile(file.path + ".lock", lock));

        QElapsedTimer timer;
        timer.start();
        file.Write("2");
        QVERIFY2(timer.elapsed() < writeBoundMs, qPrintable(QString("the write took %1 ms").arg(timer.elapsed())));
        QCOMPARE(file.Read(), QString("2"));
        QVERIFY(!QFileInfo::exists(file.path + ".lock"));
    }

    // Another copy in the middle of its save: the write waits for it and
    // then lands.
    void liveWritersLockIsWaitedFor_data()
    {
        QTest::addColumn<QString>("store");
        AddStoreRows([](const QString &store) { QTest::newRow(qPrintable(store)) << store; });
    }

    void liveWritersLockIsWaitedFor()
    {
        QFETCH(QString, store);
        const StoreFile file(store);
        QLockFile held(file.path + ".lock");
        QVERIFY(held.tryLock(0));

        std::atomic<bool> written{false};
        std::thread writer([&] {
            file.Write("2");
            written = true;
        });
        // Only a write that took the lock could have finished by now.
        QTest::qSleep(500);
        const bool writtenWhileHeld = written;
        held.unlock();
        writer.join();
        QVERIFY(!writtenWhileHeld);
        QCOMPARE(file.Read(), QString("2"));
    }

    // Temporaries of killed saves go; other files beside the store stay.
    void temporariesDoNotPileUp_data()
    {
        QTest::addColumn<QString>("store");
        AddStoreRows([](const QString &store) { QTest::newRow(qPrintable(store)) << store; });
    }

    void temporariesDoNotPileUp()
    {
        QFETCH(QString, store);
        const StoreFile file(store);
        const QString marker = FileSave::temporaryMarker;
        const QStringList temporaries = {marker + "AbCdEf", marker + "q7Rt2Z"};
        const QStringList others = {".bak", ".AbCdEf", marker + "AbCdEfG", marker + "AbC-Ef", "x" + marker + "AbCdEf"};
        for (const QString &suffix : temporaries + others)
            QVERIFY(WriteFile(file.path + suffix, "[Language]\nLanguage=9\n"));

        file.Write("2");

        for (const QString &suffix : temporaries)
            QVERIFY2(!QFileInfo::exists(file.path + suffix), qPrintable(suffix));
        for (const QString &suffix : others)
            QVERIFY2(QFileInfo::exists(file.path + suffix), qPrintable(suffix));
        QCOMPARE(file.Read(), QString("2"));
    }
};

QTEST_GUILESS_MAIN(TestStoreLocks)
#include "tst_storelocks.moc"
