// The settings page's own dialogs, each on its own: the receiver-LED
// dialog's tick from the device link's light record, the picture-screen
// panels' buttons, the progress notice's states and closing rules, the
// new-firmware notice's texts and buttons, the closing signal they share, and
// the pictures each draws.

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "PictureProbe.h"
#include "ProgramFolder.h"
#include "ScratchProgramFolder.h"
#include "SimWorldScope.h"

#include "settings/FindNewVer.h"
#include "settings/InputPicA.h"
#include "settings/InputPicB.h"
#include "settings/LedInfo.h"
#include "settings/LightModeSet.h"
#include "settings/FormSetting.h"
#include "settings/Progress.h"

#include "core/device/DeviceGlobals.h"
#include "core/language/LanguageTables.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UiState.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "widgets/ModalRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

// Wraps the construction of a T in a copyable function, because a test table cannot hold a
// QWidget. It also delays the construction: Qt Test fills the tables before it calls init(), so a
// dialog built in a _data function would exist before the row's simulated world does.
template <typename T>
DialogMaker Make()
{
    // The null parent leaves the unique_ptr as the only owner. T must derive from QDialog and have
    // a constructor that accepts a parent pointer.
    return [] { return std::unique_ptr<QDialog>(new T(nullptr)); };
}

// Searching by the common base class lets the same helper reach tool buttons, push buttons and
// tick boxes. Callers use the result without a null check, so the name must exist in the dialog.
QAbstractButton *Button(const QWidget *dialog, const char *name)
{
    return FindNamed<QAbstractButton>(dialog, name);
}

bool Checked(const QWidget *dialog, const char *name)
{
    return Button(dialog, name)->isChecked();
}

// Expected wording is read from the updateTexts table and not written out here, so a changed
// translation needs no change in these tests. The key must be plain Latin-1.
QString UpdateText(int language, const char *key)
{
    return LanguageText(updateTexts, language, QLatin1String(key));
}

} // namespace

// QVariant needs this before addColumn<DialogMaker> or QFETCH can carry the type. The macro has to
// stand at global scope, hence its place after the unnamed namespace and ahead of the class that
// uses it.
Q_DECLARE_METATYPE(DialogMaker)

class TestSettingsDialogs : public QObject
{
    Q_OBJECT

private:
    // Filled in init() and emptied in cleanup(), so each data row gets its own. Dialogs local to a
    // test function are destroyed before cleanup() runs, and therefore before this goes.
    std::unique_ptr<SimWorldScope> world;

    // The progress notice shown, as an upgrade would show it.
    static std::unique_ptr<Progress> ShownProgress()
    {
        // The closing tests read isVisible(), which is false for a notice that was not shown yet.
        // Without show() every row would look as if the notice had closed.
        std::unique_ptr<Progress> progress(new Progress);
        progress->show();
        return progress;
    }

    // Serves both the progress notice and the new-firmware notice, since each names its text label
    // "label".
    static QString Message(const QWidget *dialog) { return FindNamed<QLabel>(dialog, "label")->text(); }
    static int Bar(const QWidget *dialog) { return FindNamed<QProgressBar>(dialog, "progressBar_2")->value(); }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    // Qt Test calls this before each data row, not once per test function, so rows do not inherit
    // each other's folder or world.
    void init()
    {
        // A scratch folder of an earlier case points the program elsewhere.
        ProgramFolder::UseBuilt();
        // make_unique builds the new object before the assignment releases the old one. Two worlds
        // do not overlap here because cleanup() has already emptied the pointer.
        world = std::make_unique<SimWorldScope>();
    }

    // Runs after a failed row as well. The language goes back to 0 because some tests leave it at
    // 2, while others compare with language 0 without sending it themselves.
    void cleanup()
    {
        CoreGlobalsScope::Reset();
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
        world.reset();
    }

    // --- the receiver-LED dialog

    void ledModeTickedForQualifyingReceiver_data()
    {
        // A null string stands for a missing line, which is a different case from a list that is
        // present but too short.
        QTest::addColumn<QString>("adveanced"); // Drive2's list; null: no such line
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<bool>("ticks");

        // This row meets all the conditions: entry 1 of the list, counted from 0, exists and is
        // not -1 (here it is 2), the kind is 1, and the device is not wired. Each later row breaks
        // exactly one of them.
        QTest::newRow("4K receiver, mode 2") << "1,2" << 1 << false << true;
        QTest::newRow("no indication mode") << "1,-1" << 1 << false << false;
        QTest::newRow("list without entry 1") << "1" << 1 << false << false;
        QTest::newRow("no list") << QString() << 1 << false << false;
        QTest::newRow("wired") << "1,2" << 1 << true << false;
        QTest::newRow("1K receiver") << "1,2" << 0 << false << false;
        QTest::newRow("2K receiver") << "1,2" << 4 << false << false;
        QTest::newRow("8K receiver") << "1,2" << 5 << false << false;
    }

