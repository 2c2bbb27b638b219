#include <QTest>

#include "ChildProcess.h"
#include "EventWait.h"
#include "ModalAnswerer.h"
#include "ProgramCopies.h"
#include "SandboxHome.h"
#include "ProgramFolder.h"
#include "core/files/AppPaths.h"
#include "core/language/LanguageLoader.h"
#include "core/language/LanguageText.h"
#include "core/files/MacroIniStore.h"
#include "core/files/SingleInstanceGuard.h"

#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Where a test copy reports the notice it showed.
QVector<ModalRecord> Shown(const SandboxHome &home)
{
    return ModalAnswerer::ReadReport(ChildProcess::ModalReportPath(home));
}

// A copy's notice is ended through its own button.
QProcessEnvironment CopyEnvironment(const SandboxHome &home)
{
    QProcessEnvironment environment = ChildProcess::Environment(home);
    environment.insert(QStringLiteral("VELTRANE_MODAL_CLICK"), QStringLiteral("NewHong"));
    return environment;
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void onlyOneGuardHoldsTheLock()
    {
        SandboxHome home;
        {
            SingleInstanceGuard first;
            QCOMPARE(first.TryAcquire(), SingleInstanceGuard::Claim::Acquired);
            SingleInstanceGuard second;
            QCOMPARE(second.TryAcquire(), SingleInstanceGuard::Claim::HeldByAnotherCopy);
        }
        SingleInstanceGuard afterFirstEnded;
        QCOMPARE(afterFirstEnded.TryAcquire(), SingleInstanceGuard::Claim::Acquired);
    }

    // What a kill at the wrong moment, a power cut or a stray tool leaves in
    // the lock file's place never refuses a start.
    void lockFileLeftBehindDoesNotRefuse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::newRow("empty") << QByteArray() << 0600;
        QTest::newRow("unreadable") << QByteArray("1\n") << 0;
        QTest::newRow("a copy's number that is not running") << QByteArray("999999999\n") << 0600;
        QTest::newRow("garbage") << QByteArray("\xff\xfe lock\n") << 0644;
    }

    void lockFileLeftBehindDoesNotRefuse()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        SandboxHome home;
        const QString path = SingleInstanceGuard::LockFilePath(home.UserDir());
        QVERIFY(QDir().mkpath(home.UserDir()));
        QFile left(path);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(content);
        left.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

        SingleInstanceGuard guard;
        QCOMPARE(guard.TryAcquire(), SingleInstanceGuard::Claim::Acquired);
        SingleInstanceGuard second;
        QCOMPARE(second.TryAcquire(), SingleInstanceGuard::Claim::HeldByAnotherCopy);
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
        ProgramCopies program;
        const QProcessEnvironment environment = CopyEnvironment(home);

        QProcess &first = program.Start(environment);
        QVERIFY(ProgramCopies::WaitUntilClaimed(first));

        QProcess &second = program.Start(environment);
        QVERIFY(second.waitForFinished(eventWaitLimitMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        const QVector<ModalRecord> shown = Shown(home);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().dialog, QString("ExeIsRun"));
        QCOMPARE(shown.first().text, onRun);
        QVERIFY(shown.first().closedItself);

        QCOMPARE(first.state(), QProcess::Running);
    }

    // One copy per per-user folder: the temporary folder does not make a
    // second one, another home does.
    void oneCopyPerHome_data()
    {
        QTest::addColumn<bool>("sameHome");
        QTest::addColumn<bool>("sameTemp");
        QTest::newRow("same home, another temporary folder: refused") << true << false;
        QTest::newRow("another home, same temporary folder: both run") << false << true;
    }

    void oneCopyPerHome()
    {
        QFETCH(bool, sameHome);
        QFETCH(bool, sameTemp);
        SandboxHome home;
        SandboxHome otherHome;
        const QProcessEnvironment firstEnvironment = CopyEnvironment(home);
        QProcessEnvironment secondEnvironment = CopyEnvironment(sameHome ? home : otherHome);
        const QString otherTemp = otherHome.Home() + QStringLiteral("/othertmp");
        QVERIFY(QDir().mkpath(otherTemp));
        secondEnvironment.insert(QStringLiteral("TMPDIR"),
                                 sameTemp ? firstEnvironment.value(QStringLiteral("TMPDIR")) : otherTemp);
        ProgramCopies program;

        QProcess &first = program.Start(firstEnvironment);
        QVERIFY(ProgramCopies::WaitUntilClaimed(first));
        QProcess &second = program.Start(secondEnvironment);
        if (sameHome) {
            QVERIFY(second.waitForFinished(eventWaitLimitMs));
            QCOMPARE(second.exitCode(), 0);
            QCOMPARE(Shown(home).size(), 1);
            QCOMPARE(Shown(home).first().dialog, QString("ExeIsRun"));
        } else {
            QVERIFY(ProgramCopies::WaitUntilClaimed(second));
            QVERIFY(Shown(home).isEmpty());
            QVERIFY(Shown(otherHome).isEmpty());
        }
        QCOMPARE(first.state(), QProcess::Running);
    }

    // A library of the copy may fork a process that has not yet closed what
    // it inherited (the D-Bus library's helper start does): the lock is the
    // copy's alone, so such a process never refuses the start that follows
    // the copy's end.
    void forkedChildOfTheCopyDoesNotKeepTheLock()
    {
        SandboxHome home;
        int gate[2];
        QCOMPARE(::pipe(gate), 0);
        auto copy = std::make_unique<SingleInstanceGuard>();
        QCOMPARE(copy->TryAcquire(), SingleInstanceGuard::Claim::Acquired);
        const pid_t child = ::fork();
        if (child == 0) {
            // Keeps every inherited descriptor until the test closes the gate.
            char byte;
            ::close(gate[1]);
            (void)!::read(gate[0], &byte, 1);
            ::_exit(0);
        }
        ::close(gate[0]);
        QVERIFY(child > 0);
        copy.reset();

        SingleInstanceGuard next;
        const SingleInstanceGuard::Claim claim = next.TryAcquire();
        ::close(gate[1]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(claim, SingleInstanceGuard::Claim::Acquired);
    }

    void startAfterTheFirstWasKilled()
    {
        SandboxHome home;
        ProgramCopies program;
        const QProcessEnvironment environment = CopyEnvironment(home);

        QProcess &first = program.Start(environment);
        QVERIFY(ProgramCopies::WaitUntilClaimed(first));
        first.kill(); // SIGKILL: no clean-up of any kind
        QVERIFY(first.waitForFinished(eventWaitLimitMs));

        QProcess &next = program.Start(environment);
        QVERIFY(ProgramCopies::WaitUntilClaimed(next));
        QVERIFY(Shown(home).isEmpty());
    }

    // A lock that cannot be made (a user folder the program cannot write)
    // is not another copy: its own line, its own notice for a user who sees
    // no standard error, a failed exit.
    void lockThatCannotBeCreatedEndsWithItsOwnMessage()
    {
        SandboxHome home;
        const QString path = SingleInstanceGuard::LockFilePath(home.UserDir());
        QVERIFY(QDir().mkpath(path)); // a folder where the lock file belongs
        ProgramCopies program;

        QProcess &copy = program.Start(CopyEnvironment(home));
        QVERIFY(copy.waitForFinished(eventWaitLimitMs));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(copy.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("cannot create its lock file ") + path), qPrintable(error));
        const QVector<ModalRecord> shown = Shown(home);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().dialog, QString("ExeIsRun"));
        QCOMPARE(shown.first().text, QString("The program cannot write to its user folder and closes."));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
