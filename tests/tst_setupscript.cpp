// The package step of ./run and ./test (scripts/setup.sh) on a machine
// where packages are missing, with stand-ins for the package tools on the
// PATH: one line of its own, the package manager's output in the log it
// names, and on failure a line naming the log and a failed status.

#include "EventWait.h"
#include "ShellScript.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSetupScript : public QObject
{
    Q_OBJECT

private slots:
    void packageStep_data()
    {
        QTest::addColumn<bool>("installed"); // every package there already
        QTest::addColumn<int>("aptStatus");
        QTest::newRow("nothing missing") << true << 0;
        QTest::newRow("installed") << false << 0;
        QTest::newRow("installing fails") << false << 100;
    }

    void packageStep()
    {
        QFETCH(bool, installed);
        QFETCH(int, aptStatus);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString tools = folder.filePath("tools");
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(WriteShellScript(tools + "/dpkg-query", installed ? "echo 'install ok installed'\n" : "exit 1\n"));
        // As chatty as a real installation: some 270 lines on both streams.
        QVERIFY(WriteShellScript(tools + "/apt-get", QByteArray("i=0; while [ $i -lt 270 ]; do echo \"Unpacking package $i\";"
                                                         " i=$((i+1)); done; echo 'dpkg: a warning' >&2; exit ")
                                                  + QByteArray::number(aptStatus) + "\n"));
        QVERIFY(WriteShellScript(tools + "/sudo", "exec \"$@\"\n"));
        const QString log = folder.filePath("build/install.log");

        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", tools + ":" + environment.value("PATH"));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(folder.path());
        shell.start("bash", {"-c", "source \"$1\" && install_missing_packages \"$2\"", "bash",
                             QStringLiteral(VELTRANE_SOURCE_DIR "/scripts/setup.sh"), log});
        QVERIFY(shell.waitForFinished(eventWaitLimitMs));
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        const QString err = QString::fromUtf8(shell.readAllStandardError());

        if (installed) {
            QCOMPARE(shell.exitCode(), 0);
            QCOMPARE(out + err, QString());
            QVERIFY(!QFile::exists(log));
            return;
        }
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("Installing ") && lines.first().endsWith("(the log is " + log + ")"),
                 qPrintable(out));
        const QByteArray logged = FileBytes(log);
        QVERIFY(logged.contains("Unpacking package 269"));
        QVERIFY(logged.contains("dpkg: a warning"));
        if (aptStatus == 0) {
            QCOMPARE(shell.exitCode(), 0);
            QCOMPARE(err, QString());
        } else {
            QVERIFY(shell.exitCode() != 0);
            QCOMPARE(err, "Installing failed; the log is " + log + "\n");
        }
    }
};

QTEST_GUILESS_MAIN(TestSetupScript)
#include "tst_setupscript.moc"
