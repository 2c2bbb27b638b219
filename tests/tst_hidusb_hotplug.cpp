// Hot-plug notification: the first call inside StartUsbChanged, later ones
// posted to the registering (GUI) thread, none to a replaced or stopped
// callback.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "EventWait.h"
#include "SimWorldScope.h"

#include <QTest>

#include <thread>

namespace {

// Tally for one callback. The callbacks take no argument, so they reach their tallies as globals,
// which init() resets before each test.
struct Calls {
    int count = 0;
    uint64_t lastThread = 0;
    bool wrongThread = false;
};

uint64_t guiThread = 0;
Calls callsA;
Calls callsB;
// Set by Start() for the length of the registration, so Count() can tell a synchronous call from
// one delivered later by the event loop.
bool insideStart = false;
int callsDuringStart = 0;

void Count(Calls &calls)
{
    ++calls.count;
    calls.lastThread = HidSim_ThreadId();
    // Sticky: one delivery on another thread stays visible even if later ones arrive on the right
    // thread.
    calls.wrongThread = calls.wrongThread || calls.lastThread != guiThread;
    if (insideStart)
        ++callsDuringStart;
}

void CallbackA()
{
    Count(callsA);
}

void CallbackB()
{
    Count(callsB);
}

// Registers B from inside its own first call, as the device list does when
// its callback's work leads to another registration.
void CallbackRegisteringB()
{
    Count(callsA);
    // The count check keeps a later call from registering B again. StartUsbChanged is called
    // directly because Start() would clear insideStart while the outer registration is still
    // running.
    if (callsA.count == 1)
        StartUsbChanged(CallbackB, 600);
}

bool Start(UsbChangedCallback callback)
{
    insideStart = true;
    const bool started = StartUsbChanged(callback, 600);
    insideStart = false;
    return started;
}

void Settle()
{
    // Posted calls are queued events; two rounds let a call posted from
    // inside a delivered one run as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestHidUsbHotPlug : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs init() on the test's thread before each test and data row, so Count() knows
        // the expected thread before a callback is registered.
        guiThread = HidSim_ThreadId();
        callsA = Calls();
        callsB = Calls();
        callsDuringStart = 0;
    }

    void firstCallIsSynchronous()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        QCOMPARE(callsA.count, 1);
        QCOMPARE(callsDuringStart, 1);
        QVERIFY(!callsA.wrongThread);
        Settle();
        QCOMPARE(callsA.count, 1);
    }

    void arrivalAndRemovalArePosted_data()
    {
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<bool>("plugged");
        // receiver4k starts plugged in and mouse25 off its cable, so both rows are real changes:
        // one removal, one arrival.
        QTest::newRow("receiver out") << QByteArray("receiver4k") << false;
        QTest::newRow("cable in") << QByteArray("mouse25") << true;
    }

    void arrivalAndRemovalArePosted()
    {
        QFETCH(QByteArray, device);
        QFETCH(bool, plugged);
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        QVERIFY(HidSim_SetPlugged(device.constData(), plugged));
        QCOMPARE(callsA.count, 1); // not inside the change
        // The wait processes events, which lets the posted call run: 1 from registering plus 1 for
        // the change.
        QTRY_COMPARE_WITH_TIMEOUT(callsA.count, 2, eventWaitLimitMs);
        QVERIFY(!callsA.wrongThread);
    }

    void changesOnOtherThreadsStillCallOnTheGuiThread()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        // join() ends the changing thread first; the call then has to come through this thread's
        // event loop.
        std::thread([] { HidSim_SetPlugged("receiver4k", false); }).join();
        QTRY_COMPARE_WITH_TIMEOUT(callsA.count, 2, eventWaitLimitMs);
        QVERIFY(!callsA.wrongThread);
    }

    void changesBeforeTheCallRunGiveOneCall()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        // No events are processed between these changes, so they share one pending call: 1 first
        // call + 1 posted = 2, not 4.
        HidSim_SetPlugged("receiver4k", false);
        HidSim_SetPlugged("receiver4k", true);
        HidSim_SetPlugged("mouse25", true);
        Settle();
        QCOMPARE(callsA.count, 2);
    }

    void noCallWithoutArrivalOrRemoval()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        HidSim_SetMousePower("mouse25", false); // the receiver stays plugged in
        HidSim_MouseAction("mouse25", HidSimDpiButton);
        HidSim_SetPlugged("receiver4k", true); // already in
        Settle();
        QCOMPARE(callsA.count, 1);
    }

    void noCallAfterStop()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        HidSim_SetPlugged("receiver4k", false); // posted ...
        StopUsbChanged();                       // ... and stopped before it runs
        HidSim_SetPlugged("receiver4k", true);
        Settle();
        QCOMPARE(callsA.count, 1);
    }

    void postedCallNeverReachesAReplacedCallback()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        HidSim_SetPlugged("receiver4k", false); // posted for A
        // B registers while A's call is still queued. That call must be dropped, not handed to B,
        // so both counts stay at 1 after Settle().
        QVERIFY(Start(CallbackB));
        QCOMPARE(callsB.count, 1);
        Settle();
        QCOMPARE(callsA.count, 1);
        QCOMPARE(callsB.count, 1); // B's own first call already saw the change
        HidSim_SetPlugged("receiver4k", true);
        QTRY_COMPARE_WITH_TIMEOUT(callsB.count, 2, eventWaitLimitMs);
        QCOMPARE(callsA.count, 1);
    }

    void registrationInsideTheFirstCall()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackRegisteringB));
        QCOMPARE(callsA.count, 1);
        QCOMPARE(callsB.count, 1);
        // B's first call runs nested in A's, before the outer StartUsbChanged returns, hence two.
        // B stays registered afterwards: the later removal reaches B and not A.
        QCOMPARE(callsDuringStart, 2);
        HidSim_SetPlugged("receiver4k", false);
        Settle();
        QCOMPARE(callsA.count, 1);
        QCOMPARE(callsB.count, 2);
    }

    void nullCallbackRegistersNothing()
    {
        SimWorldScope world;
        QVERIFY(Start(CallbackA));
        // The refused null still ends A's registration: the removal below brings A no second call.
        QVERIFY(!StartUsbChanged(nullptr, 600));
        HidSim_SetPlugged("receiver4k", false);
        Settle();
        QCOMPARE(callsA.count, 1);
    }

    void resetRemovesTheCallback()
    {
        {
            // The inner block destroys the scope object with a call still queued. Neither that
            // call nor the change made afterwards may reach CallbackA.
            SimWorldScope world;
            QVERIFY(Start(CallbackA));
            HidSim_SetPlugged("receiver4k", false);
        }
        HidSim_SetPlugged("receiver4k", false); // a change in the fresh world
        Settle();
        QCOMPARE(callsA.count, 1);
    }
};

// Creates a QCoreApplication without a GUI; the queued calls need it to be delivered.
QTEST_GUILESS_MAIN(TestHidUsbHotPlug)
#include "tst_hidusb_hotplug.moc"
