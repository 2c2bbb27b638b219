/*
 * Checks the signal hub PostMsg against one table that holds its signals, how they cross threads
 * and a call that emits them. The data functions turn table rows into test rows, and RowFor leads
 * from a signature back to its row. Many emits run on helper threads while the test's own thread
 * plays the GUI thread: whether it processes events or stands still decides if a waiting emitter
 * can return. The hub is shared by the tests, so connections must end with the test that made
 * them.
 */
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "EventWait.h"

#include "core/device/HubConnect.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"

namespace {

using Emitter = std::function<void(PostMsg *)>;

// What the tests know of one hub signal. The two flags decide the expected delivery from another
// thread: a blocking or a queueable signal arrives, one that is neither is dropped.
struct HubRow
{
    // In Qt's normalized form, without const and reference marks, because it is compared with
    // methodSignature() and looked up with indexOfSignal().
    const char *signature;
    bool blocking;   // the device-data signals
    bool queueable;  // all parameters can travel through a queued connection
    // Calls the signal's emitter on the given hub with fixed sample arguments.
    Emitter fire;
};

// The hub's signals in declaration order, with their parameter lists.
const std::vector<HubRow> &HubTable()
{
    // Static, so the address sent with SigRGBValue stays valid after the emit and the lambda can
    // use it without a capture.
    static DongleRGB rgb{};
    static const std::vector<HubRow> rows = {
        {"SigChangeMainDialog(int)", false, true, [](PostMsg *h) { h->EmitSigChangeMainDialog(1); }},
        {"SigChangeSize(int)", false, true, [](PostMsg *h) { h->EmitSigChangeSize(1); }},
        {"SigUpDataConfigUI(int,int,bool)", true, true, [](PostMsg *h) { h->EmitSigUpDataConfigUI(4, 1, true); }},
        {"SigUpDataLightUIButton(FlashDataMap)", true, false, [](PostMsg *h) { h->EmitSigUpDataLightUIButton(FlashDataMap()); }},
        {"SigUpDataLightLight(FlashDataMap)", true, false, [](PostMsg *h) { h->EmitSigUpDataLightLight(FlashDataMap()); }},
        {"SigUpDataLightSensor(FlashDataMap)", true, false, [](PostMsg *h) { h->EmitSigUpDataLightSensor(FlashDataMap()); }},
        {"SigUpDataLightUIA(FlashDataMap)", false, false, [](PostMsg *h) { h->EmitSigUpDataLightUIA(FlashDataMap()); }},
        {"SigUpDataSensorUIB(FlashDataMap)", false, false, [](PostMsg *h) { h->EmitSigUpDataSensorUIB(FlashDataMap()); }},
        {"SigUpDataButtonUIC(FlashDataMap)", false, false, [](PostMsg *h) { h->EmitSigUpDataButtonUIC(FlashDataMap()); }},
        {"SigButtonToMacro(FlashDataMap,int)", false, false, [](PostMsg *h) { h->EmitSigButtonToMacro(FlashDataMap(), 2); }},
        {"SigSelectMouseInfo(DeviceAllInfo)", false, false, [](PostMsg *h) { h->EmitSigSelectMouseInfo(DeviceAllInfo()); }},
        {"SigMouseOffLineo(int)", false, true, [](PostMsg *h) { h->EmitSigMouseOffLineo(0); }},
        {"SigMainPageChange()", false, true, [](PostMsg *h) { h->EmitSigMainPageChange(); }},
        {"SigSecondPageChange()", false, true, [](PostMsg *h) { h->EmitSigSecondPageChange(); }},
        {"SigUpPageLight()", false, true, [](PostMsg *h) { h->EmitSigUpPageLight(); }},
        {"SigAddMacroButton()", false, true, [](PostMsg *h) { h->EmitSigAddMacroButton(); }},
        {"SigDeleteMacroButton(QString)", false, true, [](PostMsg *h) { h->EmitSigDeleteMacroButton("m"); }},
        {"SigMacroDownLoadData(QString,int)", false, true, [](PostMsg *h) { h->EmitSigMacroDownLoadData("m", 1); }},
        {"SigUpDataMacro(QString,int)", false, true, [](PostMsg *h) { h->EmitSigUpDataMacro("m", 1); }},
        {"SigUpDataParam(int)", false, true, [](PostMsg *h) { h->EmitSigUpDataParam(0); }},
        {"SigUpDataReportRate(int)", true, true, [](PostMsg *h) { h->EmitSigUpDataReportRate(16); }},
        {"SigUpDataDPI(int)", true, true, [](PostMsg *h) { h->EmitSigUpDataDPI(2); }},
        {"SigUpDataDPILed(FlashDataMap)", true, false, [](PostMsg *h) { h->EmitSigUpDataDPILed(FlashDataMap()); }},
        {"SigTimerStop()", false, true, [](PostMsg *h) { h->EmitSigTimerStop(); }},
        {"SigButtonEnable(int)", false, true, [](PostMsg *h) { h->EmitSigButtonEnable(1); }},
        {"SigLabelText(int,QString)", false, true, [](PostMsg *h) { h->EmitSigLabelText(1, "v1.05"); }},
        {"SigLabelTextB(QString,QString)", false, true, [](PostMsg *h) { h->EmitSigLabelTextB("v1.05", "true"); }},
        {"SigCloseUpdate()", false, true, [](PostMsg *h) { h->EmitSigCloseUpdate(); }},
        {"SigProgress(int,int)", false, true, [](PostMsg *h) { h->EmitSigProgress(50, 1); }},
        {"SigBattery(bool,int,bool)", true, true, [](PostMsg *h) { h->EmitSigBattery(true, 80, false); }},
        {"SigAutoRepair(int)", false, true, [](PostMsg *h) { h->EmitSigAutoRepair(1); }},
        {"SigAutoRepairProgress(int)", false, true, [](PostMsg *h) { h->EmitSigAutoRepairProgress(10); }},
        {"SigChangeLanguage(int)", false, true, [](PostMsg *h) { h->EmitSigChangeLanguage(2); }},
        {"SigLanguageSameA(int)", false, true, [](PostMsg *h) { h->EmitSigLanguageSameA(1); }},
        {"SigLanguageSameB(int)", false, true, [](PostMsg *h) { h->EmitSigLanguageSameB(1); }},
        {"SigCloseOffOnline()", false, true, [](PostMsg *h) { h->EmitSigCloseOffOnline(); }},
        {"SigSetMacroPage()", false, true, [](PostMsg *h) { h->EmitSigSetMacroPage(); }},
        {"SigStartRecord(int)", false, true, [](PostMsg *h) { h->EmitSigStartRecord(1); }},
        {"SigUpDateButton(bool)", false, true, [](PostMsg *h) { h->EmitSigUpDateButton(true); }},
        {"SigMacroRename(QString,QString)", false, true, [](PostMsg *h) { h->EmitSigMacroRename("a", "b"); }},
        {"SigSetver(int)", false, true, [](PostMsg *h) { h->EmitSigSetver(4); }},
        {"SigCloseProgress()", false, true, [](PostMsg *h) { h->EmitSigCloseProgress(); }},
        {"SigRGBValue(DongleRGB*)", true, false, [](PostMsg *h) { h->EmitSigRGBValue(&rgb); }},
        {"SigLongRangeMode(bool)", true, true, [](PostMsg *h) { h->EmitSigLongRangeMode(true); }},
        {"SigForm()", true, true, [](PostMsg *h) { h->EmitSigForm(); }},
        {"SigFormB()", false, true, [](PostMsg *h) { h->EmitSigFormB(); }},
        {"SigEnterKey()", false, true, [](PostMsg *h) { h->EmitSigEnterKey(); }},
        {"SigFormReset()", true, true, [](PostMsg *h) { h->EmitSigFormReset(); }},
        {"SigHideModel(int)", false, true, [](PostMsg *h) { h->EmitSigHideModel(1); }},
        {"SigContinue(int)", false, true, [](PostMsg *h) { h->EmitSigContinue(1); }},
        {"SigMouseIndex(int)", false, true, [](PostMsg *h) { h->EmitSigMouseIndex(1); }},
        {"SigUpdateStart()", false, true, [](PostMsg *h) { h->EmitSigUpdateStart(); }},
        {"SigCheckUpdate()", false, true, [](PostMsg *h) { h->EmitSigCheckUpdate(); }},
        {"SigRepairCheckUpdate()", false, true, [](PostMsg *h) { h->EmitSigRepairCheckUpdate(); }},
        {"SigSetNewVer()", false, true, [](PostMsg *h) { h->EmitSigSetNewVer(); }},
        {"SigLightToFrom(int)", false, true, [](PostMsg *h) { h->EmitSigLightToFrom(1); }},
        {"SigButtonCheck()", false, true, [](PostMsg *h) { h->EmitSigButtonCheck(); }},
        {"SigAllLanguage(int)", false, true, [](PostMsg *h) { h->EmitSigAllLanguage(2); }},
        {"SigUpdateFrame(bool)", false, true, [](PostMsg *h) { h->EmitSigUpdateFrame(true); }},
        {"SigAddSensor(int)", false, true, [](PostMsg *h) { h->EmitSigAddSensor(1); }},
        {"SigAddReport(int)", false, true, [](PostMsg *h) { h->EmitSigAddReport(1); }},
        {"SigAddLOD(QString)", false, true, [](PostMsg *h) { h->EmitSigAddLOD("1mm"); }},
        {"SigDebunce(QString)", false, true, [](PostMsg *h) { h->EmitSigDebunce("4ms"); }},
        {"SigAddConfig(QString)", false, true, [](PostMsg *h) { h->EmitSigAddConfig("1"); }},
        {"SigAddVer(int,QString)", false, true, [](PostMsg *h) { h->EmitSigAddVer(0, "v1.05"); }},
        {"SigAddUpdate(int,bool)", false, true, [](PostMsg *h) { h->EmitSigAddUpdate(1, true); }},
        {"Sig20KOpen(bool)", false, true, [](PostMsg *h) { h->EmitSig20KOpen(true); }},
        {"SigtVis(int)", false, true, [](PostMsg *h) { h->EmitSigtVis(0); }},
        {"SigIsUsb(bool,bool)", false, true, [](PostMsg *h) { h->EmitSigIsUsb(true, true); }},
        {"SigMouseGone()", false, true, [](PostMsg *h) { h->EmitSigMouseGone(); }},
    };
    return rows;
}

// The reference points into the static table and stays valid. A signature without a row ends the
// whole test process, as no sensible row could be returned.
const HubRow &RowFor(const QByteArray &signature)
{
    for (const HubRow &row : HubTable()) {
        if (signature == row.signature)
            return row;
    }
    qFatal("no row %s", signature.constData());
}

// One data row per hub signal, or per device-data signal only.
void AddHubRows(bool deviceDataOnly)
{
    QTest::addColumn<QByteArray>("signature");
    for (const HubRow &row : HubTable()) {
        if (row.blocking || !deviceDataOnly)
            QTest::newRow(row.signature) << QByteArray(row.signature);
    }
}

// Builds at run time what the SIGNAL() macro builds from a literal: the code digit followed by the
// signature, so "SigForm()" becomes "2SigForm()".
QByteArray SignalCode(const char *signature)
{
    return QByteArray::number(QSIGNAL_CODE) + signature;
}

// A receiver in the test's (GUI) thread.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Atomic because the slot runs on the GUI thread while an emitter thread reads the count.
    std::atomic<int> hits{0};
    std::atomic<bool> ranOnGuiThread{false};
    QList<int> signalIndexes; // for direct connections from one emitter thread

public slots:
    void Hit()
    {
        // Set before the count goes up, so a thread that sees the hit also sees where it ran.
        ranOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        ++hits;
    }
    // senderSignalIndex() is valid inside a slot running in the receiver's own thread, which is
    // why the receiver must be created in the thread that emits. The index is a method index,
    // comparable with indexOfSignal().
    void Record() { signalIndexes.append(senderSignalIndex()); }
    // These slots match the signals the hub must not declare, so a refused connection is down to
    // the signal and not to a missing slot.
    void SlotAddMotion(int) { ++hits; }
    void SlotAddMouseVer(QString) { ++hits; }
    void SlotAddDongleVer(QString) { ++hits; }
    void SlotAddBatteryVis(bool) { ++hits; }
};

