// The report connection's threading: one callback at a time on the report
// thread, a replaced callback, UsbServer_Exit that never waits for a running
// callback, and no deadlock when a callback waits for the GUI thread.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "EventWait.h"
#include "SimReportLog.h"
#include "SimWorldScope.h"
#include "ThreadSignal.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTest>

#include <atomic>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Ends the test run when the GUI thread does not get through in time: a
// deadlock would otherwise hang until CTest's time-out.
class Watchdog
{
public:
    explicit Watchdog(int milliseconds)
        : thread([this, milliseconds] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!done.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return finished; }))
                  qFatal("Deadlock: the GUI thread did not return from the device library within %d ms",
                         milliseconds);
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        done.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

// Makes a library thread wait until the GUI thread has run a queued call,
// as a blocking-queued signal does. (Posted by name so that no object made on
// one thread is used on the other behind ThreadSanitizer's back.)
class GuiThreadWaiter : public QObject
{
    Q_OBJECT

public:
    void WaitForGuiThread()
    {
        QMetaObject::invokeMethod(this, "Run", Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return ran; });
    }
    bool Ran()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }

public slots:
    void Run()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ran = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool ran = false;
};

std::atomic<int> firstCallbackReports{0};

void FirstCallback(const unsigned char *, int, const unsigned char *, int)
{
    ++firstCallbackReports;
}

std::atomic<int> stressCallbacks{0};

void CountingCallback(const unsigned char *, int, const unsigned char *, int)
{
    ++stressCallbacks;
}

// Callbacks the call log shows handed out after the call that ended their
// connection: the log takes each one when the library hands it over, and
// every UsbServerC_Start and UsbServer_Exit when it runs. Clears the log.
int LateCallbacksInTheLog()
{
    int late = 0;
    bool known = false; // the log may begin amid a connection
    QByteArray openPath;
    uint64_t lastSequence = 0;
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i) {
        // A full log drops its oldest lines while it is read: after a gap
        // the open connection is not known until the next start or exit.
        if (call.sequence != lastSequence + 1)
            known = false;
        lastSequence = call.sequence;
        if (!std::strcmp(call.function, "UsbServerC_Start")) {
            openPath = call.path;
            known = true;
        } else if (!std::strcmp(call.function, "UsbServer_Exit")) {
            openPath.clear();
            known = true;
        } else if (known && !std::strcmp(call.function, "ReportCallback") && openPath != call.path) {
            ++late;
        }
    }
    HidSim_ClearCalls();
    return late;
}

const char *Receiver()
{
    return SimWorldScope::Path("receiver4k");
}

void Open(UsbReportCallback callback = SimReportLog::Callback)
{
    UsbServerC_Start(Receiver(), Receiver(), callback);
}

} // namespace

