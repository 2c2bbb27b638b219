// Selecting a button on the button page: the function panel shows the
// function the page model holds, whether its row or its hot spot on the
// picture was clicked, each selector stands for its own button, the only
// left click cannot be selected, and a press on the page closes the panel or
// clears the selection.

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "TestBytes.h"

#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/macros/KeySequences.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/files/UserFolderTree.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// The panel tests read the selector list's state off its scroll bar's style sheet: 0px is expected
// while the function panel is open, and 10px after a press has closed it or cleared the selection.
const QString barOpen = QStringLiteral("QScrollBar {width:0px;}");
const QString barClosed = QStringLiteral("QScrollBar {width:10px;}");
// A width that differs from both the open and the closed style. Set before an action, it shows
// afterwards whether the page restyled the bar or left it alone.
const QString barOther = QStringLiteral("QScrollBar {width:7px;}");

// Builds the key record of a consumer usage, high byte first: 0x0224 goes in as 0x02 and 0x24.
// Both bytes count, because the low byte alone can equal a keyboard usage.
QByteArray Consumer(int usage)
{
    return Bytes(BuildConsumerSequence(uint8_t(usage >> 8), uint8_t(usage & 0xFF)));
}

} // namespace

// Drives a real button page through clicks and slot calls and compares what its named widgets then
// show. Each test row gets a fresh page from init(), puts checks, stacked pages and scroll bars
// into a state that differs from the expected one, acts once, and reads the result back through
// Find(), Shown() and CheckedSelectors(). The order matters: the model and the key sequences have
// to be in place before the click, since the panel is filled during it.
class TestButtonSelection : public QObject
{
    Q_OBJECT

private:
    // Owns the world the page runs in and is rebuilt for every row. The page pointer below is
    // fetched from it in init() and is not deleted here, so it must not be used once cleanup() has
    // reset this.
    std::unique_ptr<OpenedButtonPage> opened;
    Buttoninterface *page = nullptr;

    // Looks a widget up by its object name. The default type lets plain calls reach isChecked(),
    // click(), setText() and group() whatever kind of button it is; stacks, scroll areas and plain
    // pages need their type named.
    template <typename T = QAbstractButton>
    T *Find(const QString &name) const
    {
        return opened->Find<T>(name);
    }
    QStackedWidget *Functions() const { return Find<QStackedWidget>("stackedWidget"); }
    QStackedWidget *SubFunctions() const { return Find<QStackedWidget>("stackedWidget_2"); }
    QScrollBar *Bar(const QString &scrollArea) const { return Find<QScrollArea>(scrollArea)->verticalScrollBar(); }

    // Empty when the list stands at the row of position as a user wants to
    // see it: no further down than position (nor its end), no item cut at
    // its top edge, and no item top left between its top and position.
    static QString ListTopFailure(QScrollArea *list, int position)
    {
        // Worked example: with items at 0, 30 and 60 and position 60, a maximum of 100 makes 60
        // the only item start that passes, while 30 fails because the item at 60 still starts
        // above the wanted place. With a maximum of 50 the wanted place is 50, and 30 passes.
        const int top = list->verticalScrollBar()->value();
        const int wanted = qMin(position, list->verticalScrollBar()->maximum());
        if (top > wanted)
            return QStringLiteral("at %1, past %2").arg(top).arg(wanted);
        QWidget *content = list->widget();
        for (const QWidget *item : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // Hidden items keep their old geometry, so they must not count as cut or as left
            // above. Asking relative to content makes the answer independent of whether the list
            // itself is on screen.
            if (!item->isVisibleTo(content))
                continue;
            // bottom() is the last pixel row inside the item, not the one after it. An item at 0
            // with height 30 has bottom 29, so a top of 29 cuts it and a top of 30 does not.
            if (item->y() < top && item->geometry().bottom() >= top)
                return QStringLiteral("%1 cut at %2").arg(item->objectName()).arg(top);
            if (item->y() > top && item->y() <= wanted)
                return QStringLiteral("at %1, %2 still starts above %3").arg(top).arg(item->objectName()).arg(wanted);
        }
        return QString();
    }
    QScrollBar *SelectorBar() const { return Bar("scrollArea_11"); }
    QString Shown(const QStackedWidget *stack) const { return stack->currentWidget()->objectName(); }

