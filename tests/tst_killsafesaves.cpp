// Every file the program and the simulated library save, written by a child
// process that is killed at each step of the write in turn (before each
// write to a file, each sync and each rename, counted by this executable's
// own write, sync and rename, which stand in for the C library's):
// afterwards the file holds the old or the new version, never a torn one,
// and whatever the kill left beside it (lock files, temporaries) neither
// stalls nor refuses the next start of the program, which reads the version
// that survived and lists no temporary as a macro, nor the next write. A
// file written in two steps, as the macro of a mouse's button once was,
// shows here as torn.
//
// The children are this executable again: the writer, started with
// KILLSAFE_WRITER naming the file and KILLSAFE_STEP the step it dies at, and
// the program's start over a copy of what the kill left, started with
// KILLSAFE_START naming the file.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FileBytes.h"
#include "KilledWriterSteps.h"
#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "SandboxHome.h"
#include "SavedVariable.h"
#include "ScopedFlag.h"
#include "SimWorldScope.h"

#include "buttons/Buttoninterface.h"
#include "core/files/AppPaths.h"
#include "core/files/Autostart.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/DeviceListGlobals.h"
#include "core/files/FileSave.h"
#include "core/macros/KeySequences.h"
#include "core/macros/MacroEncoding.h"
#include "core/files/MacroIniStore.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/files/SingleInstanceGuard.h"
#include "core/files/StartupPreparation.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"
#include "macro/Macro.h"
#include "macro/MacroExportFile.h"
#include "shell/DialogMain.h"
#include "platform/hidusb/HIDUsb.h"
#include "shell/UpDataParam.h"
#include "widgets/ModalRunner.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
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
const char *const startVariable = "KILLSAFE_START";
// The folder of the configuration export, which the page's own world would
// otherwise move to a home of its own.
const char *const exportFolderVariable = "KILLSAFE_EXPORT_FOLDER";
// Set for a writer that writes both versions in turn until it is killed.
const char *const loopVariable = "KILLSAFE_LOOP";
// The number of kills at random moments per writer (randomKills); unset,
// that measure is skipped.
const char *const randomKillsVariable = "KILLSAFE_RANDOM_KILLS";
// Steps past this many mean the write never finishes.
constexpr int stepLimit = 1000;

using KilledWriterSteps::killAtStep;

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
// configuration export, and labels the mouse's macro buttons.
std::unique_ptr<OpenedButtonPage> &ConfigPage()
{
    static std::unique_ptr<OpenedButtonPage> page;
    return page;
}

// The macro page beside it, which writes a macro of the mouse into its file
// when the button page labels a button that holds it.
std::unique_ptr<Macro> &MacroPage()
{
    static std::unique_ptr<Macro> page;
    return page;
}

// The pages go in the order the frame would take them down.
void DropPages()
{
    MacroPage().reset();
    ConfigPage().reset();
}

// A macro of the mouse on button 3, as the button page shows it: version 0
// and 1 differ in the cycle value the binding carries and in every event.
constexpr int mouseMacroButton = 3;

MacroStepList MouseMacroSteps(int version)
{
    MacroStepList steps;
    for (int i = 0; i < MacroRecord::maxEvents; ++i) {
        if (i > 0)
            steps.append(MacroStep{MacroStep::Delay, QStringLiteral("10ms"), EventPress, quint32(10 + version)});
        steps.append(MacroStep{MacroStep::Key, version ? QStringLiteral("B") : QStringLiteral("A"),
                               uint8_t(i % 2 ? EventRelease : EventPress), 0});
    }
    return steps;
}

FlashDataMap MouseMacroImage(int version)
{
    FlashDataMap image;
    image.macroRecords[mouseMacroButton] = MacroEncoding::Encode(QStringLiteral("Mouse"), MouseMacroSteps(version));
    image.buttonBindings[mouseMacroButton] = ButtonBinding{6, mouseMacroButton, uint8_t(version ? 3 : 254)};
    return image;
}

// The simulated mouse's flash as the program changes it: the image sent
// through the library, with the version's report rate and level count.
const char *const flashMouse = "mouse25";
constexpr int reportRateOffset = 0x00;
constexpr int levelCountOffset = 0x06;

