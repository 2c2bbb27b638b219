/*
 * Checks how the configuration store reads Config.ini: as single values, as lists and as single
 * list items. The data-driven tests each open their own store on a fixture file and compare one
 * read per row, so they do not depend on one another. The concurrency and program folder tests use
 * the program-wide store instead, which follows the folder set through AppPaths. That folder is
 * set before the first test, and the concurrency test must stay the first one, because only the
 * first request for the store can race to create it.
 */
#include <QTest>

#include "ProgramFolder.h"
#include "core/files/AppPaths.h"
#include "core/files/ConfigIniStore.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {
QString FixtureFolder()
{
    return ProgramFolder::Fixtures() + QStringLiteral("/configini");
}

QString FixtureFile()
{
    return FixtureFolder() + QStringLiteral("/usersetting/Config.ini");
}

// One read and its expected result. The members point to string literals, so all threads can share
// the table without locking; the expected text is UTF-8.
struct Read
{
    const char *group;
    const char *key;
    const char *expected;
};

// A mix of decoded, plain, list and absent reads for the concurrency test.
const Read mixedReads[] = {
    {"Option", "CID", "7"},       {"Drive1", "Sensor", "3395"}, {"Drive1", "MM", "2.1"},
    {"Drive1", "MID", "MjE="},    {"Option", "LabelColor", ""}, {"Option", "Font", "微软雅黑"},
    {"Option", "Absent", ""},     {"Drive1", "D4M", "V25_RX4K"}, {"Option", "DeviceTotal", "2"},
};
} // namespace

class TestConfigIniStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to come before the first GetInstance, since the program-wide store reads from this
        // folder.
        AppPaths::SetProgramDir(FixtureFolder());
    }

    // First, so that the creation of the program-wide store races as well.
    void concurrentReadsFromManyThreads()
    {
        constexpr int threadCount = 8;
        constexpr int rounds = 300;
        // The threads only count mismatches. QCOMPARE returns from the function it stands in, so
        // inside a thread it would end that thread's lambda and not the test.
        std::atomic<int> wrong{0};
        // Each thread writes only its own element and the vector never grows, so no lock is
        // needed; the elements are read after the threads have ended.
        std::vector<ConfigIniStore *> seen(threadCount, nullptr);
        std::atomic<int> waiting{threadCount};
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            // The index is captured by value because the loop goes on changing t while the threads
            // run.
            threads.emplace_back([&, t] {
                // All threads ask for the store at the same moment.
                --waiting;
                // Each thread counts itself down and waits for the rest, so none gets a head start
                // on creating the store. Yielding lets threads that have not started yet run on
                // machines with few cores.
                while (waiting.load() > 0)
                    std::this_thread::yield();
                seen[size_t(t)] = ConfigIniStore::GetInstance();
                for (int round = 0; round < rounds; ++round) {
                    for (const Read &read : mixedReads) {
                        ConfigIniStore *store = ConfigIniStore::GetInstance();
                        if (store->ReadValue(read.group, read.key) != QString::fromUtf8(read.expected))
                            ++wrong;
                    }
                    if (ConfigIniStore::GetInstance()->ReadValueList("Option", "VID")
                        != QStringList{"3A1F", "1A2B"})
                        ++wrong;
                    // The list holds two items, so index 2 is just past its end and must read as
                    // empty.
                    if (!ConfigIniStore::GetInstance()->ReadListItem("Drive1", "Adveanced", 2).isEmpty())
                        ++wrong;
                }
            });
        }
        // All threads must be joined before the results are read, and destroying a thread that is
        // still joinable would end the program.
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
        // Two threads creating a store each would show up here as different pointers.
        for (ConfigIniStore *store : seen)
            QCOMPARE(store, seen.front());
    }

    void readValue_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Base64 key") << "Option" << "CID" << "7";
        QTest::newRow("Base64 key in a model group") << "Drive2" << "CID" << "9";
        QTest::newRow("line feed removed") << "Drive1" << "MM" << "2.1";
        QTest::newRow("blank removed") << "Drive1" << "Sensor" << "3395";
        QTest::newRow("every blank removed") << "Drive1" << "DM" << "V21RX1K";
        QTest::newRow("characters outside Base64 skipped") << "Drive1" << "D4M" << "V25_RX4K";
        QTest::newRow("empty Base64 value") << "Drive1" << "D2M" << "";
        // The stored text comes back unchanged even though it has the form of Base64; the next row
        // covers a MID stored as a plain number.
        QTest::newRow("MID never decoded") << "Drive1" << "MID" << "MjE=";
        QTest::newRow("MID plain") << "Drive2" << "MID" << "25";
        QTest::newRow("other keys never decoded") << "Drive1" << "Note" << "Nw==";
        // Only the exact spelling CID is decoded, so this key returns its stored text.
        QTest::newRow("key names are case-sensitive") << "Option" << "Cid" << "Nw==";
        // A value with several items has no single text and reads as empty, whether or not its
        // items are encoded. Commas inside quotes do not split, as a later row shows.
        QTest::newRow("list read as a value") << "Option" << "LabelColor" << "";
        QTest::newRow("Base64 list read as a value") << "Option" << "VID" << "";
        QTest::newRow("one-item Base64 list") << "Option" << "USB_PID" << "0F10";
        QTest::newRow("quoted commas") << "Option" << "Quoted" << "1,2,3";
        QTest::newRow("UTF-8 text") << "Option" << "Font" << "微软雅黑";
        QTest::newRow("absent key") << "Option" << "Absent" << "";
        QTest::newRow("absent group") << "Drive9" << "MID" << "";
    }

    void readValue()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const ConfigIniStore store(FixtureFile());
        QCOMPARE(store.ReadValue(group, key), expected);
    }

    void readValueList_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("each Base64 item decoded") << "Option" << "VID" << QStringList{"3A1F", "1A2B"};
        QTest::newRow("plain value is one item") << "Option" << "USB_PID" << QStringList{"0F10"};
        // The comma at the end adds an empty second item, so the list has two entries and not one.
        QTest::newRow("trailing comma") << "Option" << "Wireless_PID" << QStringList{"0F11", ""};
        QTest::newRow("plain list") << "Option" << "LabelColor" << QStringList{"255", "128", "0"};
        QTest::newRow("negative items") << "Drive1" << "Adveanced" << QStringList{"0", "-1"};
        QTest::newRow("quoted commas") << "Option" << "Quoted" << QStringList{"1,2,3"};
        QTest::newRow("MID as a list") << "Drive1" << "MID" << QStringList{"MjE="};
        // An absent key gives a list without items, not a list holding one empty text.
        QTest::newRow("absent key") << "Option" << "Absent" << QStringList();
    }

    void readValueList()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        const ConfigIniStore store(FixtureFile());
        QCOMPARE(store.ReadValueList(group, key), expected);
    }

    void readListItem_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last colour item") << "Option" << "LabelColor" << 2 << "0";
        QTest::newRow("past the colour") << "Option" << "LabelColor" << 3 << "";
        // An index outside the list, on either side, reads as empty instead of failing.
        QTest::newRow("negative index") << "Option" << "LabelColor" << -1 << "";
        QTest::newRow("decoded item") << "Option" << "VID" << 1 << "1A2B";
        QTest::newRow("one-item KeyParam") << "Drive1" << "KeyParam1" << 0 << "0x05";
        QTest::newRow("past a one-item KeyParam") << "Drive1" << "KeyParam1" << 1 << "";
        QTest::newRow("second Adveanced item") << "Drive1" << "Adveanced" << 1 << "-1";
        QTest::newRow("short colour list") << "Drive1" << "DPIColor" << 6 << "";
        QTest::newRow("absent key") << "Drive2" << "Adveanced" << 0 << "";
    }

    void readListItem()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(QString, expected);
        const ConfigIniStore store(FixtureFile());
        QCOMPARE(store.ReadListItem(group, key, index), expected);
    }

    void missingFileReadsEmpty()
    {
        QTemporaryDir folder;
        // Neither the file nor its folder exists. Reads then give empty results, and a total read
        // as a number is 0, so a loop over the devices would not run.
        const ConfigIniStore store(folder.filePath("usersetting/Config.ini"));
        QCOMPARE(store.ReadValue("Option", "CID"), QString());
        QCOMPARE(store.ReadValue("Option", "DeviceTotal").toInt(), 0);
        QCOMPARE(store.ReadValueList("Option", "VID"), QStringList());
        QCOMPARE(store.ReadListItem("Option", "LabelColor", 0), QString());
        // Reading must leave the disk as it was and not create the missing folder.
        QVERIFY(!QFileInfo::exists(folder.filePath("usersetting")));
    }

    void programWideStoreFollowsTheProgramFolder()
    {
        ConfigIniStore *fixture = ConfigIniStore::GetInstance();
        QCOMPARE(fixture->ReadValue("Option", "DeviceTotal"), QString("2"));
        QVERIFY(!fixture->ReadValue("Option", "Font").isEmpty()); // a key of the fixture alone
        // A separate store on the built file gives the expected value, so the test does not depend
        // on how many devices the shipped file lists.
        const ConfigIniStore built(ProgramFolder::Built() + "/usersetting/Config.ini");
        AppPaths::SetProgramDir(ProgramFolder::Built());
        // The object stays the same while its contents change, so a pointer obtained before the
        // folder changed remains valid.
        QCOMPARE(ConfigIniStore::GetInstance(), fixture);
        QCOMPARE(ConfigIniStore::GetInstance()->ReadValue("Option", "DeviceTotal"),
                 built.ReadValue("Option", "DeviceTotal"));
        // The key exists only in the fixture, so an empty result shows that nothing read from the
        // earlier folder is kept.
        QCOMPARE(ConfigIniStore::GetInstance()->ReadValue("Option", "Font"), QString());
        AppPaths::SetProgramDir(FixtureFolder());
    }
};

QTEST_GUILESS_MAIN(TestConfigIniStore)
#include "tst_configinistore.moc"
