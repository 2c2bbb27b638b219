// Starting the program as a user does: on the platform and display its
// arguments and environment name, under an X server that resets when its
// last client leaves, without a display at all; and the shipped executable
// answers none of its own dialogs.

#include "ChildProcess.h"
#include "EventWait.h"
#include "ProgramCopies.h"
#include "SandboxHome.h"
#include "XvfbServer.h"

#include <QTest>

namespace {
// The program's environment with the platform and display of the row.
QProcessEnvironment Environment(const SandboxHome &home, const QString &platform, const QString &display)
{
    QProcessEnvironment environment = ChildProcess::Environment(home);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A display number no server listens on.
const QString noServer = QStringLiteral(":7391");
} // namespace

class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    // Runs: past the application object, holding the one-copy lock. Refused:
    // one line that says what is missing, and a failed exit, not an abort.
    void platformAndDisplayAsGiven_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM
        QTest::addColumn<QString>("display");  // DISPLAY
        QTest::addColumn<QString>("refusal");  // empty: the program runs
        QTest::newRow("-platform offscreen, no display") << QStringList{"-platform", "offscreen"} << QString()
                                                         << QString() << QString();
        QTest::newRow("--platform offscreen over QT_QPA_PLATFORM=xcb")
            << QStringList{"--platform", "offscreen"} << "xcb" << noServer << QString();
        QTest::newRow("QT_QPA_PLATFORM=offscreen") << QStringList() << "offscreen" << QString() << QString();
        QTest::newRow("no platform chosen, no display")
            << QStringList() << QString() << QString() << "Veltrane needs an X display and none is set";
        QTest::newRow("DISPLAY with no server") << QStringList() << "xcb" << noServer
                                                << QString("cannot open the X display \"%1\"").arg(noServer);
        QTest::newRow("-display with no server, over a DISPLAY that has none either")
            << QStringList{"-display", ":7392"} << "xcb" << noServer << "cannot open the X display \":7392\"";
    }

    void platformAndDisplayAsGiven()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, refusal);
        SandboxHome home;
        ProgramCopies program;

        QProcess &copy = program.Start(Environment(home, platform, display), arguments);
        if (refusal.isEmpty()) {
            QVERIFY2(ProgramCopies::WaitUntilClaimed(copy), copy.readAllStandardError().constData());
            return;
        }
        QVERIFY(copy.waitForFinished(eventWaitLimitMs));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 1);
        const QStringList lines = QString::fromLocal8Bit(copy.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(refusal), qPrintable(lines.first()));
    }

    // xvfb-run starts its server without -noreset: every time the last
    // client leaves it resets, and a connection arriving then fails. The
    // program's start must never leave the server without a client. Each
    // start has a server of its own, whose only client it is: a copy killed
    // on a shared server would leave it without one, and its reset would
    // meet the next start's first connection.
    void manyStartsUnderAServerThatResets_data()
    {
        QTest::addColumn<bool>("displayArgument");
        QTest::newRow("DISPLAY") << false;
        QTest::newRow("-display") << true;
    }

    void manyStartsUnderAServerThatResets()
    {
        QFETCH(bool, displayArgument);
        if (!XvfbServer::Installed())
            QSKIP("Xvfb is not installed");
        SandboxHome home;

        const int starts = 20;
        QStringList failures;
        for (int i = 0; i < starts; ++i) {
            XvfbServer server;
            QVERIFY(!server.Display().isEmpty());
            const QProcessEnvironment environment =
                Environment(home, QStringLiteral("xcb"), displayArgument ? QString() : server.Display());
            const QStringList arguments =
                displayArgument ? QStringList{QStringLiteral("-display"), server.Display()} : QStringList();
            ProgramCopies program;
            QProcess &copy = program.Start(environment, arguments);
            if (!ProgramCopies::WaitUntilClaimed(copy)) {
                failures << QStringLiteral("start %1: exit %2, %3")
                                .arg(i)
                                .arg(copy.exitCode())
                                .arg(QString::fromLocal8Bit(copy.readAllStandardError()).simplified());
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    // The variables that answer the test build's dialogs mean nothing to the
    // shipped program: it has no code that reads them.
    void shippedProgramAnswersNoDialog()
    {
        const QByteArray shipped = FileBytes(ChildProcess::ShippedProgramPath());
        const QByteArray testBuild = FileBytes(ChildProcess::TestBuildPath());
        QVERIFY(!shipped.isEmpty());
        for (const char *variable : {"VELTRANE_MODAL_REPORT", "VELTRANE_MODAL_CLICK", "VELTRANE_MODAL_ANSWER"}) {
            QVERIFY2(testBuild.contains(variable), variable);
            QVERIFY2(!shipped.contains(variable), variable);
        }
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
