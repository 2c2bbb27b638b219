#include <QTest>

#include "SandboxHome.h"
#include "core/files/Autostart.h"
#include "core/files/LockedIniFile.h"
#include "core/files/MacroIniStore.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"
#include "platform/IniRegistry.h"

#include <QRegularExpression>

#include <atomic>
#include <thread>
#include <vector>

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("language index") << Registry::programKey << Registry::languageIndexValue << QVariant(2);
        // Four comma-separated fields: must come back as the one text.
        QTest::newRow("upgrade failure") << Registry::driveTestKey << Registry::updateFailInfoValue
                                         << QVariant("211,4,7,25");
        QTest::newRow("firmware version") << Registry::driveTestKey << "MouseVer725" << QVariant("v1.0A");
        QTest::newRow("autostart") << Registry::runKey << "Veltrane"
                                   << QVariant("/opt/veltrane folder/Veltrane");
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        SandboxHome home;
        Registry &registry = UserRegistry::Instance();
        QVERIFY(!registry.Contains(key, name));
        QVERIFY(!registry.ReadValue(key, name).isValid());

        QVERIFY(registry.WriteValue(key, name, value));
        QVERIFY(QFileInfo(home.UserDir() + "/Registry.ini").isFile());
        // Another instance over the same file, as another copy of the program.
        const IniRegistry other(home.UserDir() + "/Registry.ini", &SaveIniFile);
        QVERIFY(other.Contains(key, name));
        QCOMPARE(other.ReadValue(key, name).toString(), value.toString());

        QVERIFY(registry.RemoveValue(key, name));
        QVERIFY(!other.Contains(key, name));
    }

    void keysAreSeparate()
    {
        SandboxHome home;
        Registry &registry = UserRegistry::Instance();
        QVERIFY(registry.WriteValue(Registry::programKey, "Shared", "program"));
        QVERIFY(registry.WriteValue(Registry::driveTestKey, "Shared", "drive test"));
        QCOMPARE(registry.ReadValue(Registry::programKey, "Shared").toString(), QString("program"));
        QCOMPARE(registry.ReadValue(Registry::driveTestKey, "Shared").toString(), QString("drive test"));
    }

    void followsTheUsersHome()
    {
        SandboxHome first;
        QVERIFY(UserRegistry::Instance().WriteValue(Registry::programKey, Registry::languageIndexValue, 1));
        SandboxHome second;
        QVERIFY(!UserRegistry::Instance().Contains(Registry::programKey, Registry::languageIndexValue));
        QCOMPARE(UserRegistry::FilePath(), second.UserDir() + "/Registry.ini");
    }

    // A store that cannot be written says so, for a new value and a removal.
    void unwritableFileRefusesTheChange()
    {
        QTemporaryDir folder;
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir(folder.path()).mkdir("Registry.ini"));
        IniRegistry registry(folder.filePath("Registry.ini"), &SaveIniFile);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write"));
        QVERIFY(!registry.WriteValue(Registry::driveTestKey, Registry::updateFailInfoValue, "211,4,7,25"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write"));
        QVERIFY(!registry.RemoveValue(Registry::driveTestKey, Registry::updateFailInfoValue));
    }

    // The autostart choice is not reported as taken when its Run value was
    // not; Macro.ini and the desktop entry then go back to the earlier
    // choice, which the settings page shows again.
    void autostartCountsTheRunValue_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("switched on") << true;
        QTest::newRow("switched off") << false;
    }

    void autostartCountsTheRunValue()
    {
        QFETCH(bool, enabled);
        SandboxHome home;
        SavedVariable configHome("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (home.Home() + "/config").toLocal8Bit());
        UserFolderTree::Create();
        QVERIFY(Autostart::Set(!enabled));
        QVERIFY(QFile::remove(UserRegistry::FilePath()) || !QFile::exists(UserRegistry::FilePath()));
        QVERIFY(QDir(home.UserDir()).mkdir("Registry.ini"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write"));
        QVERIFY(!Autostart::Set(enabled));
        QCOMPARE(Autostart::Enabled(), !enabled);
        QCOMPARE(QFile::exists(Autostart::EntryPath()), !enabled);
    }

    // The data callback writes versions from the library's thread while the
    // GUI thread writes other values: none may be lost.
    void writesFromManyThreads()
    {
        SandboxHome home;
        constexpr int threadCount = 6;
        constexpr int valuesPerThread = 10;
        std::vector<std::thread> threads;
        std::atomic<int> refused{0};
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([t, &refused] {
                for (int i = 0; i < valuesPerThread; ++i) {
                    if (!UserRegistry::Instance().WriteValue(Registry::driveTestKey,
                                                             QString("MouseVer%1_%2").arg(t).arg(i),
                                                             QString("v%1.%2").arg(t).arg(i)))
                        ++refused;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(refused.load(), 0);
        const IniRegistry file(home.UserDir() + "/Registry.ini", &SaveIniFile);
        for (int t = 0; t < threadCount; ++t) {
            for (int i = 0; i < valuesPerThread; ++i)
                QCOMPARE(file.ReadValue(Registry::driveTestKey, QString("MouseVer%1_%2").arg(t).arg(i)).toString(),
                         QString("v%1.%2").arg(t).arg(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
