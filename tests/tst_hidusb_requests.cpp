// Requests on the report connection: each answer comes later, on the
// library's report thread, with the event, address and length the program
// checks, in request order.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "EventWait.h"
#include "SimReportLog.h"
#include "SimWorldScope.h"

#include <QTest>

#include <thread>

namespace {

using Request = bool (*)();

Request RequestNamed(const QString &name)
{
    // Lets the data rows name a request by text, since a plain function pointer would need its own
    // meta type to be a test column. The table is built on the first call.
    static const QHash<QString, Request> requests = {
        {"ReadAllFlashData", UsbServer_ReadAllFlashData}, {"ReadReportRate", UsbServer_ReadReportRate},
        {"ReadCurrentDPI", UsbServer_ReadCurrentDPI},     {"ReadDPILed", UsbServer_ReadDPILed},
        {"ReadLedBar", UsbServer_ReadLedBar},             {"ReadBatteryLevel", UsbServer_ReadBatteryLevel},
        {"ReadVersion", UsbServer_ReadVersion},           {"ReadConfig", UsbServer_ReadConfig},
        {"SetClearSetting", UsbServer_SetClearSetting},
    };
    // An unknown name gives a null pointer, and answers() calls the result without a check. A new
    // data row therefore needs its entry in the table above.
    return requests.value(name);
}

// The call gets a pointer and no length, so the image has to be a complete one. The tests start
// from SimWorldScope::ParsedFlash() and change single bytes.
bool Update(const QByteArray &image)
{
    return ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(image.constData()));
}

QList<int> Events(const QList<SimReportLog::Report> &reports)
{
    QList<int> events;
    for (const SimReportLog::Report &report : reports)
        events << report.event;
    return events;
}

// Passes the same path for both device arguments and sends every report to SimReportLog, which the
// tests then read.
void Open(const char *device = "receiver4k")
{
    const char *path = SimWorldScope::Path(device);
    UsbServerC_Start(path, path, SimReportLog::Callback);
}

} // namespace