class TestHidUsbConnection : public QObject
{
    Q_OBJECT

private slots:
    // The callback waits for the GUI thread (a blocking-queued signal) while
    // the GUI thread, not running its event loop, keeps calling the library
    // and closes the connection.
    void callbackWaitingForGuiThreadWhileItExits()
    {
        SimWorldScope world;
        GuiThreadWaiter gui;
        ThreadSignal entered;
        SimReportLog::SetHook([&](const SimReportLog::Report &) {
            entered.Raise();
            gui.WaitForGuiThread();
        });
        Open();
        UsbServer_ReadVersion();
        UsbServer_ReadConfig();
        QVERIFY(entered.Wait());

        QByteArray image(FlashDataMapSize, '\0');
        {
            Watchdog watchdog(eventWaitLimitMs);
            UsbFinderC_GetDeviceOnLine(Receiver());
            UsbServer_ReadBatteryLevel();
            ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(image.constData()));
            UsbServer_Exit();
            UsbServer_Exit(); // idempotent
        }
        QVERIFY(!gui.Ran());
        QTRY_VERIFY_WITH_TIMEOUT(gui.Ran(), eventWaitLimitMs);
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // The answers still queued when the connection closed never came.
        QCOMPARE(SimReportLog::Count(), 1);
    }

    void exitInsideTheCallback()
    {
        SimWorldScope world;
        SimReportLog::SetHook([](const SimReportLog::Report &) { UsbServer_Exit(); });
        Open();
        UsbServer_ReadVersion();
        UsbServer_ReadConfig();
        UsbServer_ReadBatteryLevel();
        QVERIFY(SimReportLog::WaitForCount(1));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 1);
        UsbServer_Exit();
    }

    void exitWhileAReportIsDue()
    {
        SimWorldScope world;
        HidSim_SetReportLatency(300);
        Open();
        UsbServer_ReadVersion();
        UsbServer_Exit();
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 0);
    }

    void secondStartOnThePathReplacesTheCallbackAndKeepsTheQueue()
    {
        SimWorldScope world;
        firstCallbackReports = 0;
        HidSim_SetReportLatency(100);
        Open(FirstCallback);
        UsbServer_ReadVersion();
        UsbServer_ReadConfig();
        Open(SimReportLog::Callback);
        QVERIFY(SimReportLog::WaitForCount(2));
        QCOMPARE(firstCallbackReports.load(), 0);
        QCOMPARE(SimReportLog::Reports().at(0).event, int(HidEventVersion));
    }

    void startOnAnotherPathDropsTheQueue()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        QVERIFY(HidSim_SetMousePower("m4k", false));
        const char *receiver = world.Path("rx4k");
        UsbServerC_Start(receiver, receiver, SimReportLog::Callback);
        UsbServer_ReadAllFlashData(); // waits for the mouse
        const char *cable = world.Path("m8k");
        UsbServerC_Start(cable, cable, SimReportLog::Callback);
        QVERIFY(HidSim_SetMousePower("m4k", true));
        UsbServerC_Start(receiver, receiver, SimReportLog::Callback);
        UsbServer_ReadVersion();
        QVERIFY(SimReportLog::WaitForCount(1));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 1);
        QCOMPARE(SimReportLog::Reports().at(0).event, int(HidEventVersion));
    }

    void oneCallbackAtATime()
    {
        SimWorldScope world;
        SimReportLog::SetHook([](const SimReportLog::Report &) { std::this_thread::yield(); });
        Open();
        auto ask = [] {
            for (int i = 0; i < 40; ++i) {
                UsbServer_ReadCurrentDPI();
                UsbFinderC_GetDeviceOnLine(Receiver());
            }
        };
        std::thread first(ask);
        std::thread second(ask);
        first.join();
        second.join();
        QVERIFY(SimReportLog::WaitForCount(80));
        QCOMPARE(SimReportLog::MostAtOnce(), 1);
        const QList<SimReportLog::Report> reports = SimReportLog::Reports();
        for (const SimReportLog::Report &report : reports)
            QCOMPARE(report.threadId, reports.first().threadId);
    }

    // Exits and starts on another path race the report thread while another
    // thread keeps asking: once either call has returned, no callback of the
    // connection it ended starts.
    void noCallbackStartsAfterItsConnectionEnded()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const char *receiver = world.Path("rx4k");
        const char *cable = world.Path("m8k");
        // The asker outruns the report thread: its dropped requests are expected.
        QLoggingCategory::setFilterRules(QStringLiteral("veltrane.hidusb.warning=false"));
        stressCallbacks = 0;
        int late = 0;
        std::atomic<bool> asking{true};
        std::thread asker([&asking] {
            while (asking) {
                UsbServer_ReadCurrentDPI();
                UsbServer_ReadVersion();
                std::this_thread::yield();
            }
        });
        constexpr int wantedCallbacks = 50000;
        // As many rounds as the report thread needs for that many callbacks:
        // on a busy machine it runs less often, so a round delivers fewer. A
        // thread that delivers none at all ends the test.
        QDeadlineTimer stalled(eventWaitLimitMs);
        int delivered = 0;
        for (int round = 1; stressCallbacks < wantedCallbacks && !stalled.hasExpired(); ++round) {
            UsbServerC_Start(receiver, receiver, CountingCallback);
            std::this_thread::yield();
            UsbServerC_Start(cable, cable, CountingCallback);
            std::this_thread::yield();
            UsbServer_Exit();
            if (round % 20 == 0) // well within the log's capacity
                late += LateCallbacksInTheLog();
            if (stressCallbacks != delivered) {
                delivered = stressCallbacks;
                stalled.setRemainingTime(eventWaitLimitMs);
            }
        }
        asking = false;
        asker.join();
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        late += LateCallbacksInTheLog();
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(stressCallbacks >= wantedCallbacks, qPrintable(QString::number(stressCallbacks)));
        QCOMPARE(late, 0);
    }

    void latencyDelaysEveryReport()
    {
        SimWorldScope world;
        HidSim_SetReportLatency(100);
        Open();
        QElapsedTimer timer;
        timer.start();
        UsbServer_ReadVersion();
        UsbServer_ReadConfig();
        QVERIFY(SimReportLog::WaitForCount(2));
        QVERIFY(timer.elapsed() >= 200);
    }

    // Everything gone, also the report thread; the library starts afresh.
    void resetEndsEverything()
    {
        SimWorldScope world;
        Open();
        UsbServer_ReadVersion();
        QVERIFY(SimReportLog::WaitForCount(1));
        HidSim_Reset();
        QVERIFY(!UsbServer_ReadVersion());
        QCOMPARE(HidSim_CallCount(), 1);
        Open();
        QVERIFY(UsbServer_ReadVersion());
        QVERIFY(SimReportLog::WaitForCount(2));
    }
};

QTEST_GUILESS_MAIN(TestHidUsbConnection)
#include "tst_hidusb_connection.moc"
