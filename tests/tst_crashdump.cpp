/*
 * Starts its own executable again as a child that crashes on purpose, then checks how the child
 * died and what dump it left. main picks the role: with a mode set the process becomes the
 * crashing child, otherwise it runs the tests. The start of the mode string says where to crash,
 * and words found anywhere in it change the set-up. Parent and child both find the dumps through
 * ExceptionDir, so they have to resolve to the same user folder.
 */
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "ChildProcess.h"
#include "EventWait.h"
#include "SandboxHome.h"
#include "core/files/AppPaths.h"
#include "platform/CrashDumpHandler.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <thread>

namespace {

QString ExceptionDir()
{
    return AppPaths::UserDir() + QStringLiteral("/Exception");
}

// A pointer the compiler cannot see through, so the write really faults. Not
// null, so that the undefined-behaviour checker of a sanitizer build lets the
// fault happen.
int *volatile nowhere = reinterpret_cast<int *>(0x10);

// The address written to, 0x10, is the one the test later looks for in the dump's address line.
void Crash()
{
    *nowhere = 1;
}

// Child: crash in the way the mode names, after installing the handler when
// asked. The process must not come back from here.
int RunCrashChild(int argc, char *argv[], const QString &mode)
{
    // Soft and hard limits of zero keep these deliberate crashes from leaving ordinary core files.
    const struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication app(argc, argv);
    // Constructed in each mode, so the rows without install differ by the Install call alone.
    CrashDumpHandler handler;
    if (!mode.contains(QLatin1String("no-install")))
        handler.Install(ExceptionDir());
    // Comes after Install on purpose: the folder given to the handler is gone when the crash
    // happens, and a dump is still expected.
    if (mode.contains(QLatin1String("folder-removed")))
        QDir(AppPaths::UserDir()).removeRecursively();

    // Matching the start lets "thread folder-removed" take the thread branch, while "two-threads"
    // does not match "thread". The zero timers delay the crash until the event loop runs.
    if (mode.startsWith(QLatin1String("gui")))
        QTimer::singleShot(0, &app, &Crash);
    else if (mode.startsWith(QLatin1String("thread")))
        QTimer::singleShot(0, &app, [] { std::thread(&Crash).detach(); });
    else if (mode.startsWith(QLatin1String("two-threads")))
        QTimer::singleShot(0, &app, [] {
            // Detached because destroying a joinable std::thread calls std::terminate, which would
            // end the process before the fault under test.
            std::thread(&Crash).detach();
            std::thread(&Crash).detach();
        });
    return app.exec();
}

} // namespace

class TestCrashDump : public QObject
{
    Q_OBJECT

private slots:
    void crashLeavesOneDump_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dumped");
        QTest::addColumn<QByteArray>("timeZone"); // empty: this machine's
        QTest::addColumn<int>("zoneOffset");
        QTest::newRow("GUI thread") << "gui" << true << QByteArray() << 0;
        QTest::newRow("other thread") << "thread" << true << QByteArray() << 0;
        QTest::newRow("two threads at once") << "two-threads" << true << QByteArray() << 0;
        QTest::newRow("folder removed after install") << "thread folder-removed" << true << QByteArray() << 0;
        // POSIX zone strings count westward, so -5:30 lies east of UTC: 5 * 3600 + 30 * 60 = 19800
        // seconds.
        QTest::newRow("named in local time") << "gui" << true << QByteArray("XYZ-5:30") << 19800;
        QTest::newRow("GUI thread without install") << "gui no-install" << false << QByteArray() << 0;
        QTest::newRow("other thread without install") << "thread no-install" << false << QByteArray() << 0;
    }

    void crashLeavesOneDump()
    {
        QFETCH(QString, mode);
        QFETCH(bool, dumped);
        QFETCH(QByteArray, timeZone);
        QFETCH(int, zoneOffset);
        SandboxHome home;
        QDir().mkpath(ExceptionDir());

        QProcessEnvironment environment = ChildProcess::Environment(home);
        if (!timeZone.isEmpty())
            environment.insert("TZ", timeZone);
        // The child's wall clock, as a plain date and time.
        const auto childClock = [&] {
            const QDateTime utc = QDateTime::currentDateTimeUtc();
            // TZ is set for the child alone, so the parent has to add the row's offset itself.
            const int offset = timeZone.isEmpty() ? QDateTime::currentDateTime().offsetFromUtc() : zoneOffset;
            QDateTime local = utc.addSecs(offset);
            // Drops the milliseconds, as dump names hold whole seconds. Otherwise a start at 5.7 s
            // would seem later than a dump stamped 5 s.
            local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
            return local;
        };
        const QDateTime before = childClock();
        QProcess child;
        ChildProcess::StartSelf(child, mode, environment);
        QVERIFY(child.waitForFinished(eventWaitLimitMs));
        const QDateTime after = childClock().addSecs(1);

        const QFileInfoList dumps = QDir(ExceptionDir()).entryInfoList(QDir::Files);
        if (!dumped) {
            // The default handling (a sanitizer's, in those builds) ends it.
            QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
            QVERIFY(dumps.isEmpty());
            return;
        }
        // After the dump the process dies of the signal, as without a handler.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // On Unix, QProcess gives the signal number as the exit code of a crashed child.
        QCOMPARE(child.exitCode(), int(SIGSEGV));

        // This holds for the row with two crashing threads too: together they leave one file.
        QCOMPARE(dumps.size(), 1);
        const QString name = dumps.first().fileName();
        QVERIFY2(QRegularExpression("^\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.dmp$").match(name).hasMatch(),
                 qPrintable(name));
        // Four digits and five groups of an underscore with two digits make 4 + 5 * 3 = 19
        // characters, which leaves out the suffix.
        QDateTime stamp = QDateTime::fromString(name.left(19), "yyyy_MM_dd_hh_mm_ss");
        // Relabels the clock reading without shifting it, since before and after are also local
        // readings held in UTC objects.
        stamp.setTimeSpec(Qt::UTC);
        QVERIFY2(stamp >= before && stamp <= after,
                 qPrintable(name + " not within " + before.toString(Qt::ISODate) + " .. " + after.toString(Qt::ISODate)));

        QFile dump(dumps.first().absoluteFilePath());
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        QVERIFY2(text.contains("signal: 11 SIGSEGV\n"), text.constData());
        QVERIFY(text.contains("address: 0x0000000000000010\n"));
        QVERIFY(text.contains("backtrace:\n"));
    }
};

int main(int argc, char *argv[])
{
    // Decided before an application object exists, because RunCrashChild creates its own and a
    // process may have just one.
    const QString mode = ChildProcess::Mode();
    if (!mode.isEmpty())
        return RunCrashChild(argc, argv, mode);
    QCoreApplication app(argc, argv);
    TestCrashDump test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashdump.moc"
