// Every file the program and the simulated mouse write, written by the
// user's own road onto a full disk: the file keeps what it held, the user is
// told when the save was theirs, and no road reports a save that did not
// land.
//
// The full disk is this executable's own write, which stands in for the C
// library's: while a folder's disk is full, every write of a byte to a
// regular file under it (but a lock file's) fails with ENOSPC, as the
// system's does. Run with
// VELTRANE_REAL_FULL_DISK set (and TMPDIR on a small file system of its
// own), the home's file system is filled for real instead.

#include "CoreGlobalsScope.h"
#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "DeviceListFixtures.h"
#include "FileBytes.h"
#include "FileNameAnswerer.h"
#include "MacroPageFixture.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "SandboxHome.h"
#include "SavedVariable.h"
#include "SimWorldScope.h"

#include "buttons/Buttoninterface.h"
#include "core/files/Autostart.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageTables.h"
#include "core/macros/MacroEncoding.h"
#include "core/files/MacroIniStore.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UpgradeRecords.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"
#include "macro/Macro.h"
#include "macro/MacroExportFile.h"
#include "macro/QuestionDialog.h"
#include "platform/hidusb/HIDUsb.h"
#include "settings/FormSetting.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The folder whose disk is full; set before diskFull, read after it.
char fullFolder[4096];
std::atomic<bool> diskFull{false};

bool OnFullDisk(int fd)
{
    if (!diskFull.load(std::memory_order_acquire))
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[sizeof fullFolder];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    // A lock file's few bytes still find room, as in the last free block of
    // a disk: what fails is a store's own text.
    const size_t targetLength = std::strlen(target);
    if (targetLength > 5 && std::strcmp(target + targetLength - 5, ".lock") == 0)
        return false;
    return std::strncmp(target, fullFolder, std::strlen(fullFolder)) == 0;
}

bool RealFullDisk()
{
    return qEnvironmentVariableIsSet("VELTRANE_REAL_FULL_DISK");
}

// The disk of folder is full while the object lives.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder)
    {
        const QByteArray canonical = QFile::encodeName(QDir(folder).canonicalPath()) + '/';
        if (RealFullDisk()) {
            Fill(canonical + ".filler");
            return;
        }
        std::snprintf(fullFolder, sizeof fullFolder, "%s", canonical.constData());
        diskFull.store(true, std::memory_order_release);
    }

    ~FullDisk()
    {
        diskFull.store(false, std::memory_order_release);
        if (!filler.isEmpty())
            ::unlink(filler.constData());
    }

    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    // Writes a file until its file system takes no more.
    void Fill(const QByteArray &path)
    {
        filler = path;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        static char block[64 * 1024];
        for (size_t size = sizeof block; size > 0; size /= 2) {
            while (::write(fd, block, size) > 0) {
            }
        }
        ::fsync(fd);
        ::close(fd);
    }

    QByteArray filler;
};

// What one road did to its file and told the user.
struct Outcome
{
    QString path;
    QByteArray before;
    QByteArray after;
    QStringList told;
    int reportedSaves = 0; // signals or answers that say the save landed
};

// Runs act on a full disk (HOME's, or folder's) with every notice
// answered, and notes the file at path before and after.
Outcome ActOnFullDisk(const QString &path, const std::function<void()> &act, const QString &folder = QString())
{
    Outcome outcome;
    outcome.path = path;
    outcome.before = FileBytes(path);
    {
        ModalAnswerer told([](QDialog *dialog) {
            if (auto *question = qobject_cast<QuestionDialog *>(dialog))
                question->enteredName = QStringLiteral("Fresh");
            return 0;
        });
        {
            const FullDisk full(folder.isEmpty() ? QDir::homePath() : folder);
            act();
        }
        // A notice that waits for the current work to end.
        QCoreApplication::processEvents();
        outcome.told = told.Dialogs();
    }
    outcome.after = FileBytes(path);
    return outcome;
}

