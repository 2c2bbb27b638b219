/*
 * Tests the work done before a Qt application object exists: making the user folder tree, choosing
 * a scale factor from the desktop width and deleting old files. The file and arithmetic tests call
 * that code directly in the test process. The tests that need a real application object start this
 * same executable again with a mode name, and main runs the matching child function instead of the
 * tests. The child prints its findings on standard output, and the parent compares them with its
 * data row.
 */
#include <QTest>

#include "ChildProcess.h"
#include "EventWait.h"
#include "SandboxHome.h"
#include "XvfbServer.h"
#include "core/files/AppPaths.h"
#include "core/files/CleanOldFiles.h"
#include "core/base/DesktopScaleFactor.h"
#include "core/files/FileSave.h"
#include "core/files/StartupPreparation.h"
#include "core/files/UserFolderTree.h"
#include "platform/Display.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

#include <memory>

#include <sys/time.h>

namespace {

// Sets both the access and the modification time, in whole seconds, so fractions of a second in
// the argument are lost. It works on folders as well as files. A failed check returns from this
// helper only: the test is marked failed but its next line still runs.
void SetModified(const QString &path, const QDateTime &modified)
{
    const struct timeval times[2] = {{time_t(modified.toSecsSinceEpoch()), 0},
                                     {time_t(modified.toSecsSinceEpoch()), 0}};
    QCOMPARE(utimes(QFile::encodeName(path).constData(), times), 0);
}

void WriteFile(const QString &path, const QByteArray &content, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The time is set after close, because buffered content reaches the disk at the latest then
    // and would renew the modification time.
    SetModified(path, modified);
}

// A file that cannot be opened yields a marker text, so a comparison with empty content fails for
// a missing file instead of passing.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Paths are relative to the user folder. The order counts, since the list is compared as a whole
// with UserFolderTree::Folders().
const QStringList sevenFolders = {"Log", "Device_Info", "Exception", "usersetting",
                                  "usersetting/MainPage", "usersetting/MacroPage",
                                  "usersetting/SensorPage"};

// Child: start-up up to the application object, then what Qt made of it.
int RunStartupChild(int argc, char *argv[])
{
    // Whatever the attributes were, start-up switches them off.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    Display::DesktopProbe desktop(argc, argv);
    // This must run before the QApplication constructor, which is where Qt takes in
    // QT_SCALE_FACTOR and the high-DPI attributes; a later change would not show in the ratio
    // reported below.
    PrepareBeforeApplication(desktop.Width());
    QApplication app(argc, argv);
    QJsonObject result;
    result.insert("devicePixelRatio", app.devicePixelRatio());
    // Whether the variable is set is reported apart from its value, because an unset variable and
    // an empty one both read as an empty string.
    result.insert("scaleFactorSet", qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    result.insert("scaleFactor", qEnvironmentVariable("QT_SCALE_FACTOR"));
    result.insert("highDpiScaling", QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling));
    result.insert("highDpiPixmaps", QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
    QTextStream(stdout) << QJsonDocument(result).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

// Child: the desktop width asked before any application object exists, then
// the screen the real application object sees.
int RunDesktopWidthChild(int argc, char *argv[])
{
    Display::DesktopProbe desktop(argc, argv);
    const int beforeApplication = desktop.Width();
    QApplication app(argc, argv);
    desktop.Close();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Qt gives the geometry in scaled units, so multiplying by the ratio returns to physical
    // pixels: with a factor of 2, a 2560 pixel screen is 1280 wide, and 1280 * 2 = 2560.
    QTextStream(stdout) << beforeApplication << ' '
                        << qRound(screen->geometry().width() * screen->devicePixelRatio()) << '\n';
    return 0;
}

} // namespace

// QTest::qExec runs the private slots; one with a partner named _data runs once for each row the
// partner adds. Tests that touch the user folder make their own SandboxHome, so they share no
// files.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void userTreeIsCreated()
    {
        SandboxHome home;
        UserFolderTree::Create();
        QCOMPARE(UserFolderTree::Folders(), sevenFolders);
        for (const QString &folder : sevenFolders)
            QVERIFY2(QFileInfo(home.UserDir() + '/' + folder).isDir(), qPrintable(folder));
        const QFileInfo macroIni(home.UserDir() + "/Macro.ini");
        QVERIFY(macroIni.isFile());
        QCOMPARE(macroIni.size(), 0);
    }

    void existingMacroIniIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("with a language") << QByteArray("[Language]\nLanguage=2\n");
    }