class TestHidUsbRequests : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("length");
        QTest::newRow("whole dump") << "ReadAllFlashData" << 8 << 0x00 << 6912;
        QTest::newRow("report rate") << "ReadReportRate" << 8 << 0x00 << 1;
        QTest::newRow("current DPI level") << "ReadCurrentDPI" << 8 << 0x04 << 1;
        // For event 8 the address and length name a slice of the flash: here the 8 bytes from 0x4C
        // to 0x53. The whole dump is 6912 bytes from 0.
        QTest::newRow("DPI light") << "ReadDPILed" << 8 << 0x4C << 8;
        QTest::newRow("mouse light") << "ReadLedBar" << 8 << 0xA0 << 9;
        // Events other than 8 carry no flash data; their address is 0 and is not used to look
        // anything up.
        QTest::newRow("battery") << "ReadBatteryLevel" << 4 << 0 << 2;
        QTest::newRow("version") << "ReadVersion" << 18 << 0 << 2;
        QTest::newRow("profile") << "ReadConfig" << 14 << 0 << 1;
        QTest::newRow("factory reset") << "SetClearSetting" << 9 << 0 << 1;
    }

    void answers()
    {
        QFETCH(QString, request);
        QFETCH(int, event);
        QFETCH(int, address);
        QFETCH(int, length);
        SimWorldScope world;
        Open();
        QVERIFY(RequestNamed(request)());
        QVERIFY(SimReportLog::WaitForCount(1));
        // Waiting for one report does not show that it was the last. Once the library is idle, a
        // surplus answer would be in the log and fail the size check.
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));

        const QList<SimReportLog::Report> reports = SimReportLog::Reports();
        QCOMPARE(reports.size(), 1);
        const SimReportLog::Report &report = reports.first();
        QCOMPARE(report.event, event);
        QCOMPARE(report.address, address);
        QCOMPARE(report.data.size(), length);
        // Compares the length passed along with the report with the number of bytes logged; both
        // must match the row.
        QCOMPARE(report.declaredLength, length);
        QCOMPARE(report.status, 0);
        QVERIFY(report.threadId != HidSim_ThreadId());
        // Flash reads are also checked by content, against the slice of the simulated flash that
        // the row names.
        if (event == HidEventDataRead)
            QCOMPARE(report.data, SimWorldScope::Flash().mid(address, length));
    }

    void answerValues()
    {
        SimWorldScope world;
        Open();
        UsbServer_ReadBatteryLevel();
        UsbServer_ReadVersion();
        UsbServer_ReadConfig();
        QVERIFY(SimReportLog::WaitForCount(3));
        const QList<SimReportLog::Report> reports = SimReportLog::Reports();
        // 0x55 is 85 in decimal; the second byte is the charging state.
        QCOMPARE(reports[0].data, QByteArray::fromHex("5500")); // 85 %, not charging
        // The low byte comes first: 08 01 reads as 0x0108.
        QCOMPARE(reports[1].data, QByteArray::fromHex("0801")); // 0x0108
        QCOMPARE(reports[2].data, QByteArray::fromHex("00"));
    }

    void answersComeInRequestOrderOnOneThread()
    {
        SimWorldScope world;
        Open();
        // Made from another thread, as the program's Worker does.
        std::thread worker([] {
            // This request is not answered, so the six calls lead to five reports.
            UsbServer_SetPCDriverStatus(1);
            UsbServer_ReadAllFlashData();
            UsbServer_ReadDPILed();
            UsbServer_ReadBatteryLevel();
            UsbServer_ReadVersion();
            UsbServer_ReadConfig();
        });
        // All requests are queued once the worker has ended, so the order below is the order of
        // its calls.
        worker.join();
        QVERIFY(SimReportLog::WaitForCount(5));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        const QList<SimReportLog::Report> reports = SimReportLog::Reports();
        QCOMPARE(Events(reports), (QList<int>{8, 8, 4, 18, 14}));
        QCOMPARE(reports[0].data.size(), 6912);
        QCOMPARE(reports[1].address, 0x4C);
        // The sequence numbers run from 0 without a gap, and one thread delivers all five reports.
        // That thread is not the test's, as the check after the loop shows.
        for (int i = 0; i < reports.size(); ++i) {
            QCOMPARE(reports[i].threadId, reports[0].threadId);
            QCOMPARE(reports[i].sequence, i);
        }
        QVERIFY(reports[0].threadId != HidSim_ThreadId());
    }

    void requestInsideCallbackIsQueued()
    {
        SimWorldScope world;
        Open();
        // Written in the hook on the report thread and read on the test's thread, hence atomic.
        std::atomic<int> countBefore{-1};
        std::atomic<int> countAfter{-1};
        // The hook refers to locals of this function, so its requests have to be finished before
        // the function returns.
        SimReportLog::SetHook([&](const SimReportLog::Report &report) {
            // Reacting to the profile answer alone stops the chain: the version and report rate
            // answers come through this hook too, and without the check each would queue two more
            // requests.
            if (report.event != HidEventProfileInfo)
                return;
            countBefore = SimReportLog::Count();
            UsbServer_ReadVersion();
            UsbServer_ReadReportRate();
            countAfter = SimReportLog::Count();
        });
        UsbServer_ReadConfig();
        QVERIFY(SimReportLog::WaitForCount(3));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(countAfter.load(), countBefore.load()); // nothing answered inside the call
        QCOMPARE(Events(SimReportLog::Reports()), (QList<int>{14, 18, 8}));
        // At no time were two callbacks running at once, so the nested requests were answered
        // after the hook's call had returned.
        QCOMPARE(SimReportLog::MostAtOnce(), 1);
    }

    void factoryResetRestoresFactoryValues()
    {
        SimWorldScope world;
        Open();
        const QByteArray factory = SimWorldScope::Flash();
        // Update() takes the parsed form, while the comparisons with the factory state use
        // Flash().
        QByteArray image = SimWorldScope::ParsedFlash();
        image[0x00] = 16;
        image[0x3DC + 31] = 1; // a one-event macro on button 0
        image[0x3DC + 32 + 4] = 50;
        QVERIFY(Update(image));
        // Moves away from profile 0, so that the 0 read after the reset shows a change.
        UsbServer_SetCurrentConfig(2);
        // Guards the last check: if the edits had not reached the flash, comparing it with the
        // factory state would prove nothing.
        QVERIFY(SimWorldScope::Flash() != factory);

        UsbServer_SetClearSetting();
        // Queued after the reset, so it reads the profile the reset has left behind.
        UsbServer_ReadConfig();
        QVERIFY(SimReportLog::WaitForCount(2));
        const QList<SimReportLog::Report> reports = SimReportLog::Reports();
        QCOMPARE(reports[0].event, int(HidEventSettingsCleared));
        QCOMPARE(reports[0].data, QByteArray(1, '\0'));
        QCOMPARE(reports[1].data, QByteArray(1, '\0')); // profile 0 again
        QCOMPARE(SimWorldScope::Flash(), factory);
    }

    void requestWhileMouseOffIsAnsweredWhenItReturns()
    {
        SimWorldScope world;
        QVERIFY(HidSim_SetMousePower("mouse25", false));
        Open();
        // The request is accepted with the mouse off and is held back rather than failed.
        QVERIFY(UsbServer_ReadAllFlashData());
        // The receiver answers its own requests meanwhile.
        QVERIFY(UsbServer_EnterDonglePairOnlyCid(7));
        QVERIFY(SimReportLog::WaitForCount(1));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // The pairing request was made second but is answered first, so the waiting dump does not
        // block the receiver's own requests.
        QCOMPARE(Events(SimReportLog::Reports()), QList<int>{HidEventPairingStatus});

        // Power alone releases the held dump; the request is not repeated.
        QVERIFY(HidSim_SetMousePower("mouse25", true));
        QVERIFY(SimReportLog::WaitForCount(2));
        const SimReportLog::Report dump = SimReportLog::Reports().at(1);
        QCOMPARE(dump.event, int(HidEventDataRead));
        QCOMPARE(dump.data.size(), 6912);
    }

    void failedRequests()
    {
        SimWorldScope world;
        Open();
        const QByteArray before = SimWorldScope::Flash();
        QVERIFY(HidSim_FailNext("UsbServer_ReadDPILed", 1));
        QVERIFY(HidSim_FailNext("UsbServer_SetClearSetting", 1));
        QByteArray image = SimWorldScope::ParsedFlash();
        // A change the reset would undo. Finding the 9 again at the end shows that the failed
        // reset did not touch the flash.
        image[0x06] = 9;
        QVERIFY(Update(image));
        UsbServer_SetClearSetting(); // fails: nothing cleared, nothing sent
        UsbServer_ReadDPILed();
        UsbServer_ReadDPILed();
        QVERIFY(SimReportLog::WaitForCount(2));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        const QList<SimReportLog::Report> reports = SimReportLog::Reports();
        QCOMPARE(reports.size(), 2);
        // A failed read still reports, with status 1, its address and no data, whereas the failed
        // reset sends nothing. The second read shows that the failure lasted for one call.
        QCOMPARE(reports[0].status, 1);
        QCOMPARE(reports[0].address, 0x4C);
        QCOMPARE(reports[0].data.size(), 0);
        QCOMPARE(reports[1].status, 0);
        QCOMPARE(reports[1].data.size(), 8);
        QCOMPARE(SimWorldScope::ParsedFlash()[0x06], char(9));
        QVERIFY(SimWorldScope::Flash() != before);
    }

    void requestsNeedAConnection()
    {
        SimWorldScope world;
        QVERIFY(!UsbServer_ReadAllFlashData());
        Open();
        QVERIFY(UsbServer_ReadVersion());
        QVERIFY(SimReportLog::WaitForCount(1));
        UsbServer_Exit();
        QVERIFY(!UsbServer_ReadVersion());
        QVERIFY(!UsbServerC_Start("", "", SimReportLog::Callback));
        QVERIFY(!UsbServerC_Start("a", "a", SimReportLog::Callback)); // opened, but no such device
        // The request is accepted although Start returned false for "a", but no answer can come.
        // The count of 1 below is the version read before the exit.
        QVERIFY(UsbServer_ReadVersion());
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 1);
    }

    void updateRules()
    {
        SimWorldScope world;
        QByteArray image = SimWorldScope::ParsedFlash();
        image[0x00] = 2;
        QVERIFY(!Update(image)); // no connection
        QVERIFY(!ProtocolDataUpdate(nullptr));

        Open();
        // Both refusals below, one with the mouse off and one by an armed failure, are checked
        // against this snapshot: a refused update must not write part of the image.
        const QByteArray before = SimWorldScope::Flash();
        QVERIFY(HidSim_SetMousePower("mouse25", false));
        QVERIFY(!Update(image));
        QVERIFY(HidSim_SetMousePower("mouse25", true));
        QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
        QVERIFY(!Update(image));
        QCOMPARE(SimWorldScope::Flash(), before);

        QVERIFY(Update(image));
        // An image without differences still counts as a success.
        QVERIFY(Update(image)); // the same image again
        QCOMPARE(SimWorldScope::ParsedFlash(), image);
        // An update is no change made on the mouse: it reports nothing.
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // No report at all: neither the accepted updates nor the refused ones may reach the
        // callback.
        QCOMPARE(SimReportLog::Count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHidUsbRequests)
#include "tst_hidusb_requests.moc"