QListWidgetItem *EntryOf(MacroPageFixture &fixture, const QString &name)
{
    const QList<QListWidgetItem *> found = fixture.MacroList()->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

Outcome MacroSave()
{
    const ManualTime time;
    MacroPageFixture fixture({{"M", "1\n0x04 1 0\n"}});
    fixture.ClickEntry("M");
    fixture.EventList()->item(0)->setText("B");
    QSignalSpy saved(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
    Outcome outcome = ActOnFullDisk(MacroPageFixture::MacroPath("M"),
                                 [&] { QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked"); });
    outcome.reportedSaves = saved.size();
    return outcome;
}

Outcome NewMacro()
{
    MacroPageFixture fixture;
    Outcome outcome = ActOnFullDisk(MacroPageFixture::MacroPath("Fresh"), [&] { fixture.Click("NewHong"); });
    // A list entry says a file is there.
    outcome.reportedSaves = EntryOf(fixture, "Fresh") && outcome.after == "<missing>" ? 1 : 0;
    return outcome;
}

Outcome MacroImport()
{
    const ManualTime time;
    MacroPageFixture fixture;
    const QString path = QDir::homePath() + "/imported.ini";
    if (!MacroExportFile::Write(path, "Fire", "3", {MacroExportFile::Row{"A", QIcon(), 0}}))
        qWarning("the file to import was not written");
    const FileNameAnswerer answerer(path);
    Outcome outcome = ActOnFullDisk(MacroPageFixture::MacroPath("Fire"),
                                 [&] { QMetaObject::invokeMethod(&fixture.Page(), "InPortMacro"); });
    outcome.reportedSaves = EntryOf(fixture, "Fire") ? 1 : 0;
    return outcome;
}

Outcome MacroExport()
{
    MacroPageFixture fixture({{"M", "1\n0x04 1 0\n"}});
    fixture.ClickEntry("M");
    const QString path = QDir::homePath() + "/exported.ini";
    const FileNameAnswerer answerer(path);
    QMetaObject::invokeMethod(&fixture.Page(), "ExPortMacro");
    fixture.EventList()->item(0)->setText("B");
    return ActOnFullDisk(path, [&] { QMetaObject::invokeMethod(&fixture.Page(), "ExPortMacro"); });
}

Outcome MacroFromTheMouse()
{
    MacroPageFixture fixture({{"Fire", "3\n0x04 1 0\n"}});
    FlashDataMap image;
    image.macroRecords[2] = MacroEncoding::Encode("Fire", {MacroStep{MacroStep::Key, "B", EventPress, 0}});
    image.buttonBindings[2] = ButtonBinding{6, 2, 255};
    QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddMacroButton);
    Outcome outcome = ActOnFullDisk(MacroPageFixture::MacroPath("Fire"),
                                 [&] { fixture.Page().SlotButtonToMacro(image, 2); });
    outcome.reportedSaves = added.size();
    return outcome;
}

Outcome ConfigurationExport()
{
    OpenedButtonPage page;
    const QString path = QDir::homePath() + "/config.bin";
    const FileNameAnswerer answerer(path);
    page.Find("OutputData")->click();
    ImageLock().Image().debounceTime = 29;
    return ActOnFullDisk(path, [&] { page.Find("OutputData")->click(); });
}

// The opened mouse's image kept in its cache, by the frame's own road:
// leaving the mouse, or closing the program from the frame.
Outcome DeviceCache(const char *button)
{
    DeviceFrameFixture<Dialog> frame;
    if (!frame.Open(DeviceFrameWorld::Link::WorldOnly))
        qWarning("the world did not open");
    frame.Build();
    const QString cache = DeviceCacheName(7, 25);
    DeviceLinkState::UseCacheName(cache);
    if (!WriteDeviceCache(cache, FlashDataMap()))
        qWarning("the earlier cache was not written");
    ImageLock().Image().reportRate = 32;
    Outcome outcome = ActOnFullDisk(DeviceCachePath(cache), [&] { frame.Find<QAbstractButton>(button)->click(); });
    if (!frame.Close())
        qWarning("the device link did not settle");
    return outcome;
}

Outcome LanguageOnTheSettingsPage()
{
    const SandboxHome home;
    UserFolderTree::Create();
    static_cast<void>(MacroIniStore::GetInstance()->WriteValue("Language", "Language", "0"));
    FormSetting page;
    QSignalSpy changed(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
    auto *box = page.findChild<QComboBox *>("comboBox");
    Outcome outcome = ActOnFullDisk(MacroIniStore::GetInstance()->FilePath(), [&] {
        box->setCurrentIndex(2);
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 2));
    });
    outcome.reportedSaves = changed.size() + (languageIndex != 0 ? 1 : 0) + (box->currentIndex() != 0 ? 1 : 0);
    LanguageState::Reset();
    return outcome;
}

Outcome LanguageOnTheDeviceList()
{
    const SimWorldScope world(DeviceListFixtures::World("Empty.json"));
    UserFolderTree::Create();
    static_cast<void>(MacroIniStore::GetInstance()->WriteValue("Language", "Language", "0"));
    DialogChange list;
    QSignalSpy changed(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
    auto *box = list.findChild<QComboBox *>("comboBox");
    Outcome outcome = ActOnFullDisk(MacroIniStore::GetInstance()->FilePath(), [&] {
        box->setCurrentIndex(1);
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 1));
    });
    outcome.reportedSaves = changed.size() + (languageIndex != 0 ? 1 : 0) + (box->currentIndex() != 0 ? 1 : 0);
    LanguageState::Reset();
    return outcome;
}

// The autostart box; the full disk is the home's, or only the one the
// desktop's autostart entry is kept on.
Outcome AutostartBox(bool entryDiskOnly)
{
    const SandboxHome home;
    SavedVariable configHome("XDG_CONFIG_HOME");
    const QString config = home.Home() + "/config";
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    QDir().mkpath(config + "/autostart");
    UserFolderTree::Create();
    static_cast<void>(MacroIniStore::GetInstance()->WriteValue("AutoStart", "Enable", "0"));
    FormSetting page;
    auto *box = page.findChild<QAbstractButton *>("checkBox");
    const QString path = entryDiskOnly ? Autostart::EntryPath() : MacroIniStore::GetInstance()->FilePath();
    Outcome outcome = ActOnFullDisk(path, [&] { box->click(); }, entryDiskOnly ? config : QString());
    outcome.reportedSaves = (box->isChecked() ? 1 : 0) + (Autostart::Enabled() ? 1 : 0);
    return outcome;
}

Outcome DoNotShowAgain()
{
    const SimWorldScope world(DeviceListFixtures::World("Empty.json"));
    UserFolderTree::Create();
    static_cast<void>(MacroIniStore::GetInstance()->WriteValue("FindNew", "IsShow", "0"));
    DialogChange list;
    auto *box = list.findChild<QAbstractButton *>("NoApear");
    Outcome outcome = ActOnFullDisk(MacroIniStore::GetInstance()->FilePath(), [&] { box->click(); });
    outcome.reportedSaves = box->isChecked() ? 1 : 0;
    return outcome;
}

Outcome UpgradeRecord()
{
    const SandboxHome home;
    UserFolderTree::Create();
    if (!UpgradeRecords::WriteUpdateFailInfo(210, 1, 7, 25))
        qWarning("the earlier record was not written");
    bool written = false;
    Outcome outcome = ActOnFullDisk(UserRegistry::FilePath(),
                                    [&] { written = UpgradeRecords::WriteUpdateFailInfo(211, 4, 7, 25); });
    outcome.reportedSaves = written ? 1 : 0;
    return outcome;
}

// The simulated mouse's flash, changed as the program changes a setting.
Outcome SimulatedFlash()
{
    const SimWorldScope world;
    const char *receiver = SimWorldScope::Path("receiver4k");
    UsbServerC_Start(receiver, receiver, nullptr);
    QByteArray image = SimWorldScope::ParsedFlash();
    image[0x00] = 16;
    ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(image.constData()));
    image[0x00] = 8;
    Outcome outcome = ActOnFullDisk(world.Home() + "/AppData/Local/Veltrane/SimFlash/mouse25.flash", [&] {
        ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(image.constData()));
    });
    UsbServer_Exit();
    return outcome;
}

