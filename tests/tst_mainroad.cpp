// The main road end to end, at real speed, with the real main window against
// the simulated library: start, the card of the default mouse, a click that
// opens it, the handshake on the device's own path, the wait notice closing
// by itself, the image and the summary page filled from the mouse, leaving
// with the cache written, and shutting down in order. Also the opening of a
// mouse that does not answer, and the mouse's real values travelling both
// ways between the mouse, the sensor page and the summary page.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FileNameAnswerer.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "PictureProbe.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SensorLevels.h"
#include "SimCallLog.h"
#include "DeviceFrameFixture.h"
#include "SliderDrag.h"
#include "StyleSheetPicture.h"
#include "TestBytes.h"
#include "WaitNoticeAnswer.h"

#include "buttons/Buttoninterface.h"
#include "buttons/PageSensorDefines.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DevicePageHotPlug.h"
#include "core/device/DeviceWriters.h"
#include "core/product/DpiConversion.h"
#include "core/product/DpiLockCodes.h"
#include "core/device/ImageLock.h"
#include "core/macros/KeySequences.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/product/SensorHeader.h"
#include "core/product/ThemeColors.h"
#include "core/files/UserFolderTree.h"
#include "sensor/DpiRangeSteps.h"
#include "sensor/SensorDPIB.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "widgets/MySlider.h"
#include "widgets/mytoolButtonEnter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {
const char *const mouseId = "mouse25";
const char *const receiverId = "receiver4k";

QString CallbackText(UsbChangedCallback callback)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", reinterpret_cast<void *>(callback));
    return QString::fromLatin1(text);
}

// Index of the first call of function at or after from; -1 when none.
int CallIndex(const char *function, int from = 0)
{
    HidSimCall call;
    for (int i = from; HidSim_GetCall(i, &call); ++i) {
        if (qstrcmp(call.function, function) == 0)
            return i;
    }
    return -1;
}

HidSimCall CallAt(int index)
{
    HidSimCall call{};
    HidSim_GetCall(index, &call);
    return call;
}

using SensorLevels::LevelDpi;
using SensorLevels::MouseImage;
const auto &levelButtonNames = SensorLevels::buttonNames;

// The summary page's report-rate text of an image's rate code.
QString RateText(int code)
{
    const QList<int> codes = {8, 4, 2, 1, 16, 32, 64};
    const int hertz[] = {125, 250, 500, 1000, 2000, 4000, 8000};
    const int index = codes.indexOf(code);
    return index < 0 ? QStringLiteral("<code %1>").arg(code) : QStringLiteral("%1Hz").arg(hertz[index]);
}

QString LodText(int code)
{
    const QStringList lod = {"", "1mm", "2mm", "0.7mm"};
    return code >= 1 && code < lod.size() ? lod.at(code) : QStringLiteral("<code %1>").arg(code);
}

QString LabelText(const QWidget *parent, const char *name)
{
    const QLabel *label = parent->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// Buttons 1 to 4 of the mouse given their functions through the writers, as
// an earlier run of the program would have; the link closed again.
bool WriteButtonFunctions(int dpiLockCode)
{
    const QByteArray path(SimWorldScope::Path(receiverId));
    DeviceLinkState::UsePath(path);
    if (!UsbServerC_Start(path.constData(), path.constData(), nullptr))
        return false;
    const QByteArray flash = SimWorldScope::ParsedFlash(mouseId);
    std::memcpy(static_cast<void *>(&ImageLock().Image()), flash.constData(), sizeof(FlashDataMap));
    const bool written = SetButtonKeySequence(1, keySequenceBinding, ParseKeyCombination("Ctrl+A"))
                         && SetButtonKeySequence(2, keySequenceBinding, BuildConsumerSequence(0x00, 0xCD))
                         && SetButtonBinding(3, 4, 20, 5) && SetButtonBinding(4, 10, dpiLockCode, 0);
    UsbServer_Exit();
    DeviceLinkState::UsePath(QByteArray());
    ImageLock().Image() = FlashDataMap();
    return written;
}
} // namespace

