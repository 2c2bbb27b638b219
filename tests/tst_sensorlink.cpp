// The sensor page on the device link's own road: the device frame with its
// Worker opens the default simulated mouse, the data callback fills the
// sensor and summary pages, the mouse's DPI button moves both, and what the
// page writes lands in the flash and shows again after the mouse is opened
// anew.

#include "platform/hidusb/HIDUsb.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "SensorLevels.h"
#include "DeviceFrameFixture.h"

#include "core/device/DeviceGlobals.h"
#include "core/product/DpiConversion.h"
#include "core/protocol/FlashDataMap.h"
#include "core/device/PostMsg.h"
#include "core/device/WorkerStart.h"
#include "sensor/Sensor.h"
#include "shell/Dialog.h"
#include "shell/UpDataParam.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace {

const char *const mouseId = "mouse25";
const char *const receiverId = "receiver4k";
using SensorLevels::LevelDpi;
using SensorLevels::MouseImage;
const auto &levelButtonNames = SensorLevels::buttonNames;

} // namespace

class TestSensorLink : public QObject
{
    Q_OBJECT

private:
    DeviceFrameFixture<Dialog> frame;

    QString Summary(const char *label) const { return frame.Find<QLabel>(label)->text(); }

    // The device frame opens the mouse as the device page does: path and
    // device record set, then one handshake; the wait notice is answered.
    bool OpenTheMouse()
    {
        frame.Build();
        const QByteArray path(SimWorldScope::Path(receiverId));
        DeviceLinkState::UsePath(path);
        DeviceAllInfo device;
        device.driveIndex = 1;
        device.deviceKind = 1;
        device.path = QString::fromLatin1(path);
        DeviceLinkState::Select(device);
        DeviceLinkState::MarkDevicePageOpen();
        DeviceLinkState::AllowWrites();
        DeviceLinkState::MarkPagesRefreshed(false, false, false);
        ModalAnswerer answerer(0);
        if (!StartWorkerHandshake())
            return false;
        // The wait notice clears the pages' marks when it closes, 2.5 s after
        // it opened; a slow run sees the read land only in the summary and
        // the notice gone.
        const QWidget *notice = frame->WaitNotice();
        return QTest::qWaitFor(
            [&] {
                return sensorPageRefreshed.load()
                       || (!notice->isVisible() && !Summary("DpiValue").isEmpty());
            },
            eventWaitLimitMs);
    }

    void CloseTheMouse()
    {
        frame.Remove();
        UsbServer_Exit();
        DeviceLinkState::Reset();
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        QVERIFY(frame.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanup()
    {
        QVERIFY(frame.Close());
    }

    void openingFillsTheSensorAndSummaryPages()
    {
        QVERIFY(OpenTheMouse());
        const FlashDataMap image = MouseImage();
        const int current = image.currentDpiLevel;
        QVERIFY(frame.Find<QToolButton>(levelButtonNames[current])->isChecked());
        QCOMPARE(Summary("DpiValue"), QString::number(LevelDpi(image, current)));
        QCOMPARE(frame.Find<QSpinBox>("spinBoxA")->value(), LevelDpi(image, current));
        const QList<int> codes = {8, 4, 2, 1, 16, 32, 64};
        const int hertz[] = {125, 250, 500, 1000, 2000, 4000, 8000};
        QCOMPARE(Summary("ReportValue"), QStringLiteral("%1Hz").arg(hertz[codes.indexOf(image.reportRate)]));
        QVERIFY(frame.Find<QToolButton>(qPrintable(QStringLiteral("Button%1HZ").arg(hertz[codes.indexOf(image.reportRate)])))
                    ->isChecked());
        const QStringList lod = {"", "1mm", "2mm", "0.7mm"};
        QCOMPARE(Summary("LodValue"), lod.at(image.liftOffDistance));
    }

    void dpiButtonOnTheMouse_data()
    {
        QTest::addColumn<bool>("toLastLevel");
        QTest::newRow("next level") << false;
        // The default mouse holds one level more than its model offers.
        QTest::newRow("last active level, beyond the model's choices") << true;
    }

    void dpiButtonOnTheMouse()
    {
        QFETCH(bool, toLastLevel);
        QVERIFY(OpenTheMouse());
        const FlashDataMap before = MouseImage();
        const int target = toLastLevel ? before.dpiLevelCount - 1 : (before.currentDpiLevel + 1) % before.dpiLevelCount;
        QVERIFY(target != before.currentDpiLevel);

        for (int level = before.currentDpiLevel; level != target; level = (level + 1) % before.dpiLevelCount)
            QVERIFY(HidSim_MouseAction(mouseId, HidSimDpiButton));

        QTRY_VERIFY_WITH_TIMEOUT(frame.Find<QToolButton>(levelButtonNames[target])->isChecked(), eventWaitLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(Summary("DpiValue"), QString::number(LevelDpi(before, target)), eventWaitLimitMs);
        QCOMPARE(frame.Find<QToolButton>(levelButtonNames[target])->text(), QString::number(LevelDpi(before, target)));
        QCOMPARE(MouseImage().currentDpiLevel, target);
    }

    void pageChangesReachTheFlashAndComeBack()
    {
        QVERIFY(OpenTheMouse());
        const int level = MouseImage().currentDpiLevel;
        const int dpiBefore = frame.Find<QSpinBox>("spinBoxA")->value();

        frame.Find<QToolButton>("AddLevelA")->click();
        const int raised = frame.Find<QSpinBox>("spinBoxA")->value();
        QVERIFY(raised > dpiBefore);
        QCOMPARE(LevelDpi(MouseImage(), level), raised);
        frame.Find<QToolButton>("Button500HZ")->click();
        QCOMPARE(MouseImage().reportRate, 2);
        QTRY_COMPARE_WITH_TIMEOUT(Summary("ReportValue"), QStringLiteral("500Hz"), eventWaitLimitMs);

        CloseTheMouse();
        QVERIFY(OpenTheMouse());
        QCOMPARE(frame.Find<QToolButton>(levelButtonNames[level])->text(), QString::number(raised));
        QCOMPARE(Summary("DpiValue"), QString::number(raised));
        QVERIFY(frame.Find<QToolButton>("Button500HZ")->isChecked());
        QCOMPARE(Summary("ReportValue"), QStringLiteral("500Hz"));
    }
};

QTEST_MAIN(TestSensorLink)
#include "tst_sensorlink.moc"
