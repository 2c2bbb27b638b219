// Every file the program saves, written by a child process that is killed
// at each step of the write in turn (before each write to a file and before
// each rename, counted by this executable's own write and rename, which
// stand in for the C library's): afterwards the file holds the old or the
// new version, never a torn one, and whatever the kill left beside it (lock
// files, temporaries) neither stalls nor refuses the next write.
//
// The child is this executable again, started with KILLSAFE_WRITER naming
// the file and KILLSAFE_STEP the step it dies at.

#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "SandboxHome.h"

#include "buttons/Buttoninterface.h"
#include "core/AppPaths.h"
#include "core/DeviceImageCache.h"
#include "core/MacroIniStore.h"
#include "core/MacroNames.h"
#include "core/UserFolderTree.h"
#include "core/UserRegistry.h"
#include "macro/MacroExportFile.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char *const writerVariable = "KILLSAFE_WRITER";
const char *const stepVariable = "KILLSAFE_STEP";
// The folder of the configuration export, which the page's own world would
// otherwise move to a home of its own.
const char *const exportFolderVariable = "KILLSAFE_EXPORT_FOLDER";
// Steps past this many mean the write never finishes.
constexpr int stepLimit = 1000;

// The step the child dies at (0: none), and the steps taken so far.
int killAtStep = 0;
int stepsTaken = 0;

void Step()
{
    if (killAtStep > 0 && ++stepsTaken == killAtStep)
        ::raise(SIGKILL);
}

bool IsRegularFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}
// Large enough that a write takes a while, so kills land inside writes.
constexpr int contentSize = 24000;

QString Filler(int version)
{
    return QString(contentSize, QLatin1Char(char('a' + version)));
}

QString ExportPath()
{
    return AppPaths::UserDir() + QStringLiteral("/exported.mcr");
}

// The button page on an opened mouse, made on first use: it writes the
// configuration export.
std::unique_ptr<OpenedButtonPage> &ConfigPage()
{
    static std::unique_ptr<OpenedButtonPage> page;
    return page;
}

FlashDataMap VersionImage(int version)
{
    FlashDataMap image;
    image.reportRate = quint8(version + 1);
    std::memset(static_cast<void *>(&image.keySequences), version ? 0x5a : 0x33, sizeof image.keySequences);
    return image;
}

// One saved file: how the program writes version 0 or 1 of it, and where.
struct SavedFile
{
    std::function<bool(int)> write;
    std::function<QString()> path;
    std::function<void()> prepare = [] {}; // what the writer needs before it starts
};

QMap<QString, SavedFile> SavedFiles()
{
    QMap<QString, SavedFile> files;
    files.insert(QStringLiteral("image cache"),
                 {[](int version) { return WriteDeviceCache(DeviceCacheName(7, 25), VersionImage(version)); },
                  [] { return DeviceCachePath(DeviceCacheName(7, 25)); }});
    files.insert(QStringLiteral("macro file"),
                 {[](int version) {
                      QStringList lines;
                      for (int i = 0; i < 600; ++i)
                          lines << Filler(version).left(40);
                      return WriteMacroFile(QStringLiteral("Saved"), lines);
                  },
                  [] { return MacroNames::FilePath(QStringLiteral("Saved")); }});
    files.insert(QStringLiteral("Macro.ini"),
                 {[](int version) {
                      return MacroIniStore::GetInstance()->WriteValue(QStringLiteral("Language"),
                                                                      QStringLiteral("Language"), Filler(version));
                  },
                  [] { return MacroIniStore::GetInstance()->FilePath(); }});
    files.insert(QStringLiteral("registry store"),
                 {[](int version) {
                      UserRegistry::Instance().WriteValue(QString::fromLatin1(Registry::programKey),
                                                          QStringLiteral("Filler"), Filler(version));
                      return true;
                  },
                  [] { return UserRegistry::FilePath(); }});
    files.insert(QStringLiteral("macro export"),
                 {[](int version) {
                      QVector<MacroExportFile::Row> rows;
                      for (int i = 0; i < 400; ++i)
                          rows.append({Filler(version).left(30), QIcon(), i % 2});
                      return MacroExportFile::Write(ExportPath(), QStringLiteral("Saved"), QStringLiteral("1"), rows);
                  },
                  ExportPath});
    const auto ConfigPath = [] { return qEnvironmentVariable(exportFolderVariable) + QStringLiteral("/config.bin"); };
    files.insert(QStringLiteral("configuration export"),
                 {[ConfigPath](int version) {
                      return ConfigPage()->Page()->ExportConfigFile(ConfigPath(), VersionImage(version));
                  },
                  ConfigPath, [] { ConfigPage() = std::make_unique<OpenedButtonPage>(); }});
    return files;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The child: version 1 written over version 0, dying at the step asked for.
int RunWriter(const QString &name)
{
    const SavedFile file = SavedFiles().value(name);
    if (!file.write)
        return 2;
    ProgramFolder::UseBuiltWithLanguages();
    file.prepare();
    killAtStep = qEnvironmentVariableIntValue(stepVariable);
    const bool written = file.write(1);
    ConfigPage().reset();
    return written ? 0 : 1;
}

} // namespace

class TestKillSafeSaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void killedWriterLeavesAWholeFile_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : SavedFiles().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void killedWriterLeavesAWholeFile()
    {
        QFETCH(QString, name);
        SandboxHome home;
        struct PageDrop {
            ~PageDrop() { ConfigPage().reset(); }
        } pageDrop;
        qputenv(exportFolderVariable, home.Home().toLocal8Bit());
        UserFolderTree::Create();
        const SavedFile file = SavedFiles().value(name);
        file.prepare();

        // The two versions as this process writes them; version 0 stays.
        QVERIFY(file.write(1));
        const QByteArray newer = FileBytes(file.path());
        QVERIFY(file.write(0));
        const QByteArray older = FileBytes(file.path());
        QVERIFY(older != newer);

        int step = 1;
        for (;; ++step) {
            QVERIFY2(step < stepLimit, "the write never finishes");
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(writerVariable), name);
            environment.insert(QString::fromLatin1(stepVariable), QString::number(step));
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(child.waitForFinished(60000));
            const bool killed = child.exitStatus() == QProcess::CrashExit;
            if (!killed)
                QCOMPARE(child.exitCode(), 0);

            const QByteArray left = FileBytes(file.path());
            QVERIFY2(left == newer || (killed && left == older),
                     qPrintable(QStringLiteral("torn at step %1: %2 bytes").arg(step).arg(left.size())));
            if (!killed)
                break;

            // What the kill left behind neither refuses nor changes the next writes.
            QVERIFY2(file.write(1), qPrintable(QStringLiteral("refused after step %1").arg(step)));
            QCOMPARE(FileBytes(file.path()), newer);
            QVERIFY(file.write(0));
            QCOMPARE(FileBytes(file.path()), older);
        }
        QVERIFY2(step > 1, "the write took no step to kill at");
        qInfo("%s: killed at %d steps", qPrintable(name), step - 1);
    }
};

// Each write to a file and each rename is a step the child may die before.
extern "C" ssize_t write(int fd, const void *buffer, size_t size)
{
    if (killAtStep > 0 && IsRegularFile(fd))
        Step();
    return ::syscall(SYS_write, fd, buffer, size);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    Step();
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString writer = qEnvironmentVariable(writerVariable);
    if (!writer.isEmpty())
        return RunWriter(writer);
    TestKillSafeSaves test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killsafesaves.moc"