    // Collects names in the order of buttonSelectorRows. Comparing the whole list with one name
    // also catches a second selector that stayed checked, which testing a single button would
    // miss.
    QStringList CheckedSelectors() const
    {
        QStringList checked;
        for (const auto &row : buttonSelectorRows) {
            if (Find(row.first)->isChecked())
                checked << row.first;
        }
        return checked;
    }

    // Writes the record straight into the shared device image, holding the lock until the method
    // returns. The copy takes sizeof(KeySequence) bytes whatever the record's length, so the
    // record must be at least that long.
    void SetKeySequence(int button, const QByteArray &record)
    {
        ImageLock lock;
        std::memcpy(static_cast<void *>(&lock.Image().keySequences[button]), record.constData(), sizeof(KeySequence));
    }

    // Every selector shows its own name: none reads like the left click.
    void NameSelectors()
    {
        // leftClickGuard() makes a selector a left-click holder through its text alone. Giving
        // each selector its object name as text therefore keeps the refusal notice out of tests
        // that are about something else.
        for (const auto &row : buttonSelectorRows)
            Find(row.first)->setText(row.first);
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    // Qt Test runs this before each data row, not once per function, so no row inherits checks,
    // scroll positions or model values. If a check in here fails, the row's test body is not run.
    void init()
    {
        ProgramFolder::UseBuilt();
        LanguageState::Reset();
        opened = std::make_unique<OpenedButtonPage>();
        // Must come before page is fetched: on failure QVERIFY returns from init() at once.
        QVERIFY(opened->Started());
        page = opened->Page();
        page->SlotAllLanguage(0);
        page->SlotFormResetButton();
        // The lists get their scroll ranges from their laid-out contents.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page, eventWaitLimitMs));
    }

    // Runs after each row, also after a failed one, so the next init() starts without the old
    // page.
    void cleanup() { opened.reset(); }

    // One table over kinds and values: the pages shown, the function and the
    // choice checked (a group where nothing new is checked keeps its check),
    // and the list positions, clamped where a list is shorter.
    void functionShown_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("kind"); // -1: the model has no entry for the button
        QTest::addColumn<int>("value"); // kind 10: the DPI
        QTest::addColumn<QByteArray>("keySequence");
        QTest::addColumn<QString>("subPage"); // empty: neither stack changes
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("functionPosition");
        QTest::addColumn<QString>("secondList");
        QTest::addColumn<int>("secondPosition");
        const QByteArray none;
        QTest::newRow("disabled") << "BackKey" << 0 << 0 << none << "page_9" << "DPI_5" << "" << 135 << "scrollArea_10"
                                  << 0;
        QTest::newRow("left click") << "Button7" << 1 << 1 << none << "page_9" << "LeftKey_3" << "" << 0
                                    << "scrollArea_10" << 0;
        QTest::newRow("forward") << "BackKey" << 1 << 16 << none << "page_9" << "ForWardKey" << "" << 60
                                 << "scrollArea_10" << 0;
        // Kind 1 with a value that has no function of its own: the panel still opens on page_9
        // with its list at the top, but the check stays where it was.
        QTest::newRow("mouse value 3") << "BackKey" << 1 << 3 << none << "page_9" << "" << "" << 0 << "scrollArea_10"
                                       << 0;
        QTest::newRow("DPI down") << "BackKey" << 2 << 3 << none << "page_7" << "DPI_7" << "VolumeUp_10" << 195
                                  << "scrollArea_10" << 0;
        QTest::newRow("DPI switch 4") << "BackKey" << 2 << 4 << none << "page_7" << "DPI_7" << "" << 195
                                      << "scrollArea_10" << 0;
        QTest::newRow("scroll right") << "BackKey" << 3 << 2 << none << "page_4" << "DPI_11" << "VolumeDown_2" << 150
                                      << "scrollArea_10" << 0;
        QTest::newRow("fire key") << "BackKey" << 4 << 10 << none << "page_9" << "DPI_6" << "" << 105
                                  << "scrollArea_10" << 0;
        QTest::newRow("play/pause") << "BackKey" << 5 << 0 << Consumer(0x00CD) << "page_3" << "DPI_12"
                                    << "StartPause_2" << 240 << "scrollArea_3" << 15;
        QTest::newRow("browser back") << "BackKey" << 5 << 0 << Consumer(0x0224) << "page_3" << "DPI_12"
                                      << "VolumeDown_10" << 240 << "scrollArea_3" << 195;
        QTest::newRow("browser forward") << "BackKey" << 5 << 0 << Consumer(0x0225) << "page_3" << "DPI_12"
                                         << "VolumeDown_7" << 240 << "scrollArea_3" << 210;
        // Together with the next row this shows that the position depends on the selector too. For
        // BackKey, back is expected at 195 and forward at 210; for RightKey the two positions are
        // exchanged, while the checked choices stay the same.
        QTest::newRow("browser forward, RightKey") << "RightKey" << 5 << 0 << Consumer(0x0225) << "page_3" << "DPI_12"
                                                   << "VolumeDown_7" << 240 << "scrollArea_3" << 195;
        QTest::newRow("browser back, RightKey") << "RightKey" << 5 << 0 << Consumer(0x0224) << "page_3" << "DPI_12"
                                                << "VolumeDown_10" << 240 << "scrollArea_3" << 210;
        QTest::newRow("bookmarks") << "Button16" << 5 << 0 << Consumer(0x022A) << "page_3" << "DPI_12"
                                   << "VolumeDown_11" << 240 << "scrollArea_3" << 255;
        // The key 7 is keyboard usage 0x24, the low byte of browser back.
        QTest::newRow("keyboard 0x24") << "BackKey" << 5 << 0 << Bytes(ParseKeyCombination("7")) << "page_9"
                                       << "DPI_8" << "" << 120 << "scrollArea_3" << 0;
        // A consumer usage without a choice of its own ends where a plain key does: page_9 with
        // DPI_8 checked. The second list to go back to the top is still scrollArea_3, as the kind
        // is still 5.
        QTest::newRow("unlisted consumer") << "BackKey" << 5 << 0 << Consumer(0x0099) << "page_9" << "DPI_8" << ""
                                           << 120 << "scrollArea_3" << 0;
        QTest::newRow("macro without its button") << "BackKey" << 6 << 2 << none << "page_5" << "DPI_10" << "" << 225
                                                  << "scrollArea_10" << 0;
        QTest::newRow("report rate") << "BackKey" << 7 << 0 << none << "page_9" << "DPI_2" << "" << 75
                                     << "scrollArea_10" << 0;
        QTest::newRow("light strip") << "BackKey" << 8 << 3 << none << "page_6" << "DPI_9" << "VolumeUp_6" << 180
                                     << "scrollArea_10" << 0;
        QTest::newRow("light effect") << "BackKey" << 8 << 4 << none << "page_6" << "DPI_9" << "VolumeUp_7" << 180
                                      << "scrollArea_10" << 0;
        QTest::newRow("light value 2") << "BackKey" << 8 << 2 << none << "page_6" << "DPI_9" << "" << 180
                                       << "scrollArea_10" << 0;
        QTest::newRow("profile") << "BackKey" << 9 << 0 << none << "page_9" << "DPI_3" << "" << 90 << "scrollArea_10"
                                 << 0;
        // In the DPI lock rows 800 and 1200 have a choice to check and scroll to. 1600, 850 and 0
        // have none, so page_8 opens with the old choice still checked and scrollArea_10 at the
        // top.
        QTest::newRow("DPI lock 800") << "BackKey" << 10 << 800 << none << "page_8" << "DPI_4" << "VolumeUp_22" << 225
                                      << "scrollArea_10" << 105;
        QTest::newRow("DPI lock 1200") << "BackKey" << 10 << 1200 << none << "page_8" << "DPI_4" << "VolumeUp_21"
                                       << 225 << "scrollArea_10" << 165;
        QTest::newRow("DPI lock 1600") << "BackKey" << 10 << 1600 << none << "page_8" << "DPI_4" << "" << 225
                                       << "scrollArea_10" << 0;
        QTest::newRow("DPI lock 850") << "BackKey" << 10 << 850 << none << "page_8" << "DPI_4" << "" << 225
                                      << "scrollArea_10" << 0;
        QTest::newRow("DPI lock 0") << "BackKey" << 10 << 0 << none << "page_8" << "DPI_4" << "" << 225
                                    << "scrollArea_10" << 0;
        QTest::newRow("scroll down") << "BackKey" << 11 << 2 << none << "page_10" << "DPI_13" << "VolumeDown_14" << 150
                                     << "scrollArea_10" << 0;
        // A kind far past the last: no new kind takes it.
        QTest::newRow("unknown kind") << "BackKey" << 0xFF << 1 << none << "" << "" << "" << 0 << "scrollArea_10" << 0;
        // Here and in the row above the stacks stay as they were, yet scrollArea_4 and
        // scrollArea_10 are still expected to go from the preset 30 back to 0.
        QTest::newRow("no model entry") << "Button9" << -1 << 0 << none << "" << "" << "" << 0 << "scrollArea_10" << 0;
    }

