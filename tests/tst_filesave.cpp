// The one way files are saved: whole or not at all, never through a link,
// and the leftovers of a killed save of the file cleared by its next save,
// and nothing else. Every store the program and the simulated library keep
// refuses a link planted in its place.

#include "FileBytes.h"
#include "SandboxHome.h"
#include "SaveFault.h"
#include "SavedVariable.h"
#include "SimWorldScope.h"

#include "core/files/Autostart.h"
#include "core/files/DeviceImageCache.h"
#include "core/files/FileSave.h"
#include "core/files/MacroIniStore.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A store: where the program keeps it and how it writes it.
struct Store
{
    std::function<QString()> path;
    std::function<void()> write;
};

Store StoreNamed(const QString &name)
{
    if (name == "Macro.ini")
        return {[] { return MacroIniStore::GetInstance()->FilePath(); },
                [] { static_cast<void>(MacroIniStore::GetInstance()->WriteValue("Language", "Language", "2")); }};
    if (name == "registry")
        return {UserRegistry::FilePath,
                [] {
                    static_cast<void>(
                        UserRegistry::Instance().WriteValue(Registry::programKey, Registry::languageIndexValue, 2));
                }};
    if (name == "device cache")
        return {[] { return DeviceCachePath(DeviceCacheName(7, 25)); },
                [] { static_cast<void>(WriteDeviceCache(DeviceCacheName(7, 25), FlashDataMap())); }};
    if (name == "macro file")
        return {[] { return MacroNames::Folder() + "/Fire.ini"; },
                [] { static_cast<void>(WriteMacroFileLine("Fire", "3")); }};
    if (name == "autostart entry")
        return {Autostart::EntryPath, [] { static_cast<void>(Autostart::Set(true)); }};
    // The simulated mouse's flash, changed as the program changes it.
    return {[] { return QDir::homePath() + "/AppData/Local/Veltrane/SimFlash/mouse25.flash"; },
            [] {
                QByteArray image = SimWorldScope::ParsedFlash();
                image[0x00] = 16;
                static_cast<void>(SimWorldScope::SendImage(image));
            }};
}

} // namespace

class TestFileSave : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString Path(const QString &name) const { return folder.filePath(name); }

private slots:
    void savesWholeAndReplaces()
    {
        QVERIFY(FileSave::Save(Path("a.bin"), "first"));
        QVERIFY(FileSave::Save(Path("a.bin"), "second, longer"));
        QCOMPARE(FileBytes(Path("a.bin")), QByteArray("second, longer"));
        QVERIFY(FileSave::Save(Path("a.bin"), QByteArray()));
        QCOMPARE(FileBytes(Path("a.bin")), QByteArray());
        QCOMPARE(FilesIn(folder.path()), QStringList{"a.bin"});
    }

    // A save that fails before its commit, as on a full disk, keeps the
    // earlier file and leaves no temporary; the reason is given.
    void failureKeepsTheEarlierFile()
    {
        QVERIFY(FileSave::Save(Path("b.bin"), "earlier"));
        QString reason;
        {
            const SaveFault fullDisk;
            QVERIFY(!FileSave::Save(Path("b.bin"), "later", FileSave::Mode::Binary, &reason));
            QCOMPARE(fullDisk.Failed(), 1);
        }
        QVERIFY(!reason.isEmpty());
        QCOMPARE(FileBytes(Path("b.bin")), QByteArray("earlier"));
        QCOMPARE(FilesIn(folder.path()).filter("b.bin"), QStringList{"b.bin"});
        QVERIFY(!FileSave::Save(Path("no folder/b.bin"), "later", FileSave::Mode::Binary, &reason));
    }

    // What stands at the path and is no regular file is refused: nothing
    // is written through a link or over a folder.
    void refusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("link to nothing") << "dangling link";
        QTest::newRow("folder") << "folder";
    }

    void refusesWhatIsNoFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir outside;
        const QString target = outside.filePath("target.txt");
        const QString path = Path("c-" + kind + ".bin");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            if (kind == "link")
                QVERIFY(WriteBytes(target, "precious"));
            QVERIFY(QFile::link(target, path));
        }
        QString reason;
        QVERIFY(!FileSave::Save(path, "overwritten", FileSave::Mode::Binary, &reason));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(FileBytes(target), kind == "link" ? QByteArray("precious") : QByteArray("<missing>"));
        QCOMPARE(QFileInfo(path).isSymLink(), kind != "folder");
    }

    // The temporaries killed saves of this file left go with its next save,
    // in whatever folder it lies; another file's, and anything not named as
    // a save of ours names its temporaries, stay.
    void leftTemporariesGo()
    {
        const QString marker = FileSave::temporaryMarker;
        const QStringList ours{"d.bin" + marker + "Ab12Cd", "d.bin" + marker + "zz99ZZ"};
        const QStringList others{"e.bin" + marker + "Ab12Cd",  "d.bin" + marker + "Ab12C",
                                 "d.bin" + marker + "Ab12Cde", "d.bin" + marker + "Ab-2Cd",
                                 "d.bin" + marker.toUpper() + "Ab12Cd", "d.bin.Ab12Cd", "d.bin.bak",
                                 "xd.bin" + marker + "Ab12Cd"};
        for (const QString &name : ours + others)
            QVERIFY(WriteBytes(Path(name), "left"));
        QVERIFY(FileSave::Save(Path("d.bin"), "saved"));
        QStringList left = others;
        left << "d.bin";
        left.sort();
        QCOMPARE(FilesIn(folder.path()).filter(QRegularExpression("^x?[de]\\.bin")), left);
        QCOMPARE(FileBytes(Path("d.bin")), QByteArray("saved"));
    }

    // A link planted in place of a store is refused by its writer: what it
    // leads to keeps its bytes, and the link stays a link.
    void storesRefuseALinkInTheirPlace_data()
    {
        QTest::addColumn<QString>("store");
        for (const char *store : {"Macro.ini", "registry", "device cache", "macro file", "autostart entry",
                                  "simulated flash"})
            QTest::newRow(store) << store;
    }

    void storesRefuseALinkInTheirPlace()
    {
        QFETCH(QString, store);
        SimWorldScope world;
        SavedVariable configHome("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (world.Home() + "/config").toLocal8Bit());
        UserFolderTree::Create();
        const Store written = StoreNamed(store);
        QVERIFY(QDir().mkpath(QFileInfo(written.path()).absolutePath()));
        QVERIFY(!QFileInfo::exists(written.path()) || QFile::remove(written.path()));
        QTemporaryDir outside;
        const QString target = outside.filePath("precious");
        QVERIFY(WriteBytes(target, "precious"));
        QVERIFY(QFile::link(target, written.path()));

        written.write();

        QCOMPARE(FileBytes(target), QByteArray("precious"));
        QVERIFY(QFileInfo(written.path()).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestFileSave)
#include "tst_filesave.moc"
