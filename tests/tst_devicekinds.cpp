#include <QTest>

#include "SimWorldScope.h"
#include "core/device/DeviceAllInfo.h"
#include "core/link/DeviceCardCheck.h"
#include "core/protocol/DeviceKinds.h"
#include "core/protocol/ImageFieldCodes.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"

#include <algorithm>
#include <iterator>

namespace {

// A world of one mouse on the connection a kind names: paired to a receiver
// of that kind, or on its own cable of that kind.
QByteArray WorldOfKind(int kind)
{
    const QString mouse = QStringLiteral(R"({"id": "m", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", %1})");
    if (IsReceiverKind(quint8(kind)))
        return QStringLiteral(R"({"receivers": [{"id": "rx", "kind": %1, "vid": "3A1F", "pid": "0F14",
                                  "address": "111111"}], "mice": [%2]})")
            .arg(kind)
            .arg(mouse.arg(QStringLiteral(R"("receiver": "rx")")))
            .toUtf8();
    return QStringLiteral(R"({"receivers": [], "mice": [%1]})")
        .arg(mouse.arg(QStringLiteral(R"("cabled": true, "cableKind": %1)").arg(kind)))
        .toUtf8();
}

} // namespace

// What each kind byte means to the program, read from the one table of the
// receivers: every page and check that asks about a kind gets its answer here.
class TestDeviceKinds : public QObject
{
    Q_OBJECT

private slots:
    void everyKindAnswersAsOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<int>("rateClass");
        QTest::addColumn<int>("fastestHz");
        QTest::addColumn<bool>("fastReceiver");
        QTest::addColumn<bool>("indicationLight");
        QTest::addColumn<QString>("imageKey");
        QTest::addColumn<QString>("productIdKey");
        QTest::addColumn<int>("cardRow");
        QTest::newRow("1K receiver") << 0 << false << 1 << 1000 << false << false << "DM" << "Wireless_PID" << 1;
        QTest::newRow("2K receiver") << 4 << false << 2 << 2000 << true << false << "D2M" << "Wireless2_PID" << 2;
        QTest::newRow("4K receiver") << 1 << false << 4 << 4000 << true << true << "D4M" << "Wireless4_PID" << 3;
        QTest::newRow("8K receiver") << 5 << false << 8 << 8000 << true << false << "D8M" << "Wireless8_PID" << 4;
        QTest::newRow("mouse on its cable") << 2 << true << 0 << 1000 << false << false << "" << "" << 0;
        QTest::newRow("8K mouse on its cable") << 3 << true << 0 << 8000 << false << false << "" << "" << 0;
        // Far-out kinds, which no new connection takes: the top bit alone,
        // and a receiver's low bits (4, 5) under high bits that make a cable.
        QTest::newRow("other cable 0x80") << 0x80 << true << 0 << 0 << false << false << "" << "" << 0;
        QTest::newRow("other cable 0xF4") << 0xF4 << true << 0 << 0 << false << false << "" << "" << 0;
        QTest::newRow("other cable 0xF5") << 0xF5 << true << 0 << 0 << false << false << "" << "" << 0;
        QTest::newRow("other cable 0xFF") << 0xFF << true << 0 << 0 << false << false << "" << "" << 0;
    }

    void everyKindAnswersAsOne()
    {
        QFETCH(int, kind);
        QFETCH(bool, wired);
        QFETCH(int, rateClass);
        QFETCH(int, fastestHz);
        QFETCH(bool, fastReceiver);
        QFETCH(bool, indicationLight);
        QFETCH(QString, imageKey);
        QFETCH(QString, productIdKey);
        QFETCH(int, cardRow);
        const quint8 byte = quint8(kind);
        QCOMPARE(IsWiredKind(byte), wired);
        QCOMPARE(IsReceiverKind(byte), !wired);
        QCOMPARE(RateClassOfKind(byte), rateClass);
        QCOMPARE(FastestRateOfKind(byte), fastestHz);
        QCOMPARE(IsFastReceiverKind(byte), fastReceiver);
        QCOMPARE(IsFastRateClass(rateClass), fastReceiver);
        QCOMPARE(HasIndicationLightKind(byte), indicationLight);
        QCOMPARE(ReceiverImageKey(rateClass), imageKey);
        QCOMPARE(ReceiverProductIdKey(rateClass), productIdKey);

        DeviceAllInfo entry;
        entry.deviceKind = byte;
        entry.wired = wired;
        QCOMPARE(ConnectionRow(entry), cardRow);
        // The 4K receiver's own light belongs to it off the cable only.
        QCOMPARE(HasIndicationLight(entry), indicationLight);
        entry.wired = true;
        QVERIFY(!HasIndicationLight(entry));
    }

    // The receivers are exactly the kinds whose bits outside 0x05 are clear,
    // as the identity's kind byte defines them; each has a rate class.
    void receiversAreTheKindsOfTheMask()
    {
        for (int kind = 0; kind <= 0xFF; ++kind) {
            const bool receiver = (kind & 0xFA) == 0;
            QCOMPARE(IsWiredKind(quint8(kind)), !receiver);
            QCOMPARE(RateClassOfKind(quint8(kind)) != 0, receiver);
        }
    }

    // The simulated mouse's report-rate switch steps through the rates of
    // its connection, up to the fastest rate of every kind that has one.
    void simulatedMouseKeepsToItsConnection()
    {
        for (int kind = 0; kind <= 0xFF; ++kind) {
            const int fastest = FastestRateOfKind(quint8(kind));
            if (fastest == 0)
                continue;
            SimWorldScope world(WorldOfKind(kind));
            QVERIFY(world.Loaded());
            int fastestSeen = 0;
            for (size_t press = 0; press <= std::size(reportRateCodes); ++press) {
                QVERIFY(HidSim_MouseAction("m", HidSimReportRateSwitch));
                const int code = quint8(SimWorldScope::Flash("m").at(HidAddressReportRate));
                const auto rate = std::find_if(std::begin(reportRateCodes), std::end(reportRateCodes),
                                               [code](const ReportRateCode &entry) { return entry.code == code; });
                QVERIFY2(rate != std::end(reportRateCodes), qPrintable(QString::number(code)));
                fastestSeen = std::max(fastestSeen, rate->hertz);
            }
            QVERIFY2(fastestSeen == fastest, qPrintable(QStringLiteral("kind %1: %2 Hz").arg(kind).arg(fastestSeen)));
        }
    }

    void rateClassOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rateClass");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("8") << "8" << 8;
        QTest::newRow("no receiver") << "0" << 0;
        QTest::newRow("not a class") << "3" << 0;
        QTest::newRow("leading zero") << "04" << 0;
        QTest::newRow("padded") << " 4" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void rateClassOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, rateClass);
        QCOMPARE(RateClassOfText(text), rateClass);
    }
};

QTEST_GUILESS_MAIN(TestDeviceKinds)
#include "tst_devicekinds.moc"
