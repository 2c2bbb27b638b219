#include <QtTest>

#include "ChildProcess.h"
#include "ModalAnswerer.h"
#include "SandboxHome.h"
#include "core/AppPaths.h"
#include "core/SingleInstanceGuard.h"

#include <QSharedMemory>

#include <functional>

namespace {
const QString programKey = QLatin1String(AppPaths::appFolderName);

// Points this process's temporary folder (and so the single-instance key
// files) at the one the children of a sandbox use.
class SharedTempDir
{
public:
    explicit SharedTempDir(const QString &dir) : previous(qgetenv("TMPDIR"))
    {
        QDir().mkpath(dir);
        qputenv("TMPDIR", QFile::encodeName(dir));
    }
    ~SharedTempDir() { qputenv("TMPDIR", previous); }

private:
    QByteArray previous;
};

qint64 LockOwner(const QString &key)
{
    QFile lock(SingleInstanceGuard::LockFilePath(key));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

// Waits until the condition holds, giving up early when the process ends.
bool WaitFor(QProcess &process, const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        if (process.state() == QProcess::NotRunning || process.waitForFinished(20))
            return false;
    }
    return false;
}

// A copy has claimed the key once its segment exists (the segment's key file
// is in the temporary folder).
bool SegmentCreated(const QString &tempDir)
{
    return !QDir(tempDir).entryList({"qipc_sharedmemory_*"}, QDir::Files).isEmpty();
}

// A killed copy leaves its segment behind; remove it as its last user would.
void RemoveLeftSegment(const QString &key)
{
    QSharedMemory segment(key);
    if (segment.attach())
        segment.detach();
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void onlyOneGuardHoldsTheKey()
    {
        SandboxHome home;
        SharedTempDir temp(home.Home() + "/tmp");
        const QString key = QStringLiteral("VeltraneGuardTest");
        {
            SingleInstanceGuard first(key);
            QVERIFY(first.TryAcquire());
            SingleInstanceGuard second(key);
            QVERIFY(!second.TryAcquire());
        }
        SingleInstanceGuard afterFirstEnded(key);
        QVERIFY(afterFirstEnded.TryAcquire());
    }

    void secondStartShowsTheNoticeAndLeavesTheFirstAlone()
    {
        SandboxHome home;
        SharedTempDir temp(ChildProcess::TempDir(home));
        const QProcessEnvironment environment = ChildProcess::Environment(home);

        QProcess first;
        ChildProcess::StartProgram(first, environment);
        QVERIFY(first.waitForStarted());
        QVERIFY(WaitFor(first, [&] { return SegmentCreated(ChildProcess::TempDir(home)); }));

        QProcess second;
        ChildProcess::StartProgram(second, environment);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        const QVector<ModalRecord> shown = ModalAnswerer::ReadReport(ChildProcess::ModalReportPath(home));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().dialog, QString("ExeIsRun"));
        QVERIFY(shown.first().text.contains("already running"));

        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
        RemoveLeftSegment(programKey);
    }

    void startAfterTheFirstWasKilled()
    {
        SandboxHome home;
        SharedTempDir temp(ChildProcess::TempDir(home));
        const QProcessEnvironment environment = ChildProcess::Environment(home);

        QProcess first;
        ChildProcess::StartProgram(first, environment);
        QVERIFY(first.waitForStarted());
        QVERIFY(WaitFor(first, [&] { return SegmentCreated(ChildProcess::TempDir(home)); }));
        first.kill(); // SIGKILL: no clean-up of the segment or the lock
        QVERIFY(first.waitForFinished());

        QProcess next;
        ChildProcess::StartProgram(next, environment);
        QVERIFY(next.waitForStarted());
        // Either it claims the key and runs on, or it refuses and ends.
        WaitFor(next, [&] { return LockOwner(programKey) == next.processId(); });
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(ModalAnswerer::ReadReport(ChildProcess::ModalReportPath(home)).isEmpty());

        next.kill();
        next.waitForFinished();
        RemoveLeftSegment(programKey);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
