#include <QTest>

#include "SandboxHome.h"
#include "ThreadSignal.h"
#include "core/files/Autostart.h"
#include "core/files/LockedIniFile.h"
#include "core/files/MacroIniStore.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"
#include "platform/IniRegistry.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The program's save, of which the next one once armed is held before it
// writes, as a slow disk holds a save in its flush, until it is let go.
class HeldSave
{
public:
    ~HeldSave() { LetGo(); }

    void Arm() { armed = true; }
    // False when no held save came (a hung test).
    bool WaitHeld() { return held.Wait(); }
    void LetGo() { release.Raise(); }

    SaveWhole Function()
    {
        return [this](const QString &path, const QByteArray &bytes, QString *reason) {
            if (armed.exchange(false)) {
                held.Raise();
                release.Wait();
            }
            return SaveIniFile(path, bytes, reason);
        };
    }

private:
    std::atomic<bool> armed{false};
    ThreadSignal held;
    ThreadSignal release;
};

// How long a second change is given while the first is held in its save.
// One that does not wait for the held save is done within it, and would then
// be saved over by the first's older copy; one that waits is let go after
// it. Never a failure on a slow machine: there the race is only not run.
constexpr std::chrono::milliseconds secondChangeChance(1000);

const QString driveTestKey = QString::fromLatin1(Registry::driveTestKey);

} // namespace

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

    // A change held in its save (a slow disk's flush) keeps no reader
    // waiting: the GUI thread reads the registry while the library's report
    // thread writes a version. The read gives what the file held before.
    void readsDoNotWaitForASave_data()
    {
        QTest::addColumn<QString>("name");   // the value the held change writes
        QTest::addColumn<bool>("presence"); // read by Contains, else by ReadValue
        QTest::addColumn<QString>("seen");   // what the read gives while the save is held
        QTest::newRow("value read") << "MouseVer725" << false << "v1.00";
        QTest::newRow("presence asked") << "MouseVer721" << true << "absent";
    }

    void readsDoNotWaitForASave()
    {
        QFETCH(QString, name);
        QFETCH(bool, presence);
        QFETCH(QString, seen);
        QTemporaryDir folder;
        HeldSave save;
        IniRegistry registry(folder.filePath("Registry.ini"), save.Function());
        QVERIFY(registry.WriteValue(driveTestKey, "MouseVer725", "v1.00"));

        save.Arm();
        std::atomic<bool> written{false};
        std::thread writer([&] {
            written = registry.WriteValue(driveTestKey, name, "v1.08");
        });
        ThreadSignal readReturned;
        QString read;
        std::thread reader;
        {
            // Let go and joined whatever the checks below find.
            const auto joined = qScopeGuard([&] {
                save.LetGo();
                writer.join();
                if (reader.joinable())
                    reader.join();
            });
            QVERIFY(save.WaitHeld());
            reader = std::thread([&] {
                if (presence)
                    read = registry.Contains(driveTestKey, name) ? "present" : "absent";
                else
                    read = registry.ReadValue(driveTestKey, name).toString();
                readReturned.Raise();
            });
            QVERIFY2(readReturned.Wait(), "the read waited for the held save");
            QVERIFY(!written);
        }
        QCOMPARE(read, seen);
        QVERIFY(written);
        QCOMPARE(registry.ReadValue(driveTestKey, name).toString(), QString("v1.08"));
    }

    // Two changes racing, the second made while the first is held in its
    // save: the file ends with the second, and with both when they change
    // different values; the first's older copy is not saved over it.
    void theLaterChangeIsKept_data()
    {
        QTest::addColumn<QString>("secondName");
        QTest::newRow("same value") << "MouseVer725";
        QTest::newRow("another value") << "MouseVer721";
    }

    void theLaterChangeIsKept()
    {
        QFETCH(QString, secondName);
        const QString firstName = "MouseVer725";
        QTemporaryDir folder;
        HeldSave save;
        IniRegistry registry(folder.filePath("Registry.ini"), save.Function());

        save.Arm();
        std::atomic<bool> firstTaken{false};
        std::atomic<bool> secondTaken{false};
        std::thread first([&] { firstTaken = registry.WriteValue(driveTestKey, firstName, "v1.00"); });
        std::thread second;
        ThreadSignal secondReturned;
        {
            const auto joined = qScopeGuard([&] {
                save.LetGo();
                first.join();
                if (second.joinable())
                    second.join();
            });
            QVERIFY(save.WaitHeld());
            second = std::thread([&] {
                secondTaken = registry.WriteValue(driveTestKey, secondName, "v1.08");
                secondReturned.Raise();
            });
            (void)secondReturned.Wait(secondChangeChance);
        }
        QVERIFY(firstTaken);
        QVERIFY(secondTaken);
        const IniRegistry file(folder.filePath("Registry.ini"), &SaveIniFile);
        QCOMPARE(file.ReadValue(driveTestKey, secondName).toString(), QString("v1.08"));
        if (secondName != firstName)
            QCOMPARE(file.ReadValue(driveTestKey, firstName).toString(), QString("v1.00"));
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