using Road = std::function<Outcome()>;

const QMap<QString, Road> &Roads()
{
    static const QMap<QString, Road> roads = {
        {"macro save", MacroSave},
        {"new macro", NewMacro},
        {"macro import", MacroImport},
        {"macro export", MacroExport},
        {"macro from the mouse", MacroFromTheMouse},
        {"configuration export", ConfigurationExport},
        {"device cache, leaving the mouse", [] { return DeviceCache("UpArrow"); }},
        {"device cache, closing", [] { return DeviceCache("CloseButton"); }},
        {"language, settings page", LanguageOnTheSettingsPage},
        {"language, device list", LanguageOnTheDeviceList},
        {"autostart, Macro.ini", [] { return AutostartBox(false); }},
        {"autostart, desktop entry", [] { return AutostartBox(true); }},
        {"do not show again", DoNotShowAgain},
        {"registry, upgrade record", UpgradeRecord},
        {"simulated flash", SimulatedFlash},
    };
    return roads;
}

QString Size(const QByteArray &bytes)
{
    return bytes == "<missing>" ? QStringLiteral("missing") : QString::number(bytes.size()) + " bytes";
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void fileKeptAndUserTold_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("after"); // "kept": as before
        QTest::addColumn<QStringList>("told");
        const QStringList notice{"FileNotice"};
        const QByteArray kept("kept");
        QTest::newRow("macro save") << "macro save" << kept << notice;
        // An empty file takes no room: the new macro is there.
        QTest::newRow("new macro") << "new macro" << QByteArray() << QStringList{"QuestionDialog"};
        QTest::newRow("macro import") << "macro import" << kept << notice;
        QTest::newRow("macro export") << "macro export" << kept << notice;
        QTest::newRow("macro from the mouse") << "macro from the mouse" << kept << notice;
        QTest::newRow("configuration export") << "configuration export" << kept << notice;
        QTest::newRow("device cache, leaving the mouse") << "device cache, leaving the mouse" << kept << notice;
        QTest::newRow("device cache, closing") << "device cache, closing" << kept << notice;
        QTest::newRow("language, settings page") << "language, settings page" << kept << notice;
        QTest::newRow("language, device list") << "language, device list" << kept << notice;
        QTest::newRow("autostart, Macro.ini") << "autostart, Macro.ini" << kept << notice;
        QTest::newRow("autostart, desktop entry") << "autostart, desktop entry" << kept << notice;
        QTest::newRow("do not show again") << "do not show again" << kept << notice;
        // Written for the program, not by a user's action: warned in the log.
        QTest::newRow("registry, upgrade record") << "registry, upgrade record" << kept << QStringList();
        QTest::newRow("simulated flash") << "simulated flash" << kept << QStringList();
    }

    void fileKeptAndUserTold()
    {
        QFETCH(QString, road);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, told);
        const Outcome outcome = Roads().value(road)();
        qInfo("%s | %s | before %s, after %s | told: %s", qPrintable(road), qPrintable(outcome.path),
              qPrintable(Size(outcome.before)), qPrintable(Size(outcome.after)),
              qPrintable(outcome.told.isEmpty() ? QStringLiteral("nothing") : outcome.told.join(", ")));
        QCOMPARE(outcome.after, after == "kept" ? outcome.before : after);
        QCOMPARE(outcome.told, told);
        QCOMPARE(outcome.reportedSaves, 0);
    }
};

// Each write of a byte to a regular file under the full folder fails as the
// system's does on a full disk.
extern "C" ssize_t write(int fd, const void *buffer, size_t size)
{
    if (size > 0 && OnFullDisk(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return ::syscall(SYS_write, fd, buffer, size);
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