char FlashReportRate(int version)
{
    return char(version ? 16 : 8);
}

char FlashLevelCount(int version)
{
    return char(version ? 5 : 3);
}

FlashDataMap VersionImage(int version)
{
    FlashDataMap image;
    image.reportRate = quint8(version + 1);
    // Values the import takes, so that the start can read the export back.
    image.dpiLevelCount = 4;
    image.liftOffDistance = 1;
    image.lightOffTime = 6;
    image.performanceTime = 6;
    image.wheelDebounce = 10;
    image.dpiLedMode = 1;
    image.dpiLedBrightness = 128;
    image.dpiLedSpeed = 5;
    // Every button sends a key of its own, another in each version: bytes
    // that differ all through the key sequences.
    for (int button = 0; button < ButtonSlots; ++button) {
        image.buttonBindings[button] = keySequenceBinding;
        image.keySequences[button] = ParseKeyCombination(QString(QChar((version ? 'K' : 'A') + button)));
    }
    return image;
}

// The version whose text the reader found: 0, 1, or -1 for neither.
// The first line of a macro file as written, without its line end.
QString FirstMacroLine(const QString &name)
{
    QStringList lines;
    return ReadMacroFileLines(name, lines) && !lines.isEmpty() ? lines.first().chopped(lines.first().endsWith('\n'))
                                                              : QString();
}

int VersionOf(const QString &text, int length = contentSize)
{
    for (int version : {0, 1}) {
        if (text == Filler(version).left(length))
            return version;
    }
    return -1;
}

int ImageVersion(const FlashDataMap &image)
{
    for (int version : {0, 1}) {
        const FlashDataMap written = VersionImage(version);
        if (std::memcmp(&image, &written, sizeof image) == 0)
            return version;
    }
    return -1;
}

// One saved file: how the program writes version 0 or 1 of it, where, and
// which version the program reads from it after a start (-1: neither).
struct SavedFile
{
    std::function<bool(int)> write;
    std::function<QString()> path;
    std::function<int()> read;
    std::function<void()> prepare = [] {}; // what the writer needs before it starts
};

