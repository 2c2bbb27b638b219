// The device frame: its pages in their stack order, the page buttons and the
// backgrounds, the battery display fed from another thread, the connection
// icon, the locking of the page buttons while a macro is recorded, leaving a
// device and closing, and the wait notice it opens; a rendered frame shows
// the generated pictures.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "PictureProbe.h"
#include "ProgramFolder.h"
#include "SaveFault.h"
#include "SimCallLog.h"
#include "DeviceFrameFixture.h"
#include "EventSeen.h"
#include "FramePageButtons.h"
#include "ScopedFlag.h"
#include "NamedWidget.h"
#include "StyleSheetPicture.h"

#include "advanced/Advanced.h"
#include "buttons/Buttoninterface.h"
#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/device/DeviceReadHold.h"
#include "core/device/PostMsg.h"
#include "core/link/Worker.h"
#include "core/base/TimeSource.h"
#include "core/product/ThemeColors.h"
#include "lighting/LampLight.h"
#include "macro/Macro.h"
#include "sensor/Sensor.h"
#include "settings/FormSetting.h"
#include "shell/Dialog.h"
#include "shell/PageTurnsGiveWay.h"
#include "shell/PreVier.h"
#include "shell/UpDataParam.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPixmap>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <thread>

namespace {
const char *const receiverId = "receiver4k";


int CallIndex(const char *function)
{
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i) {
        if (qstrcmp(call.function, function) == 0)
            return i;
    }
    return -1;
}

using PictureProbe::Generated;
} // namespace

class TestDeviceFrame : public QObject
{
    Q_OBJECT

private:
    DeviceFrameFixture<Dialog> frame;
    QStackedWidget *Stack() const { return frame.Find<QStackedWidget>("stackedWidgetDialog"); }

    // SigBattery as the device data callback sends it, from its own thread;
    // the battery text the thread saw once the emit returned (blocking-queued:
    // the slot has run by then), or "not emitted".
    QString BatteryFromTheReportThread(bool charging, int level, bool showPercent)
    {
        std::atomic<bool> done{false};
        QString textSeenByThread;
        std::thread reportThread([&] {
            textSeenByThread = PostMsg::GetInstance()->EmitSigBattery(charging, level, showPercent)
                                   ? frame.Find<QLabel>("label_2")->text()
                                   : QString("not emitted");
            done = true;
        });
        const bool returned = QTest::qWaitFor([&] { return done.load(); }, eventWaitLimitMs);
        reportThread.join();
        return returned ? textSeenByThread : QString("still blocked");
    }

    // Empty when the rendered frame shows the generated picture in the
    // middle of the widget (at its first opaque pixel), else what it shows.
    QString ProbePicture(const QImage &shot, const char *widgetName, const char *picture) const
    {
        return PictureProbe::CentredPicture(shot, frame.get(), frame.Find(widgetName), "Dialog", picture);
    }