    void functionShown()
    {
        QFETCH(QString, selector);
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(QByteArray, keySequence);
        QFETCH(QString, subPage);
        QFETCH(QString, function);
        QFETCH(QString, choice);
        QFETCH(int, functionPosition);
        QFETCH(QString, secondList);
        QFETCH(int, secondPosition);
        int button = -1;
        // Looks up the button number of the selector; a name missing from the table would leave
        // -1.
        for (const auto &row : buttonSelectorRows)
            button = row.first == selector ? row.second : button;
        if (kind < 0) {
            // A refresh reads the model's six buttons only.
            page->SlotUpDataButtonUIB(DeviceImageCopy());
            QVERIFY(button >= page->ButtonKinds().size());
        } else {
            // The model holds a code for the DPI rather than the DPI itself, so a value such as
            // 800 is converted first. Other kinds pass their value unchanged.
            page->SetButtonModel(button, kind, kind == 10 ? page->DpiValueToCode(value) : value, 0);
        }
        // The model entry of a kind 5 row carries only kind and value 0; which keys it sends
        // stands in the device image, so the record has to be there before the click.
        if (!keySequence.isEmpty())
            SetKeySequence(button, keySequence);
        NameSelectors();
        // Before: a sub-list open on the closed panel, checks and positions
        // elsewhere.
        SubFunctions()->setCurrentWidget(Find<QWidget>("page_10"));
        // MidKey and VolumeUp_12 are not the expected result of any row in this table. Finding
        // them still checked afterwards therefore means that nothing new was checked.
        Find("MidKey")->setChecked(true);
        Find("VolumeUp_12")->setChecked(true);
        // Not zero, so a list sent back to its top can be told from one left alone. The range is
        // checked first because a slider position beyond the maximum would be clamped, and the
        // later comparison with 30 would then mean nothing.
        const int preset = 30;
        for (const char *list : {"scrollArea_4", "scrollArea_10", "scrollArea_3"}) {
            QVERIFY2(Bar(list)->maximum() >= preset, list);
            Bar(list)->setSliderPosition(preset);
        }

        Find(selector)->click();

        QVERIFY(Find(selector)->isChecked());
        QCOMPARE(SelectorBar()->styleSheet(), barOpen);
        QCOMPARE(Shown(Functions()), subPage.isEmpty() ? QString("page") : QString("page_2"));
        QCOMPARE(Shown(SubFunctions()), subPage.isEmpty() ? QString("page_10") : subPage);
        const QString checkedFunction = function.isEmpty() ? QString("MidKey") : function;
        QVERIFY2(Find(checkedFunction)->isChecked(), qPrintable(checkedFunction));
        const QString checkedChoice = choice.isEmpty() ? QString("VolumeUp_12") : choice;
        QVERIFY2(Find(checkedChoice)->isChecked(), qPrintable(checkedChoice));
        // The function list is judged by where its items lie rather than by an exact value, since
        // it may stop at an item's edge short of the position. The second list below must match
        // exactly: 255 in a list whose maximum is 200 gives 200.
        QCOMPARE(ListTopFailure(Find<QScrollArea>("scrollArea_4"), functionPosition), QString());
        QCOMPARE(Bar(secondList)->value(), qMin(secondPosition, Bar(secondList)->maximum()));
        // Only one of the two second lists belongs to the function shown; the other has to keep
        // its preset.
        const QString untouched = secondList == "scrollArea_3" ? "scrollArea_10" : "scrollArea_3";
        QCOMPARE(Bar(untouched)->value(), preset);
    }

