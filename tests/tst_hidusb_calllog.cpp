// The call log tests read to check the program's call order: every call of
// the 45 functions and every callback, with path, arguments and thread; kept
// only in a process that drives the world through the control interface.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ChildProcess.h"
#include "EventWait.h"
#include "SandboxHome.h"
#include "SimReportLog.h"
#include "SimWorldScope.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdio>

namespace {

QList<HidSimCall> Calls()
{
    QList<HidSimCall> calls;
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i)
        calls << call;
    return calls;
}

void NoOp() {}

// A child that calls the library as the program does, then reads the log
// (its first use of the control interface), calls again and reads again:
// prints both counts.
int RunProgramCallsChild()
{
    StartUsbChanged(NoOp, 600);
    StopUsbChanged();
    const int before = HidSim_CallCount();
    StartUsbChanged(NoOp, 600);
    StopUsbChanged();
    std::printf("%d %d\n", before, HidSim_CallCount());
    return 0;
}

} // namespace

class TestHidUsbCallLog : public QObject
{
    Q_OBJECT

private slots:
    void callsAndCallbacksInOrder()
    {
        SimWorldScope world;
        const char *receiver = world.Path("receiver4k");
        HidSim_ClearCalls();
        StartUsbChanged(NoOp, 600);
        UsbFinderC_GetDeviceOnLine(receiver);
        UsbServerC_Start(receiver, receiver, SimReportLog::Callback);
        UsbServer_SetPCDriverStatus(1);
        UsbServer_ReadConfig();
        QVERIFY(SimReportLog::WaitForCount(1));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));

        const QList<HidSimCall> calls = Calls();
        QCOMPARE(calls.size(), 7);
        const QList<QByteArray> expected = {"StartUsbChanged", "UsbChangedCallback", "UsbFinderC_GetDeviceOnLine",
                                            "UsbServerC_Start", "UsbServer_SetPCDriverStatus",
                                            "UsbServer_ReadConfig", "ReportCallback"};
        for (int i = 0; i < calls.size(); ++i) {
            QCOMPARE(QByteArray(calls[i].function), expected[i]);
            if (i > 0)
                QVERIFY(calls[i].sequence > calls[i - 1].sequence);
        }
        QCOMPARE(QByteArray(calls[2].path), QByteArray(receiver));
        QCOMPARE(QByteArray(calls[2].arguments), QByteArray("online=1"));
        QCOMPARE(QByteArray(calls[4].path), QByteArray(receiver)); // a request names its connection
        QCOMPARE(QByteArray(calls[4].arguments), QByteArray("status=1"));
        QCOMPARE(QByteArray(calls[6].arguments), QByteArray("event=14 status=0 address=0x00 length=1"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(calls[i].threadId, HidSim_ThreadId());
        QVERIFY(calls[6].threadId != HidSim_ThreadId());

        HidSim_ClearCalls();
        QCOMPARE(HidSim_CallCount(), 0);
        HidSimCall call;
        QVERIFY(!HidSim_GetCall(0, &call));
        QVERIFY(!HidSim_GetCall(-1, &call));
    }

    // The program never uses the control interface: a program resting in
    // the tray for days would otherwise hold every call it made.
    void aProcessThatNeverDrivesTheWorldKeepsNoCalls()
    {
        SandboxHome home;
        QProcess child;
        ChildProcess::StartSelf(child, QStringLiteral("program-calls"), ChildProcess::Environment(home));
        QVERIFY(child.waitForFinished(eventWaitLimitMs));
        QCOMPARE(child.exitCode(), 0);
        // The three calls before the first look are not kept, those after are.
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("0 3"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (ChildProcess::Mode() == QLatin1String("program-calls"))
        return RunProgramCallsChild();
    TestHidUsbCallLog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hidusb_calllog.moc"
