// The picture-screen dialog's dormant clock synchronisation against the
// simulated library: the date-and-time report, its checksum, the tries of one
// exchange and what counts as a failed one, the skipped turns, the clock's
// cadence, the path scan's bound; and the dialog's thread, which ends with
// its owner.

#include "CoreGlobalsScope.h"
#include "EventWait.h"
#include "ManualTime.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"

#include "settings/InputPicA.h"

#include "core/device/DeviceListGlobals.h"
#include "core/device/ScreenClock.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A thread's own signals, taken on that thread and read by the test through
// the atomics alone. A spy would append on the thread while the test reads
// it, and a functor slot would be freed with the thread after a join the
// thread sanitizer cannot see (Qt's own wait): a named slot leaves nothing
// of ours behind in the connection.
class ThreadSignals : public QObject
{
    Q_OBJECT

public:
    void Watch(QThread &thread)
    {
        connect(&thread, SIGNAL(started()), this, SLOT(Started()), Qt::DirectConnection);
        connect(&thread, SIGNAL(finished()), this, SLOT(Finished()), Qt::DirectConnection);
    }

    std::promise<void> started;
    std::atomic<int> finished{0};

private slots:
    void Started() { started.set_value(); }
    void Finished() { ++finished; }
};

using ScreenClock::Report;

int Exchanges()
{
    return SimCallLog::Calls("UsbFinderC_ReadWriteDeviceData").size();
}

int Opens()
{
    return SimCallLog::Calls("UsbFinderC_OpenDevice").size();
}

QByteArray Bytes(const Report &report, int from, int count)
{
    return QByteArray(reinterpret_cast<const char *>(report.data()) + from, count);
}

void ScriptReplies(const std::vector<int> &replies)
{
    QVERIFY(HidSim_ScriptRawReplies(replies.data(), int(replies.size())));
}

// Nine 1K receivers of one product id: more than one search takes.
QByteArray NineReceivers()
{
    QByteArray receivers;
    for (int i = 1; i <= 9; ++i)
        receivers += QByteArray(i > 1 ? "," : "") + "{\"id\": \"screen" + QByteArray::number(i)
                     + "\", \"kind\": 0, \"vid\": \"3A1F\", \"pid\": \"0F20\"}";
    return "{\"receivers\": [" + receivers + "], \"mice\": []}";
}

} // namespace

class TestScreenClock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SimWorldScope> world;

