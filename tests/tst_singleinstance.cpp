#include <QtTest>

#include "ChildProcess.h"
#include "ModalAnswerer.h"
#include "SandboxHome.h"
#include "ProgramFolder.h"
#include "core/AppPaths.h"
#include "core/LanguageLoader.h"
#include "core/LanguageText.h"
#include "core/MacroIniStore.h"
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

// Copies of the program started by one test. Whatever the test's outcome,
// they are killed at the end and the segment a killed copy leaves is removed
// as its last user would, so no test leaves anything in the system.
class ProgramCopies
{
public:
    explicit ProgramCopies(const SandboxHome &home)
        : tempDir(ChildProcess::TempDir(home)), temp(tempDir), environment(ChildProcess::Environment(home))
    {
        // A copy's notice is ended through its own button.
        environment.insert(QStringLiteral("VELTRANE_MODAL_CLICK"), QStringLiteral("NewHong"));
    }

    ~ProgramCopies()
    {
        for (QProcess *copy : copies) {
            copy->kill();
            copy->waitForFinished();
            delete copy;
        }
        QSharedMemory segment(programKey);
        if (segment.attach())
            segment.detach();
    }

    QProcess &Start()
    {
        copies.append(new QProcess);
        ChildProcess::StartProgram(*copies.last(), environment);
        return *copies.last();
    }

    // Starts a copy and waits until it has claimed the key; false when it
    // ended instead.
    bool StartFirst(QProcess **copy)
    {
        *copy = &Start();
        return (*copy)->waitForStarted() && WaitFor(**copy, [this] { return SegmentCreated(tempDir); });
    }

private:
    QString tempDir;
    SharedTempDir temp;
    QProcessEnvironment environment;
    QList<QProcess *> copies;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void onlyOneGuardHoldsTheKey()
    {
        SandboxHome home;
        SharedTempDir temp(ChildProcess::TempDir(home));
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

    void secondStartShowsTheNoticeAndLeavesTheFirstAlone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("language");
        QTest::newRow("English") << "0" << 0;
        QTest::newRow("Simplified Chinese") << "1" << 1;
        QTest::newRow("Russian") << "2" << 2;
    }

    // The notice speaks the language of Macro.ini, though no copy has loaded
    // the language tables when it shows.
    void secondStartShowsTheNoticeAndLeavesTheFirstAlone()
    {
        QFETCH(QString, stored);
        QFETCH(int, language);
        SandboxHome home;
        QVERIFY(QDir().mkpath(home.UserDir()));
        QVERIFY(MacroIniStore::GetInstance()->WriteValue("Language", "Language", stored));
        LanguageTables tables;
        CompanyInfo company;
        AppPaths::SetProgramDir(ProgramFolder::Built());
        QVERIFY(LanguageLoader(tables, company).LoadLanguageData());
        const QString onRun = LanguageText(tables.homeTexts, language, "OnRun");
        QVERIFY(!onRun.isEmpty());
        ProgramCopies program(home);

        QProcess *first = nullptr;
        QVERIFY(program.StartFirst(&first));

        QProcess &second = program.Start();
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        const QVector<ModalRecord> shown = ModalAnswerer::ReadReport(ChildProcess::ModalReportPath(home));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().dialog, QString("ExeIsRun"));
        QCOMPARE(shown.first().text, onRun);
        QVERIFY(shown.first().closedItself);

        QCOMPARE(first->state(), QProcess::Running);
    }

    void startAfterTheFirstWasKilled()
    {
        SandboxHome home;
        ProgramCopies program(home);

        QProcess *first = nullptr;
        QVERIFY(program.StartFirst(&first));
        first->kill(); // SIGKILL: no clean-up of the segment or the lock
        QVERIFY(first->waitForFinished());

        QProcess &next = program.Start();
        QVERIFY(next.waitForStarted());
        // Either it claims the key and runs on, or it refuses and ends.
        WaitFor(next, [&] { return LockOwner(programKey) == next.processId(); });
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(ModalAnswerer::ReadReport(ChildProcess::ModalReportPath(home)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