    void ledModeTickedForQualifyingReceiver()
    {
        QFETCH(QString, adveanced);
        QFETCH(int, kind);
        QFETCH(bool, wired);
        QFETCH(bool, ticks);
        ScratchProgramFolder folder;
        // The list is replaced before the device is selected and the dialog is built, so neither
        // step can pick up the unedited configuration.
        QVERIFY(folder.ReplaceConfigLines(QStringLiteral("Drive2"), {{QStringLiteral("Adveanced"), adveanced}}));
        DeviceAllInfo device = DeviceLinkState::Record("receiver4k", quint8(kind));
        device.wired = wired;
        DeviceLinkState::Select(device);
        LedInfo dialog;
        // Puts the tick on a known option first, so that both outcomes can be seen: mode 2 either
        // moves it to ReUntil_2 or leaves it here.
        Button(&dialog, "ReUntil")->setChecked(true);

        // The dialog has to exist by now, since it takes its tick from this record's arrival. The
        // result is checked so that a record that was not sent cannot pass for one the dialog
        // ignored.
        QVERIFY(DeviceLinkState::SendLedMode(2));

        QCOMPARE(Checked(&dialog, "ReUntil_2"), ticks);
        QCOMPARE(Checked(&dialog, "ReUntil"), !ticks);
        QVERIFY(!Checked(&dialog, "ReUntil_3"));
    }

    void ledModeOutsideOneToThreeKeepsTick_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("ticked");