    // Each selector shows its own button (rows 4 and 5 are buttons 4 and
    // 3); only FireKey keeps the selector list's scroll bar.
    void eachSelectorShowsItsButton_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("button");
        for (const auto &row : buttonSelectorRows)
            QTest::newRow(qPrintable(row.first)) << row.first << row.second;
    }

    void eachSelectorShowsItsButton()
    {
        QFETCH(QString, selector);
        QFETCH(int, button);
        // Every other slot is set to kind 0, which shows page_9. A selector that read the wrong
        // button would therefore miss page_7 and VolumeUp_9, which belong to kind 2 with value 2.
        for (int i = 0; i < ButtonSlots; ++i)
            page->SetButtonModel(i, 0, 0, 0);
        page->SetButtonModel(button, 2, 2, 0);
        NameSelectors();
        Find(selector)->click();
        QCOMPARE(Shown(SubFunctions()), QString("page_7"));
        QVERIFY(Find("VolumeUp_9")->isChecked());
        QCOMPARE(SelectorBar()->styleSheet(), selector == "FireKey" ? barClosed : barOpen);
        QCOMPARE(CheckedSelectors(), QStringList{selector});
    }

    // A hot spot on the mouse picture selects its row's button and shows
    // that button's function, as the row's own click does, whatever the
    // panel showed before; offline, the notice comes first and the selection
    // stands all the same.
    void hotSpotShowsItsButtonsFunction_data()
    {
        QTest::addColumn<QString>("before"); // a selector row or a hot spot clicked first; empty: none
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("subPage");
        QTest::addColumn<QString>("function");
        QTest::newRow("row then badge") << "RightKey" << true << "Number3" << "BackKey" << "page_9" << "MidKey";
        QTest::newRow("badge then badge") << "Number2" << true << "Number3" << "BackKey" << "page_9" << "MidKey";
        QTest::newRow("badge, panel closed") << "" << true << "Number2" << "RightKey" << "page_9" << "RightKey_3";
        QTest::newRow("badge 4 is button 4") << "" << true << "Number4" << "StartPause" << "page_9" << "ForWardKey";
        QTest::newRow("badge 5 is button 3") << "Number4" << true << "Number5" << "TopMusic" << "page_9"
                                             << "BackKey_2";
        QTest::newRow("offline, row then badge") << "RightKey" << false << "Number3" << "BackKey" << "page_9"
                                                 << "MidKey";
    }

    void hotSpotShowsItsButtonsFunction()
    {
        QFETCH(QString, before);
        QFETCH(bool, online);
        QFETCH(QString, spot);
        QFETCH(QString, selector);
        QFETCH(QString, subPage);
        QFETCH(QString, function);
        // This click comes before the power change and before the spy exists, so the count further
        // down covers the hot spot's click alone.
        if (!before.isEmpty())
            QTest::mouseClick(Find(before), Qt::LeftButton);
        QVERIFY(opened->Mouse().SetMousePower(online));
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        QTest::mouseClick(Find(spot), Qt::LeftButton);

        QCOMPARE(notices.count(), online ? 0 : 1);
        QCOMPARE(CheckedSelectors(), QStringList{selector});
        QCOMPARE(Shown(Functions()), QString("page_2"));
        QCOMPARE(Shown(SubFunctions()), subPage);
        QVERIFY(Find(function)->isChecked());
        QCOMPARE(SelectorBar()->styleSheet(), barOpen);
        // What the row's own click shows, checks and scrolls.
        const QAbstractButton *shownFunction = Find(function)->group()->checkedButton();
        const int functionPosition = Bar("scrollArea_4")->value();
        // Selecting the same button again through its row must change nothing. The checked
        // function is compared through its button group, so a different button checked by the
        // second click would show up.
        Find(selector)->click();
        QCOMPARE(Shown(SubFunctions()), subPage);
        QCOMPARE(Find(function)->group()->checkedButton(), shownFunction);
        QCOMPARE(Bar("scrollArea_4")->value(), functionPosition);
    }

    // The only selector showing the left click cannot be selected; with two
    // holders (hidden ones count) or none, selection goes on.
    void leftClickGuard_data()
    {
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("refused");
        QTest::newRow("FireKey alone") << QStringList{"FireKey"} << "FireKey" << true;
        QTest::newRow("Button9 alone") << QStringList{"Button9"} << "Button9" << true;
        QTest::newRow("two holders") << QStringList{"FireKey", "Button7"} << "Button7" << false;
        QTest::newRow("hidden second holder") << QStringList{"FireKey", "BackMusic"} << "FireKey" << false;
        QTest::newRow("no holder") << QStringList() << "FireKey" << false;
        // FireKey does not read as the left click here, so it may be selected although Button9 is
        // the sole holder.
        QTest::newRow("another holds it") << QStringList{"Button9"} << "FireKey" << false;
    }

    void leftClickGuard()
    {
        QFETCH(QStringList, holders);
        QFETCH(QString, clicked);
        QFETCH(bool, refused);
        NameSelectors();
        for (const QString &holder : holders)
            Find(holder)->setText(Find("LeftKey_3")->text());
        // Starts from an open panel with another selector checked and a sub-list showing. A
        // refusal then has to undo all three visibly, while the bar's style must stay as set here.
        Find("RightKey")->setChecked(true);
        Functions()->setCurrentWidget(Find<QWidget>("page_2"));
        SubFunctions()->setCurrentWidget(Find<QWidget>("page_7"));
        SelectorBar()->setStyleSheet(barOther);
        QPoint noticeAt;
        // Has to exist before the click, because a modal notice keeps click() from returning until
        // it is answered. The position is read inside the callback, while the notice is still
        // there.
        ModalAnswerer answerer([&noticeAt](QDialog *notice) {
            noticeAt = notice->pos();
            return 0;
        });

        Find(clicked)->click();

        if (!refused) {
            QVERIFY(answerer.Records().isEmpty());
            QCOMPARE(CheckedSelectors(), QStringList{clicked});
            QCOMPARE(Shown(Functions()), QString("page_2"));
            return;
        }
        QCOMPARE(answerer.Dialogs(), QStringList{"LeftButtonOnly"});
        QCOMPARE(answerer.Records().first().text, LanguageText(keyTexts, 0, "DialogKeepLeftKey"));
        // The expected position below is worked out from this size, so a changed form fails here
        // first. Integer division gives (883 - 300) / 2 - 50 = 241 and (630 - 140) / 2 - 70 = 175
        // from the page's top left corner.
        QCOMPARE(page->size(), QSize(883, 630));
        QCOMPARE(noticeAt, page->mapToGlobal(QPoint(0, 0)) + QPoint((883 - 300) / 2 - 50, (630 - 140) / 2 - 70));
        // An exclusive Qt button group does not let its checked button be unchecked directly, so
        // an empty selection needs exclusivity lifted for a moment. The two clicks at the end
        // prove it is back: only the later one stays checked.
        QVERIFY(CheckedSelectors().isEmpty());
        QCOMPARE(Shown(Functions()), QString("page"));
        QCOMPARE(Shown(SubFunctions()), QString("page_9"));
        QCOMPARE(SelectorBar()->styleSheet(), barOther);
        // Still exclusive afterwards.
        Find("Button12")->click();
        Find("Button13")->click();
        QCOMPARE(CheckedSelectors(), QStringList{"Button13"});
    }

    // A press on the page, by panel state and place (page coordinates; the
    // form's rectangles are compared unconverted).
    void pressOnThePage_data()
    {
        QTest::addColumn<QString>("state"); // "idle", "open", "open, sub-list", "closed, sub-list"
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("press"); // "left", "right", "double"
        QTest::addColumn<bool>("selectionKept");
        QTest::addColumn<bool>("panelClosed");
        QTest::newRow("idle, below the lists") << "idle" << QPoint(100, 500) << "left" << false << true;
        QTest::newRow("idle, over the selector list") << "idle" << QPoint(200, 100) << "left" << true << true;
        QTest::newRow("idle, on the mouse picture") << "idle" << QPoint(300, 200) << "left" << false << true;
        QTest::newRow("open, over the function list") << "open" << QPoint(500, 450) << "left" << true << false;
        QTest::newRow("open, left of the lists") << "open" << QPoint(50, 450) << "left" << false << true;
        QTest::newRow("open, above the group") << "open" << QPoint(500, 100) << "left" << false << true;
        QTest::newRow("open, group's top edge") << "open" << QPoint(500, 380) << "left" << true << false;
        QTest::newRow("open, above the edge") << "open" << QPoint(500, 379) << "left" << false << true;
        // The same point as in the row over the function list, with the opposite result: while a
        // sub-list is showing, a press there closes the panel and clears the selection.
        QTest::newRow("sub-list, inside the group") << "open, sub-list" << QPoint(500, 450) << "left" << false << true;
        QTest::newRow("sub-list, top left") << "open, sub-list" << QPoint(100, 100) << "left" << false << true;
        QTest::newRow("sub-list, over the selectors")
            << "open, sub-list" << QPoint(200, 100) << "left" << true << true;
        QTest::newRow("sub-list, on the picture") << "open, sub-list" << QPoint(500, 20) << "left" << false << true;
        // The same point clears the selection in the idle row. With page_7 still current behind
        // the closed panel it changes nothing, not even the sub-list page or the bar.
        QTest::newRow("closed sub-list, below") << "closed, sub-list" << QPoint(100, 500) << "left" << true << true;
        QTest::newRow("closed sub-list, picture") << "closed, sub-list" << QPoint(300, 200) << "left" << false << true;
        QTest::newRow("right press") << "open" << QPoint(50, 450) << "right" << true << false;
        QTest::newRow("right press, picture") << "idle" << QPoint(300, 200) << "right" << true << true;
        QTest::newRow("double click") << "open" << QPoint(50, 450) << "double" << true << false;
    }

    void pressOnThePage()
    {
        QFETCH(QString, state);
        QFETCH(QPoint, at);
        QFETCH(QString, press);
        QFETCH(bool, selectionKept);
        QFETCH(bool, panelClosed);
        Find("RightKey")->setChecked(true);
        // The state string is read from both ends: its start says whether the panel is open, its
        // end whether a sub-list page is current. page_9 stands for no sub-list.
        const bool open = state.startsWith("open");
        const QString subPage = state.endsWith("sub-list") ? "page_7" : "page_9";
        Functions()->setCurrentWidget(Find<QWidget>(open ? "page_2" : "page"));
        SubFunctions()->setCurrentWidget(Find<QWidget>(subPage));
        SelectorBar()->setStyleSheet(open ? barOpen : barOther);

        if (press == "double") {
            // Sent as a bare event because QTest::mouseDClick() also sends ordinary presses, and
            // those would close the panel by themselves.
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(page, &doubleClick);
        } else {
            QTest::mouseClick(page, press == "left" ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier, at);
        }

        QCOMPARE(CheckedSelectors(), selectionKept ? QStringList{"RightKey"} : QStringList());
        // Tells whether the press had an effect, which decides the sub-list page and the bar.
        // Closing counts only if the panel was open: an idle press at (200, 100) keeps the
        // selection and leaves the bar at 7px, while the same press with an open sub-list also
        // keeps it but resets to page_9 and 10px.
        const bool changed = !selectionKept || (open && panelClosed);
        QCOMPARE(Shown(Functions()), panelClosed ? QString("page") : QString("page_2"));
        QCOMPARE(Shown(SubFunctions()), changed ? QString("page_9") : subPage);
        QCOMPARE(SelectorBar()->styleSheet(), changed ? barClosed : open ? barOpen : barOther);
    }

    // Declared for widgets the form lacks: each only shows the horizontal
    // scroll page.
    void pageSwitchesWithoutAWidget_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::newRow("Advance") << "on_Advance_clicked";
        QTest::newRow("Back") << "on_Back_clicked";
    }

    void pageSwitchesWithoutAWidget()
    {
        QFETCH(QString, slot);
        Find("RightKey")->setChecked(true);
        // Calls the slot by its bare name through the meta-object, so no widget has to send a
        // signal. The call returns false if the page has no such slot, which fails the test rather
        // than passing it unnoticed.
        QVERIFY(QMetaObject::invokeMethod(page, qPrintable(slot)));
        QCOMPARE(Shown(SubFunctions()), QString("page_4"));
        // The sub-list page changes behind a panel that stays closed, and the selection made above
        // survives.
        QCOMPARE(Shown(Functions()), QString("page"));
        QCOMPARE(CheckedSelectors(), QStringList{"RightKey"});
    }
};

// Supplies main() with the application object the widgets need. The include after it is required
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestButtonSelection)
#include "tst_buttonselection.moc"
