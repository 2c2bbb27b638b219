#include <QTest>

#include "SandboxHome.h"
#include "core/LockedIniFile.h"
#include "core/UserRegistry.h"
#include "platform/IniRegistry.h"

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

        registry.WriteValue(key, name, value);
        QVERIFY(QFileInfo(home.UserDir() + "/Registry.ini").isFile());
        // Another instance over the same file, as another copy of the program.
        const IniRegistry other(home.UserDir() + "/Registry.ini", &SaveIniFile);
        QVERIFY(other.Contains(key, name));
        QCOMPARE(other.ReadValue(key, name).toString(), value.toString());

        registry.RemoveValue(key, name);
        QVERIFY(!other.Contains(key, name));
    }

    void keysAreSeparate()
    {
        SandboxHome home;
        Registry &registry = UserRegistry::Instance();
        registry.WriteValue(Registry::programKey, "Shared", "program");
        registry.WriteValue(Registry::driveTestKey, "Shared", "drive test");
        QCOMPARE(registry.ReadValue(Registry::programKey, "Shared").toString(), QString("program"));
        QCOMPARE(registry.ReadValue(Registry::driveTestKey, "Shared").toString(), QString("drive test"));
    }

    void followsTheUsersHome()
    {
        SandboxHome first;
        UserRegistry::Instance().WriteValue(Registry::programKey, Registry::languageIndexValue, 1);
        SandboxHome second;
        QVERIFY(!UserRegistry::Instance().Contains(Registry::programKey, Registry::languageIndexValue));
        QCOMPARE(UserRegistry::FilePath(), second.UserDir() + "/Registry.ini");
    }

    // The data callback writes versions from the library's thread while the
    // GUI thread writes other values: none may be lost.
    void writesFromManyThreads()
    {
        SandboxHome home;
        constexpr int threadCount = 6;
        constexpr int valuesPerThread = 10;
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < valuesPerThread; ++i)
                    UserRegistry::Instance().WriteValue(Registry::driveTestKey,
                                                        QString("MouseVer%1_%2").arg(t).arg(i),
                                                        QString("v%1.%2").arg(t).arg(i));
            });
        }
        for (std::thread &thread : threads)
            thread.join();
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
