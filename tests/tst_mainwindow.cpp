// The main window against the simulated library: start-up on the device list
// in the stored language (the registry's language taken over once), the two
// pages with their hot-plug callbacks, hiding to the tray and quitting, the
// tray icon, the offline notice, the keys and dragging.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "CoreGlobalsScope.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "DeviceLinkState.h"
#include "FirmwareImageBytes.h"
#include "FocusedKey.h"
#include "ScopedFlag.h"
#include "ScratchProgramFolder.h"
#include "SimCallLog.h"
#include "DeviceFrameFixture.h"
#include "EventSeen.h"
#include "FramePageButtons.h"

#include "NamedWidget.h"
#include "EventWait.h"

#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DevicePageHotPlug.h"
#include "core/language/LanguageText.h"
#include "core/files/MacroIniStore.h"
#include "shell/NoticeReasons.h"
#include "macro/MacroRecordingFlag.h"
#include "core/device/PairingState.h"
#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "core/files/UserRegistry.h"
#include "shell/Dialog.h"
#include "shell/PageTurnsGiveWay.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "shell/DeviceListUsbChanged.h"
#include "shell/TrayAvailability.h"
#include "settings/FormSetting.h"
#include "settings/UpDateRepair.h"
#include "sensor/SensorDPI.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
const char *const receiverId = "receiver4k";

// The callback argument the library logs for a registration.
QString CallbackText(UsbChangedCallback callback)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", reinterpret_cast<void *>(callback));
    return QString::fromLatin1(text);
}

QStringList CallNames()
{
    QStringList names;
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i)
        names << QString::fromLatin1(call.function);
    return names;
}

QStringList DriverStatusCalls()
{
    QStringList statuses;
    for (const HidSimCall &call : SimCallLog::Calls("UsbServer_SetPCDriverStatus"))
        statuses << SimCallLog::Argument(call, "status");
    return statuses;
}

void WriteStoredLanguage(const QString &text)
{
    if (!text.isNull())
        QVERIFY(MacroIniStore::GetInstance()->WriteValue("Language", "Language", text));
}

QString StoredLanguage()
{
    return MacroIniStore::GetInstance()->ReadValue("Language", "Language");
}