    // The file is dated three days back because content alone cannot prove it was left alone: in
    // the empty row, a rewrite with an empty file would look the same, and only the time would
    // differ.
    void existingMacroIniIsLeftAlone()
    {
        QFETCH(QByteArray, content);
        SandboxHome home;
        const QString path = home.UserDir() + "/Macro.ini";
        const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
        WriteFile(path, content, longAgo);
        UserFolderTree::Create();
        QCOMPARE(ReadFile(path), content);
        QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), longAgo.toSecsSinceEpoch());
    }

    // Another copy of the program makes Macro.ini at the last moment a save
    // of this copy's empty one would give it, just before that save lands:
    // the other copy's file stays.
    void macroIniMadeMeanwhileIsKept()
    {
        SandboxHome home;
        const QString path = home.UserDir() + "/Macro.ini";
        const QByteArray otherCopys = "[Language]\nLanguage=2\n";
        bool madeMeanwhile = false;
        // The hook writes through plain QFile, not through FileSave, so it does not call itself.
        // The flag limits it to one write and records that the moment came at all.
        FileSave::SetBeforeCommitHook([&](const QString &saved) {
            if (saved == path && !madeMeanwhile) {
                madeMeanwhile = true;
                WriteFile(path, otherCopys, QDateTime::currentDateTime());
            }
            return true;
        });
        UserFolderTree::Create();
        // The hook holds references to this test's local variables, so it is removed before they
        // go out of scope.
        FileSave::SetBeforeCommitHook(nullptr);
        // If no save of Macro.ini passed through the hook, no other copy's file was made, and the
        // plain empty file is expected.
        QCOMPARE(ReadFile(path), madeMeanwhile ? otherCopys : QByteArray());
    }

    // The rows sit on both sides of each step. From 1921 up the factor is the width divided by
    // 1920, rounded down: 3839 gives 1, 3840 gives 2. Exactly 1920 gives 0, which means no factor
    // is set.
    void scaleFactorForWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("factor");
        QTest::newRow("no display") << 0 << 0;
        QTest::newRow("1920") << 1920 << 0;
        QTest::newRow("1921") << 1921 << 1;
        QTest::newRow("2560") << 2560 << 1;
        QTest::newRow("3839") << 3839 << 1;
        QTest::newRow("3840") << 3840 << 2;
        QTest::newRow("5759") << 5759 << 2;
        QTest::newRow("5760") << 5760 << 3;
    }

    void scaleFactorForWidth()
    {
        QFETCH(int, width);
        QFETCH(int, factor);
        QCOMPARE(DesktopScaleFactor::ForWidth(width), factor);
    }

    // The whole start-up before the application object, in a fresh process,
    // and what the application object then is.
    void startupInChildProcess_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scaleFactorSet");
        QTest::addColumn<QString>("scaleFactor");
        QTest::addColumn<double>("devicePixelRatio");
        QTest::newRow("1920 sets nothing") << 1920 << false << QString() << 1.0;
        // The ratio is 1.0 here as in the row above, so only the variable itself tells the two
        // cases apart.
        QTest::newRow("2560 gives 1") << 2560 << true << "1" << 1.0;
        QTest::newRow("3840 gives 2") << 3840 << true << "2" << 2.0;
    }

    // A fresh process is needed because the environment, the attributes and the application object
    // belong to the whole process. The two dated files show that start-up also cleans: the 30 day
    // old log goes, the one day old dump stays.
    void startupInChildProcess()
    {
        QFETCH(int, width);
        QFETCH(bool, scaleFactorSet);
        QFETCH(QString, scaleFactor);
        QFETCH(double, devicePixelRatio);

        SandboxHome home;
        const QDateTime now = QDateTime::currentDateTime();
        const QString oldLog = home.UserDir() + "/Log/old.txt";
        const QString recentDump = home.UserDir() + "/Exception/recent.dmp";
        WriteFile(oldLog, "old", now.addDays(-30));
        WriteFile(recentDump, "recent", now.addDays(-1));

        QProcessEnvironment environment = ChildProcess::Environment(home);
        environment.insert("VELTRANE_DESKTOP_WIDTH", QString::number(width));
        QProcess child;
        ChildProcess::StartSelf(child, "startup", environment);
        QVERIFY(child.waitForFinished(eventWaitLimitMs));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const QJsonObject result = QJsonDocument::fromJson(child.readAllStandardOutput().trimmed()).object();
        QCOMPARE(result.value("scaleFactorSet").toBool(), scaleFactorSet);
        QCOMPARE(result.value("scaleFactor").toString(), scaleFactor);
        QCOMPARE(result.value("devicePixelRatio").toDouble(), devicePixelRatio);
        QCOMPARE(result.value("highDpiScaling").toBool(), false);
        QCOMPARE(result.value("highDpiPixmaps").toBool(), false);

        for (const QString &folder : sevenFolders)
            QVERIFY2(QFileInfo(home.UserDir() + '/' + folder).isDir(), qPrintable(folder));
        QVERIFY(QFileInfo(home.UserDir() + "/Macro.ini").isFile());
        QVERIFY(!QFileInfo::exists(oldLog));
        QVERIFY(QFileInfo::exists(recentDump));
    }

    // The width is physical pixels, whatever scale factor the user's
    // environment already sets; the headless platform has no desktop to ask.
    void desktopWidthBeforeTheApplication_data()
    {
        QTest::addColumn<bool>("xServer");
        QTest::addColumn<QString>("presetScaleFactor");
        QTest::addColumn<QString>("widths"); // before the application, then its screen
        QTest::newRow("headless") << false << QString() << "0 800";
        QTest::newRow("X server") << true << QString() << "2560 2560";
        QTest::newRow("X server, scale factor 2 already set") << true << "2" << "2560 2560";
    }

    void desktopWidthBeforeTheApplication()
    {
        QFETCH(bool, xServer);
        QFETCH(QString, presetScaleFactor);
        QFETCH(QString, widths);
        // Only the X server rows are skipped; the headless row runs everywhere.
        if (xServer && !XvfbServer::Installed())
            QSKIP("Xvfb is not installed");
        // Declared before the child process, so it is destroyed after it and the display lasts as
        // long as the child needs it.
        std::unique_ptr<XvfbServer> server;
        SandboxHome home;
        QProcessEnvironment environment = ChildProcess::Environment(home);
        if (xServer) {
            server = std::make_unique<XvfbServer>(QSize(2560, 1440));
            QVERIFY(!server->Display().isEmpty());
            environment.insert("QT_QPA_PLATFORM", "xcb");
            environment.insert("DISPLAY", server->Display());
        }
        if (!presetScaleFactor.isEmpty())
            environment.insert("QT_SCALE_FACTOR", presetScaleFactor);
        QProcess child;
        ChildProcess::StartSelf(child, "desktop-width", environment);
        QVERIFY(child.waitForFinished(eventWaitLimitMs));
        QCOMPARE(child.exitCode(), 0);
        // The headless platform's screen is 800 pixels wide.
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput().trimmed()), widths);
    }

    // Age counts in whole days, and a file goes once it passes 7: 691199 s is still day 7 and is
    // kept, while 691200 s is 8 * 86400 and is deleted. Negative ages are files dated in the
    // future, which stay.
    void cleanOldFiles_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("kept");
        QTest::newRow("just written") << qint64(0) << true;
        QTest::newRow("exactly 7 days") << qint64(604800) << true;
        QTest::newRow("last second of day 7") << qint64(691199) << true;
        QTest::newRow("exactly 8 days") << qint64(691200) << false;
        QTest::newRow("a year") << qint64(365) * 86400 << false;
        QTest::newRow("a day in the future") << qint64(-86400) << true;
        QTest::newRow("a year in the future") << qint64(-365) * 86400 << true;
    }

    void cleanOldFiles()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, kept);
        QTemporaryDir folder;
        // A fixed time in whole seconds keeps the age exact to the second. For 691200 the file is
        // dated 1699308800.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
        const QString path = folder.filePath("file.txt");
        WriteFile(path, "x", now.addSecs(-ageSeconds));
        CleanOldFiles(folder.path(), now);
        QCOMPARE(QFileInfo::exists(path), kept);
    }

    void cleanOldFilesSparesFoldersAndTakesEveryOldFile()
    {
        QTemporaryDir folder;
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime old = now.addDays(-20);
        for (int i = 0; i < 50; ++i)
            WriteFile(folder.filePath(QString("old%1.dmp").arg(i)), "x", old);
        WriteFile(folder.filePath("fresh.dmp"), "x", now);
        // These files are as old as the deleted ones but must survive, as cleaning does not go
        // into subfolders. They are written before the folder's own date is set, since adding an
        // entry renews it.
        WriteFile(folder.filePath("sub/old.dmp"), "x", old);
        WriteFile(folder.filePath("sub/deeper/old.dmp"), "x", old);
        // A folder's own age does not matter either.
        SetModified(folder.filePath("sub"), old);

        CleanOldFiles(folder.path(), now);

        // Comparing the full list proves in one step that all fifty old files went and the fresh
        // one stayed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"fresh.dmp"});
        QVERIFY(QFileInfo::exists(folder.filePath("sub/old.dmp")));
        QVERIFY(QFileInfo::exists(folder.filePath("sub/deeper/old.dmp")));
    }

    void cleanOldFilesOnMissingFolderDoesNothing()
    {
        QTemporaryDir folder;
        // The folder must not be created as a side effect either, which the next line checks.
        CleanOldFiles(folder.filePath("absent"));
        QVERIFY(!QFileInfo::exists(folder.filePath("absent")));
    }
};

// The child modes are handled before any application object is made, because each child builds its
// own QApplication and a process may hold only one. The tests themselves need just a
// QCoreApplication, so they run without a display.
int main(int argc, char *argv[])
{
    if (ChildProcess::Mode() == QLatin1String("startup"))
        return RunStartupChild(argc, argv);
    if (ChildProcess::Mode() == QLatin1String("desktop-width"))
        return RunDesktopWidthChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
