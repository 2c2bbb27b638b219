// The receiver pairing dialog against the simulated library: the outcomes of
// a pairing and what each opener does afterwards, the wired device, the close
// rules, the device page's flag, the dot animation and the status reports.

#include <QTest>

#include "platform/hidusb/HIDUsbControl.h"
#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "StyleSheetPicture.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DevicePageHotPlug.h"
#include "core/language/LanguageText.h"
#include "core/device/PairingState.h"
#include "shell/DeviceListUsbChanged.h"
#include "shell/DeviceListValues.h"
#include "shell/Match.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include <cstring>

namespace {
// One receiver (4K, VID 3A1F, PID 0F14) with the given pairing mode, and a
// mouse of our customer that is switched on and waits to be paired.
QByteArray World(const QString &pairing)
{
    return QStringLiteral(R"({
      "receivers": [
        {"id": "rx", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25, "address": "ABCDEF",
         "pairing": "%1"}
      ],
      "mice": [
        {"id": "mouse", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "address": "998877"}
      ]
    })")
        .arg(pairing)
        .toLatin1();
}

// The same receiver behind five others of its ids, which the library lists first.
QByteArray WorldWithFiveReceiversFirst()
{
    // The extra entries, rx0 to rx4, carry the same vid and pid as "rx" but no cid, mid, address
    // or pairing mode. Each ends with a comma, so the list stays valid JSON when World's own
    // receiver follows as the sixth.
    QByteArray others;
    for (int i = 0; i < 5; ++i)
        others += QStringLiteral(R"({"id": "rx%1", "kind": 1, "vid": "3A1F", "pid": "0F14"},)").arg(i).toLatin1();
    return World("manual").replace(R"("receivers": [)", R"("receivers": [)" + others);
}

// Describes the receiver that World loads, so the values here must match the JSON there. The path
// comes from the id "rx", and cid 7 is the value that the pairing call is later checked for.
DeviceAllInfo Receiver(bool wired = false)
{
    DeviceAllInfo device;
    device.path = QString::fromLatin1(SimWorldScope::Path("rx"));
    device.vid = QStringLiteral("3A1F");
    device.pid = QStringLiteral("0F14");
    device.cid = 7;
    device.mid = 25;
    device.deviceKind = 1;
    device.wired = wired;
    return device;
}

// A stand-in for the Worker's data callback: only its address is checked.
void DataCallback(const unsigned char *, int, const unsigned char *, int) {}

// The call log gives callbacks as text, so addresses are compared in their %p form.
QString Address(const void *function)
{
    return QString::asprintf("%p", function);
}

// A template because the callbacks compared here have different signatures; the cast drops the
// type and leaves the address for Address to print.
template <typename Function>
QString CallbackText(Function function)
{
    return Address(reinterpret_cast<const void *>(function));
}

// Turns a logged hot-plug callback into a short name for comparing. One that is neither of the two
// known functions comes back as its raw address, so a failed comparison shows what was registered
// instead.
QString HotPlugName(const QString &callback)
{
    if (callback == CallbackText(DeviceListUsbChanged))
        return QStringLiteral("list");
    if (callback == CallbackText(DevicePageUsbChanged))
        return QStringLiteral("device page");
    return callback;
}

// Looks the key up in language 0, the language the tests run in except while followsTheLanguage
// switches it.
QString PairText(const char *key)
{
    return LanguageText(pairTexts, 0, QLatin1String(key));
}

QPushButton *PairButton(QDialog *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("MatchButton"));
}

// The report thread's answers delivered, and their queued signals run.
void SettleReports()
{
    // The order matters: the report thread must be idle first, as only then are all its signals in
    // the queue that processEvents empties. The other way round, a late report would stay
    // undelivered and the next check would see the old state.
    QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
    QCoreApplication::processEvents();
}

// Searches for a QAbstractButton so that push buttons and tool buttons can both be named. When no
// child has the name, QVERIFY records the failure and returns before the null pointer is used.
void Click(QDialog *dialog, const char *button)
{
    auto *widget = dialog->findChild<QAbstractButton *>(QLatin1String(button));
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Each test: the program-wide values as after start-up, HOME sandboxed, the
// world loaded, every timer of the program on manual time.
struct PairingScope
{
    explicit PairingScope(const QByteArray &world) : scope(world) {}

    // Members are built in this order and destroyed in reverse: the globals are in place before
    // the simulated world loads, and manual time ends before the world and the globals go.
    ProgramGlobalsScope globals;
    SimWorldScope scope;
    ManualTime time;
};

// The dialog built and prepared as an opener does, and shown.
struct PreparedMatch
{
    // The dialog is prepared before it is shown. Tests create this object after their PairingScope
    // and after setting the cards or the candidate, since preparing works from that state; being
    // declared later, the dialog is also destroyed before the scope.
    PreparedMatch()
    {
        dialog.PreparePairing();
        dialog.show();
    }
    QPushButton *Button() { return PairButton(&dialog); }
    Match dialog;
};
} // namespace

