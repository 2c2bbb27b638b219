// Opening a device from its card, with the real main window against the
// simulated library: what every click announces, the receiver check of a
// silent twin and of an unknown receiver for a table of registry and bin
// states, the opening itself, and a card that goes away while its check
// dialog is open.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FirmwareImageBytes.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "ScratchProgramFolder.h"
#include "SimWorldScope.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/language/LanguageText.h"
#include "core/device/PairingState.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UiState.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"
#include "shell/DeviceCardOpening.h"
#include "shell/DeviceListValues.h"
#include "shell/Dialog.h"
#include "shell/PageTurnsGiveWay.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "widgets/mytoolButtonEnter.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {
// Two receivers of model 25: the 1K one's mouse is switched off, the 4K
// one's answers.
const QByteArray twinWorld = R"({
  "receivers": [
    {"id": "rxSilent", "kind": 0, "vid": "3A1F", "pid": "0F11", "cid": 7, "mid": 25, "address": "250000"},
    {"id": "rxAnswers", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25, "address": "250001"}
  ],
  "mice": [
    {"id": "mouseSilent", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rxSilent", "on": false},
    {"id": "mouseAnswers", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rxAnswers"}
  ]
})";

// A receiver of our customer naming no model, with its mouse.
const QByteArray unknownReceiverWorld = R"({
  "receivers": [
    {"id": "rxUnknown", "kind": 5, "vid": "3A1F", "pid": "0F18", "cid": 7, "mid": 99, "address": "990005"}
  ],
  "mice": [
    {"id": "mouse99", "cid": 7, "mid": 99, "vid": "3A1F", "pid": "0F10", "receiver": "rxUnknown"}
  ]
})";

// The signals of an opening, in order.
struct OpeningLog
{
    OpeningLog()
    {
        PostMsg *hub = PostMsg::GetInstance();
        QObject::connect(hub, &PostMsg::SigIsUsb, &context, [this](bool usb, bool second) {
            entries << QString("IsUsb(%1,%2)").arg(usb).arg(second);
        });
        // Only the opener's; the device page's hot-plug sends 4 on each call.
        QObject::connect(hub, &PostMsg::SigSetver, &context, [this](int mode) {
            if (mode != 4)
                entries << QString("Setver(%1)").arg(mode);
        });
        QObject::connect(hub, &PostMsg::SigMouseIndex, &context,
                         [this](int index) { entries << QString("MouseIndex(%1)").arg(index); });
        QObject::connect(hub, &PostMsg::SigSelectMouseInfo, &context, [this](const DeviceAllInfo &device) {
            entries << "SelectMouseInfo(" + device.path + ")";
        });
        QObject::connect(hub, &PostMsg::SigLabelTextB, &context, [this](const QString &version, const QString &flag) {
            entries << QString("LabelTextB(%1,%2)").arg(version, flag);
        });
        QObject::connect(hub, &PostMsg::SigChangeMainDialog, &context, [this](int page) {
            entries << QString("ChangeMainDialog(%1), active %2").arg(page).arg(devicePageActive.load());
        });
    }

    // The entries from SigSelectMouseInfo on: whether the device was opened.
    QStringList Opening() const
    {
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).startsWith("SelectMouseInfo"))
                return entries.mid(i);
        }
        return {};
    }

    QObject context;
    QStringList entries;
};

} // namespace

