// Pairing a mouse with a receiver through the report connection: status 1
// on entering, then 3 (paired) or 2 (failed) from the status reads.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "EventWait.h"
#include "SimReportLog.h"
#include "SimWorldScope.h"

#include <QTest>

#include <cstring>

namespace {

// A receiver whose mouse is gone, and a new mouse of the same customer
// that no receiver reaches.
QByteArray World(const char *pairing)
{
    // The argument becomes the "pairing" value of rx and decides how its pairing ends: the tests
    // pass "succeed", "fail" or "manual". Besides "new", the world holds two mice that rx must not
    // pick up for customer 7: "foreign" has another cid, and "taken" already belongs to the
    // receiver "other".
    return QByteArray(R"({
      "receivers": [
        {"id": "rx", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25, "address": "ABCDEF",
         "pairing": ")") + pairing + R"("},
        {"id": "other", "kind": 0, "vid": "3A1F", "pid": "0F11", "cid": 7, "mid": 21, "address": "010203"}
      ],
      "mice": [
        {"id": "new", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "address": "998877"},
        {"id": "foreign", "cid": 9, "mid": 25, "vid": "3A1F", "pid": "0F10"},
        {"id": "taken", "cid": 7, "mid": 21, "vid": "3A1F", "pid": "0F10", "receiver": "other"}
      ]
    })";
}

// Picks the first data byte of each pairing report, in order of arrival, and skips other events.
// The quint8 cast keeps the value non-negative where char is signed.
QList<int> Statuses()
{
    QList<int> statuses;
    for (const SimReportLog::Report &report : SimReportLog::Reports()) {
        if (report.event == HidEventPairingStatus)
            statuses << quint8(report.data.at(0));
    }
    return statuses;
}

// Entering pairing is itself answered with a status 1 report, so the counts the tests wait for are
// one higher than the number of status reads.
void StartPairing(int cid)
{
    const char *receiver = SimWorldScope::Path("rx");
    UsbServerC_Start(receiver, receiver, SimReportLog::Callback);
    UsbServer_EnterDonglePairOnlyCid(cid);
}

// Reads the address a mouse carries by putting it on its cable for the length of one query; the
// address sits in report bytes 7 to 9. The mouse is left unplugged, so a later check through the
// receiver sees it off the cable.
QByteArray CableAddress(const char *mouse)
{
    HidSim_SetPlugged(mouse, true);
    OnlineAddressReport report{};
    UsbFinderC_GetDeviceOnLineWithUsbAddress(SimWorldScope::Path(mouse), &report);
    HidSim_SetPlugged(mouse, false);
    return QByteArray(reinterpret_cast<const char *>(report.bytes + 7), 3);
}

} // namespace

class TestHidUsbPairing : public QObject
{
    Q_OBJECT

private slots:
    void pairingSucceeds()
    {
        SimWorldScope world(World("succeed"));
        // Baseline: rx reaches no mouse yet, so the same query succeeding further down is due to
        // the pairing.
        QVERIFY(!UsbFinderC_GetDeviceOnLine(world.Path("rx")));
        StartPairing(7);
        UsbServer_ReadDonglePairStatus();
        QVERIFY(SimReportLog::WaitForCount(2));
        QCOMPARE(Statuses(), (QList<int>{1, 3}));
        // Status 03 followed by the receiver's own address ABCDEF. The mouse takes over this
        // address, replacing its 998877.
        QCOMPARE(SimReportLog::Reports().at(1).data.toHex(), QByteArray("03abcdef"));
        QVERIFY(SimReportLog::Reports().at(1).threadId != HidSim_ThreadId());

        // The mouse now answers through the receiver and carries its address.
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("rx")));
        QCOMPARE(CableAddress("new").toHex(), QByteArray("abcdef"));
        // Later reads repeat the outcome.
        UsbServer_ReadDonglePairStatus();
        QVERIFY(SimReportLog::WaitForCount(3));
        QCOMPARE(Statuses().last(), 3);
    }

    void pairingFails()
    {
        SimWorldScope world(World("fail"));
        StartPairing(7);
        UsbServer_ReadDonglePairStatus();
        QVERIFY(SimReportLog::WaitForCount(2));
        QCOMPARE(Statuses(), (QList<int>{1, 2}));
        QVERIFY(!UsbFinderC_GetDeviceOnLine(world.Path("rx")));
        // A failed pairing must leave the mouse with the address it had in World().
        QCOMPARE(CableAddress("new").toHex(), QByteArray("998877"));
    }

    // No mouse of that customer is ready: the receiver keeps looking, then gives up.
    void noMouseForTheCustomer()
    {
        SimWorldScope world(World("succeed"));
        StartPairing(9); // the only CID 9 mouse is ...
        HidSim_SetMousePower("foreign", false); // ... switched off
        // Entering gives the first 1, nine reads give nine more, and the tenth read gives 2: 11
        // reports in all.
        for (int i = 0; i < 10; ++i)
            UsbServer_ReadDonglePairStatus();
        QVERIFY(SimReportLog::WaitForCount(11));
        QCOMPARE(Statuses(), (QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
    }

    // A mouse another present receiver reaches is not taken away from it.
    void reachedMouseIsNotTaken()
    {
        SimWorldScope world(World("succeed"));
        // With "new" off, the one powered mouse with cid 7 is "taken", which "other" reaches. The
        // status therefore stays at 1.
        HidSim_SetMousePower("new", false);
        StartPairing(7);
        UsbServer_ReadDonglePairStatus();
        QVERIFY(SimReportLog::WaitForCount(2));
        QCOMPARE(Statuses(), (QList<int>{1, 1}));
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("other")));
    }

    void settledByTheTest_data()
    {
        QTest::addColumn<QByteArray>("mouse");
        QTest::addColumn<int>("status");
        QTest::newRow("paired") << QByteArray("new") << 3;
        // The empty name stands for failure; the test turns it into the null pointer that
        // HidSim_SettlePairing takes for that outcome.
        QTest::newRow("failed") << QByteArray() << 2;
    }

    void settledByTheTest()
    {
        QFETCH(QByteArray, mouse);
        QFETCH(int, status);
        SimWorldScope world(World("manual"));
        StartPairing(7);
        UsbServer_ReadDonglePairStatus();
        // In a "manual" world the status read answers 1 and the pairing stays open until it is
        // settled below.
        QVERIFY(SimReportLog::WaitForCount(2));
        QVERIFY(HidSim_SettlePairing("rx", mouse.isEmpty() ? nullptr : mouse.constData()));
        // The third report comes from settling alone; no further status read is made.
        QVERIFY(SimReportLog::WaitForCount(3));
        QCOMPARE(Statuses(), (QList<int>{1, 1, status}));
        QVERIFY(!HidSim_SettlePairing("rx", nullptr)); // no pairing running any more
        QCOMPARE(UsbFinderC_GetDeviceOnLine(world.Path("rx")), status == 3);
    }

    void pairingNeedsAReceiver()
    {
        SimWorldScope world(World("succeed"));
        HidSim_SetPlugged("new", true);
        const char *cable = world.Path("new");
        UsbServerC_Start(cable, cable, SimReportLog::Callback);
        // The request is accepted on a cabled mouse, yet no report follows. Waiting for idle
        // before counting rules out an answer that is merely late.
        QVERIFY(UsbServer_EnterDonglePairOnlyCid(7));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHidUsbPairing)
#include "tst_hidusb_pairing.moc"