QMap<QString, SavedFile> SavedFiles()
{
    QMap<QString, SavedFile> files;
    files.insert(QStringLiteral("image cache"),
                 {[](int version) { return WriteDeviceCache(DeviceCacheName(7, 25), VersionImage(version)); },
                  [] { return DeviceCachePath(DeviceCacheName(7, 25)); },
                  [] {
                      FlashDataMap image;
                      return ReadDeviceCache(DeviceCacheName(7, 25), &image) ? ImageVersion(image) : -1;
                  }});
    files.insert(QStringLiteral("macro file"),
                 {[](int version) {
                      QStringList lines;
                      for (int i = 0; i < 600; ++i)
                          lines << Filler(version).left(40);
                      return WriteMacroFile(QStringLiteral("Saved"), lines);
                  },
                  [] { return MacroNames::FilePath(QStringLiteral("Saved")); },
                  [] { return VersionOf(FirstMacroLine(QStringLiteral("Saved")), 40); }});
    files.insert(QStringLiteral("Macro.ini"),
                 {[](int version) {
                      return MacroIniStore::GetInstance()->WriteValue(QStringLiteral("Language"),
                                                                      QStringLiteral("Language"), Filler(version));
                  },
                  [] { return MacroIniStore::GetInstance()->FilePath(); },
                  [] {
                      return VersionOf(
                          MacroIniStore::GetInstance()->ReadValue(QStringLiteral("Language"), QStringLiteral("Language")));
                  }});
    files.insert(QStringLiteral("registry store"),
                 {[](int version) {
                      return UserRegistry::Instance().WriteValue(QString::fromLatin1(Registry::programKey),
                                                                 QStringLiteral("Filler"), Filler(version));
                  },
                  [] { return UserRegistry::FilePath(); },
                  [] {
                      return VersionOf(UserRegistry::Instance()
                                           .ReadValue(QString::fromLatin1(Registry::programKey), QStringLiteral("Filler"))
                                           .toString());
                  }});
    files.insert(QStringLiteral("macro export"),
                 {[](int version) {
                      QVector<MacroExportFile::Row> rows;
                      for (int i = 0; i < 400; ++i)
                          rows.append({Filler(version).left(30), QIcon(), i % 2});
                      return MacroExportFile::Write(ExportPath(), QStringLiteral("Saved"), QStringLiteral("1"), rows);
                  },
                  ExportPath,
                  [] {
                      MacroExportFile::Macro macro;
                      if (MacroExportFile::Read(ExportPath(), macro) != MacroExportFile::ReadResult::Whole
                          || macro.rows.isEmpty())
                          return -1;
                      return VersionOf(macro.rows.first().text, 30);
                  }});
    const auto ConfigPath = [] { return qEnvironmentVariable(exportFolderVariable) + QStringLiteral("/config.bin"); };
    files.insert(QStringLiteral("configuration export"),
                 {[ConfigPath](int version) {
                      return ConfigPage()->Page()->ExportConfigFile(ConfigPath(), VersionImage(version));
                  },
                  ConfigPath,
                  [ConfigPath] {
                      // Read as the import reads it, for the model of the listed device.
                      DeviceLinkState::Select(cardDevices.value(0));
                      FlashDataMap image;
                      return UpDataParam().ImportConfigFile(ConfigPath(), &image) == 0 ? ImageVersion(image) : -1;
                  },
                  [] { ConfigPage() = std::make_unique<OpenedButtonPage>(); }});
    // The two-step road of old: the button page labels a macro button, the
    // macro page writes that macro's file from the mouse's record.
    files.insert(QStringLiteral("macro from the mouse"),
                 {[](int version) {
                      const FlashDataMap image = MouseMacroImage(version);
                      const ButtonBinding &binding = image.buttonBindings[mouseMacroButton];
                      ConfigPage()->Page()->ShowButtonLabel(mouseMacroButton, binding.kind, binding.value,
                                                            binding.extra, image);
                      return MacroNames::List().contains(QStringLiteral("Mouse"));
                  },
                  [] { return MacroNames::FilePath(QStringLiteral("Mouse")); },
                  [] {
                      MacroFileRead file;
                      {
                          const ScopedFlag writes(deviceWritesEnabled); // the record is read only then
                          file = ReadMacroFile(QStringLiteral("Mouse"));
                      }
                      const bool found = file.found;
                      const MacroRecord &record = file.record;
                      for (int version : {0, 1}) {
                          const FlashDataMap image = MouseMacroImage(version);
                          if (found && std::memcmp(&record, &image.macroRecords[mouseMacroButton], sizeof record) == 0
                              && FirstMacroLine(QStringLiteral("Mouse"))
                                     == QString::number(image.buttonBindings[mouseMacroButton].extra))
                              return version;
                      }
                      return -1;
                  },
                  [] {
                      // The page's world keeps a home of its own; the macro
                      // folder stays in this one.
                      const QByteArray home = qgetenv("HOME");
                      ConfigPage() = std::make_unique<OpenedButtonPage>();
                      qputenv("HOME", home);
                      MacroPage() = std::make_unique<Macro>();
                  }});
    // The simulated library's own file: the mouse's flash.
    files.insert(QStringLiteral("simulated flash"),
                 {[](int version) {
                      const char *receiver = SimWorldScope::Path("receiver4k");
                      UsbServerC_Start(receiver, receiver, nullptr);
                      QByteArray image = SimWorldScope::ParsedFlash(flashMouse);
                      image[reportRateOffset] = FlashReportRate(version);
                      image[levelCountOffset] = FlashLevelCount(version);
                      const bool taken = ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(image.constData()));
                      UsbServer_Exit();
                      return taken;
                  },
                  [] { return AppPaths::UserDir() + QStringLiteral("/SimFlash/") + QLatin1String(flashMouse)
                              + QStringLiteral(".flash"); },
                  [] {
                      const QByteArray parsed = SimWorldScope::ParsedFlash(flashMouse);
                      for (int version : {0, 1}) {
                          if (parsed.at(reportRateOffset) == FlashReportRate(version)
                              && parsed.at(levelCountOffset) == FlashLevelCount(version))
                              return version;
                      }
                      return -1;
                  }});
    // Version 1 starts the program with the session, version 0 does not.
    const auto SetAutostart = [](int version) { return Autostart::Set(version == 1); };
    files.insert(QStringLiteral("autostart entry"),
                 {SetAutostart, Autostart::EntryPath, [] {
                      if (!QFile::exists(Autostart::EntryPath()))
                          return 0;
                      // Read as the desktop reads a key file.
                      QSettings entry(Autostart::EntryPath(), QSettings::IniFormat);
                      entry.beginGroup(QStringLiteral("Desktop Entry"));
                      const bool whole = entry.status() == QSettings::NoError
                                         && entry.value(QStringLiteral("Type")).toString() == QLatin1String("Application")
                                         && !entry.value(QStringLiteral("Exec")).toString().isEmpty();
                      return whole ? 1 : -1;
                  }});
    files.insert(QStringLiteral("autostart Run value"),
                 {SetAutostart, [] { return UserRegistry::FilePath(); }, [] {
                      const QString value = UserRegistry::Instance()
                                                .ReadValue(QString::fromLatin1(Registry::runKey), Autostart::ValueName())
                                                .toString();
                      if (value.isEmpty())
                          return 0;
                      const QString executable = QCoreApplication::applicationFilePath();
                      return value == QString(executable).replace(QLatin1Char('/'), QLatin1Char('\\')) ? 1 : -1;
                  }});
    return files;
}