private slots:
    void init()
    {
        world = std::make_unique<SimWorldScope>();
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        ScreenClockState::Reset();
        DeviceListState::Reset();
        world.reset();
    }

    // --- the report

    void reportCarriesLocalDateAndTime()
    {
        const Report report = ScreenClock::ClockReport(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5)));
        QCOMPARE(Bytes(report, 0, 3), QByteArray("\x0A\x00\x10", 3));
        QCOMPARE(Bytes(report, 3, 8), QByteArray("\x07\xEA\x01\x01\x00\x00\x05\x04", 8)); // a Thursday
        const Report sunday = ScreenClock::ClockReport(QDateTime(QDate(2025, 12, 28), QTime(23, 59, 58)));
        QCOMPARE(Bytes(sunday, 3, 8), QByteArray("\x07\xE9\x0C\x1C\x17\x3B\x3A\x07", 8));
    }

    void checksum_data()
    {
        QTest::addColumn<QByteArray>("leading"); // the first bytes; the rest up to byte 38 zero
        QTest::addColumn<int>("checksum");

        QTest::newRow("all zero") << QByteArray() << 0x55;
        QTest::newRow("sum 0x55") << QByteArray("\x50\x05", 2) << 0x00;
        QTest::newRow("sum 0x56 wraps") << QByteArray("\x56", 1) << 0xFF;
        QTest::newRow("sum over 0xFF") << QByteArray("\xFF\xFF\x57", 3) << 0x00;
    }

    void checksum()
    {
        QFETCH(QByteArray, leading);
        QFETCH(int, checksum);
        Report report{};
        std::copy(leading.begin(), leading.end(), report.begin());
        report.back() = 0x77; // not counted
        QCOMPARE(int(ScreenClock::ComputeReportChecksum(report)), checksum);
        QCOMPARE(ScreenClock::CheckReportChecksum(report), checksum == 0x77);
        report.back() = quint8(checksum);
        QVERIFY(ScreenClock::CheckReportChecksum(report));
    }

    // --- one exchange and its tries

    void exchangeTries_data()
    {
        QTest::addColumn<std::vector<int>>("replies");
        QTest::addColumn<int>("refused"); // exchanges the library refuses first
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("answered");

        const int checksum = HidSimRawReplyWrongChecksum;
        const int byte2 = HidSimRawReplyWrongByte2;
        QTest::newRow("true echo") << std::vector<int>{} << 0 << 1 << true;
        QTest::newRow("wrong last byte") << std::vector<int>{checksum} << 0 << 2 << true;
        QTest::newRow("wrong byte 2, valid checksum") << std::vector<int>{byte2} << 0 << 2 << true;
        QTest::newRow("refused twice") << std::vector<int>{} << 2 << 3 << true;
        QTest::newRow("four failures") << std::vector<int>{checksum, byte2, checksum, byte2} << 0 << 5 << true;
        QTest::newRow("five failures") << std::vector<int>{byte2, byte2, checksum, checksum, byte2} << 0 << 5 << false;
        QTest::newRow("five refused") << std::vector<int>{} << 5 << 5 << false;
    }

    void exchangeTries()
    {
        QFETCH(std::vector<int>, replies);
        QFETCH(int, refused);
        QFETCH(int, tries);
        QFETCH(bool, answered);
        QVERIFY(UsbFinderC_OpenDevice(SimWorldScope::Path("receiver4k")));
        ScriptReplies(replies);
        QVERIFY(HidSim_FailNext("UsbFinderC_ReadWriteDeviceData", refused));
        const Report report = ScreenClock::ClockReport(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5)));

        const std::optional<Report> reply = ScreenClock::SendReportWithRetry(report);

        QCOMPARE(Exchanges(), tries);
        QCOMPARE(reply.has_value(), answered);
        if (answered) {
            // The echo of the report as sent: its checksum in place.
            Report sent = report;
            sent.back() = ScreenClock::ComputeReportChecksum(sent);
            QCOMPARE(Bytes(*reply, 0, 40), Bytes(sent, 0, 40));
        }
        // Nothing is left over for the next turn: it starts from its first try.
        HidSim_ClearCalls();
        QVERIFY(ScreenClock::SendReportWithRetry(report));
        QCOMPARE(Exchanges(), 1);
    }

    // --- a turn of the clock

    void turnSkippedOrSent_data()
    {
        QTest::addColumn<QString>("path"); // empty: no path found
        QTest::addColumn<bool>("openRefused");
        QTest::addColumn<int>("opens");
        QTest::addColumn<int>("exchanges");
        QTest::addColumn<bool>("sent");

        QTest::newRow("no path") << QString() << false << 0 << 0 << false;
        QTest::newRow("open refused") << "receiver4k" << true << 1 << 0 << false;
        QTest::newRow("device gone") << "nothing" << false << 1 << 0 << false;
        QTest::newRow("sent") << "receiver4k" << false << 1 << 1 << true;
    }

    void turnSkippedOrSent()
    {
        QFETCH(QString, path);
        QFETCH(bool, openRefused);
        QFETCH(int, opens);
        QFETCH(int, exchanges);
        QFETCH(bool, sent);
        if (!path.isEmpty()) {
            const char *simPath = SimWorldScope::Path(qPrintable(path));
            ScreenClockState::UsePaths(QStringList(simPath ? QString::fromLatin1(simPath) : QStringLiteral("sim-hid/none")));
        }
        QVERIFY(HidSim_FailNext("UsbFinderC_OpenDevice", openRefused ? 1 : 0));

        QCOMPARE(ScreenClock::SendClockTurn(QDateTime::currentDateTime()), sent);

        QCOMPARE(Opens(), opens);
        QCOMPARE(Exchanges(), exchanges);
    }

    void clockSendsEveryTenSeconds()
    {
        ManualTime time;
        InputPicA dialog;
        dialog.StartClockSync(false);
        time.Advance(20000);
        QCOMPARE(Opens(), 0);

        dialog.StartClockSync(true);
        // The scan ran at once, with no vendor id: nothing found.
        QVERIFY(ScreenClock::screenDevicePaths.isEmpty());
        QCOMPARE(SimCallLog::Calls("UsbChangedCallback").size(), 1);
        time.Advance(10000);
        QCOMPARE(Opens(), 0); // an empty path list skips the turn

        ScreenClockState::UsePaths(QStringList(SimWorldScope::PathText("receiver4k")));
        time.Advance(9800);
        QCOMPARE(Opens(), 0);
        time.Advance(200);
        QCOMPARE(Opens(), 1);
        QCOMPARE(Exchanges(), 1);
        time.Advance(10000);
        QCOMPARE(Opens(), 2);
    }

    // --- the path scan

    void scanTakesAtMostEightPathsPerSearch()
    {
        QVERIFY(world->Load(NineReceivers()));
        DeviceListState::UsePidLists({QStringLiteral("0F20"), QString()}, {QStringLiteral("0F99")});
        ScreenClockState::UseVendorId(QStringLiteral("3A1F"));
        HidSim_ReportMorePaths(1);

        ScreenClock::ScanHidPaths();

        QCOMPARE(ScreenClock::screenDevicePaths.size(), ScreenClock::pathsPerSearch);
        QCOMPARE(ScreenClock::screenDevicePaths.first(), SimWorldScope::PathText("screen1"));
        const QList<HidSimCall> searches = SimCallLog::Calls("UsbFinderC_FindHidDevicesByDeviceId");
        QCOMPARE(searches.size(), 2); // the empty item is no product id
        QCOMPARE(SimCallLog::Argument(searches.first(), "max"), QStringLiteral("8"));

        // A scan anew forgets the paths before.
        ScreenClockState::UseVendorId(QString());
        ScreenClock::ScanHidPaths();
        QVERIFY(ScreenClock::screenDevicePaths.isEmpty());
    }

    // --- the dialog's thread

    void runningThreadEndsWithItsOwner()
    {
        auto dialog = std::make_unique<InputPicA>();
        MyThread &thread = dialog->Thread();
        ThreadSignals seen;
        seen.Watch(thread);
        thread.start();
        QCOMPARE(seen.started.get_future().wait_for(std::chrono::milliseconds(eventWaitLimitMs)),
            std::future_status::ready);
        QVERIFY(thread.isRunning());

        dialog.reset();

        QCOMPARE(seen.finished.load(), 1);
    }
};

QTEST_MAIN(TestScreenClock)
#include "tst_screenclock.moc"