class TestDeviceCardOpening : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SimWorldScope> world;
    std::unique_ptr<ManualTime> time;
    std::unique_ptr<DialogMain> window;

    bool Start(const QByteArray &worldJson)
    {
        world = std::make_unique<SimWorldScope>(worldJson);
        UserFolderTree::Create();
        window = std::make_unique<DialogMain>();
        window->show();
        return world->Loaded();
    }

    int CardOf(const char *id) const
    {
        for (int i = 0; i < cardDevices.size(); ++i) {
            if (cardDevices.at(i).path == SimWorldScope::PathText(id))
                return i;
        }
        return -1;
    }

    void Click(int card)
    {
        mytoolButtonEnter *button =
            window->DeviceList()->findChild<mytoolButtonEnter *>("btn" + QString::number(card));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    int Page() const { return window->findChild<QStackedWidget *>("stackedWidgetMain")->currentIndex(); }

    // Waits, while the test's answerer still lives, until the handshake a
    // click started has ended and the wait notice it queued has been answered.
    static bool HandshakeSettled() { return DeviceLinkState::Settle(eventWaitLimitMs); }

    // Once the frame a click showed has built, in its turns, the button page
    // and with it the Worker the handshake needs. The other pages wait for
    // the handshake and its wait notice.
    bool WorkerMade() const
    {
        const auto made = std::make_shared<bool>(false);
        window->DeviceFrame(Dialog::Pages::RestLater)->WhenWorkerMade([made] { *made = true; });
        return QTest::qWaitFor([made] { return *made; }, eventWaitLimitMs);
    }

    // The Worker made, the pause waited on the test clock and the handshake
    // it starts ended. A silent mouse's handshake asks for no wait notice:
    // the last pages, and its read, follow the grace after it.
    bool ThroughThePause() const
    {
        if (!WorkerMade())
            return false;
        time->Advance(DeviceLinkState::handshakePauseMs + PageTurnsGiveWay::noticeGraceMs);
        return HandshakeSettled();
    }

    QAbstractButton *FrameButton(const char *name) const
    {
        return window->DeviceFrame(Dialog::Pages::RestLater)->findChild<QAbstractButton *>(name);
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
    }

    void init()
    {
        ProgramFolder::UseBuilt();
        time = std::make_unique<ManualTime>();
        ProgramGlobalsScope::Reset();
    }

    void cleanup()
    {
        // A test that ended early may leave its handshake running. The wait
        // notice it shows here is answered and named, not left waiting for a
        // clock no test moves.
        ModalAnswerer late;
        if (window)
            window->SlotChangeMainDialog(0);
        // A handshake must not outlive the pages it reports to.
        const bool settled = HandshakeSettled();
        window.reset();
        StopUsbChanged();
        UsbServer_Exit();
        time.reset();
        world.reset();
        ProgramGlobalsScope::Reset();
        QVERIFY2(settled, "the handshake never ended");
        QVERIFY2(late.Dialogs().isEmpty(),
                 qPrintable("shown after the test's own answers: " + late.Dialogs().join(", ")));
    }

    // A recognised card: the announcements, the selection before the version
    // and the frame, and the handshake started only after the frame shows.
    void recognisedCardOpens_data()
    {
        QTest::addColumn<bool>("receiverImage");
        QTest::addColumn<QString>("flag");
        QTest::newRow("no newer receiver image") << false << "";
        QTest::newRow("newer receiver image") << true << "true";
    }

    void recognisedCardOpens()
    {
        QFETCH(bool, receiverImage);
        QFETCH(QString, flag);
        QVERIFY(Start(QByteArray()));
        QCOMPARE(cardDevices.size(), 1);
        ScratchProgramFolder folder;
        if (receiverImage)
            QVERIFY(folder.WriteBinFile("rx.bin", FirmwareImageBytes::Make(0x0105, 211, 7, 25, "V25_RX4K")));
        OpeningLog log;
        ModalAnswerer answerer;
        const qint64 clickedAt = time->Now();

        Click(0);

        QCOMPARE(log.entries, QStringList({"IsUsb(0,1)", "Setver(6)", "MouseIndex(1)",
                                           "SelectMouseInfo(" + SimWorldScope::PathText("receiver4k") + ")",
                                           "LabelTextB(v1.03," + flag + ")", "ChangeMainDialog(1), active 0"}));
        QCOMPARE(UiState::Instance().IsReceiverUpdateAvailable(), receiverImage);
        QCOMPARE(SelectedDevice().path, SimWorldScope::PathText("receiver4k"));
        QCOMPARE(Page(), 1);
        // The frame builds its pages in the turns after its showing; the
        // handshake follows the button page, at the pause's end on the clock.
        QVERIFY(WorkerMade());
        time->Advance(DeviceLinkState::handshakePauseMs - 1);
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 0);
        QVERIFY(answerer.Dialogs().isEmpty());
        time->Advance(1);
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 1);
        QCOMPARE(time->Now() - clickedAt, qint64(150));
        QCOMPARE(answerer.Dialogs(), QStringList{"UpDataParam"});
    }

    void pictureIndexOfTheModel_data()
    {
        QTest::addColumn<int>("mid");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("MID 21") << 21 << QStringList{"MouseIndex(0)"};
        QTest::newRow("MID 25") << 25 << QStringList{"MouseIndex(1)"};
        QTest::newRow("MID 30") << 30 << QStringList{};
    }

    void pictureIndexOfTheModel()
    {
        QFETCH(int, mid);
        QFETCH(QStringList, announced);
        const QByteArray worldJson = QString(R"({"receivers": [{"id": "rx", "kind": 1, "vid": "3A1F", "pid": "0F14",
            "cid": 7, "mid": %1, "address": "123456"}], "mice": [{"id": "m", "cid": 7, "mid": %1, "vid": "3A1F",
            "pid": "0F10", "receiver": "rx"}]})").arg(mid).toUtf8();
        QVERIFY(Start(worldJson));
        QCOMPARE(cardDevices.size(), 1);
        OpeningLog log;
        ModalAnswerer answerer;
        Click(0);
        QStringList indexes;
        for (const QString &entry : qAsConst(log.entries)) {
            if (entry.startsWith("MouseIndex"))
                indexes << entry;
        }
        QVERIFY(ThroughThePause());
        QCOMPARE(indexes, announced);
    }

    // The silent twin and the unknown receiver go through the receiver
    // check: registry and bin decide between pairing, pairing again, the
    // mouse warning and opening.
    void receiverCheck_data()
    {
        QTest::addColumn<QByteArray>("worldJson");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("storedVersion");
        QTest::addColumn<bool>("mouseImage");
        QTest::addColumn<bool>("receiverImage");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<bool>("opened");

        const QStringList pair{"Match"};
        QTest::newRow("twin, version never read: pairing")
            << twinWorld << "rxSilent" << QString() << false << false << false << pair << false;
        QTest::newRow("twin, no newer image: pair again? no")
            << twinWorld << "rxSilent" << "v1.07" << false << false << false << QStringList{"RePair"} << false;
        QTest::newRow("twin, no newer image: pair again? yes")
            << twinWorld << "rxSilent" << "v1.07" << false << false << true << QStringList{"RePair", "Match"}
            << false;
        QTest::newRow("twin, both newer: pair again")
            << twinWorld << "rxSilent" << "v1.07" << true << true << false << QStringList{"RePair"} << false;
        QTest::newRow("twin, newer receiver only: opened")
            << twinWorld << "rxSilent" << "v1.07" << false << true << false << QStringList{} << true;
        QTest::newRow("twin, newer mouse only: warning")
            << twinWorld << "rxSilent" << "v1.07" << true << false << false << QStringList{"UpDateWarning"} << false;
        QTest::newRow("twin that answers: opened")
            << twinWorld << "rxAnswers" << QString() << false << false << false << QStringList{"UpDataParam"}
            << true;
        QTest::newRow("unknown receiver, version never read: pairing")
            << unknownReceiverWorld << "rxUnknown" << QString() << false << false << false << pair << false;
        QTest::newRow("unknown receiver, warning or not, never opened")
            << unknownReceiverWorld << "rxUnknown" << "v1.00" << false << false << false << QStringList{"RePair"}
            << false;
    }

    void receiverCheck()
    {
        QFETCH(QByteArray, worldJson);
        QFETCH(QString, clicked);
        QFETCH(QString, storedVersion);
        QFETCH(bool, mouseImage);
        QFETCH(bool, receiverImage);
        QFETCH(bool, confirm);
        QFETCH(QStringList, dialogs);
        QFETCH(bool, opened);
        QVERIFY(Start(worldJson));
        const int card = CardOf(qPrintable(clicked));
        QVERIFY(card >= 0);
        const DeviceAllInfo entry = cardDevices.at(card);
        // The registry value names the model as the product data spells it.
        const QString mid = entry.driveIndex == deviceListModelCount ? QString() : QString::number(entry.mid);
        if (!storedVersion.isEmpty())
            QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, "MouseVer7" + mid, storedVersion));
        ScratchProgramFolder folder;
        if (mouseImage)
            QVERIFY(folder.WriteBinFile("mouse.bin", FirmwareImageBytes::Make(0x0109, 210, 7, 25, "V25_MOUSE")));
        if (receiverImage)
            QVERIFY(folder.WriteBinFile("rx.bin", FirmwareImageBytes::Make(0x0105, 211, 7, 25, "V25_RX1K")));
        OpeningLog log;
        bool pairsTheCard = false;
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog->objectName() == "RePair" && confirm)
                QTest::mouseClick(dialog->findChild<QWidget *>("OK"), Qt::LeftButton);
            if (dialog->objectName() == "Match")
                pairsTheCard = pairWithOpenedDevice && pairingCandidate.path == entry.path;
            return 0;
        });

        Click(card);

        QVERIFY(opened ? ThroughThePause() : HandshakeSettled());
        QCOMPARE(answerer.Dialogs(), dialogs);
        QCOMPARE(!log.Opening().isEmpty(), opened);
        QCOMPARE(Page(), opened ? 1 : 0);
        QCOMPARE(pairsTheCard, dialogs.contains("Match"));
        if (dialogs.value(0) == "UpDateWarning")
            QVERIFY(answerer.Records().first().text.contains(LanguageText(homeTexts, 0, "WiredMode")));
    }

    // The card goes away while its check dialog is open: the opener works on
    // the record it copied at the click.
    void cardRemovedDuringTheCheck()
    {
        QVERIFY(Start(twinWorld));
        const int card = CardOf("rxSilent");
        QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, "MouseVer725", "v1.07"));
        const DeviceAllInfo entry = cardDevices.at(card);
        QString candidate;
        int cardsDuringCheck = -1;
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog->objectName() == "RePair") {
                HidSim_SetPlugged("rxSilent", false);
                if (QTest::qWaitFor([] { return cardDevices.size() == 1; }, eventWaitLimitMs))
                    cardsDuringCheck = cardDevices.size();
                QTest::mouseClick(dialog->findChild<QWidget *>("OK"), Qt::LeftButton);
            } else if (dialog->objectName() == "Match") {
                candidate = pairingCandidate.path;
            }
            return 0;
        });

        Click(card);

        QCOMPARE(answerer.Dialogs(), QStringList({"RePair", "Match"}));
        QCOMPARE(cardsDuringCheck, 1);
        QCOMPARE(candidate, entry.path);
        QCOMPARE(Page(), 0);
    }

    // The pause runs from the click: a first opening's frame is built within
    // it, however long that takes.
    void pauseRunsFromTheClick()
    {
        QVERIFY(Start(QByteArray()));
        ModalAnswerer answerer;
        const qint64 frameBuildMs = 40;
        bool built = false;
        const DeviceFrameMaker slowFrameMaker = [&](Dialog::Pages pages) {
            if (!built) {
                built = true;
                time->Advance(frameBuildMs);
            }
            return window->DeviceFrame(pages);
        };
        const qint64 clickedAt = time->Now();

        OpenDeviceOfCard(window->DeviceList(), 0, slowFrameMaker);

        QVERIFY(WorkerMade());
        time->Advance(DeviceLinkState::handshakePauseMs - frameBuildMs - 1);
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 0);
        time->Advance(1);
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 1);
        QCOMPARE(time->Now() - clickedAt, qint64(DeviceLinkState::handshakePauseMs));
        QCOMPARE(answerer.Dialogs(), QStringList{"UpDataParam"});
    }

    // The pause is waited with the event loop running: a page button
    // pressed in it shows its page, a timer due in it fires, and the
    // handshake still starts at the pause's end.
    void pauseAnswersEvents()
    {
        QVERIFY(Start(QByteArray()));
        ModalAnswerer answerer;
        const qint64 clickedAt = time->Now();
        Click(0);
        QVERIFY(WorkerMade());
        bool timerFired = false;
        QTimer::singleShot(0, [&timerFired] { timerFired = true; });
        QAbstractButton *sensorButton = FrameButton("SensorButton");
        QVERIFY(sensorButton);
        QTest::mouseClick(sensorButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&timerFired] { return timerFired; }, eventWaitLimitMs));
        QCOMPARE(window->DeviceFrame(Dialog::Pages::RestLater)
                     ->findChild<QStackedWidget *>("stackedWidgetDialog")
                     ->currentIndex(),
                 2);
        QCOMPARE(devicePageActive.load(), 0);
        QCOMPARE(time->Now(), clickedAt);

        time->Advance(DeviceLinkState::handshakePauseMs);
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 1);
        QCOMPARE(answerer.Dialogs(), QStringList{"UpDataParam"});
    }

    // What ends the opening in the pause drops its handshake: the device is
    // not read for a frame the user left, a receiver gone or a closed window.
    void pauseEndedWithoutHandshake_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<int>("page"); // of the main window; -1: closed
        QTest::newRow("up arrow") << "UpArrow" << 0;
        QTest::newRow("receiver unplugged") << "unplug" << 0;
        QTest::newRow("close button") << "CloseButton" << -1;
    }

    void pauseEndedWithoutHandshake()
    {
        QFETCH(QString, during);
        QFETCH(int, page);
        QVERIFY(Start(QByteArray()));
        ModalAnswerer answerer;
        bool handshakeAsked = false;
        QObject context;
        connect(PostMsg::GetInstance(), &PostMsg::SigUpDataParam, &context, [&] { handshakeAsked = true; });
        Click(0);
        QVERIFY(WorkerMade());
        time->Advance(DeviceLinkState::handshakePauseMs / 2);
        if (during == "unplug") {
            QVERIFY(HidSim_SetPlugged("receiver4k", false));
            QVERIFY(QTest::qWaitFor([this] { return Page() == 0; }, eventWaitLimitMs));
        } else {
            QAbstractButton *button = FrameButton(qPrintable(during));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }

        time->Advance(DeviceLinkState::handshakePauseMs);
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 0);
        QVERIFY(!handshakeAsked);
        if (page >= 0)
            QCOMPARE(Page(), page);
        else
            QVERIFY(!window->isVisible());
        QCOMPARE(answerer.Dialogs(), QStringList());
    }

    // The card clicked again before the handshake (a double click queued
    // behind the frame's showing): one opening, whose pause runs from the
    // last click.
    void cardClickedAgainInThePause()
    {
        QVERIFY(Start(QByteArray()));
        ModalAnswerer answerer;
        Click(0);
        QVERIFY(WorkerMade());
        time->Advance(DeviceLinkState::handshakePauseMs / 2);
        const qint64 againAt = time->Now();
        Click(0);
        time->Advance(DeviceLinkState::handshakePauseMs / 2);
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 0);
        time->Advance(againAt + DeviceLinkState::handshakePauseMs - time->Now());
        QVERIFY(HandshakeSettled());
        QCOMPARE(devicePageActive.load(), 1);
        QCOMPARE(answerer.Dialogs(), QStringList{"UpDataParam"});
    }

    void cardNumberWithoutCardDoesNothing()
    {
        QVERIFY(Start(QByteArray()));
        OpeningLog log;
        ModalAnswerer answerer;
        OpenDeviceOfCard(window->DeviceList(), 1);
        OpenDeviceOfCard(window->DeviceList(), -1);
        QVERIFY(log.entries.isEmpty());
        QVERIFY(answerer.Records().isEmpty());
    }
};

QTEST_MAIN(TestDeviceCardOpening)
#include "tst_devicecardopening.moc"