        // Every row starts with mode 2 ticked, so 1 and 3 must move the tick while 0 and 4 must
        // leave it on ReUntil_2. Mode 2 needs no row because it is the starting point.
        QTest::newRow("1") << 1 << "ReUntil";
        QTest::newRow("3") << 3 << "ReUntil_3";
        QTest::newRow("0 (not read)") << 0 << "ReUntil_2";
        QTest::newRow("4") << 4 << "ReUntil_2";
    }

    void ledModeOutsideOneToThreeKeepsTick()
    {
        QFETCH(int, mode);
        QFETCH(QString, ticked);
        DeviceLinkState::Select(DeviceLinkState::Record("receiver4k", 1)); // Drive2: Adveanced 1,2
        LedInfo dialog;
        // This also proves that the device qualifies. Otherwise the rows for 0 and 4 could keep
        // their tick merely because the dialog ignores the device altogether.
        QVERIFY(DeviceLinkState::SendLedMode(2));

        QVERIFY(DeviceLinkState::SendLedMode(mode));

        // Checks all three options, so a second tick left behind fails too. For mode 3, ReUntil
        // and ReUntil_2 must be off and ReUntil_3 on.
        for (const char *option : {"ReUntil", "ReUntil_2", "ReUntil_3"})
            QCOMPARE(Checked(&dialog, option), ticked == QLatin1String(option));
    }

    // --- their buttons: what the settings page's four dialogs share (the
    // close button signals once and closes), and the picture-screen panels'
    // slots (one checked at a time) and other buttons (they only look)

    void buttonClicks_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QStringList>("clicks"); // in this order
        // One flag drives two checks: a row that closes expects one SigButtonCheck, and a row that
        // stays open expects none.
        QTest::addColumn<bool>("closes");        // and signals the button check once
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("unchecked");

        const QStringList close{"CloseButton"};
        QTest::newRow("LED information, close") << Make<LedInfo>() << close << true << QStringList() << QStringList();
        QTest::newRow("light mode, close") << Make<LightModeSet>() << close << true << QStringList() << QStringList();
        QTest::newRow("picture screen, close") << Make<InputPicA>() << close << true << QStringList() << QStringList();
        QTest::newRow("picture screen, second layout, close")
            << Make<InputPicB>() << close << true << QStringList() << QStringList();

        // Two slots are clicked in turn because one click could not show exclusivity: after B and
        // then D, B must be up again.
        const QStringList slotClicks{"toolButtonB", "toolButtonD"};
        const QStringList otherSlots{"toolButtonA", "toolButtonB", "toolButtonC"};
        // Five clicks in all: B, D, Input, Output, CheckButton. Slot D must still be checked at
        // the end, so the later buttons may not disturb the choice, and the single click on
        // CheckButton must leave that one checked.
        const QStringList lookClicks = slotClicks + QStringList{"Input", "Output", "CheckButton"};
        const QStringList looked{"toolButtonD", "CheckButton"};
        QTest::newRow("first layout, slots exclusive")
            << Make<InputPicA>() << slotClicks << false << QStringList{"toolButtonD"} << otherSlots;
        QTest::newRow("first layout, buttons only look")
            << Make<InputPicA>() << lookClicks << false << looked << otherSlots;
        QTest::newRow("second layout, slots exclusive")
            << Make<InputPicB>() << slotClicks << false << QStringList{"toolButtonD"} << otherSlots;
        QTest::newRow("second layout, buttons only look")
            << Make<InputPicB>() << lookClicks << false << looked << otherSlots;
    }

    void buttonClicks()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QStringList, clicks);
        QFETCH(bool, closes);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, unchecked);
        const std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        // mouseClick sends real mouse events to the window, so the test waits until it is on
        // screen before clicking.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), eventWaitLimitMs));
        // The spy and the cleared call list come after the dialog is built and shown, so whatever
        // construction or showing causes is not counted against the clicks.
        QSignalSpy buttonCheck(PostMsg::GetInstance(), &PostMsg::SigButtonCheck);
        HidSim_ClearCalls();

        for (const QString &button : clicks)
            QTest::mouseClick(Button(dialog.get(), qPrintable(button)), Qt::LeftButton);

        QCOMPARE(!dialog->isVisible(), closes);
        // An exact count catches a close button that signals twice as well as one that stays
        // silent.
        QCOMPARE(buttonCheck.count(), closes ? 1 : 0);
        for (const QString &button : checked)
            QVERIFY2(Checked(dialog.get(), qPrintable(button)), qPrintable(button));
        for (const QString &button : unchecked)
            QVERIFY2(!Checked(dialog.get(), qPrintable(button)), qPrintable(button));
        // Covers the whole click sequence: even the rows with five clicks may not reach the
        // simulated HID device.
        QCOMPARE(HidSim_CallCount(), 0);
    }

    // --- the progress notice

    void progressStartsAtOnePercentWithEmptyBar()
    {
        Progress progress;
        // The table text contains line breaks, which the notice shows as spaces in front of the
        // percentage. The label starts at 1% although the bar starts at 0, so the two cannot be
        // derived from each other.
        QCOMPARE(Message(&progress), UpdateText(0, "DialogUpgradeUpgrading").replace('\n', ' ') + ": 1%");
        QCOMPARE(Bar(&progress), 0);
        // The notice is not shown in this test, so isVisible() would be false for each of its
        // children. isHidden() tells whether the button itself was hidden.
        QVERIFY(Button(&progress, "NewHong")->isHidden());
    }

    void progressStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("message"); // "running <n>", "failure", "success" or "as before"
        QTest::addColumn<bool>("confirmShown");

        // Every row starts from a failure at 30 %, so that what a state
        // hides or keeps shows.
        QTest::newRow("0 progress") << 0 << 40 << 40 << "running 40" << true;
        QTest::newRow("1 failure keeps the value") << 1 << 40 << 40 << "failure" << true;
        // States 2 and 4 ignore the value passed in: 40 goes in, but the bar ends at 100 for
        // success and at 0 for the start.
        QTest::newRow("2 success fills the bar") << 2 << 40 << 100 << "success" << true;
        QTest::newRow("3 hides the confirm button") << 3 << 40 << 40 << "as before" << false;
        QTest::newRow("4 back to the start") << 4 << 40 << 0 << "running 0" << false;
        QTest::newRow("5 moves only the bar") << 5 << 50 << 50 << "as before" << true;
        // A number without a meaning of its own behaves like 5: the bar goes from 30 to 70, while
        // the failure text and the button stay.
        QTest::newRow("9 moves only the bar") << 9 << 70 << 70 << "as before" << true;
    }

    void progressStates()
    {
        QFETCH(int, state);
        QFETCH(int, value);
        QFETCH(int, bar);
        QFETCH(QString, message);
        QFETCH(bool, confirmShown);
        Progress progress;
        progress.SlotProgress(30, Progress::Failed);
        // This is the failure text, taken from the label itself, so the "as before" rows compare
        // with what was really shown.
        const QString before = Message(&progress);

        progress.SlotProgress(value, state);

        const QString running = UpdateText(0, "DialogUpgradeUpgrading").replace('\n', ' ');
        // The row's short word selects the full expected text. QMap::value() gives an empty string
        // for an unknown key, so a misspelt word in the table makes the comparison expect an empty
        // label.
        const QMap<QString, QString> messages = {{"running 40", running + ": 40%"},
                                                 {"running 0", running + ": 0%"},
                                                 {"failure", UpdateText(0, "DialogUpgradeFail")},
                                                 {"success", UpdateText(0, "DialogUpgradeSuccess")},
                                                 {"as before", before}};
        QCOMPARE(Message(&progress), messages.value(message));
        QCOMPARE(Bar(&progress), bar);
        QCOMPARE(!Button(&progress, "NewHong")->isHidden(), confirmShown);
    }

    void progressClosing_data()
    {
        QTest::addColumn<QString>("how"); // "close", "confirm" or "hub"
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("toDeviceList"); // SigChangeMainDialog(0)
        QTest::addColumn<int>("goOn");         // SigContinue(0)

        // Being busy blocks the close button and the hub signal but not the confirm button. After
        // a failure both buttons lead to the device list, otherwise they send SigContinue. The hub
        // signal closes the notice without sending either.
        QTest::newRow("close while busy") << "close" << true << false << false << 0 << 0;
        QTest::newRow("hub while busy") << "hub" << true << false << false << 0 << 0;
        QTest::newRow("confirm while busy") << "confirm" << true << false << true << 0 << 1;
        QTest::newRow("close") << "close" << false << false << true << 0 << 1;
        QTest::newRow("close after failure") << "close" << false << true << true << 1 << 0;
        QTest::newRow("confirm after failure") << "confirm" << false << true << true << 1 << 0;
        QTest::newRow("confirm after failure, busy") << "confirm" << true << true << true << 1 << 0;
        QTest::newRow("hub") << "hub" << false << false << true << 0 << 0;
        QTest::newRow("hub after failure") << "hub" << false << true << true << 0 << 0;
    }

    void progressClosing()
    {
        QFETCH(QString, how);
        QFETCH(bool, busy);
        QFETCH(bool, failed);
        QFETCH(bool, closes);
        QFETCH(int, toDeviceList);
        QFETCH(int, goOn);
        const std::unique_ptr<Progress> progress = ShownProgress();
        progress->SlotProgress(60, failed ? Progress::Failed : Progress::Running);
        const QString before = Message(progress.get());
        // The flag belongs to the program and not to this notice, so each row sets it explicitly,
        // false included, and does not rely on what an earlier row left.
        UpgradeState::MarkUpgradeBusy(busy);
        // Both spies start after the state is set, so only signals caused by the closing attempt
        // are counted.
        QSignalSpy mainDialog(PostMsg::GetInstance(), &PostMsg::SigChangeMainDialog);
        QSignalSpy goOnSignal(PostMsg::GetInstance(), &PostMsg::SigContinue);

        // click() triggers the button directly and needs no exposed window, unlike the simulated
        // mouse click used for the other dialogs.
        if (how == "close")
            progress->findChild<QAbstractButton *>("CloseButton")->click();
        else if (how == "confirm")
            progress->findChild<QAbstractButton *>("NewHong")->click();
        else
            PostMsg::GetInstance()->EmitSigCloseProgress();

        // The notice is still read after it closes, here and below. Closing may therefore only
        // hide it; the unique_ptr remains its owner.
        QCOMPARE(!progress->isVisible(), closes);
        QCOMPARE(mainDialog.count(), toDeviceList);
        QCOMPARE(goOnSignal.count(), goOn);
        for (const QSignalSpy *spy : {&mainDialog, &goOnSignal}) {
            // constFirst() must not be called on an empty list, so the argument is checked only
            // where a signal arrived.
            if (spy->count())
                QCOMPARE(spy->constFirst().constFirst().toInt(), 0);
        }
        // Closing other than to the device list resets to the start.
        const bool reset = closes && toDeviceList == 0;
        const QString running = UpdateText(0, "DialogUpgradeUpgrading").replace('\n', ' ');
        // Worked cases: a plain close resets to "0%" with an empty bar. Confirming after a failure
        // goes to the device list and keeps the failure text and 60. A close refused while busy
        // also keeps its text and 60.
        QCOMPARE(Message(progress.get()), reset ? running + ": 0%" : before);
        QCOMPARE(Bar(progress.get()), reset ? 0 : 60);
    }

    void progressTakesNewTextsWithNextState()
    {
        Progress progress;
        progress.SlotProgress(20, Progress::Running);
        const QString shown = Message(&progress);

        PostMsg::GetInstance()->EmitSigAllLanguage(2);
        // A language change alone must not touch the text on display. The new language shows only
        // when the next SlotProgress call rebuilds the message.
        QCOMPARE(Message(&progress), shown);

        progress.SlotProgress(25, Progress::Running);
        QCOMPARE(Message(&progress), UpdateText(2, "DialogUpgradeUpgrading").replace('\n', ' ') + ": 25%");
        progress.SlotProgress(25, Progress::Failed);
        QCOMPARE(Message(&progress), UpdateText(2, "DialogUpgradeFail"));
        // This button takes its OK from settingsTexts, whereas the button of the same name in the
        // new-firmware notice takes it from commonTexts.
        QCOMPARE(Button(&progress, "NewHong")->text(), LanguageText(settingsTexts, 2, QStringLiteral("OK")));
    }

    // --- the new-firmware notice

    void newFirmwareTextsFollowLanguage_data()
    {
        QTest::addColumn<int>("language");

        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void newFirmwareTextsFollowLanguage()
    {
        QFETCH(int, language);
        FindNewVer notice;

        // Sent after the notice is built, and the texts are compared straight away: unlike the
        // progress notice, this one must follow the signal without a further call.
        PostMsg::GetInstance()->EmitSigAllLanguage(language);

        QCOMPARE(Message(&notice), UpdateText(language, "UpgradeTips"));
        QCOMPARE(Button(&notice, "NewHong")->text(), LanguageText(commonTexts, language, QStringLiteral("OK")));
        QCOMPARE(Button(&notice, "NoApear")->text(), LanguageText(homeTexts, language, QStringLiteral("NoApear")));
        // If the key were missing from the table, both sides of the first comparison could be
        // empty and still match. This check rules that out for the message.
        QVERIFY(!Message(&notice).isEmpty());
    }

    void newFirmwareButtonsOnlyClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("noMoreTicked");

        QTest::newRow("confirm") << "NewHong" << false;
        QTest::newRow("confirm, do not show again") << "NewHong" << true;
        QTest::newRow("close") << "CloseButton" << false;
        QTest::newRow("close, do not show again") << "CloseButton" << true;
    }

    void newFirmwareButtonsOnlyClose()
    {
        QFETCH(QString, button);
        QFETCH(bool, noMoreTicked);
        FindNewVer notice;
        Button(&notice, "NoApear")->setChecked(noMoreTicked);
        QSignalSpy hub(PostMsg::GetInstance(), &PostMsg::SigButtonCheck);
        HidSim_ClearCalls();
        {
            // The answerer must exist before Run(), because a modal run does not return until the
            // notice is closed. The inner block ends the answerer before the remaining checks.
            ModalAnswerer answerer(ModalAnswerer::Click(button));
            ModalRunner::Run(&notice);
            QCOMPARE(answerer.Records().size(), 1);
            QVERIFY(answerer.Records().constFirst().closedItself);
        }
        // The tick has to survive the closing, so that code which ran the notice can still read
        // the choice afterwards.
        QCOMPARE(Button(&notice, "NoApear")->isChecked(), noMoreTicked);
        // These buttons must stay silent here, in contrast to the close buttons of the settings
        // page's four dialogs, which send this same signal once.
        QCOMPARE(hub.count(), 0);
        QCOMPARE(HidSim_CallCount(), 0);
    }

    // --- pictures

    // The settings page builds these dialogs and never shows them: they take
    // their look, and with it their pictures, only when first shown.
    void lookOnlyWhenShown_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("picture");
        QTest::newRow("LED information") << "LedInfo" << "LedInfoFrame" << "FormSetting/Back.png";
        QTest::newRow("light mode") << "LightModeSet" << "LightModeSetframe" << "ScreeInfo/Back.png";
        QTest::newRow("picture screen") << "InputPicA" << "InputPicAFrame" << "ScreeInfo/Back.png";
        // The second layout's frame is also called InputPicAFrame. The frame name alone would be
        // ambiguous, so the test finds the dialog by its own name first and then searches inside
        // it.
        QTest::newRow("picture screen, second layout") << "InputPicB" << "InputPicAFrame" << "ScreeInfo/Back.png";
    }

    void lookOnlyWhenShown()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, frame);
        QFETCH(QString, picture);
        // Building the page is what creates the four dialogs. It is kept for the whole test, since
        // the dialog examined below comes from it and is not made here.
        const FormSetting page;
        // Qt polishes every new widget from the event loop.
        QCoreApplication::processEvents();
        QDialog *held = nullptr;
        // The dialogs are windows of their own, so they appear in the application's list of
        // top-level widgets and can be found without access to the page's members.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == dialog)
                held = qobject_cast<QDialog *>(window);
        }
        QVERIFY(held);
        QWidget *background = FindNamed<QWidget>(held, qPrintable(frame));
        QStringList withPictures;
        // Collects the names of all offending children before failing, so the message lists every
        // widget that took a picture too early. A "url(" in a style sheet marks a picture.
        for (const QWidget *widget : held->findChildren<QWidget *>()) {
            if (widget->styleSheet().contains("url("))
                withPictures << widget->objectName();
        }
        QVERIFY2(withPictures.isEmpty(), qPrintable(withPictures.join(", ")));

        // The first show is the moment the look must arrive. The same frame that had no picture
        // above now has to name the expected one.
        held->show();
        QVERIFY(QTest::qWaitForWindowExposed(held, eventWaitLimitMs));
        QVERIFY2(background->styleSheet().contains(picture), qPrintable(background->styleSheet()));
        // The test only borrowed this dialog, so it hides it and does not delete it.
        held->hide();
    }

    void drawsGeneratedPictures_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("picture");

        QTest::newRow("LED background") << Make<LedInfo>() << "LedInfoFrame" << "FormSetting" << "Back.png";
        QTest::newRow("LED close") << Make<LedInfo>() << "CloseButton" << "FormSetting" << "Close.png";
        QTest::newRow("LED title") << Make<LedInfo>() << "TitleButton_7" << "FormSetting" << "Title.png";
        QTest::newRow("light background") << Make<LightModeSet>() << "LightModeSetframe" << "ScreeInfo" << "Back.png";
        QTest::newRow("light close") << Make<LightModeSet>() << "CloseButton" << "ScreeInfo" << "CloseButton.png";
        QTest::newRow("screen background") << Make<InputPicA>() << "InputPicAFrame" << "ScreeInfo" << "Back.png";
        QTest::newRow("screen close") << Make<InputPicA>() << "CloseButton" << "ScreeInfo" << "CloseButton.png";
        // The names are easy to confuse: on the picture-screen panel Close.png belongs to
        // CheckButton, while CloseButton draws CloseButton.png.
        QTest::newRow("screen switch") << Make<InputPicA>() << "CheckButton" << "ScreeInfo" << "Close.png";
        QTest::newRow("second screen background") << Make<InputPicB>() << "InputPicAFrame" << "ScreeInfo"
                                                  << "Back.png";
        QTest::newRow("second screen close") << Make<InputPicB>() << "CloseButton" << "ScreeInfo" << "CloseButton.png";
        QTest::newRow("progress background") << Make<Progress>() << "AddDelayTimeA" << "WarningDialog"
                                             << "BackGround.png";
        QTest::newRow("progress close") << Make<Progress>() << "CloseButton" << "WarningDialog" << "Close.png";
        QTest::newRow("new firmware background") << Make<FindNewVer>() << "SameMacroA" << "WarningDialog"
                                                 << "BackGround.png";
        QTest::newRow("new firmware confirm") << Make<FindNewVer>() << "NewHong" << "WarningDialog" << "Confirm.png";
    }

    void drawsGeneratedPictures()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QString, widget);
        QFETCH(QString, page);
        QFETCH(QString, picture);
        const std::unique_ptr<QDialog> dialog = make();
        // Showing comes before the grab because the settings page's dialogs take their pictures
        // only at that point; an earlier grab would miss them.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), eventWaitLimitMs));
        const QImage shot = dialog->grab().toImage();
        // The probe returns a description of the mismatch, and an empty string means the picture
        // was found. The text goes straight into the failure message.
        const QString problem =
            PictureProbe::CentredPicture(shot, dialog.get(), FindNamed<QWidget>(dialog.get(), qPrintable(widget)),
                                         qPrintable(page), qPrintable(picture));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

// Widgets need a QApplication, which this macro creates before running the tests. The include
// after it is required because the Q_OBJECT class is defined in a source file; its name follows
// the file name, so renaming one means changing the other.
QTEST_MAIN(TestSettingsDialogs)
#include "tst_settingsdialogs.moc"
