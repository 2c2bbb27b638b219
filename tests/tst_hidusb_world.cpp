// The simulated world as data: the shipped default world, the world named
// by the environment, the refusal of worlds that do not hold together, and
// edits of the world file while it runs.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "EventWait.h"
#include "ProgramFolder.h"
#include "SimWorldScope.h"
#include "WatchedWorldFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Lets QVector<Save> be a test data column. Qt needs this at global scope and ahead of the first
// use of the type.
Q_DECLARE_METATYPE(WatchedWorldFile::Save)

namespace {

// An unreadable or malformed file gives an empty object and no error, so a caller has to check for
// that before comparing.
QJsonObject ShippedWorld()
{
    QFile file(ProgramFolder::SourceData() + QStringLiteral("/usersetting/SimWorld.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The list values in Config.ini are base64 text. Line breaks and spaces are removed after
// decoding, so that the results compare equal to the plain ids in the world file.
QStringList Decoded(const QStringList &items)
{
    QStringList texts;
    for (const QString &item : items)
        texts << QString::fromUtf8(QByteArray::fromBase64(item.toUtf8())).remove('\n').remove(' ');
    return texts;
}

// The 5 is overwritten with the number of devices found; the paths themselves are not needed here.
int Found(const char *vid, const char *pid)
{
    int count = 5;
    UsbFinderC_FindHidDevicesByDefaultDeviceId(vid, pid, &count);
    return count;
}

// A receiver with its mouse, a second receiver when asked.
QByteArray WatchedWorld(bool secondReceiver, bool mouseOn)
{
    // %1 takes the second receiver or nothing, %2 the mouse's switch. One test replaces the text
    // "kind": 1 to break this world, so its spacing must stay as it is.
    return QStringLiteral(R"({
      "receivers": [
        {"id": "rx", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25, "address": "ABCDEF"}%1
      ],
      "mice": [
        {"id": "m", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rx", "on": %2}
      ]
    })")
        .arg(secondReceiver ? R"(, {"id": "rx2", "kind": 1, "vid": "3A1F", "pid": "0F14"})" : "",
             mouseOn ? "true" : "false")
        .toLatin1();
}

// The hot-plug callback is a plain function without a context argument, so its count lives outside
// the test, which sets it to zero before registering.
int hotPlugCalls = 0;
void CountHotPlug()
{
    ++hotPlugCalls;
}

// The warnings while the object lives, passed on to the handler before it
// (so that QTest::ignoreMessage still applies).
class SeenWarnings
{
public:
    // Keeps the handler in force in a static, where Handler() can reach it. Only one object may
    // live at a time: a second would store Handler() as its own predecessor and each message would
    // then call itself without end.
    SeenWarnings() { previous = qInstallMessageHandler(Handler); }
    ~SeenWarnings() { qInstallMessageHandler(previous); }
    // Finds the text anywhere in a warning. The list is static and is not cleared, so warnings
    // caught by an earlier object still count.
    static bool Contains(const QString &text) { return !seen.filter(text).isEmpty(); }

private:
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg)
            seen << message;
        // Messages of other types pass through here as well; they are just not remembered.
        previous(type, context, message);
    }
    static inline QStringList seen;
    static inline QtMessageHandler previous = nullptr;
};

// Leaves out the receiver's cid, mid and address, the paths and the mouse's switch, so that
// defaultsOfAMinimalWorld() sees what is filled in for them.
const char minimalWorld[] = R"({
  "receivers": [{"id": "rx", "kind": 1, "vid": "3A1F", "pid": "0F14"}],
  "mice": [{"id": "m", "cid": 7, "mid": 30, "vid": "3A1F", "pid": "0F10", "receiver": "rx"}]
})";

} // namespace

class TestHidUsbWorld : public QObject
{
    Q_OBJECT

private slots:
    void builtInWorldIsTheShippedOne()
    {
        const QJsonObject shipped = ShippedWorld();
        // Without this check, a file that could not be read would compare equal to a built-in
        // world that did not parse, both being empty.
        QVERIFY(!shipped.isEmpty());
        // Parsed objects are compared, so spacing and the order of keys may differ between the
        // two.
        QCOMPARE(QJsonDocument::fromJson(HidSim_BuiltInWorld()).object(), shipped);
    }

