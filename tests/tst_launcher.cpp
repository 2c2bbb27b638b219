// The desktop launcher's stand-in for Windows' mouse settings: the
// desktop's own settings looked up on the PATH (GNOME, KDE, Xfce, in that
// order), started when one is there, and nothing at all, not even a
// warning, when none is.

#include "EventWait.h"
#include "ShellScript.h"
#include "SavedVariable.h"

#include "platform/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The warnings while the object lives.
class SeenWarnings
{
public:
    // The list is static and outlives the object, so it is emptied before the handler goes in.
    // Only one object may live at a time, since a second would store this same handler as the
    // previous one and call itself without end.
    SeenWarnings()
    {
        seen.clear();
        previous = qInstallMessageHandler(Handler);
    }
    ~SeenWarnings() { qInstallMessageHandler(previous); }
    static QStringList seen;

private:
    // Qt takes a plain function pointer with no object attached, which is why the list and the
    // previous handler are static. Messages of all types are passed on, so the test's normal
    // output stays complete.
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg)
            seen << text;
        previous(type, context, text);
    }
    static inline QtMessageHandler previous = nullptr;
};
QStringList SeenWarnings::seen;

} // namespace

// Both tests replace the PATH with a temporary directory of small scripts, so the desktop
// installed on the machine does not affect the result.
class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void mouseSettingsLookup_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("command"); // the program's file name, then its arguments
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("Xfce") << QStringList{"xfce4-mouse-settings"} << QStringList{"xfce4-mouse-settings"};
        // Xfce is listed, and so created, first, yet KDE 5 is expected: the choice follows the
        // launcher's order and not that of the files.
        QTest::newRow("KDE 5 before Xfce") << QStringList{"xfce4-mouse-settings", "systemsettings5"}
                                           << QStringList{"systemsettings5", "kcm_mouse"};
        QTest::newRow("KDE before KDE 5") << QStringList{"systemsettings5", "systemsettings"}
                                          << QStringList{"systemsettings", "kcm_mouse"};
        QTest::newRow("GNOME first")
            << QStringList{"xfce4-mouse-settings", "systemsettings", "gnome-control-center"}
            << QStringList{"gnome-control-center", "mouse"};
        QTest::newRow("a file of that name that is no program") << QStringList{"-xfce4-mouse-settings"}
                                                                << QStringList();
    }

    void mouseSettingsLookup()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, command);
        QTemporaryDir tools;
        for (QString name : installed) {
            // A leading '-' in a row marks a file to be created without execute permission; the
            // mark is cut off before the name is used.
            const bool program = !name.startsWith('-');
            name.remove(0, program ? 0 : 1);
            if (program) {
                QVERIFY(WriteShellScript(tools.filePath(name), "exit 0\n"));
            } else {
                QFile plain(tools.filePath(name));
                QVERIFY(plain.open(QIODevice::WriteOnly));
            }
        }
        SavedVariable path("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()));

        QStringList found = Launcher::MouseSettingsCommand();
        if (!found.isEmpty()) {
            // The directory is random, so the path is checked here and then cut to the file name,
            // which is what the rows hold.
            QCOMPARE(QFileInfo(found.first()).absolutePath(), QDir(tools.path()).absolutePath());
            found.first() = QFileInfo(found.first()).fileName();
        }
        QCOMPARE(found, command);
    }

    // Windows' mouse settings start the desktop's with its arguments; with
    // no desktop settings the launcher answers false and says nothing.
    void windowsMouseSettingsOpenTheDesktops()
    {
        QTemporaryDir tools;
        const QString started = tools.filePath("started");
        // The script writes down the arguments it was given. echo is built into the shell, so it
        // still works with the PATH replaced.
        QVERIFY(WriteShellScript(tools.filePath("gnome-control-center"),
                          "echo \"$@\" > '" + QFile::encodeName(started) + "'\n"));
        SavedVariable path("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()));
        SeenWarnings warnings;

        QVERIFY(Launcher::Instance().RunCommandLine(QLatin1String(windowsMouseSettings)));
        // The call returns without waiting for the script, so the result is polled. The size is
        // tested because the redirection creates the file empty before echo writes to it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, eventWaitLimitMs);
        QFile file(started);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mouse\n"));

        // The PATH stays the same and only the program goes, so the second call has to look it up
        // afresh to answer false.
        QVERIFY(QFile::remove(tools.filePath("gnome-control-center")));
        QVERIFY(!Launcher::Instance().RunCommandLine(QLatin1String(windowsMouseSettings)));
        QCOMPARE(SeenWarnings::seen, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