class TestMainRoad : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;
    std::unique_ptr<DialogMain> window;

    mytoolButtonEnter *Card(int n) const
    {
        return window->DeviceList()->findChild<mytoolButtonEnter *>("btn" + QString::number(n));
    }
    int Page() const { return window->findChild<QStackedWidget *>("stackedWidgetMain")->currentIndex(); }
    int FramePage() const
    {
        return window->DeviceFrame()->findChild<QStackedWidget *>("stackedWidgetDialog")->currentIndex();
    }

    template <typename T = QWidget>
    T *FrameChild(const char *name) const
    {
        T *widget = window->DeviceFrame()->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no widget %s", name);
        return widget;
    }

    // A click on the first card; true when the device frame is shown and the
    // wait notice, the only dialog, has closed by itself.
    bool OpenFromCard()
    {
        ModalAnswerer answerer(LetTheWaitNoticeWork());
        QTest::mouseClick(Card(0), Qt::LeftButton);
        if (Page() != 1
            || !QTest::qWaitFor([&answerer] { return !answerer.Records().isEmpty(); }, eventWaitLimitMs))
            return false;
        QTest::qWait(100); // room for a second dialog, which would be a fault
        return answerer.Dialogs() == QStringList({"UpDataParam"}) && answerer.Records().first().closedItself;
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
    }

    void init()
    {
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanup()
    {
        QVERIFY(DeviceLinkState::Settle());
        if (window) {
            PostMsg::GetInstance()->EmitSigChangeSize(3);
            window.reset();
        }
        QVERIFY(world.Close());
    }

    void clickOpensTheDeviceAndLeavingSavesIt()
    {
        window = std::make_unique<DialogMain>();
        window->show();
        QCOMPARE(Page(), 0);
        QCOMPARE(cardDevices.size(), 1);
        QVERIFY(Card(0));
        const QByteArray devicePath(SimWorldScope::Path(receiverId));
        QCOMPARE(cardDevices.first().path, QString::fromLatin1(devicePath));
        const QString cacheFile = DeviceCachePath(DeviceCacheName(7, 25));
        QVERIFY(!QFile::exists(cacheFile));

        ModalAnswerer answerer(LetTheWaitNoticeWork());
        HidSim_ClearCalls();
        QTest::mouseClick(Card(0), Qt::LeftButton);

        QCOMPARE(Page(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!answerer.Records().isEmpty(), eventWaitLimitMs);
        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().first().dialog, QString("UpDataParam"));
        QVERIFY2(answerer.Records().first().closedItself, "the wait notice did not close by itself");

        // The device page's callback, whose synchronous first call gives the
        // handshake the device's own path.
        const int registration = CallIndex("StartUsbChanged");
        QVERIFY(registration >= 0);
        QCOMPARE(SimCallLog::Argument(CallAt(registration), "callback"), CallbackText(DevicePageUsbChanged));
        const int start = CallIndex("UsbServerC_Start", registration);
        QVERIFY(start > registration);
        QCOMPARE(QByteArray(CallAt(start).path), devicePath);
        QCOMPARE(CurrentDevicePath(), devicePath);
        QVERIFY(CallIndex("UsbServer_ReadAllFlashData", start) > start);

        QCOMPARE(Bytes(DeviceImageCopy()), SimWorldScope::ParsedFlash(mouseId));
        Dialog *frame = window->DeviceFrame();
        QTRY_COMPARE_WITH_TIMEOUT(LabelText(frame, "MouseValue"), QString("v1.08"), eventWaitLimitMs);
        QCOMPARE(LabelText(frame, "DongleValue"), QString("v1.03"));
        QTRY_VERIFY_WITH_TIMEOUT(LabelText(frame, "label_2").startsWith("85"), eventWaitLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(StyleSheetPicture(frame->findChild<QLabel *>("label_4")), QString("OnLineWifi.png"),
                                  eventWaitLimitMs);
        QVERIFY(!sensorPageRefreshed && !lightPageRefreshed && !buttonPageRefreshed); // cleared by the wait

        // Leaving: back on the list, the device's cache written.
        HidSim_ClearCalls();
        QTest::mouseClick(frame->findChild<QToolButton *>("UpArrow"), Qt::LeftButton);
        QCOMPARE(Page(), 0);
        QCOMPARE(devicePageActive.load(), 0);
        FlashDataMap cached;
        QVERIFY(ReadDeviceCache(DeviceCacheName(7, 25), &cached));
        QCOMPARE(Bytes(cached), SimWorldScope::ParsedFlash(mouseId));
        const int exit = CallIndex("UsbServer_Exit");
        QVERIFY(exit >= 0);
        const int listRegistration = CallIndex("StartUsbChanged", exit);
        QVERIFY(listRegistration > exit);

        // Shutting down from the list: the hot-plug first, then the link.
        HidSim_ClearCalls();
        PostMsg::GetInstance()->EmitSigChangeSize(3);
        QVERIFY(!window->isVisible());
        const int stop = CallIndex("StopUsbChanged");
        QVERIFY(stop >= 0);
        QVERIFY(CallIndex("UsbServer_Exit", stop) > stop);
        window.reset();
    }

    // The mouse's own values on the real main window: the summary page shows
    // them on opening and follows the mouse's DPI button together with the
    // sensor page; what the sensor page's widgets change lands in the mouse's
    // flash, and opening the device again shows it, together with a level the
    // mouse changed while the program was not looking.
    void sensorValuesBetweenMouseAndPages()
    {
        window = std::make_unique<DialogMain>();
        window->show();
        QCOMPARE(cardDevices.size(), 1);
        const FlashDataMap factory = MouseImage();
        const int levelCount = factory.dpiLevelCount;
        QVERIFY(levelCount >= 3);

        QVERIFY(OpenFromCard());
        QCOMPARE(FramePage(), 0);
        QCOMPARE(LabelText(window->DeviceFrame(), "DpiValue"),
                 QString::number(LevelDpi(factory, factory.currentDpiLevel)));
        QCOMPARE(LabelText(window->DeviceFrame(), "ReportValue"), RateText(factory.reportRate));
        QCOMPARE(LabelText(window->DeviceFrame(), "LodValue"), LodText(factory.liftOffDistance));

        // The DPI button on the mouse moves the summary and the sensor page.
        const int next = (factory.currentDpiLevel + 1) % levelCount;
        QVERIFY(HidSim_MouseAction(mouseId, HidSimDpiButton));
        QTRY_COMPARE_WITH_TIMEOUT(LabelText(window->DeviceFrame(), "DpiValue"), QString::number(LevelDpi(factory, next)),
                                  eventWaitLimitMs);
        QTRY_VERIFY_WITH_TIMEOUT(FrameChild<QToolButton>(levelButtonNames[next])->isChecked(), eventWaitLimitMs);
        QCOMPARE(FrameChild<QSpinBox>("spinBoxA")->value(), LevelDpi(factory, next));
        QCOMPARE(MouseImage().currentDpiLevel, next);

        // On the sensor page: another level chosen on the strip, its DPI
        // raised twice, another report rate.
        QTest::mouseClick(FrameChild<QToolButton>("SensorButton"), Qt::LeftButton);
        QCOMPARE(FramePage(), 2);
        const int level = (next + 1) % levelCount;
        QTest::mouseClick(FrameChild<QToolButton>(levelButtonNames[level]), Qt::LeftButton);
        QVERIFY(FrameChild<QToolButton>(levelButtonNames[level])->isChecked());
        QCOMPARE(MouseImage().currentDpiLevel, level);
        QTest::mouseClick(FrameChild<QToolButton>("AddLevelA"), Qt::LeftButton);
        QTest::mouseClick(FrameChild<QToolButton>("AddLevelA"), Qt::LeftButton);
        const int raised = FrameChild<QSpinBox>("spinBoxA")->value();
        QVERIFY(raised > LevelDpi(factory, level));
        QCOMPARE(FrameChild<QToolButton>(levelButtonNames[level])->text(), QString::number(raised));
        QCOMPARE(LevelDpi(MouseImage(), level), raised);
        QTRY_COMPARE_WITH_TIMEOUT(LabelText(window->DeviceFrame(), "DpiValue"), QString::number(raised),
                                  eventWaitLimitMs);

        const int rate = factory.reportRate == 2 ? 4 : 2;
        const char *rateButton = rate == 2 ? "Button500HZ" : "Button250HZ";
        QTest::mouseClick(FrameChild<QToolButton>(rateButton), Qt::LeftButton);
        QVERIFY(FrameChild<QToolButton>(rateButton)->isChecked());
        QCOMPARE(MouseImage().reportRate, rate);
        QTRY_COMPARE_WITH_TIMEOUT(LabelText(window->DeviceFrame(), "ReportValue"), RateText(rate), eventWaitLimitMs);

        // Leaving; the DPI button pressed while the device is closed.
        QTest::mouseClick(FrameChild<QToolButton>("UpArrow"), Qt::LeftButton);
        QCOMPARE(Page(), 0);
        QCOMPARE(FramePage(), 0);
        const int away = (level + 1) % levelCount;
        QVERIFY(HidSim_MouseAction(mouseId, HidSimDpiButton));
        QTRY_COMPARE_WITH_TIMEOUT(MouseImage().currentDpiLevel, away, eventWaitLimitMs);

        // Opened again: both pages show what the mouse holds.
        QVERIFY(Card(0));
        QVERIFY(OpenFromCard());
        const FlashDataMap held = MouseImage();
        QCOMPARE(LevelDpi(held, level), raised);
        QCOMPARE(held.reportRate, rate);
        QCOMPARE(LabelText(window->DeviceFrame(), "DpiValue"), QString::number(LevelDpi(held, away)));
        QCOMPARE(LabelText(window->DeviceFrame(), "ReportValue"), RateText(rate));
        QCOMPARE(LabelText(window->DeviceFrame(), "LodValue"), LodText(factory.liftOffDistance));
        for (int i = 0; i < levelCount; ++i)
            QCOMPARE(FrameChild<QToolButton>(levelButtonNames[i])->text(), QString::number(LevelDpi(held, i)));
        QVERIFY(FrameChild<QToolButton>(levelButtonNames[away])->isChecked());
        QCOMPARE(FrameChild<QSpinBox>("spinBoxA")->value(), LevelDpi(held, away));
        QVERIFY(FrameChild<QToolButton>(rateButton)->isChecked());
    }

    // The lighting page on the opened mouse and its 4K receiver: its
    // acknowledgement closes the wait notice, the DPI-indicator light lands
    // in the mouse's flash and is drawn as chosen, and the 4K panel follows
    // the receiver's own report.
    void lightingPageWithTheMouseAndReceiver()
    {
        // A receiver whose record reads mode 0: the open shows no 4K panel.
        QVERIFY(HidSim_SetReceiverRecordByte(receiverId, HidSimRecordRgb, 0, 0));
        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(OpenFromCard());
        QVERIFY(FrameChild("FrameOneLed")->isHidden());

        QTest::mouseClick(FrameChild<QToolButton>("LightsButton"), Qt::LeftButton);
        QCOMPARE(FramePage(), 4);
        QWidget *page = FrameChild("frameEffect")->window();
        QWidget *effect = FrameChild("frameEffect");
        QComboBox *effectBox = FindNamed<QComboBox>(effect, "Model");
        effectBox->setCurrentIndex(effectBox->currentIndex() == 2 ? 1 : 2);
        const int chosen = effectBox->currentIndex();
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId).at(0x63), char(1));   // on
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId).at(0x60), char(chosen));
        FindNamed<QSlider>(effect, chosen == 2 ? "SpeedH" : "LightH")->setValue(3);
        const int levelByte = chosen == 2 ? 0x62 : 0x61;
        QCOMPARE(int(quint8(SimWorldScope::ParsedFlash(mouseId).at(levelByte))), chosen == 2 ? 3 : 60);

        // Drawn: the title mark's picture, the chosen effect's slider, and
        // nothing where the other one stands hidden.
        const QImage shot = page->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString title =
            PictureProbe::CentredPicture(shot, page, FindNamed<QWidget>(effect, "TitleButton_3"), "Sensor", "Title.png");
        QVERIFY2(title.isEmpty(), qPrintable(title));
        const ThemeColors::Rgb fill = ThemeColors::Read(QStringLiteral("SliderColor"));
        const auto onGroove = [&](const char *name) {
            const QWidget *slider = FindNamed<QWidget>(effect, name);
            const QColor seen = shot.pixelColor(slider->mapTo(page, QPoint(slider->width() - 4, slider->height() / 2)));
            return seen == QColor(Qt::white) || seen == QColor(fill.red, fill.green, fill.blue);
        };
        QVERIFY(onGroove(chosen == 2 ? "SpeedH" : "LightH"));
        QVERIFY(!onGroove(chosen == 2 ? "LightH" : "SpeedH"));

        // The receiver tells of a change: its record is not read again, so
        // the panel shows with mode 0 and no choice.
        HidSim_ClearCalls();
        QVERIFY(HidSim_SetReceiverRecordByte(receiverId, HidSimRecordLightBar, 5, 3));
        QTRY_VERIFY_WITH_TIMEOUT(!FrameChild("FrameOneLed")->isHidden(), eventWaitLimitMs);
        QVERIFY(DeviceLinkState::Settle());
        for (const char *choice : {"ReUntil", "ReUntil_2", "ReUntil_3"})
            QVERIFY(!FrameChild<QCheckBox>(choice)->isChecked());
        QCOMPARE(SimCallLog::Calls("UsbFinderC_Get4KDongleRGBValue").size(), 0);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_Set4KDongleRGB").size(), 0);
    }

    // The button page on the opened mouse: the five rows of the model, its
    // pictures where they belong, and the debounce time between the mouse,
    // the page and the summary page, also after opening again.
    void buttonPageWithTheMouse()
    {
        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), eventWaitLimitMs));
        const FlashDataMap factory = MouseImage();
        QVERIFY(factory.debounceTime != 5);

        QVERIFY(OpenFromCard());
        // The language has given the debounce items their unit.
        const QString mouseValue = QString::number(factory.debounceTime) + "ms";
        QCOMPARE(LabelText(window->DeviceFrame(), "DebunceValue"), mouseValue);

        QTest::mouseClick(FrameChild<QToolButton>("ButtonMain"), Qt::LeftButton);
        QCOMPARE(FramePage(), 1);
        auto *page = window->DeviceFrame()->findChild<Buttoninterface *>();
        QVERIFY(page);
        auto *list = FindNamed<QScrollArea>(page, "scrollArea_11");
        const QStringList rows = {"FireKey", "RightKey", "BackKey", "StartPause", "TopMusic"};
        for (const QString &name : rows) {
            QWidget *row = FindNamed<QWidget>(page, qPrintable(name));
            QVERIFY2(row->isVisible(), qPrintable(name));
            QVERIFY2(list->viewport()->rect().contains(row->geometry().translated(row->parentWidget()->pos())),
                     qPrintable(name));
        }
        auto *debounce = FindNamed<QComboBox>(page, "Debunce");
        QCOMPARE(debounce->currentIndex(), int(factory.debounceTime));

        // The pictures of the selector list and the lower band, as drawn.
        const QImage shot = page->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QStringList wrong;
        const std::pair<const char *, const char *> probes[] = {{"FireKey", "AMenuTitle.png"},
                                                                {"groupBox", "TiltleBack.png"}};
        for (const auto &probe : probes) {
            const QString fault =
                PictureProbe::CentredPicture(shot, page, FindNamed<QWidget>(page, probe.first), "Buttoninterface",
                                             probe.second);
            if (!fault.isEmpty())
                wrong << fault;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));

        // 5 ms: into the flash and onto the summary page, with the tip.
        ModalAnswerer tip(0);
        debounce->setCurrentIndex(5);
        QCOMPARE(tip.Dialogs(), QStringList{"LessThree"});
        QCOMPARE(int(MouseImage().debounceTime), 5);
        QCOMPARE(LabelText(window->DeviceFrame(), "DebunceValue"), debounce->currentText());

        // Opened again: the page and the summary show what the mouse holds.
        QTest::mouseClick(FrameChild<QToolButton>("UpArrow"), Qt::LeftButton);
        QCOMPARE(Page(), 0);
        QVERIFY(OpenFromCard());
        QCOMPARE(int(MouseImage().debounceTime), 5);
        QCOMPARE(debounce->currentIndex(), 5);
        QCOMPARE(LabelText(window->DeviceFrame(), "DebunceValue"), debounce->currentText());
    }

    // Functions the mouse holds on the button page: their labels after
    // opening, each shown by a click, relabelled in the language chosen on
    // the device list; the only left click cannot be selected.
    void storedButtonFunctionsSelectedAndTranslated()
    {
        const PageSensorDefines defines = PageSensorDefines::Read(SensorHeaderPath());
        QVERIFY(WriteButtonFunctions(DpiLockCodes::ValueToCode(defines.names, defines.values, "3950", 800)));
        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(OpenFromCard());
        QTest::mouseClick(FrameChild<QToolButton>("ButtonMain"), Qt::LeftButton);
        const auto text = [this](const char *name) { return FrameChild<QToolButton>(name)->text(); };
        const auto shown = [this](const char *stack) {
            return FrameChild<QStackedWidget>(stack)->currentWidget()->objectName();
        };

        QCOMPARE(text("FireKey"), text("LeftKey_3"));
        QCOMPARE(text("RightKey"), QString("Ctrl+A"));
        QCOMPARE(text("BackKey"), text("StartPause_2"));
        QCOMPARE(text("TopMusic"), text("DPI_6"));
        QCOMPARE(text("StartPause"), text("DPI_4") + "-800");

        const struct {
            const char *selector;
            const char *subPage;
            const char *function;
            const char *choice;
        } functions[] = {
            {"RightKey", "page_9", "DPI_8", nullptr},
            {"BackKey", "page_3", "DPI_12", "StartPause_2"},
            {"TopMusic", "page_9", "DPI_6", nullptr},
            {"StartPause", "page_8", "DPI_4", "VolumeUp_22"},
        };
        for (const auto &row : functions) {
            QTest::mouseClick(FrameChild<QToolButton>(row.selector), Qt::LeftButton);
            QVERIFY2(FrameChild<QToolButton>(row.selector)->isChecked(), row.selector);
            QCOMPARE(shown("stackedWidget"), QString("page_2"));
            QCOMPARE(shown("stackedWidget_2"), QString(row.subPage));
            QVERIFY2(FrameChild<QToolButton>(row.function)->isChecked(), row.function);
            if (row.choice)
                QVERIFY2(FrameChild<QToolButton>(row.choice)->isChecked(), row.choice);
        }

        const int russian = 2;
        QTest::mouseClick(FrameChild<QToolButton>("UpArrow"), Qt::LeftButton);
        auto *languages = FindNamed<QComboBox>(window->DeviceList(), "comboBox");
        languages->setCurrentIndex(russian);
        emit languages->activated(russian);
        QCOMPARE(text("FireKey"), LanguageLabel(keyOptions, russian, "0x0100", 3));
        QCOMPARE(text("LeftKey_3"), text("FireKey"));
        QCOMPARE(text("BackKey"), LanguageText(keyOptions, russian, "0x00CD"));
        QVERIFY(text("BackKey") != LanguageText(keyOptions, 0, "0x00CD"));
        QCOMPARE(text("TopMusic"), LanguageText(keyOptions, russian, "4"));
        QCOMPARE(text("RightKey"), QString("Ctrl+A"));

        QVERIFY(OpenFromCard());
        QTest::mouseClick(FrameChild<QToolButton>("ButtonMain"), Qt::LeftButton);
        ModalAnswerer answerer;
        QTest::mouseClick(FrameChild<QToolButton>("FireKey"), Qt::LeftButton);
        QCOMPARE(answerer.Dialogs(), QStringList{"LeftButtonOnly"});
        QCOMPARE(answerer.Records().first().text, LanguageText(keyTexts, russian, "DialogKeepLeftKey"));
        QVERIFY(!FrameChild<QToolButton>("FireKey")->isChecked());
        QCOMPARE(shown("stackedWidget"), QString("page"));
    }

    // The whole configuration exported from the opened mouse, a button and
    // the debounce changed, the file imported again: the flash equals the
    // export and the page shows the old labels. A file of another sensor is
    // refused and changes nothing.
    void exportedConfigurationImportedAgain()
    {
        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(OpenFromCard());
        QTest::mouseClick(FrameChild<QToolButton>("ButtonMain"), Qt::LeftButton);
        auto *page = window->DeviceFrame()->findChild<Buttoninterface *>();
        QVERIFY(page);
        QTemporaryDir files;
        const QString exported = files.filePath("mouse.bin");
        {
            FileNameAnswerer answerer(exported);
            QTest::mouseClick(FrameChild<QToolButton>("OutputData"), Qt::LeftButton);
        }
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QCOMPARE(bytes.mid(36), Bytes(MouseImage()));
        const QString label = FrameChild<QToolButton>("RightKey")->text();
        auto *debounce = FrameChild<QComboBox>("Debunce");
        const int debounceIndex = debounce->currentIndex();

        page->AssignKeyCombination(1, "Ctrl+B");
        {
            ModalAnswerer tip(0);
            debounce->setCurrentIndex(debounceIndex == 12 ? 13 : 12);
        }
        QCOMPARE(FrameChild<QToolButton>("RightKey")->text(), QString("Ctrl+B"));
        QVERIFY(Bytes(MouseImage()) != bytes.mid(36));

        // Another sensor's file first: refused, the mouse keeps the change.
        const QString otherSensor = files.filePath("other.bin");
        QFile other(otherSensor);
        QVERIFY(other.open(QIODevice::WriteOnly));
        QVERIFY(other.write(bytes.left(20) + QByteArray("3395").leftJustified(12, '\0') + bytes.mid(32)) == 10496);
        other.close();
        const QByteArray changed = Bytes(MouseImage());
        for (const QString &path : {otherSensor, exported}) {
            FileNameAnswerer answerer(path);
            ModalAnswerer notices(LetTheWaitNoticeWork());
            QTest::mouseClick(FrameChild<QToolButton>("ImportData"), Qt::LeftButton);
            QCOMPARE(answerer.Requests().size(), 1);
            QCOMPARE(answerer.Requests().first().caption, QString("SelectFile"));
            if (path == otherSensor) {
                QCOMPARE(notices.Dialogs(), (QStringList{"InportFail", "UpDataParam"}));
                QCOMPARE(Bytes(MouseImage()), changed);
            } else {
                QCOMPARE(notices.Dialogs(), QStringList{"UpDataParam"});
            }
            QVERIFY(!settingsBusy);
        }
        QCOMPARE(Bytes(MouseImage()), bytes.mid(36));
        QCOMPARE(FrameChild<QToolButton>("RightKey")->text(), label);
        QCOMPARE(debounce->currentIndex(), debounceIndex);
    }

    // A mouse that does not answer opens with its cached image, without a
    // wait and without an offline notice; a wait that then finds no
    // handshake reports the mouse offline when its timer fires.
    void silentMouseOpensWithItsCache()
    {
        FlashDataMap cachedImage;
        std::memcpy(static_cast<void *>(&cachedImage), SimWorldScope::ParsedFlash(mouseId).constData(),
                    sizeof cachedImage);
        cachedImage.reportRate = 16;
        QVERIFY(WriteDeviceCache(DeviceCacheName(7, 25), cachedImage));
        QVERIFY(HidSim_SetMousePower(mouseId, false));

        window = std::make_unique<DialogMain>();
        window->show();
        QCOMPARE(cardDevices.size(), 1);
        // Recorded on the worker thread as it emits, after the pages' slots ran.
        std::mutex replayedMutex;
        QByteArray replayed;
        const auto Replayed = [&] {
            std::lock_guard<std::mutex> hold(replayedMutex);
            return replayed;
        };
        QObject context;
        connect(
            PostMsg::GetInstance(), &PostMsg::SigUpDataLightSensor, &context,
            [&](const FlashDataMap &image) {
                std::lock_guard<std::mutex> hold(replayedMutex);
                replayed = Bytes(image);
            },
            Qt::DirectConnection);
        ModalAnswerer answerer;

        QTest::mouseClick(Card(0), Qt::LeftButton);

        QCOMPARE(Page(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(sensorPageRefreshed && lightPageRefreshed && buttonPageRefreshed, eventWaitLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(Replayed(), Bytes(cachedImage), eventWaitLimitMs);
        QTest::qWait(300);
        QVERIFY(answerer.Records().isEmpty());
        // Neither a connection nor a battery level of a mouse that is off.
        QCOMPARE(StyleSheetPicture(window->DeviceFrame()->findChild<QLabel *>("label_4")), QString("DisOnline.png"));
        QCOMPARE(LabelText(window->DeviceFrame(), "label_2"), QString());

        ManualTime time;
        const ScopedFlag noDumpYet(flashDataReceived, false);
        qint64 offlineAfter = -1;
        const qint64 opened = time.Now();
        ModalAnswerer waits([&](QDialog *dialog) {
            if (dialog->objectName() == QLatin1String("UpDataParam"))
                time.Advance(3000);
            else if (dialog->objectName() == QLatin1String("MouseOffLine"))
                offlineAfter = time.Now() - opened;
            return 0;
        });
        PostMsg::GetInstance()->EmitSigUpDataParam(0);

        QCOMPARE(waits.Dialogs(), QStringList({"MouseOffLine", "UpDataParam"}));
        QVERIFY(waits.Records().last().closedItself);
        QVERIFY(waits.Records().first().text.contains(LanguageText(infoTipsTexts, 0, "DialogOffline")));
        QCOMPARE(offlineAfter, qint64(2500));
    }

    // The DPI editor laid out one row per level, owned by the test beside
    // the main window that opened the mouse: its rows write that mouse.
    void rowEditorOnTheOpenedMouse()
    {
        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(OpenFromCard());
        const FlashDataMap factory = MouseImage();
        QVERIFY(factory.currentDpiLevel != 3);
        // The sensor page has read the model's ranges; the owner gives them
        // to the sliders.
        QVERIFY(!dpiRangeMinima.isEmpty() && !dpiRangeMaxima.isEmpty());
        SensorDPIB editor;
        editor.SetSliderMinimum(dpiRangeMinima.first());
        editor.SetSliderMaximum(dpiRangeMaxima.last());
        editor.show();
        MySlider *slider = editor.findChild<MySlider *>("horizontalSliderD");
        QVERIFY(slider);

        // Dragged and let go twice: the first release is only shown.
        const int span = dpiRangeMaxima.last() - dpiRangeMinima.first();
        DragSlider(slider, dpiRangeMinima.first() + span / 4);
        QCOMPARE(Bytes(MouseImage()), Bytes(factory));
        DragSlider(slider, dpiRangeMinima.first() + span / 3);
        const int dpi = DpiRangeSteps::Snap(slider->value(), DpiRangeSteps::CurrentRanges());
        QCOMPARE(editor.findChild<QSpinBox *>("spinBoxD")->value(), dpi);
        const FlashDataMap changed = MouseImage();
        QVERIFY(changed.dpiLevels[3].xCode != factory.dpiLevels[3].xCode);
        QCOMPARE(LevelDpi(changed, 3), dpi);

        QTest::mouseClick(editor.findChild<QCheckBox *>("MD"), Qt::LeftButton);
        QCOMPARE(int(MouseImage().currentDpiLevel), 3);
    }
};

QTEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
