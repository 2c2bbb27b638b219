// Every writer of the program and of the simulated library, with files a
// user keeps beside its target: backups named after it, some as a save's
// temporary was once named ("<file>" and six letters or digits). Each of
// them survives the write, which still reports success. A temporary a
// killed save of ours left beside the target goes with the write, in the
// program's own folders and in a folder the user chose alike.

#include "FileBytes.h"
#include "FileNameAnswerer.h"
#include "MacroPageFixture.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "SandboxHome.h"
#include "SavedVariable.h"
#include "SimWorldScope.h"

#include "buttons/Buttoninterface.h"
#include "core/files/Autostart.h"
#include "core/files/DeviceImageCache.h"
#include "core/files/FileSave.h"
#include "core/files/MacroIniStore.h"
#include "core/upgrade/UpgradeHandOver.h"
#include "core/upgrade/UpgradePlan.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"
#include "macro/Macro.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QByteArray usersBytes("kept by the user");

// The names beside target's file a user may keep, and the one a killed save
// of ours leaves.
QStringList UsersNames(const QString &target)
{
    const QString name = QFileInfo(target).fileName();
    return {name + ".backup", name + ".BACKUP", name + ".2024v1"};
}

QString LeftTemporaryName(const QString &target)
{
    return QFileInfo(target).fileName() + FileSave::temporaryMarker + "Ab12Cd";
}

void PlantBeside(const QString &target)
{
    const QDir folder = QFileInfo(target).dir();
    const QStringList names = UsersNames(target) << LeftTemporaryName(target);
    for (const QString &name : names) {
        if (!WriteBytes(folder.filePath(name), usersBytes))
            qWarning("%s not planted", qPrintable(folder.filePath(name)));
    }
}

// What a road left: whether the writer reported success, whether the
// target's file is there, which of the user's files beside it are gone or
// changed, and whether our temporary is still there.
struct Seen
{
    bool reported = false;
    bool targetThere = false;
    QStringList usersLost;
    bool temporaryLeft = false;
};

Seen Look(const QString &target, bool reported)
{
    const QDir folder = QFileInfo(target).dir();
    Seen seen;
    seen.reported = reported;
    seen.targetThere = QFileInfo(target).isFile();
    for (const QString &name : UsersNames(target)) {
        if (FileBytes(folder.filePath(name)) != usersBytes)
            seen.usersLost << name;
    }
    seen.temporaryLeft = QFileInfo::exists(folder.filePath(LeftTemporaryName(target)));
    return seen;
}

// One writer on the user's road: it plants beside the target, writes, and
// looks, all inside the world the road needs.
using Road = std::function<Seen()>;

// A write of a store of the per-user folder; write says whether the store
// took it.
Road OfStore(const std::function<QString()> &target, const std::function<bool()> &write)
{
    return [target, write] {
        const SandboxHome home;
        UserFolderTree::Create();
        QDir().mkpath(QFileInfo(target()).absolutePath());
        PlantBeside(target());
        const bool taken = write();
        return Look(target(), taken);
    };
}

// The pages report a file they could not write with a notice, and success
// with none.
Seen MacroSave()
{
    const ManualTime time;
    MacroPageFixture fixture({{"Saved", "1\n0x04 1 0\n"}});
    const QString target = MacroPageFixture::MacroPath("Saved");
    PlantBeside(target);
    fixture.ClickEntry("Saved");
    fixture.EventList()->item(0)->setText("B");
    const ModalAnswerer notices;
    QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
    return Look(target, notices.Dialogs().isEmpty());
}

// The macro page lists its folder anew.
Seen MacroListing()
{
    const MacroPageFixture fixture({{"Saved", "1\n0x04 1 0\n"}});
    const QString target = MacroPageFixture::MacroPath("Saved");
    PlantBeside(target);
    const ModalAnswerer notices;
    const Macro listing;
    return Look(target, notices.Dialogs().isEmpty());
}

Seen MacroExport()
{
    MacroPageFixture fixture({{"Saved", "1\n0x04 1 0\n"}});
    fixture.ClickEntry("Saved");
    const QString target = QDir::homePath() + "/macro.ini";
    PlantBeside(target);
    const FileNameAnswerer answerer(target);
    const ModalAnswerer notices;
    QMetaObject::invokeMethod(&fixture.Page(), "ExPortMacro");
    return Look(target, notices.Dialogs().isEmpty());
}