    // Whether the grab shows the colour anywhere on the widget.
    bool ShowsColour(const QImage &shot, const QWidget *widget, const ThemeColors::Rgb &colour) const
    {
        const QRect area(widget->mapTo(frame.get(), QPoint(0, 0)), widget->size());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor seen = shot.pixelColor(x, y);
                if (qAbs(seen.red() - colour.red) + qAbs(seen.green() - colour.green)
                        + qAbs(seen.blue() - colour.blue) <= 12)
                    return true;
            }
        }
        return false;
    }

    QImage Shot() const { return frame->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        QVERIFY(frame.Open(DeviceFrameWorld::Link::WorldOnly));
        frame.Build();
    }

    void cleanup()
    {
        QVERIFY(frame.Close());
    }

    void pagesInTheirOrder()
    {
        QCOMPARE(frame->size(), QSize(1020, 700));
        QStackedWidget *stack = Stack();
        QCOMPARE(stack->count(), 7);
        QVERIFY(qobject_cast<PreVier *>(stack->widget(0)));
        QVERIFY(qobject_cast<Buttoninterface *>(stack->widget(1)));
        QVERIFY(qobject_cast<Sensor *>(stack->widget(2)));
        QVERIFY(qobject_cast<Macro *>(stack->widget(3)));
        QVERIFY(qobject_cast<LampLight *>(stack->widget(4)));
        QVERIFY(qobject_cast<Advanced *>(stack->widget(5)));
        QVERIFY(qobject_cast<FormSetting *>(stack->widget(6)));
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(frame.Find<QToolButton>("PreButton")->isChecked());
        QVERIFY(frame.Find("label")->isHidden());
        QVERIFY(frame.Find("SetButton")->isHidden());
        QVERIFY(frame.Find("label_3")->isHidden());
        QVERIFY(frame.Find<QLabel>("label_2")->text().isEmpty());
        // No mouse has told anything: neither a connection nor the offline mark.
        QCOMPARE(StyleSheetPicture(frame.Find("label_4")), QString());
        QCOMPARE(StyleSheetPicture(frame.Find("frame_2")), QString("BackGround2.png"));
        QVERIFY(frame->WaitNotice());
        QVERIFY(!frame->WaitNotice()->parent());
    }

    // Each page button opens its page (exclusively checked) with the page
    // background; the summary page has its own.
    void pageButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        for (const FramePageButton &each : FramePageButtons())
            QTest::newRow(each.page) << QString(each.button) << each.index;
    }

    void pageButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        frame->show();
        PostMsg *hub = PostMsg::GetInstance();
        QObject context; // ends the connections with the test
        QVector<int> pageWhenAnnounced;
        connect(hub, &PostMsg::SigtVis, &context, [&] { pageWhenAnnounced << Stack()->currentIndex(); });
        QSignalSpy macroButtons(hub, &PostMsg::SigAddMacroButton);

        QTest::mouseClick(frame->findChild<QToolButton *>(button), Qt::LeftButton);

        QCOMPARE(Stack()->currentIndex(), page);
        QVERIFY(frame->findChild<QToolButton *>(button)->isChecked());
        QVERIFY(!frame.Find<QToolButton>("PreButton")->isChecked());
        QCOMPARE(StyleSheetPicture(frame.Find("frame_2")), QString("BackGround.png"));
        // The open page's button stands out in the selection colour, the
        // pointer elsewhere.
        QToolButton *checked = frame->findChild<QToolButton *>(button);
        checked->setAttribute(Qt::WA_UnderMouse, false);
        QVERIFY2(ShowsColour(Shot(), checked, ThemeColors::Read(QStringLiteral("ComboxSelectColor"))),
                 qPrintable(button));
        QCOMPARE(macroButtons.count(), button == "ButtonMain" ? 1 : 0);
        // The advanced page re-arranges itself before it is shown.
        QCOMPARE(pageWhenAnnounced, button == "Advanced" ? QVector<int>{0} : QVector<int>{});

        QTest::mouseClick(frame.Find<QToolButton>("PreButton"), Qt::LeftButton);
        QCOMPARE(Stack()->currentIndex(), 0);
        QCOMPARE(StyleSheetPicture(frame.Find("frame_2")), QString("BackGround2.png"));
    }

    // Switching pages changes the frame's background, never the look of the
    // pages, the header or the left column: restyling every page took most
    // of a switch's time, the header's buttons most of the rest.
    void pageSwitchRestylesNoPage()
    {
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get(), eventWaitLimitMs));
        QStringList restyled;
        EventSeen styleChanges(QEvent::StyleChange, [&](QObject *object) {
            auto *widget = qobject_cast<QWidget *>(object);
            if (widget && frame->isAncestorOf(widget) && widget != frame.Find("frame_2"))
                restyled << widget->objectName();
        });

        for (const char *button : {"SensorButton", "MacroButton", "PreButton"})
            QTest::mouseClick(frame.Find<QToolButton>(button), Qt::LeftButton);

        QCOMPARE(Stack()->currentIndex(), 0);
        QVERIFY2(restyled.isEmpty(), qPrintable(QString::number(restyled.size()) + " restyled, as " + restyled.value(0)));
    }

    // A switch to or from the summary page decodes nothing: both backgrounds
    // stay in Qt's picture cache as their files store them, with a palette
    // (0.7 MB each, where Qt's own load makes 2.7 MB of 32-bit pixels anew
    // at each switch), and so do the frame's other pictures.
    void backgroundsStayInTheirPaletteForm()
    {
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get(), eventWaitLimitMs));
        // A picture loaded from its file is the cached one while it is cached.
        const auto loaded = [](const char *name) { return QPixmap(Pictures::Path("Dialog", name)); };
        const QPixmap summaryBackground = loaded("BackGround2.png");
        const qint64 homeButton = loaded("Home.png").cacheKey();
        QTest::mouseClick(frame.Find<QToolButton>("SensorButton"), Qt::LeftButton);
        const QPixmap pagesBackground = loaded("BackGround.png");

        for (const char *button : {"PreButton", "MacroButton", "PreButton"})
            QTest::mouseClick(frame.Find<QToolButton>(button), Qt::LeftButton);

        QCOMPARE(summaryBackground.toImage().format(), QImage::Format_Indexed8);
        QCOMPARE(pagesBackground.toImage().format(), QImage::Format_Indexed8);
        QCOMPARE(loaded("BackGround2.png").cacheKey(), summaryBackground.cacheKey());
        QCOMPARE(loaded("BackGround.png").cacheKey(), pagesBackground.cacheKey());
        QCOMPARE(loaded("Home.png").cacheKey(), homeButton);
    }

    // Built in turns, as at a first opening: what waits for the Worker (the
    // device page's watch, then the handshake once due) runs as soon as the
    // button page is built, not after the last page; the device's read is
    // held until the last page is built.
    void handshakeFollowsTheWorkerAndTheReadThePages()
    {
        frame.Remove();
        frame.Build(nullptr, Dialog::Pages::RestLater);
        QStringList steps;
        frame->WhenWorkerMade([&] {
            steps << QStringLiteral("watch, pages built: %1").arg(frame->PagesBuilt());
        });
        frame->WhenWorkerMadeAt(TimeSource::NowMs(), [&] {
            steps << QStringLiteral("handshake, Worker %1, pages built %2, read held %3")
                         .arg(workerThread.load() != nullptr)
                         .arg(frame->PagesBuilt())
                         .arg(DeviceReadsHeld());
        });
        frame->BuildPagesInTurns(0);
        QVERIFY(DeviceReadsHeld());
        QVERIFY(QTest::qWaitFor([this] { return frame->PagesBuilt(); }, eventWaitLimitMs));

        QCOMPARE(steps, QStringList({"watch, pages built: 0", "handshake, Worker 1, pages built 0, read held 1"}));
        QVERIFY(!DeviceReadsHeld());
    }

    // Built in turns at a first opening: from the button page the turns stop
    // for the handshake, due on the program's clock, and then for the wait
    // notice the Worker asks for from its thread (a turn under way would hold
    // either back). The button page itself takes its place in the stack, and
    // the other pages follow, once the notice has painted, or,
    // when none is asked for (a mouse found offline), the grace after the
    // handshake; the read waits for the last of them.
    void turnsGiveWayToTheHandshakeAndItsNotice_data()
    {
        QTest::addColumn<bool>("noticeAsked");
        QTest::newRow("notice asked") << true;
        QTest::newRow("no notice") << false;
    }

    void turnsGiveWayToTheHandshakeAndItsNotice()
    {
        QFETCH(bool, noticeAsked);
        ManualTime time;
        frame.Remove();
        frame.Build(nullptr, Dialog::Pages::RestLater);
        const int placedWithTheFrame = Stack()->count();
        const auto pagesPlaced = [&] { return Stack()->count() - placedWithTheFrame; };
        const auto turnsRun = [] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        QStringList steps;
        bool noticePainted = false;
        EventSeen painted(QEvent::Paint, [&](QObject *object) {
            noticePainted = noticePainted || object == frame->WaitNotice();
        });
        // Left up, as while the read runs: the turns go on under it.
        ModalAnswerer answerer([&](QDialog *) {
            steps << QStringLiteral("notice up, pages %1").arg(pagesPlaced());
            // The steps tell the pages built by the end of the wait.
            (void)QTest::qWaitFor([&] { return frame->PagesBuilt(); }, eventWaitLimitMs);
            steps << QStringLiteral("pages %1, notice painted %2").arg(pagesPlaced()).arg(noticePainted);
            return 0;
        });
        frame->WhenWorkerMadeAt(time.Now() + DeviceLinkState::handshakePauseMs, [&] {
            steps << QStringLiteral("handshake, pages %1").arg(pagesPlaced());
            if (noticeAsked)
                std::thread([] { PostMsg::GetInstance()->EmitSigUpDataParam(0); }).join();
        });

        bool workerMade = false;
        frame->WhenWorkerMade([&] { workerMade = true; });

        frame->BuildPagesInTurns(0);
        QVERIFY(QTest::qWaitFor([&] { return workerMade; }, eventWaitLimitMs));
        turnsRun();
        // The button page waits for its place until the notice is seen.
        QCOMPARE(pagesPlaced(), 1);
        time.Advance(DeviceLinkState::handshakePauseMs);

        if (noticeAsked) {
            QVERIFY(QTest::qWaitFor([&] { return answerer.Records().size() == 1; }, eventWaitLimitMs));
            QCOMPARE(steps, QStringList({"handshake, pages 1", "notice up, pages 1", "pages 5, notice painted 1"}));
        } else {
            turnsRun();
            time.Advance(PageTurnsGiveWay::noticeGraceMs - 1);
            turnsRun();
            QCOMPARE(pagesPlaced(), 1);
            time.Advance(1);
            QVERIFY(QTest::qWaitFor([&] { return frame->PagesBuilt(); }, eventWaitLimitMs));
            QCOMPARE(steps, QStringList({"handshake, pages 1"}));
        }
        QVERIFY(frame->PagesBuilt());
        QVERIFY(!DeviceReadsHeld());
    }

    // A frame let go before its pages were all built leaves no hold behind
    // for the next frame's read, and its button page goes with it, placed
    // or not.
    void frameLetGoMidBuildHoldsNoRead_data()
    {
        QTest::addColumn<bool>("workerMade");
        QTest::newRow("no page built") << false;
        QTest::newRow("button page not yet placed") << true;
    }

    void frameLetGoMidBuildHoldsNoRead()
    {
        QFETCH(bool, workerMade);
        ManualTime time;
        frame.Remove();
        frame.Build(nullptr, Dialog::Pages::RestLater);
        bool made = false;
        frame->WhenWorkerMade([&] { made = true; });
        frame->WhenWorkerMadeAt(time.Now() + DeviceLinkState::handshakePauseMs, [] {});
        frame->BuildPagesInTurns(0);
        if (workerMade)
            QVERIFY(QTest::qWaitFor([&] { return made; }, eventWaitLimitMs));
        QVERIFY(DeviceReadsHeld());
        QVERIFY(!frame->PagesBuilt());
        QPointer<Worker> worker = workerMade ? workerThread.load() : nullptr;
        QCOMPARE(worker.isNull(), !workerMade);
        frame.Remove();
        QVERIFY(!DeviceReadsHeld());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(worker.isNull());
    }

    // A frame let go is deleted later, when a newer frame may already hold
    // the read for its own pages: that hold stays until those are built.
    void olderFrameGoingLeavesTheNewerHold()
    {
        frame.Remove();
        auto older = std::make_unique<Dialog>(nullptr, Dialog::Pages::RestLater);
        older->BuildPagesInTurns(0);
        frame.Build(nullptr, Dialog::Pages::RestLater);
        frame->BuildPagesInTurns(0);

        older.reset();

        QVERIFY(DeviceReadsHeld());
        QVERIFY(QTest::qWaitFor([this] { return frame->PagesBuilt(); }, eventWaitLimitMs));
        QVERIFY(!DeviceReadsHeld());
    }

    // A frame built with the pages an opening's first signals reach, as the
    // main window builds it, gets the others later: in their places, in the
    // language then current, with the model's pictures the hub named
    // meanwhile, taking the hub's signals as pages built with it. The device
    // chosen meanwhile is selected at once, for the opening reads it.
    void pagesBuiltLaterJoinInTheirPlaces()
    {
        frame.Remove();
        frame.Build(nullptr, Dialog::Pages::RestLater);
        QCOMPARE(Stack()->count(), 2);
        QVERIFY(!frame->PagesBuilt());
        QVERIFY(!workerThread.load());
        PostMsg *hub = PostMsg::GetInstance();
        const DeviceAllInfo device = DeviceLinkState::Record();
        hub->EmitSigMouseIndex(1);
        hub->EmitSigSelectMouseInfo(device);
        QCOMPARE(SelectedDevice().path, device.path);
        const int russian = 2;
        {
            const ScopedValue<int> language(languageIndex, russian);
            frame->BuildPages(russian, 0);
        }

        QVERIFY(frame->PagesBuilt());
        QCOMPARE(Stack()->count(), 7);
        QVERIFY(qobject_cast<PreVier *>(Stack()->widget(0)));
        QVERIFY(qobject_cast<Buttoninterface *>(Stack()->widget(1)));
        QVERIFY(qobject_cast<Sensor *>(Stack()->widget(2)));
        QVERIFY(qobject_cast<Macro *>(Stack()->widget(3)));
        QVERIFY(qobject_cast<LampLight *>(Stack()->widget(4)));
        QVERIFY(qobject_cast<Advanced *>(Stack()->widget(5)));
        QVERIFY(qobject_cast<FormSetting *>(Stack()->widget(6)));
        QCOMPARE(Stack()->currentIndex(), 0);
        QVERIFY(workerThread.load());
        QCOMPARE(SelectedDevice().path, device.path);
        QWidget *buttonPage = Stack()->widget(1);
        QCOMPARE(StyleSheetPicture(FindNamed<QWidget>(buttonPage, "widget")), QString("mouse1.png"));
        QCOMPARE(FindNamed<QToolButton>(buttonPage, "ImportData")->text(), LanguageText(keyTexts, russian, "Import"));
        const auto sensorMode = [this] { return FindNamed<QLabel>(Stack()->widget(2), "label_11")->text(); };
        QVERIFY(!LanguageText(sensorTexts, russian, "SensorMode").isEmpty());
        QCOMPARE(sensorMode(), LanguageText(sensorTexts, russian, "SensorMode"));

        hub->EmitSigAllLanguage(0);
        hub->EmitSigMouseIndex(0);
        QCOMPARE(sensorMode(), LanguageText(sensorTexts, 0, "SensorMode"));
        QCOMPARE(StyleSheetPicture(FindNamed<QWidget>(buttonPage, "widget")), QString("mouse0.png"));
    }

    // The device data callback reports the battery from its own thread; the
    // frame shows it before the report's thread goes on.
    void batteryFromTheReportThread_data()
    {
        QTest::addColumn<bool>("charging");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("showPercent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<int>("barValue");

        QTest::newRow("charging, 15 %, red") << true << 15 << true << "15%" << "rgb(152, 43, 34)" << 15;
        QTest::newRow("16 without percent, green") << false << 16 << false << "16" << "rgb(0, 255, 153)" << 16;
        QTest::newRow("empty") << false << 0 << true << "0%" << "rgb(152, 43, 34)" << 0;
        QTest::newRow("full, charging") << true << 100 << true << "100%" << "rgb(0, 255, 153)" << 100;
        QTest::newRow("out of range: bar kept") << false << 120 << true << "120%" << "rgb(0, 255, 153)" << 0;
    }

    void batteryFromTheReportThread()
    {
        QFETCH(bool, charging);
        QFETCH(int, level);
        QFETCH(bool, showPercent);
        QFETCH(QString, text);
        QFETCH(QString, chunk);
        QFETCH(int, barValue);

        QCOMPARE(BatteryFromTheReportThread(charging, level, showPercent), text);
        QCOMPARE(frame.Find<QLabel>("label_2")->text(), text);
        QCOMPARE(!frame.Find("label")->isHidden(), charging);
        QCOMPARE(frame.Find<QProgressBar>("progressBar")->value(), barValue);
        QVERIFY2(frame.Find("progressBar")->styleSheet().contains("::chunk {background-color: " + chunk),
                 qPrintable(frame.Find("progressBar")->styleSheet()));
    }

    void connectionIcon()
    {
        PostMsg::GetInstance()->EmitSigIsUsb(true, false);
        QCOMPARE(StyleSheetPicture(frame.Find("label_4")), QString("OnLineUsb.png"));
        PostMsg::GetInstance()->EmitSigIsUsb(false, true);
        QCOMPARE(StyleSheetPicture(frame.Find("label_4")), QString("OnLineWifi.png"));
    }

    // A mouse just chosen has told nothing: the rendered header shows neither
    // a connection nor the offline picture, no battery text and no filled
    // battery. A mouse found gone shows the offline picture, also when it is
    // chosen again before it answers (its handshake is then skipped). Its
    // next answers show connection and battery again.
    void offlineHeader_data()
    {
        // "picture": the receiver's connection picture of a card's opening;
        // "answer": a battery report; "gone": the offline report;
        // "choose"/"choose other": the receiver or the cabled mouse chosen.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown"); // empty: no picture
        QTest::newRow("as built") << QStringList() << "";
        QTest::newRow("chosen after the receiver picture") << QStringList{"picture", "choose"} << "";
        QTest::newRow("chosen after another mouse answered") << QStringList{"picture", "answer", "choose"} << "";
        QTest::newRow("gone after it answered") << QStringList{"picture", "answer", "gone"} << "DisOnline.png";
        QTest::newRow("chosen again, gone before")
            << QStringList{"choose", "picture", "answer", "gone", "picture", "choose"} << "DisOnline.png";
        QTest::newRow("chosen again, answered after it was gone")
            << QStringList{"choose", "gone", "answer", "picture", "choose"} << "";
        QTest::newRow("another chosen after one was gone")
            << QStringList{"choose", "gone", "picture", "choose other"} << "";
    }

    void offlineHeader()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get(), eventWaitLimitMs));
        PostMsg *hub = PostMsg::GetInstance();
        for (const QString &step : qAsConst(steps)) {
            if (step == "picture") {
                hub->EmitSigIsUsb(false, true);
            } else if (step == "answer") {
                QCOMPARE(BatteryFromTheReportThread(false, 85, true), QString("85%"));
            } else if (step == "gone") {
                ModalAnswerer answerer; // the main window's offline notice, when there is one
                hub->EmitSigMouseOffLineo(0);
            } else {
                DeviceAllInfo device = DeviceLinkState::Record();
                if (step == "choose other")
                    device.path = "another device";
                hub->EmitSigSelectMouseInfo(device);
            }
        }

        const QImage shot = Shot();
        if (qEnvironmentVariableIsSet("VELTRANE_GRAB_DIR"))
            shot.save(qEnvironmentVariable("VELTRANE_GRAB_DIR") + "/deviceframe_offline.png");
        const QImage background = Generated("Dialog", "BackGround2.png");
        // Pixels of the widget's area that are not the background.
        const auto drawnOn = [&](const char *name) {
            const QRect area(frame.Find(name)->mapTo(frame.get(), QPoint(0, 0)), frame.Find(name)->size());
            int drawn = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    drawn += shot.pixel(x, y) != background.pixel(x, y);
            }
            return drawn;
        };
        if (shown.isEmpty())
            QCOMPARE(drawnOn("label_4"), 0);
        else
            QCOMPARE(ProbePicture(shot, "label_4", qPrintable(shown)), QString());
        QVERIFY(frame.Find<QLabel>("label_2")->text().isEmpty());
        QCOMPARE(drawnOn("label_2"), 0);
        QWidget *bar = frame.Find("progressBar");
        const QRgb barMiddle = shot.pixel(bar->mapTo(frame.get(), bar->rect().center()));
        QVERIFY2(qGreen(barMiddle) < 150, qPrintable(QString::number(barMiddle, 16)));
        QVERIFY(frame.Find("label")->isHidden());

        hub->EmitSigIsUsb(false, true);
        QCOMPARE(BatteryFromTheReportThread(false, 85, true), QString("85%"));
        const QImage answered = Shot();
        QCOMPARE(ProbePicture(answered, "label_4", "OnLineWifi.png"), QString());
        QVERIFY(qGreen(answered.pixel(bar->mapTo(frame.get(), bar->rect().center()))) > 200);
    }

    // The summary shows only what the chosen mouse told. A mouse chosen in a
    // frame kept from an earlier opening shows no value of another device,
    // while the same mouse chosen again keeps its own until its read
    // replaces them (for good when its handshake is skipped, the mouse
    // still gone).
    void summaryOfTheChosenMouseOnly_data()
    {
        QTest::addColumn<QString>("before"); // the device chosen when the values came
        QTest::addColumn<bool>("kept");
        QTest::newRow("the same mouse again") << "same" << true;
        QTest::newRow("another device") << "other path" << false;
        QTest::newRow("the same path on another connection") << "other kind" << false;
    }

    void summaryOfTheChosenMouseOnly()
    {
        QFETCH(QString, before);
        QFETCH(bool, kept);
        PostMsg *hub = PostMsg::GetInstance();
        DeviceAllInfo earlier = DeviceLinkState::Record();
        if (before == "other path")
            earlier.path = "another device";
        else if (before == "other kind")
            earlier.deviceKind = 0;
        hub->EmitSigSelectMouseInfo(earlier);
        hub->EmitSigAddSensor(1200);
        hub->EmitSigAddReport(1000);
        hub->EmitSigAddLOD("1mm");
        hub->EmitSigDebunce("4ms");
        hub->EmitSigAddConfig("Profile 1");
        hub->EmitSigAddVer(0, "v1.08");
        hub->EmitSigAddVer(1, "v1.03");
        hub->EmitSigAddUpdate(0, true);
        hub->EmitSigAddUpdate(1, true);

        hub->EmitSigSelectMouseInfo(DeviceLinkState::Record());

        const QStringList told = {"1200", "1000Hz", "1mm", "4ms", "Profile 1", "v1.08", "v1.03"};
        const char *const values[] = {"DpiValue",    "ReportValue", "LodValue",   "DebunceValue",
                                      "ConfigValue", "MouseValue",  "DongleValue"};
        for (int i = 0; i < told.size(); ++i)
            QCOMPARE(frame.Find<QLabel>(values[i])->text(), kept ? told.at(i) : QString());
        QCOMPARE(!frame.Find("MouseUp")->isHidden(), kept);
        QCOMPARE(!frame.Find("DongleUp")->isHidden(), kept);
    }

    // A mouse switched off while its device is open says nothing: the
    // device link's own check finds it gone and the header shows it offline
    // (no offline notice: nothing was asked of the mouse); switched on
    // again, the check finds it back, the header shows its connection, and
    // the handshake that follows brings its battery level.
    void headerFollowsTheMouseSwitchedOffAndOn()
    {
        ManualTime time;
        frame.Build(); // its Worker's check on the test's clock
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get(), eventWaitLimitMs));
        DeviceLinkState::Open(DeviceLinkState::Record());
        DeviceLinkState::MarkOnline();
        PostMsg::GetInstance()->EmitSigIsUsb(false, true);
        QCOMPARE(BatteryFromTheReportThread(false, 85, true), QString("85%"));

        ModalAnswerer answerer; // the wait notice of the handshake on its return
        QVERIFY(HidSim_SetMousePower("mouse25", false));
        time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(ProbePicture(Shot(), "label_4", "DisOnline.png"), QString());
        QVERIFY(frame.Find<QLabel>("label_2")->text().isEmpty());
        QVERIFY(answerer.Records().isEmpty());

        QVERIFY(HidSim_SetMousePower("mouse25", true));
        time.Advance(1300);
        QVERIFY(QTest::qWaitFor([this] { return frame.Find<QLabel>("label_2")->text() == "85%"; }, eventWaitLimitMs));
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(ProbePicture(Shot(), "label_4", "OnLineWifi.png"), QString());
        QCOMPARE(answerer.Dialogs(), QStringList{"UpDataParam"});
    }

    // The settings page shows the versions it is given in its own labels,
    // apart from each other beside their captions.
    void settingsPageShowsTheVersions()
    {
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get(), eventWaitLimitMs));
        DeviceAllInfo mouse;
        mouse.online = true;
        mouse.firmwareVersion = "v1.07";
        const DeviceLinkState::ScopedSelection selected(mouse);
        PostMsg::GetInstance()->EmitSigSetver(0);
        PostMsg::GetInstance()->EmitSigLabelTextB("v1.03", QString());
        frame.Find<QToolButton>("FormSetting")->click();
        QWidget *page = Stack()->currentWidget();
        QVERIFY(qobject_cast<FormSetting *>(page));
        auto *receiver = FindNamed<QLabel>(page, "label_5");
        auto *mouseLabel = FindNamed<QLabel>(page, "label_7");
        QCOMPARE(receiver->text(), QString("v1.03"));
        QCOMPARE(mouseLabel->text(), QString("v1.07"));
        QVERIFY(receiver->isVisible() && mouseLabel->isVisible());
        QVERIFY(!receiver->geometry().intersects(mouseLabel->geometry()));
    }

    void pageButtonsLockedWhileRecording_data()
    {
        QTest::addColumn<QVector<int>>("states");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("recording") << QVector<int>{0} << false;
        QTest::newRow("recording ended") << QVector<int>{0, 1} << true;
        QTest::newRow("other value changes nothing") << QVector<int>{0, 2} << false;
        QTest::newRow("other value alone") << QVector<int>{2} << true;
    }

    void pageButtonsLockedWhileRecording()
    {
        QFETCH(QVector<int>, states);
        QFETCH(bool, enabled);
        for (int state : states)
            PostMsg::GetInstance()->EmitSigStartRecord(state);
        for (const char *button : {"PreButton", "ButtonMain", "SensorButton", "MacroButton", "LightsButton",
                                   "Advanced", "FormSetting"})
            QCOMPARE(frame.Find(button)->isEnabled(), enabled);
        QVERIFY(frame.Find("UpArrow")->isEnabled());
        QVERIFY(frame.Find("CloseButton")->isEnabled());
    }

    // Leaving: the image saved into the opened device's cache before the
    // connection closes, then the device list asked for, on the summary page.
    void leavingSavesTheImageFirst()
    {
        const QByteArray path(SimWorldScope::Path(receiverId));
        DeviceLinkState::UsePath(path);
        QVERIFY(UsbServerC_Start(path.constData(), path.constData(), nullptr));
        const QString cache = DeviceCacheName(7, 25);
        DeviceLinkState::UseCacheName(cache);
        {
            ImageLock lock;
            lock.Image() = FlashDataMap();
            lock->reportRate = 32;
            lock->lightMode = 4;
        }
        frame.Find<QToolButton>("SensorButton")->click();
        int callsWhenWritten = -1;
        auto observer =
            std::make_unique<SaveObserver>([&](const QString &) { callsWhenWritten = HidSim_CallCount(); });
        HidSim_ClearCalls();
        QVector<int> pages;
        QStringList order;
        PostMsg *hub = PostMsg::GetInstance();
        QObject context;
        connect(hub, &PostMsg::SigChangeMainDialog, &context, [&](int page) {
            pages << page;
            order << "ChangeMainDialog";
            QCOMPARE(CallIndex("UsbServer_Exit") >= 0, true);
        });
        connect(hub, &PostMsg::SigSetMacroPage, &context, [&] { order << "SetMacroPage"; });

        frame.Find<QToolButton>("UpArrow")->click();
        observer.reset();

        const QList<HidSimCall> status = SimCallLog::Calls("UsbServer_SetPCDriverStatus");
        QCOMPARE(status.size(), 1);
        QCOMPARE(SimCallLog::Argument(status.first(), "status"), QString("0"));
        QCOMPARE(CallIndex("UsbServer_SetPCDriverStatus"), 0);
        const int exitIndex = CallIndex("UsbServer_Exit");
        QVERIFY(exitIndex > 0);
        QVERIFY2(callsWhenWritten >= 0 && callsWhenWritten <= exitIndex, "cache written after the exit");
        FlashDataMap cached;
        QVERIFY(ReadDeviceCache(cache, &cached));
        QCOMPARE(int(cached.reportRate), 32);
        QCOMPARE(int(cached.lightMode), 4);
        QCOMPARE(pages, QVector<int>{0});
        QCOMPARE(order, QStringList({"ChangeMainDialog", "SetMacroPage"}));
        QVERIFY(frame.Find<QToolButton>("PreButton")->isChecked());
        // The main window brings the frame back to its summary page.
        PostMsg::GetInstance()->EmitSigSecondPageChange();
        QCOMPARE(Stack()->currentIndex(), 0);
    }

    // An up arrow pressed again while the first press waits, the frame's or
    // the summary page's: the device is left once, the list asked for once.
    void upArrowAgainWhileLeaving_data()
    {
        QTest::addColumn<bool>("againOnSummaryPage");
        QTest::newRow("frame's up arrow") << false;
        QTest::newRow("summary page's up arrow") << true;
    }

    void upArrowAgainWhileLeaving()
    {
        QFETCH(bool, againOnSummaryPage);
        HidSim_ClearCalls();
        QVector<int> pages;
        QObject context;
        connect(PostMsg::GetInstance(), &PostMsg::SigChangeMainDialog, &context, [&](int page) { pages << page; });
        bool pressedAgain = false;
        QTimer::singleShot(0, &context, [&] {
            pressedAgain = true;
            if (againOnSummaryPage)
                qobject_cast<PreVier *>(Stack()->widget(0))->on_UpArrow_clicked();
            else
                frame.Find<QToolButton>("UpArrow")->click();
        });

        frame.Find<QToolButton>("UpArrow")->click();

        QVERIFY(pressedAgain);
        QCOMPARE(SimCallLog::Calls("UsbServer_SetPCDriverStatus").size(), 1);
        QCOMPARE(SimCallLog::Calls("UsbServer_Exit").size(), 1);
        QCOMPARE(pages, QVector<int>{0});
    }

    // The image of another device (the last dump came from it) never lands
    // in the opened device's cache, whichever up arrow leaves.
    void leavingAfterAnotherDevicesDumpSavesNothing_data()
    {
        QTest::addColumn<bool>("fromSummaryPage");
        QTest::newRow("frame's up arrow") << false;
        QTest::newRow("summary page's up arrow") << true;
    }

    void leavingAfterAnotherDevicesDumpSavesNothing()
    {
        QFETCH(bool, fromSummaryPage);
        DeviceLinkState::UseCacheNames(DeviceCacheName(7, 25), DeviceCacheName(7, 21));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not saved"));
        if (fromSummaryPage)
            qobject_cast<PreVier *>(Stack()->widget(0))->on_UpArrow_clicked();
        else
            frame.Find<QToolButton>("UpArrow")->click();
        QVERIFY(!QFile::exists(DeviceCachePath(DeviceCacheName(7, 25))));
        QVERIFY(!QFile::exists(DeviceCachePath(DeviceCacheName(7, 21))));
    }

    void closingSavesThenQuits()
    {
        const QString cache = DeviceCacheName(7, 25);
        DeviceLinkState::UseCacheName(cache);
        {
            ImageLock lock;
            lock->reportRate = 16;
        }
        bool savedBeforeQuit = false;
        QVector<int> sizes;
        QObject context;
        connect(PostMsg::GetInstance(), &PostMsg::SigChangeSize, &context, [&](int value) {
            sizes << value;
            savedBeforeQuit = QFile::exists(DeviceCachePath(cache));
        });
        frame.Find<QToolButton>("CloseButton")->click();
        QCOMPARE(sizes, QVector<int>{1});
        QVERIFY(savedBeforeQuit);

        frame.Find<QToolButton>("MinButton")->click();
        QCOMPARE(sizes, (QVector<int>{1, 0}));
    }

    // The wait notice of a handshake: reset mode only for 1, one notice for
    // two handshakes in a row, centred 20 px above the frame's centre.
    void waitNoticeOfAHandshake()
    {
        ManualTime time;
        frame->move(100, 50);
        frame->show();
        UpDataParam *notice = frame->WaitNotice();
        QVector<bool> resetWhenShown;
        QVector<QPoint> placedAt;
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog == notice) {
                resetWhenShown << notice->resetWait;
                placedAt << notice->pos();
                // A second handshake while the notice is up restarts its timer.
                time.Advance(2000);
                PostMsg::GetInstance()->EmitSigUpDataParam(0);
                time.Advance(2000);
                const bool stillWaiting = notice->isVisible();
                DeviceLinkState::MarkPagesRefreshed(true, true, true);
                DeviceLinkState::MarkDumpReceived();
                time.Advance(10000);
                return stillWaiting ? 0 : -1;
            }
            return 0;
        });

        PostMsg::GetInstance()->EmitSigUpDataParam(1);
        PostMsg::GetInstance()->EmitSigUpDataParam(0);
        DeviceLinkState::MarkDumpReceived(false);

        QCOMPARE(answerer.Records().size(), 2);
        QCOMPARE(answerer.Records().at(0).dialog, QString("UpDataParam"));
        QCOMPARE(answerer.Records().at(0).answer, 0);
        QCOMPARE(resetWhenShown, (QVector<bool>{true, false}));
        const QPoint centre = frame->mapToGlobal(QPoint(0, 0))
                              + QPoint((1020 - notice->width()) / 2, (700 - notice->height()) / 2 - 20);
        QCOMPARE(placedAt.first(), centre);
    }

    // A rendered frame shows the generated pictures where they belong.
    void renderedFrameShowsItsPictures()
    {
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get(), eventWaitLimitMs));
        QImage shot = Shot();
        if (qEnvironmentVariableIsSet("VELTRANE_GRAB_DIR"))
            shot.save(qEnvironmentVariable("VELTRANE_GRAB_DIR") + "/deviceframe.png");
        QStringList wrong;
        const struct {
            const char *widget;
            const char *picture;
        } probes[] = {{"PreButton", "PreHover.png"},   {"ButtonMain", "Home.png"},   {"SensorButton", "Sensor.png"},
                      {"MacroButton", "Macro.png"},    {"LightsButton", "Light.png"}, {"Advanced", "Advance.png"},
                      {"FormSetting", "Setting.png"},  {"BatteryButtonC", "Battery.png"},
                      {"CloseButton", "Close.png"},    {"MinButton", "Min.png"},     {"UpArrow", "PageChange.png"}};
        for (const auto &each : probes) {
            const QString fault = ProbePicture(shot, each.widget, each.picture);
            if (!fault.isEmpty())
                wrong << fault;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));

        // The backgrounds, seen in the empty left column.
        const QPoint empty(60, 500);
        QCOMPARE(shot.pixel(empty), Generated("Dialog", "BackGround2.png").pixel(empty));
        frame.Find<QToolButton>("SensorButton")->click();
        shot = Shot();
        QCOMPARE(shot.pixel(empty), Generated("Dialog", "BackGround.png").pixel(empty));
        QVERIFY(shot.pixel(empty) != Generated("Dialog", "BackGround2.png").pixel(empty));
        if (qEnvironmentVariableIsSet("VELTRANE_GRAB_DIR"))
            shot.save(qEnvironmentVariable("VELTRANE_GRAB_DIR") + "/deviceframe_sensor.png");
    }
};

QTEST_MAIN(TestDeviceFrame)
#include "tst_deviceframe.moc"