// The child: version 1 written over version 0, dying at the step asked for.
int RunWriter(const QString &name)
{
    const SavedFile file = SavedFiles().value(name);
    if (!file.write)
        return 2;
    ProgramFolder::UseBuiltWithLanguages();
    file.prepare();
    if (qEnvironmentVariableIsSet(loopVariable)) {
        // Both versions in turn until the parent kills the process.
        std::printf("writing\n");
        std::fflush(stdout);
        for (int version = 1;; version ^= 1) {
            if (!file.write(version))
                return 1;
        }
    }
    killAtStep = qEnvironmentVariableIntValue(stepVariable);
    const bool written = file.write(1);
    DropPages();
    return written ? 0 : 1;
}

// The other child: the program's start, as main runs it, over what a kill
// left; then the version the program reads from the file, on stdout.
int StartProgram(int argc, char **argv, const QString &name)
{
    PrepareBeforeApplication(0);
    QApplication app(argc, argv);
    const SavedFile file = SavedFiles().value(name);
    SingleInstanceGuard instance;
    if (!file.read || instance.TryAcquire() != SingleInstanceGuard::Claim::Acquired) {
        std::fprintf(stderr, "no start: %s\n", qPrintable(instance.Failure()));
        return 2;
    }
    // A notice at start (a file refused, another copy running) is answered
    // and named.
    QStringList notices;
    ModalRunner::SetAnswerer([&notices](QDialog *dialog) {
        notices << dialog->objectName();
        return 0;
    });
    DialogMain window;
    window.show();
    // The default world's receiver is listed once the list has scanned; the
    // wait ends well before the parent's, so that it hears why.
    QDeadlineTimer deadline(eventWaitLimitMs);
    while (cardDevices.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (cardDevices.isEmpty()) {
        std::fprintf(stderr, "no device listed\n");
        return 3;
    }
    std::printf("read %d\nnotices %s\nmacros %s\n", file.read(), qPrintable(notices.join(QLatin1Char(','))),
                qPrintable(MacroNames::List().join(QLatin1Char(','))));
    return 0;
}

// Copies the folder tree, hidden files and all, into an empty folder.
bool CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        const bool copied = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(source, target);
        if (!copied)
            return false;
    }
    return true;
}

// Starts the program over a copy of the home the kill left (so the next
// writes still meet the leftovers themselves) and returns what it printed;
// fails the running test when it stalls or refuses.
QByteArray StartOverCopy(const QString &home, const QString &name, int step)
{
    QTemporaryDir copy;
    if (!copy.isValid() || !CopyTree(home, copy.path())) {
        QTest::qFail("the home could not be copied", __FILE__, __LINE__);
        return {};
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), copy.path());
    environment.insert(QStringLiteral("VELTRANE_PROGRAM_DIR"), ProgramFolder::Built());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), copy.path() + QStringLiteral("/config"));
    environment.insert(QString::fromLatin1(exportFolderVariable), copy.path());
    environment.insert(QString::fromLatin1(startVariable), name);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(2 * eventWaitLimitMs)) {
        child.kill();
        child.waitForFinished();
        QTest::qFail(qPrintable(QStringLiteral("the start stalled after a kill at step %1").arg(step)), __FILE__,
                     __LINE__);
        return {};
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("the start after a kill at step %1 failed: %2")
                                    .arg(step)
                                    .arg(QString::fromLocal8Bit(child.readAllStandardError()).trimmed())),
                     __FILE__, __LINE__);
        return {};
    }
    return child.readAllStandardOutput();
}