    void defaultWorldIsOneMouseOnItsReceiver()
    {
        SimWorldScope world;
        int count = 5;
        const char *const *paths = UsbFinderC_FindHidDevicesByDefaultDeviceId("3A1F", "0F14", &count);
        QCOMPARE(count, 1);
        const DeviceIdentity identity = UsbFinderC_GetDeviceInfo(paths[0], 0);
        QCOMPARE(int(identity.cid), 7);
        QCOMPARE(int(identity.mid), 25);
        QCOMPARE(int(identity.kind), 1);
        // On a receiver's path this tells whether its mouse answers; the watched-file tests below
        // see it turn false when the mouse is switched off.
        QVERIFY(UsbFinderC_GetDeviceOnLine(paths[0]));
        QCOMPARE(Found("3A1F", "0F10"), 0); // the mouse is not on its cable
    }

    void shippedWorldAgreesWithConfigIni()
    {
        const QString configPath = ProgramFolder::SourceData() + QStringLiteral("/usersetting/Config.ini");
        if (!QFile::exists(configPath))
            QSKIP("No Config.ini in the program data yet");
        QSettings config(configPath, QSettings::IniFormat);
        config.setIniCodec("UTF8");
        const QStringList vids = Decoded(config.value("Option/VID").toStringList());
        // value(0) gives an empty string for an empty list, so a missing CID fails the comparisons
        // below instead of reading past the end.
        const QString cid = Decoded(config.value("Option/CID").toStringList()).value(0);
        QStringList mids;
        // The Drive sections are numbered from 1 up to and including DeviceTotal.
        for (int n = 1; n <= config.value("Option/DeviceTotal").toInt(); ++n)
            mids << config.value(QStringLiteral("Drive%1/MID").arg(n)).toString();
        // Each receiver kind has its own list of product ids in the file. These four kinds are the
        // ones the world loader accepts; see the "receiver kind 2" row further down.
        const QMap<int, QString> pidKeyOfKind = {
            {0, "Wireless_PID"}, {4, "Wireless2_PID"}, {1, "Wireless4_PID"}, {5, "Wireless8_PID"}};

        const QJsonObject world = ShippedWorld();
        for (const QJsonValue value : world.value("receivers").toArray()) {
            const QJsonObject receiver = value.toObject();
            const QString pidKey = pidKeyOfKind.value(receiver.value("kind").toInt());
            QVERIFY(vids.contains(receiver.value("vid").toString()));
            QVERIFY2(Decoded(config.value("Option/" + pidKey).toStringList()).contains(receiver.value("pid").toString()),
                     qPrintable(pidKey));
            // The world holds the number as JSON, the ini file as text, so it is turned into text
            // first.
            QCOMPARE(QString::number(receiver.value("cid").toInt()), cid);
            QVERIFY(mids.contains(QString::number(receiver.value("mid").toInt())));
        }
        for (const QJsonValue value : world.value("mice").toArray()) {
            const QJsonObject mouse = value.toObject();
            QVERIFY(vids.contains(mouse.value("vid").toString()));
            // Mice are checked against the USB list, since their pid is the one they show on the
            // cable.
            QVERIFY(Decoded(config.value("Option/USB_PID").toStringList()).contains(mouse.value("pid").toString()));
            QCOMPARE(QString::number(mouse.value("cid").toInt()), cid);
            QVERIFY(mids.contains(QString::number(mouse.value("mid").toInt())));
        }
    }

    void worldNamedByTheEnvironment()
    {
        // Set before the world is first used, and removed after the inner block has ended that
        // world, so later tests get the default again.
        qputenv("VELTRANE_SIM_WORLD", (ProgramFolder::Fixtures() + "/hidusb/AllKinds.json").toLocal8Bit());
        {
            SimWorldScope world;
            QCOMPARE(Found("3A1F", "0F18"), 1);
            // The default world has a single receiver with this pid, so two of them prove that the
            // named file was loaded.
            QCOMPARE(Found("3A1F", "0F14"), 2);
        }
        qunsetenv("VELTRANE_SIM_WORLD");
    }