void SendMouse(QWidget *window, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, window->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;
    std::unique_ptr<DialogMain> window;

    // The opened device as the device list hands it over, so that the
    // device-page callback finds it still there.
    static void SelectTheReceiver()
    {
        DeviceAllInfo selected;
        selected.path = QString::fromLatin1(SimWorldScope::Path(receiverId));
        selected.cid = 7;
        selected.mid = 25;
        selected.driveIndex = 1;
        DeviceLinkState::Select(selected);
    }

    void Build()
    {
        window = std::make_unique<DialogMain>();
    }

    // The window shown with the receiver selected, on the device frame or
    // the list.
    void ShowWithTheReceiver(bool onFrame)
    {
        Build();
        SelectTheReceiver();
        if (onFrame)
            PostMsg::GetInstance()->EmitSigChangeMainDialog(1);
        window->show();
    }

    // Every widget of the frame with its font size, in tree order.
    QStringList FrameFonts() const
    {
        QStringList fonts;
        for (const QWidget *widget : window->DeviceFrame()->findChildren<QWidget *>())
            fonts << widget->objectName() + ' ' + QString::number(widget->font().pointSizeF());
        return fonts;
    }

    // Shown as at start-up, resting on the painted list.
    void ShowAsAtStart()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), eventWaitLimitMs));
        QCoreApplication::processEvents();
    }

    // Built and shown as at start-up, then the one card clicked: the frame of
    // this first opening, its later pages still to come.
    Dialog *ClickTheCardAtStart()
    {
        Build();
        ShowAsAtStart();
        QTest::mouseClick(window->DeviceList()->findChild<QWidget *>("btn0"), Qt::LeftButton);
        return window->DeviceFrame(Dialog::Pages::RestLater);
    }

    // A click on the one card, the opening's pause waited on the test clock
    // and the wait notice answered at once; true when the frame is shown
    // once the link is quiet.
    bool OpenFromTheCard(ManualTime &time)
    {
        auto *card = window->DeviceList()->findChild<QWidget *>("btn0");
        if (!card)
            return false;
        ModalAnswerer answerer;
        QTest::mouseClick(card, Qt::LeftButton);
        if (!DeviceLinkState::Settle())
            return false;
        time.Advance(DeviceLinkState::handshakePauseMs);
        return DeviceLinkState::Settle() && Pages()->currentIndex() == 1;
    }

    // The registration of the last hot-plug watch started; empty when the
    // last call was a stop.
    static QString WatchingCallback()
    {
        QString callback;
        HidSimCall call;
        for (int i = 0; HidSim_GetCall(i, &call); ++i) {
            if (qstrcmp(call.function, "StartUsbChanged") == 0)
                callback = SimCallLog::Argument(call, "callback");
            else if (qstrcmp(call.function, "StopUsbChanged") == 0)
                callback.clear();
        }
        return callback;
    }

    QStackedWidget *Pages() const { return window->findChild<QStackedWidget *>("stackedWidgetMain"); }

    // How the opening's read goes: "answers", the mouse answering; "cached",
    // a silent mouse whose image is cached; "reset", a silent one never seen.
    // False when the world or the cache would not take it.
    [[nodiscard]] static bool PrepareRoad(const QString &road)
    {
        if (road != "answers" && !HidSim_SetMousePower("mouse25", false))
            return false;
        if (road != "cached")
            return true;
        FlashDataMap image;
        const QByteArray flash = SimWorldScope::ParsedFlash("mouse25");
        if (flash.size() != int(sizeof image))
            return false;
        std::memcpy(&image, flash.constData(), sizeof image);
        return WriteDeviceCache(DeviceCacheName(7, 25), image);
    }

    // The shown window made active, as a click on it would.
    void Activate()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), eventWaitLimitMs));
    }

    // A key where the keyboard sends it, with the window active.
    void KeyPress(int key)
    {
        if (!window->isActiveWindow())
            Activate();
        QVERIFY(ClickFocusedKey(Qt::Key(key)));
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
    }

    void init()
    {
        ProgramFolder::UseBuilt();
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
        // The tray's own tests; those without a tray say so.
        TrayAvailability::Override(true);
    }

    void cleanup()
    {
        QVERIFY(DeviceLinkState::Settle());
        window.reset();
        StopUsbChanged();
        QVERIFY(world.Close());
        TrayAvailability::ClearOverride();
    }

    // The language stored in Macro.ini, after the registry's value of an
    // earlier installation was taken over (and removed) once; anything but
    // 0..2 reads as English.
    void startsOnTheListInTheStoredLanguage_data()
    {
        QTest::addColumn<QString>("stored");   // Macro.ini text; null: none
        QTest::addColumn<QVariant>("registry"); // invalid: no value
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("storedAfter");

        QTest::newRow("nothing stored") << QString() << QVariant() << 0 << "";
        QTest::newRow("Macro.ini Russian") << "2" << QVariant() << 2 << "2";
        QTest::newRow("Macro.ini Chinese") << "1" << QVariant() << 1 << "1";
        QTest::newRow("registry Russian taken over") << QString() << QVariant(2) << 2 << "2";
        QTest::newRow("registry Chinese over Macro.ini") << "2" << QVariant(1) << 1 << "1";
        QTest::newRow("registry 0 leaves Macro.ini") << "1" << QVariant(0) << 1 << "1";
        QTest::newRow("Macro.ini out of range") << "7" << QVariant() << 0 << "7";
        QTest::newRow("Macro.ini negative") << "-1" << QVariant() << 0 << "-1";
        QTest::newRow("Macro.ini not a number") << "ru" << QVariant() << 0 << "ru";
        QTest::newRow("registry out of range") << QString() << QVariant(9) << 0 << "9";
    }

    void startsOnTheListInTheStoredLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, registry);
        QFETCH(int, language);
        QFETCH(QString, storedAfter);
        WriteStoredLanguage(stored);
        Registry &userRegistry = UserRegistry::Instance();
        if (registry.isValid())
            QVERIFY(userRegistry.WriteValue(Registry::programKey, Registry::languageIndexValue, registry));
        QSignalSpy sameA(PostMsg::GetInstance(), &PostMsg::SigLanguageSameA);
        QSignalSpy sameB(PostMsg::GetInstance(), &PostMsg::SigLanguageSameB);

        Build();

        QCOMPARE(languageIndex, language);
        QCOMPARE(StoredLanguage(), storedAfter);
        QVERIFY(!userRegistry.Contains(Registry::programKey, Registry::languageIndexValue));
        QCOMPARE(sameA.count(), 1);
        QCOMPARE(sameA.first().first().toInt(), language);
        QCOMPARE(sameB.first().first().toInt(), language);

        QCOMPARE(window->size(), QSize(1020, 700));
        QCOMPARE(window->minimumSize(), QSize(1020, 700));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window->windowTitle(), QString("Veltrane"));
        QCOMPARE(Pages()->count(), 1);
        QVERIFY(!window->DeviceFrameBuilt());
        QCOMPARE(Pages()->currentWidget(), static_cast<QWidget *>(window->DeviceList()));
        Dialog *frame = window->DeviceFrame();
        QCOMPARE(Pages()->count(), 2);
        QCOMPARE(Pages()->widget(1), static_cast<QWidget *>(frame));
        QCOMPARE(Pages()->currentWidget(), static_cast<QWidget *>(window->DeviceList()));
        const QString clickIn = LanguageText(homeTexts, language, "ClickIn");
        QVERIFY(!clickIn.isEmpty());
        QCOMPARE(window->DeviceList()->findChild<QLabel *>("label_3")->text(), clickIn);
        QCOMPARE(window->DeviceFrame()->findChild<QLabel *>("ReportName")->text(),
                 LanguageText(sensorTexts, language, "ReportRate"));
        QVERIFY(!deviceWritesEnabled);
        QVERIFY(!window->TrayIcon()->isVisible());
        if (qEnvironmentVariableIsSet("VELTRANE_GRAB_DIR"))
            window->grab().save(QString("%1/mainwindow_%2.png").arg(qEnvironmentVariable("VELTRANE_GRAB_DIR")).arg(language));

        // The next start finds the registry value gone and keeps the language.
        window.reset();
        Build();
        QCOMPARE(languageIndex, language);
        QCOMPARE(StoredLanguage(), storedAfter);
    }

    // The list rests without the device frame. A card's opening builds it
    // and shows it painted before its other pages are built; a while on the
    // list after the device is left lets it go, its Worker with it, and the
    // list watches hot-plug again. A modal dialog holds that off. The next
    // opening builds the frame anew.
    void frameBuiltForAnOpeningAndLetGoOnTheList()
    {
        ManualTime time;
        Build();
        ShowAsAtStart();
        QVERIFY(!window->DeviceFrameBuilt());
        QCOMPARE(Pages()->count(), 1);
        QList<bool> pagesBuiltAtPaint;
        EventSeen painted(QEvent::Paint, [&](QObject *object) {
            if (auto *frame = qobject_cast<Dialog *>(object))
                pagesBuiltAtPaint << frame->PagesBuilt();
        });
        bool shownBeforeThePause = false;
        QObject context;
        connect(PostMsg::GetInstance(), &PostMsg::SigChangeMainDialog, &context,
                [&](int page) { shownBeforeThePause = page == 1 && !pagesBuiltAtPaint.isEmpty(); });

        QVERIFY(OpenFromTheCard(time));
        QVERIFY(shownBeforeThePause);
        QCOMPARE(pagesBuiltAtPaint.first(), false);
        Dialog *frame = window->DeviceFrame(Dialog::Pages::RestLater);
        QVERIFY(frame->PagesBuilt());
        QCOMPARE(Pages()->widget(1), static_cast<QWidget *>(frame));
        QVERIFY(workerThread.load());

        QTest::mouseClick(frame->findChild<QToolButton *>("UpArrow"), Qt::LeftButton);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(Pages()->currentIndex(), 0);
        QDialog modal;
        modal.setModal(true);
        modal.show();
        time.Advance(DialogMain::frameReleaseDelayMs);
        QVERIFY(window->DeviceFrameBuilt());
        modal.hide();
        HidSim_ClearCalls();
        time.Advance(DialogMain::frameReleaseDelayMs - 1);
        QVERIFY(window->DeviceFrameBuilt());
        time.Advance(1);

        QVERIFY(!window->DeviceFrameBuilt());
        QCOMPARE(Pages()->count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!workerThread.load(), eventWaitLimitMs);
        QCOMPARE(WatchingCallback(), CallbackText(DeviceListUsbChanged));
        QCOMPARE(cardDevices.size(), 1);

        QVERIFY(OpenFromTheCard(time));
        QVERIFY(window->DeviceFrame(Dialog::Pages::RestLater)->PagesBuilt());
        QCOMPARE(SelectedDevice().path, QString::fromLatin1(SimWorldScope::Path(receiverId)));
        QCOMPARE(WatchingCallback(), CallbackText(DevicePageUsbChanged));
    }

    // The way back to the list waits the device's 100 ms and, once the link
    // is closed, the list's 100 ms, and nothing more of the program's own:
    // the frame is let go later, on the list, from any page left.
    void wayBackWaitsTheTwoPausesOnly_data()
    {
        QTest::addColumn<QString>("page"); // the page button pressed before leaving
        QTest::newRow("from the summary") << "PreButton";
        QTest::newRow("from the sensor page") << "SensorButton";
    }

    void wayBackWaitsTheTwoPausesOnly()
    {
        QFETCH(QString, page);
        ManualTime time;
        Build();
        ShowAsAtStart();
        QVERIFY(OpenFromTheCard(time));
        Dialog *frame = window->DeviceFrame(Dialog::Pages::RestLater);
        QTest::mouseClick(FindNamed<QToolButton>(frame, qPrintable(page)), Qt::LeftButton);
        const qint64 clickedAt = time.Now();

        QTest::mouseClick(FindNamed<QToolButton>(frame, "UpArrow"), Qt::LeftButton);

        QCOMPARE(Pages()->currentIndex(), 0);
        QCOMPARE(time.Now() - clickedAt, qint64(200));
        QVERIFY(window->DeviceFrameBuilt());
    }

    // The window answers through both pauses of the way back: a timer due
    // in the device's pause or in the list's fires when due, while the frame
    // still shows.
    void windowAnswersOnTheWayBack_data()
    {
        QTest::addColumn<int>("dueMs"); // after the click
        QTest::newRow("in the device's pause") << 50;
        QTest::newRow("in the list's pause") << 150;
    }

    void windowAnswersOnTheWayBack()
    {
        QFETCH(int, dueMs);
        ManualTime time;
        Build();
        ShowAsAtStart();
        QVERIFY(OpenFromTheCard(time));
        Dialog *frame = window->DeviceFrame(Dialog::Pages::RestLater);
        const qint64 clickedAt = time.Now();
        qint64 firedAfter = -1;
        int pageWhenFired = -1;
        QObject context;
        ProgramTimer::SingleShot(dueMs, &context, [&] {
            firedAfter = time.Now() - clickedAt;
            pageWhenFired = Pages()->currentIndex();
        });

        QTest::mouseClick(FindNamed<QToolButton>(frame, "UpArrow"), Qt::LeftButton);

        QCOMPARE(firedAfter, qint64(dueMs));
        QCOMPARE(pageWhenFired, 1);
        QCOMPARE(Pages()->currentIndex(), 0);
    }

    // A first opening shows the frame, then builds the pages it lacks one per
    // turn of the event loop, so that the frame paints and takes input
    // meanwhile. The handshake needs the Worker the button page makes and
    // starts at the opening's pause, counted from the click; the turns stop
    // at the button page, before its place in the frame, until the
    // handshake's wait notice is up, and the read waits for the last page.
    void firstOpeningBuildsItsPagesInTurns()
    {
        ManualTime time;
        Build();
        ShowAsAtStart();
        auto *card = window->DeviceList()->findChild<QWidget *>("btn0");
        QVERIFY(card);
        Dialog *frame = nullptr;
        QList<bool> pagesBuiltAtTheNotice;
        ModalAnswerer answerer([&](QDialog *) {
            pagesBuiltAtTheNotice << frame->PagesBuilt();
            return 0;
        });
        HidSim_ClearCalls();
        const qint64 clickedAt = time.Now();

        QTest::mouseClick(card, Qt::LeftButton);

        frame = window->DeviceFrame(Dialog::Pages::RestLater);
        QCOMPARE(Pages()->currentWidget(), static_cast<QWidget *>(frame));
        QVERIFY(!frame->PagesBuilt());
        QCOMPARE(devicePageActive.load(), 0);
        bool turnWhileBuilding = false;
        QObject context;
        QTimer::singleShot(0, &context, [&] { turnWhileBuilding = !frame->PagesBuilt(); });
        bool workerMade = false;
        frame->WhenWorkerMade([&] { workerMade = true; });
        QVERIFY(DeviceLinkState::Settle());
        QVERIFY(turnWhileBuilding);
        QVERIFY(workerMade);
        // The button page takes its place in the frame after the notice.
        QVERIFY(!frame->findChild<Buttoninterface *>());
        QVERIFY(!frame->PagesBuilt());
        // The pause is waited on the program's clock, not within the turns.
        QCOMPARE(time.Now(), clickedAt);
        time.Advance(DeviceLinkState::handshakePauseMs - 1);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(devicePageActive.load(), 0);
        QVERIFY(!frame->PagesBuilt());
        time.Advance(1);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(devicePageActive.load(), 1);
        QCOMPARE(time.Now() - clickedAt, qint64(DeviceLinkState::handshakePauseMs));
        QCOMPARE(answerer.Dialogs(), QStringList{"UpDataParam"});
        QCOMPARE(pagesBuiltAtTheNotice, QList<bool>{false});
        QVERIFY(frame->PagesBuilt());
        QCOMPARE(SelectedDevice().path, SimWorldScope::PathText(receiverId));
        QCOMPARE(WatchingCallback(), CallbackText(DevicePageUsbChanged));
    }

    // A press while the first opening builds the pages: a page button shows
    // its page, the rest built at once, and the handshake follows; the up
    // arrow leaves the device, and nothing is started for it once the pages
    // are built.
    void pressedWhileThePagesAreBuilt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page"); // the frame's page shown; -1: the list
        for (const FramePageButton &each : FramePageButtons())
            QTest::newRow(each.page) << QString(each.button) << each.index;
        QTest::newRow("up arrow") << "UpArrow" << -1;
    }

    void pressedWhileThePagesAreBuilt()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        ManualTime time;
        ModalAnswerer answerer;
        Dialog *frame = ClickTheCardAtStart();
        QVERIFY(!frame->PagesBuilt());
        HidSim_ClearCalls();
        // Leaving waits with events running: the turns build the last pages
        // within that wait.
        QObject context;
        ProgramTimer::SingleShot(1, &context, [frame] {
            while (!frame->PagesBuilt())
                QCoreApplication::processEvents();
        });

        QTest::mouseClick(frame->findChild<QToolButton *>(button), Qt::LeftButton);

        QVERIFY(DeviceLinkState::Settle());
        QVERIFY(frame->PagesBuilt());
        time.Advance(DeviceLinkState::handshakePauseMs);
        QVERIFY(DeviceLinkState::Settle());
        if (page < 0) {
            QCOMPARE(Pages()->currentIndex(), 0);
            QCOMPARE(devicePageActive.load(), 0);
            QVERIFY(SimCallLog::Calls("UsbServerC_Start").isEmpty());
            QVERIFY(answerer.Dialogs().isEmpty());
            QCOMPARE(WatchingCallback(), CallbackText(DeviceListUsbChanged));
            return;
        }
        QCOMPARE(Pages()->currentIndex(), 1);
        QCOMPARE(frame->findChild<QStackedWidget *>("stackedWidgetDialog")->currentIndex(), page);
        QCOMPARE(devicePageActive.load(), 1);
        QCOMPARE(answerer.Dialogs(), QStringList{"UpDataParam"});
        QCOMPARE(WatchingCallback(), CallbackText(DevicePageUsbChanged));
    }

    // The summary shows no value the mouse did not give: at the frame's
    // first paint after the click, before any read, its values are blank
    // (but the receiver's version, which the card brings); then the read of
    // the mouse that answers, or, of a silent one, its cached image or the
    // pages' reset values, fills them, what they do not bring left blank.
    void summaryShowsOnlyWhatTheMouseGave_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("read"); // DPI, rate, lift-off, debounce, profile, mouse, receiver
        const QStringList mouseValues = {"1200", "1000Hz", "1mm", "4ms", "Profile 1", "v1.08", "v1.03"};
        QTest::newRow("the mouse answers") << "answers" << mouseValues;
        // Neither the profile nor the version is in the image.
        QTest::newRow("silent, its image cached")
            << "cached" << QStringList{"1200", "1000Hz", "1mm", "4ms", "", "", "v1.03"};
        QTest::newRow("silent, nothing cached")
            << "reset" << QStringList{"800", "1000Hz", "1mm", "8ms", "", "", "v1.03"};
    }

    void summaryShowsOnlyWhatTheMouseGave()
    {
        QFETCH(QString, road);
        QFETCH(QStringList, read);
        const char *const values[] = {"DpiValue",    "ReportValue", "LodValue",   "DebunceValue",
                                      "ConfigValue", "MouseValue",  "DongleValue"};
        QVERIFY(PrepareRoad(road));
        // The opening's read waits for the test clock: the frame paints first.
        ManualTime time;
        Build();
        ShowAsAtStart();
        QStringList atFirstPaint;
        const auto shown = [this, &values] {
            QStringList texts;
            for (const char *value : values)
                texts << window->findChild<QLabel *>(value)->text();
            return texts;
        };
        EventSeen painted(QEvent::Paint, [&](QObject *object) {
            if (atFirstPaint.isEmpty() && object->objectName() == "DpiValue")
                atFirstPaint = shown();
        });
        ModalAnswerer answerer;

        QTest::mouseClick(window->DeviceList()->findChild<QWidget *>("btn0"), Qt::LeftButton);

        QCOMPARE(atFirstPaint, QStringList({"", "", "", "", "", "", "v1.03"}));
        QVERIFY(DeviceLinkState::Settle());
        // A silent mouse's handshake asks for no wait notice: the last pages,
        // and the read, follow the grace after it.
        time.Advance(DeviceLinkState::handshakePauseMs + PageTurnsGiveWay::noticeGraceMs);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(shown(), read);
    }

    // So does the button page, pressed while the first opening builds the
    // pages: at its first paint the debounce and profile boxes are blank
    // (not the form's first item, no profile); the read of the mouse, or of
    // a silent one never seen the pages' reset values, fills them.
    void buttonPageShowsOnlyWhatTheMouseGave_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("read"); // debounce, profile
        QTest::newRow("the mouse answers") << "answers" << QStringList{"4ms", "Profile 1"};
        QTest::newRow("silent, nothing cached") << "reset" << QStringList{"8ms", ""};
    }

    void buttonPageShowsOnlyWhatTheMouseGave()
    {
        QFETCH(QString, road);
        QFETCH(QStringList, read);
        QVERIFY(PrepareRoad(road));
        // The opening's read waits for the test clock: the page paints first.
        ManualTime time;
        ModalAnswerer answerer;
        Dialog *frame = ClickTheCardAtStart();
        const auto shown = [frame] {
            return QStringList{FindNamed<QComboBox>(frame, "Debunce")->currentText(),
                               FindNamed<QComboBox>(frame, "ProjectChoose")->currentText()};
        };
        QStringList atFirstPaint;
        EventSeen painted(QEvent::Paint, [&](QObject *object) {
            if (atFirstPaint.isEmpty() && object->objectName() == "Debunce")
                atFirstPaint = shown();
        });

        QTest::mouseClick(frame->findChild<QToolButton *>("ButtonMain"), Qt::LeftButton);

        QVERIFY(DeviceLinkState::Settle());
        time.Advance(DeviceLinkState::handshakePauseMs);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(atFirstPaint, QStringList({"", ""}));
        QCOMPARE(shown(), read);
    }

    // What the user chose in the frame and no image or file keeps outlives
    // the frame, which is let go a while after the device is left: the
    // fire-key numbers last confirmed, which a fire key given without the
    // dialog takes, and how the macro recording puts its delays.
    void choicesOutliveTheFrame_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("fire-key numbers") << "fire key";
        QTest::newRow("recording delay") << "delay";
    }

    void choicesOutliveTheFrame()
    {
        QFETCH(QString, choice);
        ManualTime time;
        Build();
        ShowAsAtStart();
        QVERIFY(OpenFromTheCard(time));
        Dialog *frame = window->DeviceFrame(Dialog::Pages::RestLater);
        if (choice == "fire key") {
            auto *page = frame->findChild<Buttoninterface *>();
            FindNamed<QAbstractButton>(page, "TopMusic")->setChecked(true);
            ModalAnswerer answerer([](QDialog *dialog) {
                dialog->findChild<QSpinBox *>("Time")->setValue(255);
                dialog->findChild<QSpinBox *>("Count")->setValue(0);
                return ModalAnswerer::Click("NewHong")(dialog);
            });
            QVERIFY(QMetaObject::invokeMethod(page, "on_DPI_6_clicked", Qt::DirectConnection));
            QCOMPARE(answerer.Dialogs(), QStringList{"FireKey"});
        } else {
            QTest::mouseClick(frame->findChild<QToolButton *>("MacroButton"), Qt::LeftButton);
            FindNamed<QCheckBox>(frame, "DefaultDelay")->click();
            FindNamed<QSpinBox>(frame, "DelayTime")->setValue(250);
        }
        QTest::mouseClick(frame->findChild<QToolButton *>("UpArrow"), Qt::LeftButton);
        QVERIFY(DeviceLinkState::Settle());
        time.Advance(DialogMain::frameReleaseDelayMs);
        QVERIFY(!window->DeviceFrameBuilt());

        QVERIFY(OpenFromTheCard(time));

        frame = window->DeviceFrame(Dialog::Pages::RestLater);
        if (choice == "fire key") {
            // The fire key given to another button by a double click.
            auto *page = frame->findChild<Buttoninterface *>();
            FindNamed<QAbstractButton>(page, "BackMusic")->setChecked(true);
            QVERIFY(QMetaObject::invokeMethod(page, "on_DPI_6_clicked", Qt::DirectConnection, Q_ARG(bool, true)));
            constexpr int bindingsOffset = 0x6B;
            constexpr int backMusic = 5;
            QCOMPARE(SimWorldScope::ParsedFlash("mouse25").mid(bindingsOffset + 3 * backMusic, 3).toHex(),
                     QByteArray("04ff00"));
        } else {
            QVERIFY(FindNamed<QCheckBox>(frame, "DefaultDelay")->isChecked());
            QVERIFY(!FindNamed<QCheckBox>(frame, "AutoInsertDelay")->isChecked());
            QCOMPARE(FindNamed<QSpinBox>(frame, "DelayTime")->value(), 250);
        }
    }

    // The DPI colour dialog, a window of its own, closes when its page goes
    // out of sight: another page of the frame, the device list (and the
    // frame let go after it), the tray. Its OK could colour nothing shown.
    void colourDialogClosesWithItsPage_data()
    {
        QTest::addColumn<QString>("road"); // the frame's button clicked
        QTest::newRow("another page") << "ButtonMain";
        QTest::newRow("the device list") << "UpArrow";
        QTest::newRow("the tray") << "MinButton";
    }

    void colourDialogClosesWithItsPage()
    {
        QFETCH(QString, road);
        ManualTime time;
        Build();
        ShowAsAtStart();
        QVERIFY(OpenFromTheCard(time));
        Dialog *frame = window->DeviceFrame(Dialog::Pages::RestLater);
        QTest::mouseClick(FindNamed<QToolButton>(frame, "SensorButton"), Qt::LeftButton);
        auto *editor = frame->findChild<SensorDPI *>();
        QVERIFY(editor && editor->isVisible());
        const QPointer<QColorDialog> dialog = editor->ColorDialog();
        QTest::mouseClick(FindNamed<QToolButton>(editor, "RedButtonA"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());

        QTest::mouseClick(FindNamed<QToolButton>(frame, qPrintable(road)), Qt::LeftButton);
        QVERIFY(DeviceLinkState::Settle());

        QVERIFY(!editor->isVisible());
        QVERIFY(!dialog->isVisible());
        if (road != "UpArrow")
            return;
        time.Advance(DialogMain::frameReleaseDelayMs);
        QVERIFY(!window->DeviceFrameBuilt());
        QVERIFY(dialog.isNull());
    }

    // Quitting just before the frame would be let go: the release falls due
    // within the wait before the link closes, yet the program ends with the
    // hot-plug watch stopped.
    void quittingJustBeforeTheFrameIsLetGoKeepsHotPlugStopped()
    {
        ManualTime time;
        Build();
        ShowAsAtStart();
        QVERIFY(OpenFromTheCard(time));
        Dialog *frame = window->DeviceFrame(Dialog::Pages::RestLater);
        QTest::mouseClick(frame->findChild<QToolButton *>("UpArrow"), Qt::LeftButton);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(Pages()->currentIndex(), 0);
        time.Advance(DialogMain::frameReleaseDelayMs - 1);
        QVERIFY(window->DeviceFrameBuilt());
        HidSim_ClearCalls();

        PostMsg::GetInstance()->EmitSigChangeSize(3);

        QVERIFY(!window->isVisible());
        QVERIFY(CallNames().contains("StopUsbChanged"));
        QCOMPARE(WatchingCallback(), QString());
        time.Advance(DialogMain::frameReleaseDelayMs);
        QCOMPARE(WatchingCallback(), QString());
    }

    // Roads that reach the frame build it first.
    void roadsToTheFrameBuildIt_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("frame page asked for") << "page";
        QTest::newRow("Space on the list pairs") << "space";
        QTest::newRow("repair offer on the list") << "repair";
    }

    void roadsToTheFrameBuildIt()
    {
        QFETCH(QString, road);
        // A frame built for a road that stays on the list is let go after a
        // while, however slow the machine: not within this test.
        ManualTime time;
        Build();
        SelectTheReceiver();
        ModalAnswerer answerer([](QDialog *) { return 0; });
        QVERIFY(!window->DeviceFrameBuilt());

        if (road == "page") {
            PostMsg::GetInstance()->EmitSigChangeMainDialog(1);
            QCOMPARE(Pages()->currentIndex(), 1);
        } else if (road == "space") {
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QCoreApplication::sendEvent(window.get(), &space);
            QCOMPARE(answerer.Dialogs(), QStringList({"Match"}));
        } else {
            window->DeviceList()->on_Repair_clicked();
            updateRepairDialog()->hide();
        }

        QVERIFY(window->DeviceFrameBuilt());
        QCOMPARE(window->findChildren<Dialog *>().size(), 1);
        QCOMPARE(Pages()->widget(1), static_cast<QWidget *>(window->DeviceFrame()));
        QVERIFY(window->DeviceFrame()->PagesBuilt());
    }

    // A language chosen on the list before the frame exists: the frame built
    // afterwards shows it on every page, the settings page's box included.
    void languageChosenBeforeTheFrameIsBuilt_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void languageChosenBeforeTheFrameIsBuilt()
    {
        QFETCH(int, language);
        Build();
        window->DeviceList()->on_comboBox_activated(language);
        QVERIFY(!window->DeviceFrameBuilt());

        Dialog *frame = window->DeviceFrame();

        QCOMPARE(frame->findChild<QLabel *>("ReportName")->text(), LanguageText(sensorTexts, language, "ReportRate"));
        QCOMPARE(FindNamed<QToolButton>(frame->findChild<Buttoninterface *>(), "ImportData")->text(),
                 LanguageText(keyTexts, language, "Import"));
        QCOMPARE(FindNamed<QComboBox>(frame->findChild<FormSetting *>(), "comboBox")->currentIndex(), language);
    }

    // A frame built after the start-up font pass gets the fonts the pass
    // gives a frame built before it.
    void frameBuiltLateHasTheStartFonts()
    {
        const double factor = 0.75;
        Build();
        (void)window->DeviceFrame();
        const QStringList unscaled = FrameFonts();
        window->ScaleFonts(factor);
        const QStringList early = FrameFonts();
        window.reset();
        Build();
        window->ScaleFonts(factor);
        (void)window->DeviceFrame();

        QCOMPARE(FrameFonts(), early);
        QVERIFY(early != unscaled);
    }

    // The frame with the device-page callback; back to the list in the
    // order that lets the frame and the Worker forget the device first.
    void switchesPagesWithTheirCallbacks()
    {
        Build();
        SelectTheReceiver();
        HidSim_ClearCalls();

        PostMsg::GetInstance()->EmitSigChangeMainDialog(1);

        QVERIFY(deviceWritesEnabled);
        QCOMPARE(Pages()->currentIndex(), 1);
        // Watched once the pages built after the showing are there.
        QVERIFY(QTest::qWaitFor([this] { return window->DeviceFrame(Dialog::Pages::RestLater)->PagesBuilt(); },
                                eventWaitLimitMs));
        QList<HidSimCall> registrations = SimCallLog::Calls("StartUsbChanged");
        QCOMPARE(registrations.size(), 1);
        QCOMPARE(SimCallLog::Argument(registrations.first(), "callback"), CallbackText(DevicePageUsbChanged));

        window->DeviceFrame()->findChild<QToolButton *>("SensorButton")->click();
        DeviceLinkState::MarkDevicePageOpen();
        HidSim_ClearCalls();
        QStringList order;
        QObject context;
        PostMsg *hub = PostMsg::GetInstance();
        connect(hub, &PostMsg::SigSecondPageChange, &context, [&] { order << "SecondPageChange"; });
        connect(hub, &PostMsg::SigMainPageChange, &context, [&] {
            order << QString("MainPageChange, page active %1").arg(devicePageActive.load());
        });
        const ScopedFlag writesOff(deviceWritesEnabled, false);

        hub->EmitSigChangeMainDialog(0);

        QVERIFY(deviceWritesEnabled);
        QCOMPARE(order, QStringList({"SecondPageChange", "MainPageChange, page active 0"}));
        QCOMPARE(Pages()->currentIndex(), 0);
        QCOMPARE(window->DeviceFrame()->findChild<QStackedWidget *>("stackedWidgetDialog")->currentIndex(), 0);
        const QStringList calls = CallNames();
        QVERIFY(calls.contains("UsbServer_Exit"));
        QVERIFY(calls.indexOf("UsbServer_Exit") < calls.indexOf("StartUsbChanged"));
        registrations = SimCallLog::Calls("StartUsbChanged");
        QCOMPARE(registrations.size(), 1);
        QCOMPARE(SimCallLog::Argument(registrations.first(), "callback"), CallbackText(DeviceListUsbChanged));
    }

    void otherPageValuesOnlyAllowWrites()
    {
        Build();
        HidSim_ClearCalls();
        PostMsg::GetInstance()->EmitSigChangeMainDialog(2);
        QVERIFY(deviceWritesEnabled);
        QCOMPARE(Pages()->currentIndex(), 0);
        QVERIFY(CallNames().isEmpty());
    }

    void changeSize_data()
    {
        QTest::addColumn<bool>("onFrame");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("toTray");
        QTest::addColumn<bool>("quits");

        QTest::newRow("0: frame to the tray") << true << 0 << QStringList{"0"} << true << false;
        QTest::newRow("1: quit from the frame") << true << 1 << QStringList{"0"} << false << true;
        QTest::newRow("2: list to the tray") << false << 2 << QStringList{} << true << false;
        QTest::newRow("3: quit from the list") << false << 3 << QStringList{} << false << true;
        QTest::newRow("4: nothing") << false << 4 << QStringList{} << false << false;
        QTest::newRow("-1: nothing") << true << -1 << QStringList{} << false << false;
    }

    void changeSize()
    {
        QFETCH(bool, onFrame);
        QFETCH(int, value);
        QFETCH(QStringList, statuses);
        QFETCH(bool, toTray);
        QFETCH(bool, quits);
        ManualTime time;
        ShowWithTheReceiver(onFrame);
        HidSim_ClearCalls();

        PostMsg::GetInstance()->EmitSigChangeSize(value);

        QCOMPARE(DriverStatusCalls(), statuses);
        QCOMPARE(window->isVisible(), !toTray && !quits);
        QCOMPARE(window->TrayIcon()->isVisible(), toTray);
        QCOMPARE(window->TrayMenu() != nullptr, toTray);
        const QStringList calls = CallNames();
        if (quits) {
            QVERIFY(calls.contains("StopUsbChanged"));
            QVERIFY(calls.indexOf("StopUsbChanged") < calls.indexOf("UsbServer_Exit"));
        } else {
            QVERIFY(!calls.contains("StopUsbChanged"));
            QVERIFY(!calls.contains("UsbServer_Exit"));
        }
    }

    // Without a tray host "–" minimises: the window stays on the task bar,
    // the tray icon stays hidden, and coming back from the task bar tells the
    // mouse the driver is there again. Its close button still quits.
    void withoutATrayTheWindowMinimises_data()
    {
        QTest::addColumn<bool>("onFrame");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("statusesOnHide");
        QTest::addColumn<QStringList>("statusesOnRestore");

        QTest::newRow("frame") << true << 0 << QStringList{"0"} << QStringList{"1"};
        QTest::newRow("list") << false << 2 << QStringList{} << QStringList{};
    }

    void withoutATrayTheWindowMinimises()
    {
        QFETCH(bool, onFrame);
        QFETCH(int, value);
        QFETCH(QStringList, statusesOnHide);
        QFETCH(QStringList, statusesOnRestore);
        TrayAvailability::Override(false);
        ManualTime time;
        ShowWithTheReceiver(onFrame);
        HidSim_ClearCalls();

        PostMsg::GetInstance()->EmitSigChangeSize(value);

        QVERIFY(window->isMinimized());
        QVERIFY(window->isVisible());
        QVERIFY(!window->TrayIcon()->isVisible());
        QVERIFY(!window->TrayMenu());
        QCOMPARE(DriverStatusCalls(), statusesOnHide);

        HidSim_ClearCalls();
        window->showNormal();
        QVERIFY(!window->isMinimized());
        QCOMPARE(DriverStatusCalls(), statusesOnRestore);
        HidSim_ClearCalls();
        window->showNormal();
        QVERIFY(DriverStatusCalls().isEmpty());

        PostMsg::GetInstance()->EmitSigChangeSize(value + 1);
        QVERIFY(!window->isVisible());
        QVERIFY(CallNames().contains("StopUsbChanged"));
    }

    // Two hides build two menus but connect the icon once: one click brings
    // the window back and tells the mouse the driver is there, once.
    void trayIconBringsTheWindowBack_data()
    {
        QTest::addColumn<bool>("onFrame");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("shown");

        QTest::newRow("click on the frame") << true << int(QSystemTrayIcon::Trigger) << QStringList{"1"} << true;
        QTest::newRow("click on the list") << false << int(QSystemTrayIcon::Trigger) << QStringList{} << true;
        QTest::newRow("double click on the frame") << true << int(QSystemTrayIcon::DoubleClick) << QStringList{} << true;
        QTest::newRow("middle click") << true << int(QSystemTrayIcon::MiddleClick) << QStringList{} << false;
        QTest::newRow("unknown") << true << int(QSystemTrayIcon::Unknown) << QStringList{} << false;
    }

    void trayIconBringsTheWindowBack()
    {
        QFETCH(bool, onFrame);
        QFETCH(int, reason);
        QFETCH(QStringList, statuses);
        QFETCH(bool, shown);
        ShowWithTheReceiver(onFrame);
        PostMsg::GetInstance()->EmitSigChangeSize(2);
        window->show();
        PostMsg::GetInstance()->EmitSigChangeSize(2);
        QVERIFY(!window->isVisible());
        HidSim_ClearCalls();

        emit window->TrayIcon()->activated(QSystemTrayIcon::ActivationReason(reason));

        QCOMPARE(DriverStatusCalls(), statuses);
        QCOMPARE(window->isVisible(), shown);
        QCOMPARE(window->TrayIcon()->isVisible(), !shown);
    }

    // The menu is built at each hide with the texts then current; OpenMain
    // acts as a click.
    void trayMenuInTheCurrentLanguage()
    {
        Build();
        SelectTheReceiver();
        PostMsg::GetInstance()->EmitSigChangeMainDialog(1);
        PostMsg::GetInstance()->EmitSigChangeSize(2);
        QList<QAction *> actions = window->TrayMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), LanguageText(homeTexts, 0, "OpenMain"));
        QVERIFY(actions.at(1)->isSeparator());
        QCOMPARE(actions.at(2)->text(), LanguageText(homeTexts, 0, "Exit"));

        PostMsg::GetInstance()->EmitSigAllLanguage(2);
        QCOMPARE(window->TrayMenu()->actions().at(0)->text(), LanguageText(homeTexts, 0, "OpenMain"));
        window->show();
        PostMsg::GetInstance()->EmitSigChangeSize(2);
        actions = window->TrayMenu()->actions();
        QCOMPARE(actions.at(0)->text(), LanguageText(homeTexts, 2, "OpenMain"));
        QCOMPARE(actions.at(2)->text(), LanguageText(homeTexts, 2, "Exit"));
        QVERIFY(!actions.at(0)->text().isEmpty());

        HidSim_ClearCalls();
        actions.at(0)->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(!window->TrayIcon()->isVisible());
        QCOMPARE(DriverStatusCalls(), QStringList{"1"});
    }

    // The offline notice: reason first, centred 20 px above the window's
    // centre, and the Worker asked to look for the mouse again.
    void offlineNotice_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("key");
        QTest::newRow("offline") << 0 << "DialogOffline";
        QTest::newRow("time-out") << 1 << "TimeOut";
    }

    void offlineNotice()
    {
        QFETCH(int, reason);
        QFETCH(QString, key);
        Build();
        window->move(100, 50);
        window->show();
        const ScopedFlag notWaiting(waitingForMouse, false);
        const ScopedFlag noRestart(workerRestartRequested, false);
        QPoint placedAt;
        QSize noticeSize;
        bool askedToLook = false;
        ModalAnswerer answerer([&](QDialog *dialog) {
            placedAt = dialog->pos();
            noticeSize = dialog->size();
            askedToLook = waitingForMouse && workerRestartRequested;
            return 0;
        });

        PostMsg::GetInstance()->EmitSigMouseOffLineo(reason);

        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().first().dialog, QString("MouseOffLine"));
        QVERIFY(answerer.Records().first().text.contains(LanguageText(infoTipsTexts, 0, key)));
        QCOMPARE(offlineReason.load(), reason);
        QVERIFY(askedToLook);
        const QPoint corner = window->mapToGlobal(QPoint(0, 0));
        QCOMPARE(placedAt, corner + QPoint((1020 - noticeSize.width()) / 2, (700 - noticeSize.height()) / 2 - 20));
    }

    void keys_data()
    {
        QTest::addColumn<bool>("onFrame");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<int>("enterSignals");

        QTest::newRow("Return on the list") << false << int(Qt::Key_Return) << false << 1;
        QTest::newRow("Enter on the frame") << true << int(Qt::Key_Enter) << false << 1;
        QTest::newRow("Return while recording") << true << int(Qt::Key_Return) << true << 0;
        QTest::newRow("Escape on the list") << false << int(Qt::Key_Escape) << false << 0;
        QTest::newRow("Escape on the frame") << true << int(Qt::Key_Escape) << false << 0;
        QTest::newRow("F12") << true << int(Qt::Key_F12) << false << 0;
        QTest::newRow("Space while recording") << true << int(Qt::Key_Space) << true << 0;
    }

    void keys()
    {
        QFETCH(bool, onFrame);
        QFETCH(int, key);
        QFETCH(bool, recording);
        QFETCH(int, enterSignals);
        ShowWithTheReceiver(onFrame);
        QSignalSpy enter(PostMsg::GetInstance(), &PostMsg::SigEnterKey);
        ModalAnswerer answerer;
        {
            const ScopedFlag recordingFlag(macroRecordingActive, recording);
            KeyPress(key);
        }
        QCOMPARE(enter.count(), enterSignals);
        QVERIFY(window->isVisible());
        QVERIFY(answerer.Records().isEmpty());
    }

    // Space on the list with one wireless mouse whose version was read
    // before: the firmware in bin decides between the receiver upgrade
    // offer and the mouse warning, in the window's language, without the
    // device frame.
    void spaceOnTheListChecksTheFirmware_data()
    {
        QTest::addColumn<bool>("mouseImage");
        QTest::addColumn<bool>("receiverImage");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QString>("key"); // home text the first dialog shows

        QTest::newRow("mouse image only") << true << false << false << QStringList{"UpDateWarning"} << "WiredMode";
        QTest::newRow("receiver image only, declined")
            << false << true << false << QStringList{"ContainReset"} << "NewVerTips";
        QTest::newRow("receiver image only, confirmed")
            << false << true << true << QStringList{"ContainReset", "UpDateRepair"} << "NewVerTips";
    }

    void spaceOnTheListChecksTheFirmware()
    {
        QFETCH(bool, mouseImage);
        QFETCH(bool, receiverImage);
        QFETCH(bool, confirm);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, key);
        Build();
        ShowAsAtStart();
        QCOMPARE(cardDevices.size(), 1);
        QVERIFY(!cardDevices.first().wired);
        QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, "MouseVer725", "v1.00"));
        ScratchProgramFolder folder;
        if (mouseImage)
            QVERIFY(folder.WriteBinFile("mouse.bin", FirmwareImageBytes::Make(0x0102, 210, 7, 25, "V25_MOUSE")));
        if (receiverImage)
            QVERIFY(folder.WriteBinFile("receiver.bin", FirmwareImageBytes::Make(0x0105, 211, 7, 25, "V25_RX4K")));
        QPoint firstAt;
        QSize firstSize;
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (firstAt.isNull()) {
                firstAt = dialog->pos();
                firstSize = dialog->size();
            }
            if (dialog->objectName() == "ContainReset" && confirm)
                QTest::mouseClick(dialog->findChild<QWidget *>("OK"), Qt::LeftButton);
            return 0;
        });

        KeyPress(Qt::Key_Space);

        QCOMPARE(answerer.Dialogs(), dialogs);
        const QString text = LanguageText(homeTexts, 0, key);
        QVERIFY(!text.isEmpty());
        QVERIFY2(answerer.Records().first().text.contains(text), qPrintable(answerer.Records().first().text));
        // The texts come from the tables: the list's check builds no frame.
        QVERIFY(!window->DeviceFrameBuilt());
        const QPoint corner = window->mapToGlobal(QPoint(0, 0));
        QCOMPARE(firstAt,
                 corner + QPoint((1020 - firstSize.width()) / 2 - 20, (700 - firstSize.height()) / 2));
        QCOMPARE(SimCallLog::Calls("UsbUpgrade_Start").size(), confirm ? 1 : 0);
        QVERIFY(SimCallLog::Calls("UsbServerC_Start").isEmpty());
    }

    // Space opens the pairing dialog: on the frame for the opened device, on
    // the list for the one card when the model's version was never read or
    // the firmware asks for both upgrades; the report connection is put back
    // on the device path afterwards.
    void spaceOpensPairing_data()
    {
        QTest::addColumn<bool>("onFrame");
        QTest::addColumn<QString>("storedVersion");
        QTest::addColumn<bool>("images");
        QTest::newRow("on the frame") << true << QString() << false;
        QTest::newRow("list, version never read") << false << QString() << false;
        QTest::newRow("list, no image in bin") << false << "v1.00" << false;
        QTest::newRow("list, both images in bin") << false << "v1.00" << true;
    }

    void spaceOpensPairing()
    {
        QFETCH(bool, onFrame);
        QFETCH(QString, storedVersion);
        QFETCH(bool, images);
        Build();
        SelectTheReceiver();
        if (onFrame) {
            PostMsg::GetInstance()->EmitSigChangeMainDialog(1);
            DeviceLinkState::MarkDevicePageOpen();
        }
        ShowAsAtStart();
        if (!storedVersion.isEmpty())
            QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, "MouseVer725", storedVersion));
        ScratchProgramFolder folder;
        if (images) {
            QVERIFY(folder.WriteBinFile("mouse.bin", FirmwareImageBytes::Make(0x0102, 210, 7, 25, "V25_MOUSE")));
            QVERIFY(folder.WriteBinFile("receiver.bin", FirmwareImageBytes::Make(0x0105, 211, 7, 25, "V25_RX4K")));
        }
        bool pairsOpened = !onFrame;
        ModalAnswerer answerer([&](QDialog *) {
            pairsOpened = pairWithOpenedDevice;
            return 0;
        });
        HidSim_ClearCalls();

        KeyPress(Qt::Key_Space);
        DeviceLinkState::MarkDevicePageOpen(false);

        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().first().dialog, QString("Match"));
        QCOMPARE(pairsOpened, onFrame);
        const QList<HidSimCall> starts = SimCallLog::Calls("UsbServerC_Start");
        QVERIFY(!starts.isEmpty());
        // The opened device's, or on the list the placeholder of a frame
        // (and its Worker) that pairing built.
        QCOMPARE(QByteArray(starts.last().path), CurrentDevicePath());
        QVERIFY(!CurrentDevicePath().isEmpty());
        QCOMPARE(Pages()->currentIndex(), onFrame ? 1 : 0);
    }

    // Space does nothing unless exactly one card shows a wireless device.
    void spaceOnTheListNeedsOneWirelessCard_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("wired");
        QTest::newRow("no card") << 0 << false;
        QTest::newRow("two cards") << 2 << false;
        QTest::newRow("one cabled mouse") << 1 << true;
    }

    void spaceOnTheListNeedsOneWirelessCard()
    {
        QFETCH(int, cards);
        QFETCH(bool, wired);
        Build();
        window->show();
        Activate();
        QCOMPARE(cardDevices.size(), 1);
        DeviceAllInfo card = cardDevices.first();
        card.wired = wired;
        QList<DeviceAllInfo> shown;
        for (int i = 0; i < cards; ++i)
            shown << card;
        DeviceListState::ShowCards(shown);
        ModalAnswerer answerer;
        HidSim_ClearCalls();

        KeyPress(Qt::Key_Space);

        QVERIFY(answerer.Records().isEmpty());
        QVERIFY(CallNames().isEmpty());
    }

    void dragging()
    {
        Build();
        window->move(100, 50);
        window->show();
        const QPoint start = window->pos();

        // A press at the exact corner gives no offset: no drag.
        SendMouse(window.get(), QEvent::MouseButtonPress, start, Qt::LeftButton);
        SendMouse(window.get(), QEvent::MouseMove, start + QPoint(40, 30), Qt::LeftButton);
        QCOMPARE(window->pos(), start);
        SendMouse(window.get(), QEvent::MouseButtonRelease, start + QPoint(40, 30), Qt::NoButton);

        SendMouse(window.get(), QEvent::MouseButtonPress, start + QPoint(10, 10), Qt::LeftButton);
        SendMouse(window.get(), QEvent::MouseMove, start + QPoint(50, 40), Qt::LeftButton);
        QCOMPARE(window->pos(), start + QPoint(40, 30));
        // Only the left button alone drags.
        SendMouse(window.get(), QEvent::MouseMove, start + QPoint(90, 90), Qt::LeftButton | Qt::RightButton);
        QCOMPARE(window->pos(), start + QPoint(40, 30));
        SendMouse(window.get(), QEvent::MouseButtonRelease, start + QPoint(50, 40), Qt::NoButton);
        SendMouse(window.get(), QEvent::MouseMove, start + QPoint(80, 80), Qt::LeftButton);
        QCOMPARE(window->pos(), start + QPoint(40, 30));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