// Runs an emitter on a thread of its own; the GUI thread can wait for its
// return with or without processing events.
class EmitterThread
{
public:
    explicit EmitterThread(std::function<void()> work)
        : thread([this, work] {
              work();
              // The flag is set and announced under the mutex, so a waiter cannot miss the change
              // between testing the flag and going to sleep.
              std::lock_guard<std::mutex> hold(mutex);
              returned = true;
              changed.notify_all();
          })
    {
    }
    ~EmitterThread()
    {
        // A blocked emitter needs the GUI thread's events before it can end.
        while (!Returned())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The work is over by now and the thread has at most its last few steps left, so this join
        // is short. Without it, destroying a joinable std::thread would terminate the process.
        thread.join();
    }

    bool Returned()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return returned;
    }
    // Waits without running the GUI thread's events.
    bool WaitReturned(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> hold(mutex);
        // True as soon as the work has returned, even if that was before this call; false when the
        // limit passes first.
        return changed.wait_for(hold, limit, [this] { return returned; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    // Declared last: members are initialised in this order and the thread starts at once, so the
    // mutex, condition and flag it uses must exist before it.
    std::thread thread;
};

// Ends the process with a clear message when the GUI thread stays stuck, so
// a deadlock fails at once instead of at the test's time limit.
class DeadlockWatchdog
{
public:
    explicit DeadlockWatchdog(const char *what)
        : thread([this, what] {
              std::unique_lock<std::mutex> hold(mutex);
              // The predicate's value comes back: false means the time ran out with done still
              // unset, and qFatal then ends the process. A watchdog released in time leaves
              // without a word.
              if (!released.wait_for(hold, std::chrono::milliseconds(eventWaitLimitMs), [this] { return done; }))
                  qFatal("deadlock: %s", what);
          })
    {
    }
    ~DeadlockWatchdog()
    {
        {
            // Setting the flag before notifying also covers a watchdog thread that has not begun
            // to wait yet: its predicate is true at the first test and it does not sleep.
            std::lock_guard<std::mutex> hold(mutex);
            done = true;
        }
        released.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    // Last for the same reason as in EmitterThread: the thread uses the members above from its
    // first step.
    std::thread thread;
};

} // namespace

class TestPostMsg : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the first request comes from another thread, yet the hub
    // belongs to the GUI thread, and every later request gets the same hub.
    void oneHubInTheGuiThread()
    {
        PostMsg *fromThread = nullptr;
        // The join comes before the checks, so the pointer is written and visible to this thread
        // when it is read.
        std::thread([&] { fromThread = PostMsg::GetInstance(); }).join();
        QVERIFY(fromThread);
        QCOMPARE(fromThread->thread(), QCoreApplication::instance()->thread());
        QCOMPARE(PostMsg::GetInstance(), fromThread);
        QCOMPARE(PostMsg::GetInstance(), fromThread);
        // No parent object owns the hub, so none can delete it along with its children.
        QVERIFY(fromThread->parent() == nullptr);
    }

    void signalsMatchTheTable()
    {
        const QMetaObject &meta = PostMsg::staticMetaObject;
        QList<QByteArray> declared;
        // Starting at methodOffset() skips what QObject declares. The loop also demands that
        // PostMsg's own methods are signals, so a slot or invokable method added to it fails here.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            QCOMPARE(meta.method(i).methodType(), QMetaMethod::Signal);
            declared.append(meta.method(i).methodSignature());
        }
        QList<QByteArray> expected;
        for (const HubRow &row : HubTable())
            expected.append(row.signature);
        // A change to the hub's signals needs this number and the table changed together; the next
        // line compares names, parameters and order.
        QCOMPARE(expected.size(), 70);
        QCOMPARE(declared, expected);
    }

    void emitterEmitsItsSignal_data() { AddHubRows(false); }

    // Every emitter emits its own signal and no other: from another thread,
    // and from the GUI thread for all but the device-data signals. The
    // recording receiver lives in the emitting thread, so that it learns
    // which signal reached it.
    void emitterEmitsItsSignal()
    {
        QFETCH(QByteArray, signature);
        PostMsg *hub = PostMsg::GetInstance();
        const QMetaObject &meta = PostMsg::staticMetaObject;
        const HubRow &row = RowFor(signature);
        auto recordEmits = [&] {
            Receiver receiver;
            const QMetaMethod record = receiver.metaObject()->method(receiver.metaObject()->indexOfSlot("Record()"));
            // Record() takes no arguments, so it can be connected to a signal with any parameter
            // list. Connecting the whole hub is what reveals a wrong signal, not just a missing
            // one.
            for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
                QObject::connect(hub, meta.method(i), &receiver, record, Qt::DirectConnection);
            row.fire(hub);
            QObject::disconnect(hub, nullptr, &receiver, nullptr);
            return receiver.signalIndexes;
        };
        // A list with one index: no emit, a double emit and an emit of another signal all differ
        // from it.
        const QList<int> expected{meta.indexOfSignal(signature)};

        QList<int> fromThread;
        std::thread([&] { fromThread = recordEmits(); }).join();
        QCOMPARE(fromThread, expected);
        if (!row.blocking)
            QCOMPARE(recordEmits(), expected);
    }

    void emittersPassTheirArguments()
    {
        PostMsg *hub = PostMsg::GetInstance();
        // The lambdas below hold references to locals of this test. Tied to this object, their
        // connections end when it is destroyed, so emits in later tests cannot reach them.
        QObject context;

        FlashDataMap image;
        image.reportRate = 16;
        // A mark far inside the struct. The memcmp below compares the full size, so content lost
        // on the way shows even when reportRate arrives.
        image.macroRecords[15].events[MacroRecord::maxEvents - 1].delay = 0x5A;
        bool imageSeen = false;
        int buttonSeen = -1;
        connect(hub, &PostMsg::SigButtonToMacro, &context, [&](const FlashDataMap &got, int button) {
            imageSeen = std::memcmp(&got, &image, sizeof image) == 0;
            buttonSeen = button;
        });
        // Emitter and context share this thread, so the lambda has run by the time the call
        // returns and the results can be checked at once.
        hub->EmitSigButtonToMacro(image, 7);
        QVERIFY(imageSeen);
        QCOMPARE(buttonSeen, 7);

        DeviceAllInfo device;
        device.path = QStringLiteral("/dev/hidraw2");
        device.mid = 25;
        DeviceAllInfo deviceSeen;
        connect(hub, &PostMsg::SigSelectMouseInfo, &context, [&](const DeviceAllInfo &got) { deviceSeen = got; });
        hub->EmitSigSelectMouseInfo(device);
        QCOMPARE(deviceSeen.path, device.path);
        QCOMPARE(deviceSeen.mid, device.mid);

        QStringList renamed;
        connect(hub, &PostMsg::SigMacroRename, &context,
                [&](const QString &from, const QString &to) { renamed = QStringList{from, to}; });
        hub->EmitSigMacroRename(QStringLiteral("old"), QStringLiteral("new"));
        QCOMPARE(renamed, (QStringList{"old", "new"}));

        // The device-data emitters, from the thread they are meant for.
        DongleRGB rgb{};
        rgb.ledMode = 2;
        DongleRGB *rgbSeen = nullptr;
        QList<int> configSeen;
        // Direct, so the lambda runs on the emitting thread. This thread sits in join() and
        // processes no events, so a delivery that had to come through its event loop would not
        // happen before the join ends.
        connect(hub, &PostMsg::SigRGBValue, &context, [&](DongleRGB *got) { rgbSeen = got; }, Qt::DirectConnection);
        connect(hub, &PostMsg::SigUpDataConfigUI, &context,
                [&](int kind, int profile, bool valid) { configSeen = {kind, profile, int(valid)}; },
                Qt::DirectConnection);
        std::thread([&] {
            hub->EmitSigRGBValue(&rgb);
            hub->EmitSigUpDataConfigUI(4, 3, true);
        }).join();
        // The pointer itself must arrive, not the address of a copy; rgb outlives the emit because
        // the thread is joined first.
        QCOMPARE(rgbSeen, &rgb);
        QCOMPARE(configSeen, (QList<int>{4, 3, 1}));
    }

    void undeclaredSignalsStayUndeclared_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("slot");
        QTest::newRow("SigAddMotion") << QByteArray("SigAddMotion(int)") << QByteArray("SlotAddMotion(int)");
        QTest::newRow("SigAddMouseVer") << QByteArray("SigAddMouseVer(QString)") << QByteArray("SlotAddMouseVer(QString)");
        QTest::newRow("SigAddDongleVer") << QByteArray("SigAddDongleVer(QString)") << QByteArray("SlotAddDongleVer(QString)");
        QTest::newRow("SigAddBatteryVis") << QByteArray("SigAddBatteryVis(bool)") << QByteArray("SlotAddBatteryVis(bool)");
    }

    void undeclaredSignalsStayUndeclared()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, slot);
        QCOMPARE(PostMsg::staticMetaObject.indexOfSignal(signature), -1);

        Receiver receiver;
        // ignoreMessage also expects the message: the test fails if the warning does not come. The
        // signature is escaped because its parentheses would otherwise form a regular expression
        // group.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such signal PostMsg::" + QRegularExpression::escape(signature)));
        const QMetaObject::Connection connection =
            ConnectHub(SignalCode(signature), &receiver, (QByteArray::number(QSLOT_CODE) + slot).constData());
        QVERIFY(!connection);
    }

    void helperConnectionType_data() { AddHubRows(false); }

    // The device-data signals make their emitter wait until the slot has run
    // on the GUI thread; every other signal lets the emitter go on at once.
    void helperConnectionType()
    {
        QFETCH(QByteArray, signature);
        const HubRow &row = RowFor(signature);
        PostMsg *hub = PostMsg::GetInstance();
        Receiver receiver;
        // No connection type is given here; the one ConnectHub picks is what the rest of the test
        // observes.
        const QMetaObject::Connection connection = ConnectHub(SignalCode(row.signature), &receiver, SLOT(Hit()));
        QVERIFY(connection);
        if (!row.blocking && !row.queueable) {
            // Such signals are meant for GUI-thread senders only.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot queue arguments"));
        }

        // -1 means the emitter has not returned yet, which keeps that case apart from a return
        // with no hits.
        std::atomic<int> hitsAtReturn{-1};
        {
            // The inner scope ends the emitter thread before the receiver and the counters it
            // refers to go away, also when a check fails and returns early.
            EmitterThread emitter([&] {
                row.fire(hub);
                hitsAtReturn = receiver.hits.load();
            });
            if (row.blocking) {
                // No events run during these 50 ms, so the slot cannot run either and a waiting
                // emitter must still be held.
                QVERIFY2(!emitter.WaitReturned(std::chrono::milliseconds(50)),
                         "the emitter went on before the GUI thread ran the slot");
                // Now events are processed: the slot runs, the emitter is released, and the hit it
                // counted right after its emit must already be 1.
                QTRY_VERIFY_WITH_TIMEOUT(emitter.Returned(), eventWaitLimitMs);
                QCOMPARE(hitsAtReturn.load(), 1);
            } else {
                // This wait processes no events, so a return within the limit shows that the
                // emitter did not need the GUI thread. The hit count it saw is then still 0, as
                // the call is queued at best.
                QVERIFY2(emitter.WaitReturned(std::chrono::milliseconds(eventWaitLimitMs)),
                         "the emitter waited for the GUI thread");
                QCOMPARE(hitsAtReturn.load(), 0);
            }
        }
        if (row.queueable)
            QTRY_COMPARE_WITH_TIMEOUT(receiver.hits.load(), 1, eventWaitLimitMs);
        // One more round of events lets a surplus delivery show up in the count.
        QCoreApplication::processEvents();
        // SigUpDataDPILed cannot be queued but blocks, so 1 hit is expected; SigButtonToMacro is
        // neither, so its queued call is dropped and 0 is expected.
        const bool delivered = row.blocking || row.queueable;
        QCOMPARE(receiver.hits.load(), delivered ? 1 : 0);
        QCOMPARE(receiver.ranOnGuiThread.load(), delivered);
        QObject::disconnect(connection);
    }

    void blockingEmitOnGuiThreadRefused_data() { AddHubRows(true); }

    // Delivered, it would wait for the very thread that waits: refused, logged,
    // and the caller goes on.
    void blockingEmitOnGuiThreadRefused()
    {
        QFETCH(QByteArray, signature);
        Receiver receiver;
        const QMetaObject::Connection connection = ConnectHub(SignalCode(signature), &receiver, SLOT(Hit()));
        QVERIFY(connection);
        // The log names the signal without its parameters: "SigForm()" is looked for as "SigForm".
        const QByteArray name = signature.left(signature.indexOf('('));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(name + " refused on the GUI thread"));
        {
            // Lives just for this block: when the emit returns, the destructor calls the watchdog
            // off.
            DeadlockWatchdog watchdog("a blocking-queued emit on the GUI thread");
            RowFor(signature).fire(PostMsg::GetInstance());
        }
        // A call queued instead of refused would arrive here and raise the count above 0.
        QCoreApplication::processEvents();
        QCOMPARE(receiver.hits.load(), 0);
        QObject::disconnect(connection);
    }

    void blockingEmitRefusedUnderImageLock()
    {
        PostMsg *hub = PostMsg::GetInstance();
        Receiver receiver;
        const QMetaObject::Connection connection = ConnectHub(&PostMsg::SigForm, &receiver, &Receiver::Hit);
        QVERIFY(connection);

        // Both start at -1, so an emit that did not happen is not mistaken for a refused one,
        // which gives 0.
        std::atomic<int> refusedResult{-1};
        std::atomic<int> releasedResult{-1};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SigForm refused while this thread holds the image lock"));
        {
            EmitterThread emitter([&] {
                {
                    // The lock ends with this block, so the same thread emits once holding it and
                    // once after letting it go.
                    ImageLock lock;
                    refusedResult = hub->EmitSigForm();
                }
                releasedResult = hub->EmitSigForm();
            });
            // Waiting here processes events, which the second emit needs before its slot can run
            // and release the emitter.
            QTRY_VERIFY_WITH_TIMEOUT(emitter.Returned(), eventWaitLimitMs);
        }
        QCOMPARE(refusedResult.load(), 0);
        QCOMPARE(releasedResult.load(), 1);
        // One hit for two emits: the refused one must not be delivered later either.
        QCOMPARE(receiver.hits.load(), 1);
        QObject::disconnect(connection);
    }
};

// A QCoreApplication is enough: it provides the main thread and event loop these tests rely on,
// and no window is opened.
QTEST_GUILESS_MAIN(TestPostMsg)
#include "tst_postmsg.moc"