// The saved file's neighbours that belong to it (lock files, temporaries):
// their names and sizes.
QMap<QString, qint64> Neighbours(const QString &path)
{
    const QFileInfo saved(path);
    QMap<QString, qint64> found;
    const QFileInfoList entries =
        QDir(saved.absolutePath()).entryInfoList({saved.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        found.insert(entry.fileName(), entry.size());
    return found;
}

// What one kill left beside the saved file, by kind: each neighbour it added
// or changed, as a lock file or a temporary, empty or not.
QString LeftBeside(const QMap<QString, qint64> &before, const QMap<QString, qint64> &after)
{
    QStringList kinds;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key(), -1) == it.value())
            continue;
        kinds << (it.key().endsWith(QLatin1String(".lock")) ? QStringLiteral("lock") : QStringLiteral("temporary"))
                     + (it.value() == 0 ? QStringLiteral(" (empty)") : QString());
    }
    kinds.sort();
    return kinds.join(QStringLiteral(", "));
}

// One writer's file in a sandboxed home, with the two versions the writer
// writes (WriteBothVersions leaves version 0), and the writer started as a
// child of the test.
class WriterSandbox
{
public:
    explicit WriterSandbox(const QString &writer) : name(writer), file(SavedFiles().value(writer))
    {
        qputenv("XDG_CONFIG_HOME", (home.Home() + QStringLiteral("/config")).toLocal8Bit());
        qputenv(exportFolderVariable, home.Home().toLocal8Bit());
        UserFolderTree::Create();
        file.prepare();
    }
    ~WriterSandbox() { DropPages(); }

    [[nodiscard]] bool WriteBothVersions()
    {
        if (!file.write(1))
            return false;
        newer = FileBytes(file.path());
        if (!file.write(0))
            return false;
        older = FileBytes(file.path());
        return true;
    }