// The tests share program-wide state such as pairResult, pairingActive and devicePageActive, so
// each builds its own PairingScope first. The usual path is then to set up a device, prepare the
// dialog, advance 100 ms so that the mode check can enable the button, click, and call
// SettleReports before looking at the outcome.
class TestMatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
        LanguageState::Reset();
    }

    // How a pairing ends, opened each of the four ways, and what the opener
    // does once the dialog has been closed.
    void pairingEndsAndTheOpenerFollowsUp_data()
    {
        QTest::addColumn<QString>("pairing");
        QTest::addColumn<bool>("unplugReceiver");
        QTest::addColumn<int>("opener");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");

        // The openers are stored as plain int columns, which Qt Test handles without a registered
        // metatype; the test casts them back to MatchOpener.
        const int card = int(MatchOpener::DeviceCard);
        const int listSpace = int(MatchOpener::ListSpace);
        const int frameSpace = int(MatchOpener::FrameSpace);
        const int settings = int(MatchOpener::SettingsPage);
        QTest::newRow("succeeds, from a card") << "succeed" << false << card << int(PairSucceeded)
                                               << "PairSuccess" << "PairSuccess.png";
        QTest::newRow("fails, Space on the list") << "fail" << false << listSpace << int(PairFailed) << "PairFail"
                                                  << "PairFail.png";
        // With "manual" the receiver never settles by itself, so the failure in the two unplugged
        // rows can come only from the receiver being gone.
        QTest::newRow("receiver unplugged, Space on the frame")
            << "manual" << true << frameSpace << int(PairFailed) << "PairFail" << "PairFail.png";
        QTest::newRow("succeeds, settings page") << "succeed" << false << settings << int(PairSucceeded)
                                                 << "PairSuccess" << "PairSuccess.png";
        QTest::newRow("receiver unplugged, from a card")
            << "manual" << true << card << int(PairFailed) << "PairFail" << "PairFail.png";
    }

    void pairingEndsAndTheOpenerFollowsUp()
    {
        QFETCH(QString, pairing);
        QFETCH(bool, unplugReceiver);
        QFETCH(int, opener);
        QFETCH(int, result);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        PairingScope pairingScope(World(pairing));
        const MatchOpener how = MatchOpener(opener);
        const bool fromDevicePage = how == MatchOpener::FrameSpace || how == MatchOpener::SettingsPage;
        // A card hands its device over as the pairing candidate. For the other three openers the
        // receiver is the only card shown.
        if (how == MatchOpener::DeviceCard)
            DeviceListPageState::UsePairingCandidate(Receiver());
        else
            DeviceListState::ShowCards({Receiver()});
        // Gives devicePageActive a reason to be set before the dialog opens, so the test can see
        // the flag drop during the pairing and return after it.
        if (fromDevicePage) {
            DeviceLinkState::Select(Receiver());
            DeviceLinkState::MarkDevicePageOpen();
        }
        // Kept for later: the restart expected from the opener must name this same path.
        const QByteArray openedPath = SimWorldScope::Path("rx");
        DeviceLinkState::UsePath(openedPath);

        QWidget page;
        page.setGeometry(100, 100, 1020, 700);
        QString shownText;
        QString shownPicture;
        int stateAtEnd = -1;
        // Starts at -1, which differs from the expected 0, so the check below also fails if the
        // answerer never ran.
        int pageFlagDuringPairing = -1;
        bool closeIgnoredWhilePairing = false;
        QPoint placed;
        // Match::Open blocks until the dialog is closed, so everything that happens while it is up
        // has to run in here. The lambda only stores what it sees in the variables above; they are
        // compared after Open returns.
        ModalAnswerer answerer([&](QDialog *dialog) {
            placed = dialog->pos();
            // The button becomes usable with the mode check, which runs on manual time; without
            // this step the click would meet a button that is not enabled yet.
            pairingScope.time.Advance(100);
            Click(dialog, "MatchButton");
            pageFlagDuringPairing = devicePageActive;
            // This first close click comes while the pairing runs and has to be ignored. The one
            // at the end of the lambda, after a result, is the one that closes the dialog.
            Click(dialog, "CloseButton");
            closeIgnoredWhilePairing = dialog->isVisible();
            if (unplugReceiver)
                HidSim_SetPlugged("rx", false);
            // Delivers what the start of the pairing has already caused. If that includes the
            // result, the loop below does not run at all.
            SettleReports();
            // Every result comes within two status polls.
            for (int second = 0; second < 2 && pairResult == PairRequested; ++second) {
                pairingScope.time.Advance(1000);
                SettleReports();
            }
            stateAtEnd = pairResult;
            shownText = PairButton(dialog)->text();
            shownPicture = StyleSheetPicture(PairButton(dialog));
            // Emptied right before closing, so the log read after Open holds only what closing and
            // the opener's follow-up did, not the calls of the pairing itself.
            HidSim_ClearCalls();
            Click(dialog, "CloseButton");
            // Only a fallback: the click above has already closed the dialog, which closedItself
            // confirms below.
            return ModalAnswerer::stayedOpen;
        });
        Match::Open(how, &page, DataCallback);

        QCOMPARE(answerer.Records().size(), 1);
        QVERIFY(answerer.Records().first().closedItself);
        QVERIFY(closeIgnoredWhilePairing);
        QCOMPARE(stateAtEnd, result);
        QCOMPARE(shownText, PairText(qPrintable(text)));
        QCOMPARE(shownPicture, picture);
        QVERIFY(!pairingActive);
        // The page flag is off during the pairing whichever way the dialog was opened, and
        // afterwards it is on again only for the two device page openers.
        QCOMPARE(pageFlagDuringPairing, 0);
        QCOMPARE(int(devicePageActive), fromDevicePage ? 1 : 0);
        QVERIFY(!pairFromDevicePage);
        // The dialog, 458 by 242, is centred on the 1020 by 700 page: (1020 - 458) / 2 = 281 and
        // (700 - 242) / 2 = 229 in page coordinates. From the settings page it sits 70 further
        // left and 30 higher, at (211, 199).
        const QPoint offset = how == MatchOpener::SettingsPage ? QPoint(-70, -30) : QPoint();
        QCOMPARE(placed, page.mapToGlobal(QPoint((1020 - 458) / 2, (700 - 242) / 2)) + offset);

        // Closing registered the list's callback; then the opener's own calls.
        QStringList calls;
        HidSimCall call;
        // Keeps the log's order and takes just the two functions that matter here; other library
        // calls are passed over. The word after the path tells whether the server was started with
        // the callback given to Match::Open or with another one.
        for (int i = 0; HidSim_GetCall(i, &call); ++i) {
            const QString callback = SimCallLog::Argument(call, QStringLiteral("callback"));
            if (!std::strcmp(call.function, "StartUsbChanged"))
                calls << QStringLiteral("StartUsbChanged ") + HotPlugName(callback);
            else if (!std::strcmp(call.function, "UsbServerC_Start"))
                calls << QStringLiteral("UsbServerC_Start ") + QString::fromLatin1(call.path)
                             + (callback == CallbackText(DataCallback) ? " data" : " other");
        }
        const QString restart = QStringLiteral("UsbServerC_Start ") + openedPath + " data";
        // A card gives only the list entry, Space on the list adds the restart, and the device
        // page openers add their own hot-plug callback before the restart. The comparison covers
        // order as well as content.
        QStringList expected{QStringLiteral("StartUsbChanged list")};
        if (how == MatchOpener::ListSpace)
            expected << restart;
        if (fromDevicePage)
            expected << QStringLiteral("StartUsbChanged device page") << restart;
        QCOMPARE(calls, expected);
    }

    // Wired, or nothing to pair at all: the button stays disabled with black
    // text, the label says why, and neither a click nor Space starts anything.
    void nothingToPairKeepsTheButtonDisabled_data()
    {
        QTest::addColumn<bool>("wired");
        QTest::newRow("wired device") << true;
        QTest::newRow("no card left") << false;
    }

    void nothingToPairKeepsTheButtonDisabled()
    {
        QFETCH(bool, wired);
        PairingScope pairingScope(World("succeed"));
        // The second row sets neither a candidate nor a card, which is how the dialog meets an
        // empty list.
        if (wired) {
            PairingState::PairWithOpenedDevice();
            DeviceListPageState::UsePairingCandidate(Receiver(true));
        }
        PreparedMatch match;
        pairingScope.time.Advance(100);

        QVERIFY(!match.Button()->isEnabled());
        QVERIFY(match.Button()->styleSheet().contains("color:rgb(0,0,0)"));
        QCOMPARE(StyleSheetPicture(match.Button()), QString("Pair.png"));
        auto *label = match.dialog.findChild<QLabel *>("label");
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), LanguageText(homeTexts, 0, "NoPair"));
        QVERIFY(!match.dialog.findChild<QTextEdit *>("textEdit")->isVisible());

        HidSim_ClearCalls();
        // Calls the slot directly, because a mouse click would stop at the disabled button and
        // never test the slot's own check.
        match.dialog.on_MatchButton_clicked();
        QTest::keyClick(&match.dialog, Qt::Key_Space);
        // A start by Space takes effect through the event loop, as spaceStartsPairingTheReceiver
        // has to wait for it. Real time passes here so that a wrong start could show itself; the
        // manual second after it does the same for the timers.
        QTest::qWait(200);
        pairingScope.time.Advance(1000);
        QCOMPARE(int(pairResult), int(PairPrepared));
        QVERIFY(!pairingActive);
        QCOMPARE(SimCallLog::Calls("UsbServerC_Start").size(), 0);
        QCOMPARE(SimCallLog::Calls("UsbServer_EnterDonglePairOnlyCid").size(), 0);
    }

    // A wireless device: the tips instead of the label, and Space pairs with
    // the receiver for our customer id.
    void spaceStartsPairingTheReceiver()
    {
        PairingScope pairingScope(World("manual"));
        DeviceListState::ShowCards({Receiver()});
        PreparedMatch match;
        pairingScope.time.Advance(100);
        QVERIFY(match.Button()->isEnabled());
        QCOMPARE(match.Button()->text(), PairText("StartPair"));
        QVERIFY(match.dialog.findChild<QTextEdit *>("textEdit")->isVisible());
        QVERIFY(!match.dialog.findChild<QLabel *>("label")->isVisible());

        match.dialog.activateWindow();
        // The key is sent only once the window is active, and the start is then waited for rather
        // than expected on return from keyClick.
        QVERIFY(QTest::qWaitForWindowActive(&match.dialog, eventWaitLimitMs));
        QTest::keyClick(&match.dialog, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(int(pairResult), int(PairRequested), eventWaitLimitMs);
        QVERIFY(pairingActive);
        const QList<HidSimCall> starts = SimCallLog::Calls("UsbServerC_Start", SimWorldScope::Path("rx"));
        QCOMPARE(starts.size(), 1);
        // During the pairing the receiver's reports go to PairResultCallback, not to the data
        // callback that an opener passes in.
        QCOMPARE(SimCallLog::Argument(starts.first(), "callback"), CallbackText(PairResultCallback));
        const QList<HidSimCall> enters = SimCallLog::Calls("UsbServer_EnterDonglePairOnlyCid");
        QCOMPARE(enters.size(), 1);
        QCOMPARE(SimCallLog::Argument(enters.first(), "cid"), QString("7"));

        // While the receiver says "still pairing", Escape and the close button
        // are ignored; the status is asked once a second.
        SettleReports();
        QTest::keyClick(&match.dialog, Qt::Key_Escape);
        Click(&match.dialog, "CloseButton");
        pairingScope.time.Advance(2000);
        SettleReports();
        QVERIFY(match.dialog.isVisible());
        QCOMPARE(int(pairResult), int(PairRequested));
        // The log has not been cleared in this test, so 2 is the total: one poll for each of the
        // two seconds, and none before the first second was over.
        QCOMPARE(SimCallLog::Calls("UsbServer_ReadDonglePairStatus").size(), 2);

        // Settled: the dialog can go again, by Escape too.
        QVERIFY(HidSim_SettlePairing("rx", "mouse"));
        SettleReports();
        QCOMPARE(int(pairResult), int(PairSucceeded));
        // Disabled at this moment only; the next mode check enables it again, as
        // failedPairingCanStartAgain shows.
        QVERIFY(!match.Button()->isEnabled());
        QTest::keyClick(&match.dialog, Qt::Key_Escape);
        QVERIFY(!match.dialog.isVisible());
    }

    // The pairing text gains a dot every 500 ms, up to three, then starts over.
    void pairingTextCyclesThroughDots()
    {
        PairingScope pairingScope(World("manual"));
        DeviceListState::ShowCards({Receiver()});
        PreparedMatch match;
        pairingScope.time.Advance(100);
        Click(&match.dialog, "MatchButton");
        const QString pairing = PairText("Pairing");
        QCOMPARE(match.Button()->text(), pairing);

        QStringList shown;
        for (int step = 0; step < 6; ++step) {
            pairingScope.time.Advance(500);
            shown << match.Button()->text();
        }
        // The first tick, at 500 ms, still shows the bare text. The dots come at 1000, 1500 and
        // 2000 ms, the bare text returns at 2500, and 3000 begins the second round with one dot.
        QCOMPARE(shown, (QStringList{pairing, pairing + ".", pairing + "..", pairing + "...", pairing,
                                     pairing + "."}));
        QVERIFY(pairingActive);
    }

    // The report callback takes only complete pairing-status reports; the end
    // of a pairing started from a device page gives the page its flag back.
    void statusReportsEndThePairing_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");

        // The header is the same in the first five rows, so there the data alone decides. Only the
        // first two end the pairing; the rest must leave the state and the text as they were.
        const QByteArray status = QByteArray::fromHex("5a06000000040000");
        QTest::newRow("succeeded") << status << QByteArray::fromHex("03abcdef") << int(PairSucceeded)
                                   << "PairSuccess";
        QTest::newRow("failed") << status << QByteArray::fromHex("02000000") << int(PairFailed) << "PairFail";
        QTest::newRow("still pairing") << status << QByteArray::fromHex("01000000") << int(PairRequested)
                                       << "Pairing";
        QTest::newRow("idle") << status << QByteArray::fromHex("00000000") << int(PairRequested) << "Pairing";
        QTest::newRow("status byte missing") << status << QByteArray() << int(PairRequested) << "Pairing";
        // The data begins with 03 as in the success row, but under another header, so it must not
        // count as a success.
        QTest::newRow("other event") << QByteArray::fromHex("5a04000000020000") << QByteArray::fromHex("0300")
                                     << int(PairRequested) << "Pairing";
        // The data is that of the success row; the header alone makes the report incomplete.
        QTest::newRow("header too short") << QByteArray::fromHex("5a") << QByteArray::fromHex("03abcdef")
                                          << int(PairRequested) << "Pairing";
    }

    void statusReportsEndThePairing()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, data);
        QFETCH(int, result);
        QFETCH(QString, text);
        PairingScope pairingScope(World("manual"));
        // The device page has to be open before the dialog is prepared and started, since the test
        // follows its flag through the whole pairing.
        DeviceLinkState::Select(Receiver());
        DeviceLinkState::MarkDevicePageOpen();
        PreparedMatch match;
        pairingScope.time.Advance(100);
        Click(&match.dialog, "MatchButton");
        // Clears away the simulated receiver's own reports first, so that the state checked below
        // results from the handmade report alone.
        SettleReports();
        QCOMPARE(int(devicePageActive), 0);

        // Feeds the report in directly, in place of the report thread. The dialog learns of it
        // through queued signals, hence the processEvents call that follows.
        PairResultCallback(reinterpret_cast<const unsigned char *>(header.constData()), header.size(),
                           reinterpret_cast<const unsigned char *>(data.constData()), data.size());
        QCoreApplication::processEvents();

        const bool ended = result != PairRequested;
        QCOMPARE(int(pairResult), result);
        QCOMPARE(bool(pairingActive), !ended);
        QCOMPARE(int(devicePageActive), ended ? 1 : 0);
        QCOMPARE(bool(pairFromDevicePage), !ended);
        QCOMPARE(match.Button()->text(), PairText(qPrintable(text)));
        // The polls and the dots stop with the result.
        const int polls = SimCallLog::Calls("UsbServer_ReadDonglePairStatus").size();
        pairingScope.time.Advance(1000);
        QCOMPARE(SimCallLog::Calls("UsbServer_ReadDonglePairStatus").size(), ended ? polls : polls + 1);
        if (ended)
            QCOMPARE(match.Button()->text(), PairText(qPrintable(text)));
    }

    // The status poll looks for the receiver among at most five paths of its
    // ids, even when the library lists more: the sixth counts as gone.
    void oneSearchTakesAtMostFivePaths()
    {
        PairingScope pairingScope(WorldWithFiveReceiversFirst());
        // The world is made by editing JSON text, so this confirms that it was accepted before
        // anything is concluded from it.
        QVERIFY(pairingScope.scope.Loaded());
        DeviceListState::ShowCards({Receiver()});
        PreparedMatch match;
        pairingScope.time.Advance(100);
        Click(&match.dialog, "MatchButton");
        SettleReports();
        QCOMPARE(int(pairResult), int(PairRequested));

        // With this set, the search reports 6 paths found although only 5 were asked for.
        HidSim_ReportMorePaths(1);
        pairingScope.time.Advance(1000);
        SettleReports();
        const QList<HidSimCall> searches = SimCallLog::Calls("UsbFinderC_FindHidDevicesByDefaultDeviceId");
        // No search was made before the first status poll, so the log holds just this one.
        QCOMPARE(searches.size(), 1);
        QCOMPARE(SimCallLog::Argument(searches.first(), "count"), QString("5"));
        QCOMPARE(SimCallLog::Argument(searches.first(), "found"), QString("6"));
        // "rx" is still plugged in, but as the sixth path it lies outside the five searched, and
        // the pairing fails as if it had been removed.
        QCOMPARE(int(pairResult), int(PairFailed));
        QCOMPARE(match.Button()->text(), PairText("PairFail"));
    }

    // After a failure the same dialog can try again; after a success clicks
    // are ignored.
    void failedPairingCanStartAgain()
    {
        PairingScope pairingScope(World("manual"));
        DeviceListState::ShowCards({Receiver()});
        PreparedMatch match;
        pairingScope.time.Advance(100);
        Click(&match.dialog, "MatchButton");
        SettleReports();
        // With no mouse named, the pairing settles as a failure; naming "mouse", as further down,
        // makes it succeed.
        QVERIFY(HidSim_SettlePairing("rx", nullptr));
        SettleReports();
        QCOMPARE(int(pairResult), int(PairFailed));
        QVERIFY(match.Button()->isEnabled());

        // Without this, the count below would include the call of the first attempt.
        HidSim_ClearCalls();
        Click(&match.dialog, "MatchButton");
        QCOMPARE(int(pairResult), int(PairRequested));
        QCOMPARE(SimCallLog::Calls("UsbServer_EnterDonglePairOnlyCid").size(), 1);
        SettleReports();
        QVERIFY(HidSim_SettlePairing("rx", "mouse"));
        SettleReports();
        QCOMPARE(int(pairResult), int(PairSucceeded));

        // The next mode check enables the button again; a click still does nothing.
        pairingScope.time.Advance(100);
        QVERIFY(match.Button()->isEnabled());
        HidSim_ClearCalls();
        Click(&match.dialog, "MatchButton");
        QCOMPARE(int(pairResult), int(PairSucceeded));
        // The button is enabled but the earlier success still stands, so the click must not reach
        // the library.
        QCOMPARE(SimCallLog::Calls("UsbServerC_Start").size(), 0);
    }

    void followsTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void followsTheLanguage()
    {
        QFETCH(int, language);
        PairingScope pairingScope(World("succeed"));
        PreparedMatch match;
        PostMsg::GetInstance()->EmitSigAllLanguage(language);
        QCOMPARE(match.Button()->text(), LanguageText(pairTexts, language, "StartPair"));
        QCOMPARE(match.dialog.findChild<QLabel *>("label")->text(), LanguageText(homeTexts, language, "NoPair"));
        // The tips are HTML, which the text edit may hold in a different form, so both sides are
        // reduced to plain text before comparing.
        QCOMPARE(match.dialog.findChild<QTextEdit *>("textEdit")->toPlainText(),
                 QTextDocumentFragment::fromHtml(LanguageText(pairTexts, language, "DialogPairTips")).toPlainText());
        // Goes back to language 0, in which PairText looks up the texts that other tests expect.
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
    }

    void languageChangeEventRestoresTheFormTexts()
    {
        PairingScope pairingScope(World("succeed"));
        PreparedMatch match;
        // sendEvent delivers the event before it returns, so the texts can be checked at once.
        // They are compared with literals because they come from the form and not from the
        // language tables used elsewhere.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&match.dialog, &change);
        QCOMPARE(match.Button()->text(), QString("开始配对"));
        QCOMPARE(match.dialog.findChild<QLabel *>("label")->text(), QString("无线模式下,才能进入配对"));
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMatch)
#include "tst_match.moc"