Seen ConfigurationExport()
{
    const OpenedButtonPage page;
    const QString target = QDir::homePath() + "/config.bin";
    PlantBeside(target);
    const FileNameAnswerer answerer(target);
    const ModalAnswerer notices;
    page.Find("OutputData")->click();
    return Look(target, notices.Dialogs().isEmpty());
}

Seen AutostartEntry()
{
    const SandboxHome home;
    SavedVariable configHome("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (home.Home() + "/config").toLocal8Bit());
    UserFolderTree::Create();
    QDir().mkpath(QFileInfo(Autostart::EntryPath()).absolutePath());
    PlantBeside(Autostart::EntryPath());
    const bool taken = Autostart::Set(true);
    return Look(Autostart::EntryPath(), taken);
}

// The warnings printed while it lives: how a writer without a result
// reports a file it could not write.
class WarningsSeen
{
public:
    WarningsSeen() : previous(qInstallMessageHandler(Note)) { Messages().clear(); }
    ~WarningsSeen() { qInstallMessageHandler(previous); }
    WarningsSeen(const WarningsSeen &) = delete;
    WarningsSeen &operator=(const WarningsSeen &) = delete;

    static QStringList &Messages()
    {
        static QStringList seen;
        return seen;
    }

private:
    static void Note(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            Messages() << message;
    }

    const QtMessageHandler previous;
};

// A failed upgrade empties the upgrade log.
Seen UpgradeLog()
{
    const SandboxHome home;
    UserFolderTree::Create();
    const QString target = home.UserDir() + "/Exception/UpDateLog.txt";
    PlantBeside(target);
    const UpgradePacket failed{UpgradeCodes::upgradeReport, UpgradeCodes::endPacket, 0};
    const WarningsSeen warnings;
    MouseUpgradeCallback(&failed);
    QCoreApplication::processEvents();
    return Look(target, WarningsSeen::Messages().filter("not emptied").isEmpty());
}

// The simulated mouse's flash, changed as the program changes a setting.
Seen SimulatedFlash()
{
    const SimWorldScope world;
    const QString target = world.Home() + "/AppData/Local/Veltrane/SimFlash/mouse25.flash";
    QDir().mkpath(QFileInfo(target).absolutePath());
    PlantBeside(target);
    QByteArray image = SimWorldScope::ParsedFlash();
    image[0x00] = 16;
    // The library takes the image whether or not its flash file is written.
    const WarningsSeen warnings;
    const bool taken = SimWorldScope::SendImage(image);
    return Look(target, taken && WarningsSeen::Messages().filter("cannot be written").isEmpty());
}

const QMap<QString, Road> &Roads()
{
    static const QMap<QString, Road> roads = {
        {"macro save", MacroSave},
        {"macro listing", MacroListing},
        {"macro export", MacroExport},
        {"configuration export", ConfigurationExport},
        {"Macro.ini", OfStore([] { return MacroIniStore::GetInstance()->FilePath(); },
                              [] { return MacroIniStore::GetInstance()->WriteValue("Language", "Language", "2"); })},
        {"registry stand-in", OfStore(UserRegistry::FilePath,
                                      [] {
                                          return UserRegistry::Instance().WriteValue(
                                              Registry::programKey, Registry::languageIndexValue, 2);
                                      })},
        {"device cache", OfStore([] { return DeviceCachePath(DeviceCacheName(7, 25)); },
                                 [] { return WriteDeviceCache(DeviceCacheName(7, 25), FlashDataMap()); })},
        {"autostart entry", AutostartEntry},
        {"upgrade log", UpgradeLog},
        {"simulated flash", SimulatedFlash},
    };
    return roads;
}

} // namespace

class TestSaveNeighbours : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramGlobalsScope> globals;

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    void init() { globals = std::make_unique<ProgramGlobalsScope>(); }
    void cleanup() { globals.reset(); }

    void usersFilesStay_data()
    {
        QTest::addColumn<QString>("road");
        for (const QString &road : Roads().keys())
            QTest::newRow(qPrintable(road)) << road;
    }

    void usersFilesStay()
    {
        QFETCH(QString, road);
        const Seen seen = Roads().value(road)();
        QVERIFY(seen.reported);
        QVERIFY(seen.targetThere);
        QCOMPARE(seen.usersLost, QStringList());
        QVERIFY(!seen.temporaryLeft);
    }
};

QTEST_MAIN(TestSaveNeighbours)
#include "tst_saveneighbours.moc"