    // The writer, told by one more variable how to run.
    void StartWriter(QProcess &child, const char *variable, const QString &value) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(writerVariable), name);
        // What a killed writer's own world leaves goes with this test.
        environment.insert(QStringLiteral("TMPDIR"), childTemporaries.path());
        environment.insert(QString::fromLatin1(variable), value);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
    }

    const QString name;
    SandboxHome home;
    const QTemporaryDir childTemporaries;
    SavedVariable configHome{"XDG_CONFIG_HOME"};
    const SavedFile file;
    QByteArray newer;
    QByteArray older;
};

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
        WriterSandbox sandbox(name);
        const SavedFile &file = sandbox.file;

        // The two versions as this process writes them; version 0 stays.
        QVERIFY(sandbox.WriteBothVersions());
        const QByteArray newer = sandbox.newer;
        const QByteArray older = sandbox.older;
        QVERIFY(older != newer);

        // The program is started over each kind of state a kill leaves: the
        // version that survived and what lies beside it.
        QSet<QString> startedOver;
        int step = 1;
        for (;; ++step) {
            QVERIFY2(step < stepLimit, "the write never finishes");
            QProcess child;
            const QMap<QString, qint64> neighboursBefore = Neighbours(file.path());
            sandbox.StartWriter(child, stepVariable, QString::number(step));
            QVERIFY(child.waitForFinished(eventWaitLimitMs));
            const bool killed = child.exitStatus() == QProcess::CrashExit;
            if (!killed)
                QCOMPARE(child.exitCode(), 0);

            const QByteArray left = FileBytes(file.path());
            QVERIFY2(left == newer || (killed && left == older),
                     qPrintable(QStringLiteral("torn at step %1: %2 bytes").arg(step).arg(left.size())));
            if (!killed)
                break;

            // The program starts over what the kill left and reads the version that survived.
            const QString state =
                (left == newer ? QStringLiteral("new; ") : QStringLiteral("old; "))
                + LeftBeside(neighboursBefore, Neighbours(file.path()));
            if (!startedOver.contains(state)) {
                startedOver.insert(state);
                const QByteArray started = StartOverCopy(sandbox.home.Home(), name, step);
                if (QTest::currentTestFailed())
                    return;
                // The macros listed are the macro files, and no temporary a
                // kill left beside one.
                QStringList macros =
                    QDir(MacroNames::Folder()).entryList({"*.ini"}, QDir::Files | QDir::CaseSensitive, QDir::Name);
                macros.replaceInStrings(QRegularExpression("\\.ini$"), QString());
                const QByteArray expected = QByteArray("read ") + (left == newer ? "1" : "0") + "\nnotices \nmacros "
                                            + macros.join(',').toUtf8() + "\n";
                QVERIFY2(started == expected, qPrintable(state + QStringLiteral(": ") + QString::fromLocal8Bit(started)));
            }

            // What the kill left behind neither refuses nor changes the next
            // writes, which take the temporaries it left of this file with
            // them, in a folder the user chose too.
            QVERIFY2(file.write(1), qPrintable(QStringLiteral("refused after step %1").arg(step)));
            QCOMPARE(FileBytes(file.path()), newer);
            QVERIFY(file.write(0));
            QCOMPARE(FileBytes(file.path()), older);
            QCOMPARE(QStringList(Neighbours(file.path()).keys()).filter(QLatin1String(FileSave::temporaryMarker)),
                     QStringList());
        }
        QVERIFY2(step > 1, "the write took no step to kill at");
        qInfo("%s: killed at %d steps; started over %s", qPrintable(name), step - 1,
              qPrintable(QStringList(startedOver.values()).join(QStringLiteral(" | "))));
    }

    // A measure rather than a check of each step: the writer writes both
    // versions in turn and is killed (SIGKILL) at random moments; each
    // kill's file is counted whole (old or new), torn or lost, and the
    // macro list checked for a macro without its file.
    void randomKills_data() { killedWriterLeavesAWholeFile_data(); }

    void randomKills()
    {
        const int kills = qEnvironmentVariableIntValue(randomKillsVariable);
        if (kills <= 0)
            QSKIP("set KILLSAFE_RANDOM_KILLS to the number of kills per writer");
        QFETCH(QString, name);
        WriterSandbox sandbox(name);
        const SavedFile &file = sandbox.file;
        QVERIFY(sandbox.WriteBothVersions());
        const QByteArray newer = sandbox.newer;
        const QByteArray older = sandbox.older;

        int whole = 0;
        int torn = 0;
        int lost = 0;
        int phantoms = 0;
        QRandomGenerator random(quint32(qHash(name)));
        for (int kill = 0; kill < kills; ++kill) {
            QProcess child;
            sandbox.StartWriter(child, loopVariable, QStringLiteral("1"));
            QVERIFY(child.waitForReadyRead(eventWaitLimitMs));
            QThread::usleep(random.bounded(1000, 200000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(eventWaitLimitMs));
            const QByteArray left = FileBytes(file.path());
            if (left == older || left == newer)
                ++whole;
            else if (left == "<missing>" || left.isEmpty())
                ++lost;
            else
                ++torn;
            // A macro listed without its file: a temporary the kill left.
            const QStringList listed = MacroNames::List();
            if (std::any_of(listed.cbegin(), listed.cend(), [](const QString &macro) {
                    return !QFileInfo(MacroNames::Folder() + '/' + macro + ".ini").isFile();
                }))
                ++phantoms;
        }
        qInfo("%s: %d kills, %d whole, %d torn, %d lost, %d with a phantom macro", qPrintable(name), kills, whole,
              torn, lost, phantoms);
        QCOMPARE(whole, kills);
        QCOMPARE(phantoms, 0);
    }
};

int main(int argc, char **argv)
{
    const QString starting = qEnvironmentVariable(startVariable);
    if (!starting.isEmpty())
        return StartProgram(argc, argv, starting);
    QApplication app(argc, argv);
    const QString writer = qEnvironmentVariable(writerVariable);
    if (!writer.isEmpty())
        return RunWriter(writer);
    TestKillSafeSaves test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killsafesaves.moc"