    void brokenWorldFileFallsBackToTheDefault()
    {
        QTemporaryDir folder;
        const QString broken = folder.filePath("Broken.json");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"receivers": [{"id": "rx", "kind": 3, "vid": "3A1F", "pid": "0F14"}]})");
        // Closing writes the buffered text to disk before the world reads the file.
        file.close();
        qputenv("VELTRANE_SIM_WORLD", broken.toLocal8Bit());
        {
            SimWorldScope world;
            // The world file is read at the first use and not when the scope is made, so the
            // expected warning is announced here, just ahead of Found().
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Broken\\.json refused: receiver 0: \"kind\""));
            QCOMPARE(Found("3A1F", "0F14"), 1);
            QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("receiver4k")));
        }
        qunsetenv("VELTRANE_SIM_WORLD");
    }

    // An edit of the world file reaches the running world as a plug would:
    // arrivals and removals call the hot-plug callback, a switched-off mouse
    // stops answering, a device that stays keeps its flash; a broken edit is
    // refused with the line a broken file gets at start and changes nothing.
    void editsOfTheWorldFileReachTheRunningWorld()
    {
        WatchedWorldFile file(WatchedWorld(false, true));
        SimWorldScope world;
        hotPlugCalls = 0;
        QVERIFY(StartUsbChanged(CountHotPlug, 600));
        // Registering already calls the callback once. The later counts of 2 and 3 build on this
        // one.
        QCOMPARE(hotPlugCalls, 1);
        // A press changes the stored DPI level, so the equal flash below means it was kept and not
        // rebuilt from factory values.
        QVERIFY(HidSim_MouseAction("m", HidSimDpiButton));
        const QByteArray flash = SimWorldScope::Flash("m");

        QVERIFY(file.Write(WatchedWorld(true, true)));
        // The QTRY macros run the event loop while they wait, which lets the change of the file be
        // noticed.
        QTRY_COMPARE_WITH_TIMEOUT(Found("3A1F", "0F14"), 2, eventWaitLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(hotPlugCalls, 2, eventWaitLimitMs);
        QCOMPARE(SimWorldScope::Flash("m"), flash);
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("rx")));

        // Switching the mouse is not an arrival or removal. The hot-plug count stays at 2 through
        // this edit and the refused one, or the final check for 3 would fail.
        QVERIFY(file.Write(WatchedWorld(true, false)));
        QTRY_VERIFY_WITH_TIMEOUT(!UsbFinderC_GetDeviceOnLine(world.Path("rx")), eventWaitLimitMs);

        SeenWarnings warnings;
        const QString refused = QStringLiteral("World.json refused: receiver 0: \"kind\" must be a whole number");
        // Announced before the write, because the warning arrives while the test waits. The text
        // is escaped since it is matched as a regular expression.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(refused)));
        // Besides the bad kind, this text drops the second receiver and switches the mouse on. If
        // any part of it were applied, one of the two checks after the wait would fail.
        QVERIFY(file.Write(WatchedWorld(false, true).replace("\"kind\": 1", "\"kind\": 1e10")));
        // The warning is the one visible sign that the edit was handled, as the world itself must
        // not change.
        QTRY_VERIFY_WITH_TIMEOUT(SeenWarnings::Contains(refused), eventWaitLimitMs);
        QCOMPARE(Found("3A1F", "0F14"), 2);
        QVERIFY(!UsbFinderC_GetDeviceOnLine(world.Path("rx")));

        QVERIFY(file.Write(WatchedWorld(false, true)));
        QTRY_COMPARE_WITH_TIMEOUT(Found("3A1F", "0F14"), 1, eventWaitLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(hotPlugCalls, 3, eventWaitLimitMs);
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("rx")));
        QCOMPARE(SimWorldScope::Flash("m"), flash);
    }

    // However an editor saves the file, each save reaches the running
    // world, also one that follows a save of another kind.
    void everyWayOfSavingIsNoticed_data()
    {
        using Save = WatchedWorldFile::Save;
        QTest::addColumn<QVector<Save>>("saves");
        // Repeating one kind of save catches a watch that notices the first save and then loses
        // the file. The last two rows do the same for changes from one kind to another.
        QTest::newRow("beside and renamed over it") << QVector<Save>{Save::Rename, Save::Rename, Save::Rename};
        QTest::newRow("in place") << QVector<Save>{Save::InPlace, Save::InPlace, Save::InPlace};
        QTest::newRow("deleted and created") << QVector<Save>{Save::DeleteAndCreate, Save::DeleteAndCreate,
                                                              Save::DeleteAndCreate};
        QTest::newRow("renamed over, the old file kept as a backup, then in place")
            << QVector<Save>{Save::RenameKeepingTheOld, Save::InPlace, Save::RenameKeepingTheOld, Save::InPlace};
        QTest::newRow("each after the others")
            << QVector<Save>{Save::Rename, Save::InPlace, Save::DeleteAndCreate, Save::InPlace, Save::Rename,
                             Save::DeleteAndCreate, Save::Rename};
    }

    void everyWayOfSavingIsNoticed()
    {
        QFETCH(QVector<WatchedWorldFile::Save>, saves);
        WatchedWorldFile file(WatchedWorld(false, true));
        SimWorldScope world;
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("rx")));
        QCoreApplication::processEvents(); // the watch, queued by the first use, begins
        bool mouseOn = true;
        for (const WatchedWorldFile::Save save : saves) {
            // Each save flips the switch, so each has its own visible effect: three saves give
            // off, on, off. A missed save leaves the old state and runs into the time limit.
            mouseOn = !mouseOn;
            QVERIFY(file.Write(WatchedWorld(false, mouseOn), save));
            QTRY_VERIFY_WITH_TIMEOUT(UsbFinderC_GetDeviceOnLine(world.Path("rx")) == mouseOn, eventWaitLimitMs);
        }
    }

    void defaultsOfAMinimalWorld()
    {
        SimWorldScope world(minimalWorld);
        QVERIFY(world.Loaded());
        // A path left out is built from vid, pid and id.
        QCOMPARE(QByteArray(world.Path("rx")), QByteArray("sim-hid/3A1F/0F14/rx"));
        QCOMPARE(QByteArray(world.Path("m")), QByteArray("sim-hid/3A1F/0F10/m"));
        const DeviceIdentity identity = UsbFinderC_GetDeviceInfo(world.Path("rx"), 0);
        QCOMPARE(int(identity.mid), 30); // the receiver names its mouse's model
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("rx")));
        OnlineAddressReport report{};
        QVERIFY(UsbFinderC_GetDeviceOnLineWithUsbAddress(world.Path("rx"), &report));
        // The world names no address, yet one is made up: at least one of these three bytes must
        // not be zero.
        QVERIFY(report.bytes[7] | report.bytes[8] | report.bytes[9]);
        QCOMPARE(UsbFinderC_GetVersion(world.Path("rx")), 0x0100);
        // A preset that shows the refused query leaves the caller's byte untouched.
        unsigned char mode = 0x73;
        QVERIFY(!UsbFinderC_GetLongRangeMode(world.Path("rx"), &mode));
        QCOMPARE(int(mode), 0x73);
    }

    void badWorldsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Both pieces lack their closing brace, so that a row can add a key to a valid device and
        // close it, which leaves that key as the only mistake.
        const QByteArray rx = R"({"id": "rx", "kind": 1, "vid": "3A1F", "pid": "0F14")";
        const QByteArray mouse = R"({"id": "m", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10")";
        auto world = [](const QByteArray &receivers, const QByteArray &mice) {
            return "{\"receivers\": [" + receivers + "], \"mice\": [" + mice + "]}";
        };
        // The second column is a part of the expected message, not the whole of it, and names the
        // rule that was broken.
        QTest::newRow("not JSON") << QByteArray("{") << "not JSON";
        QTest::newRow("a list") << QByteArray("[]") << "must be a JSON object";
        QTest::newRow("unknown top key") << QByteArray(R"({"devices": []})") << "unknown key \"devices\"";
        QTest::newRow("unknown receiver key") << world(rx + R"(, "colour": 1})", "") << "unknown key \"colour\"";
        QTest::newRow("receiver kind 2") << world(R"({"id": "rx", "kind": 2, "vid": "3A1F", "pid": "0F14"})", "")
                                         << "must be 0, 4, 1 or 5";
        QTest::newRow("missing pid") << world(R"({"id": "rx", "kind": 1, "vid": "3A1F"})", "") << "\"pid\" is missing";
        QTest::newRow("five-digit vid") << world(R"({"id": "rx", "kind": 1, "vid": "13A1F", "pid": "0F14"})", "")
                                        << "at most four hexadecimal digits";
        QTest::newRow("short address") << world(rx + R"(, "address": "12345"})", "") << "six hexadecimal digits";
        QTest::newRow("light bar of 6") << world(rx + R"(, "lightBar": [1,2,3,4,5,6]})", "") << "list of 7 numbers";
        QTest::newRow("LED code 4") << world(rx + R"(, "indicatorLeds": [1,2,4]})", "") << "outside 0..3";
        QTest::newRow("pairing mode") << world(rx + R"(, "pairing": "maybe"})", "") << "\"pairing\" must be";
        QTest::newRow("battery 101") << world("", mouse + R"(, "battery": 101})") << "from 0 to 100";
        // Numbers far beyond int are refused before any conversion.
        QTest::newRow("kind 1e10") << world(R"({"id": "rx", "kind": 1e10, "vid": "3A1F", "pid": "0F14"})", "")
                                   << "\"kind\" must be a whole number from 0 to 5";
        QTest::newRow("cid -1e300") << world(rx + R"(, "cid": -1e300})", "") << "\"cid\" must be a whole number";
        QTest::newRow("vid 1e10") << world(R"({"id": "rx", "kind": 1, "vid": 1e10, "pid": "0F14"})", "")
                                  << "\"vid\" must be a whole number from 0 to 65535";
        QTest::newRow("light bar holding 1e10") << world(rx + R"(, "lightBar": [1,2,3,4,5,6,1e10]})", "")
                                                << "\"lightBar\" holds a value outside";
        QTest::newRow("battery 50.5") << world("", mouse + R"(, "battery": 50.5})") << "from 0 to 100";
        QTest::newRow("cable kind 4") << world("", mouse + R"(, "cableKind": 4})") << "\"cableKind\"";
        // Ids are shared between receivers and mice, so a mouse may not take a receiver's. The
        // next row shows the same for paths.
        QTest::newRow("same id twice") << world(rx + "}", R"({"id": "rx", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10"})")
                                       << "id \"rx\" is used twice";
        QTest::newRow("same path twice")
            << world(rx + R"(, "path": "p"})", mouse + R"(, "cablePath": "p"})") << "path \"p\" is used twice";
        // A link to a receiver has to name one that exists, and a receiver takes a single mouse,
        // as the next row shows.
        QTest::newRow("unknown receiver") << world("", mouse + R"(, "receiver": "none"})") << "no receiver \"none\"";
        QTest::newRow("two mice on one receiver")
            << world(rx + "}", mouse + R"(, "receiver": "rx"}, {"id": "m2", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rx"})")
            << "paired receiver \"rx\" is used twice";
        // Both ends of a pairing may state the address, but then they have to agree.
        QTest::newRow("address not its receiver's")
            << world(rx + R"(, "address": "111111"})", mouse + R"(, "receiver": "rx", "address": "222222"})")
            << "differs from its receiver's";
    }

    void badWorldsAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // The default world is in place first, so that there is something for the refused one to
        // leave unchanged.
        SimWorldScope world;
        char error[256] = {};
        QVERIFY(!HidSim_LoadWorld(json.constData(), error, sizeof error));
        // The error text doubles as the failure message, so a mismatch prints what the loader
        // really said.
        QVERIFY2(QString::fromUtf8(error).contains(message), error);
        // The world before is kept.
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("receiver4k")));
    }
};

QTEST_GUILESS_MAIN(TestHidUsbWorld)
#include "tst_hidusb_world.moc"
