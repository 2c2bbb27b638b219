// Opening a device from its card with the device list page alone (the main
// window's own tests run the whole road): the flags as the handshake starts,
// the receiver image check against the bin folder for each kind of card (a
// cable has none), the receiver kind the check looks for, a receiver of
// another customer, and the cards that open nothing. The test stands in for
// the Worker: it takes SigSelectMouseInfo as the Worker does and registers a
// starter that records the flags at the start.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "DeviceListFixtures.h"
#include "FirmwareImageBytes.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "ScratchProgramFolder.h"
#include "SimWorldScope.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/device/PairingState.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UiState.h"
#include "core/files/UserRegistry.h"
#include "core/device/WorkerStart.h"
#include "settings/WiredModeText.h"
#include "shell/DeviceListValues.h"
#include "shell/DialogChange.h"

#include "platform/hidusb/HIDUsb.h"
#include <QAbstractButton>
#include <QDialog>
#include <QToolButton>

#include <memory>

namespace {
QStringList *eventLog = nullptr;

void RecordWorkerStart()
{
    eventLog->append(QStringLiteral("start(active=%1,requested=%2,selected=%3)")
                         .arg(devicePageActive.load())
                         .arg(int(workerRunRequested.load()))
                         .arg(SelectedDevice().path));
}

// Writes bin/<name>.bin: an image of that name for customer 7, of version
// 0x0F0F unless the name ends in "@<hex version>".
bool WriteImage(const ScratchProgramFolder &folder, const QString &spec)
{
    const QString name = spec.section(QLatin1Char('@'), 0, 0);
    const QString versionText = spec.section(QLatin1Char('@'), 1);
    const int version = versionText.isEmpty() ? 0x0F0F : versionText.toInt(nullptr, 16);
    const bool mouse = name.endsWith(QLatin1String("MOUSE"));
    const quint8 mid = quint8(name.mid(1, 2).toInt());
    const quint8 type = mouse ? FirmwareImageHeader::mouseImageType : FirmwareImageHeader::receiverImageType;
    return folder.WriteBinFile(name + QStringLiteral(".bin"),
                               FirmwareImageBytes::Make(quint32(version), type, 7, mid, name.toLatin1()));
}

// The device list on a world, in a scratch program folder, with the hub's
// opening signals and the Worker's start written into one log.
struct Opening
{
    explicit Opening(const QByteArray &world) : scope(world)
    {
        // The built pictures, so that the cards find theirs.
        QFile::link(ProgramFolder::Built() + "/Picture", folder.Path() + "/Picture");
        eventLog = &log;
        SetWorkerStarter(RecordWorkerStart);
        PostMsg *hub = PostMsg::GetInstance();
        QObject::connect(hub, &PostMsg::SigIsUsb, &context, [this](bool usb, bool second) {
            log << QStringLiteral("SigIsUsb(%1,%2)").arg(int(usb)).arg(int(second));
        });
        QObject::connect(hub, &PostMsg::SigSetver, &context,
                         [this](int mode) { log << QStringLiteral("SigSetver(%1)").arg(mode); });
        QObject::connect(hub, &PostMsg::SigMouseIndex, &context,
                         [this](int index) { log << QStringLiteral("SigMouseIndex(%1)").arg(index); });
        QObject::connect(hub, &PostMsg::SigSelectMouseInfo, &context, [this](const DeviceAllInfo &device) {
            log << QStringLiteral("SigSelectMouseInfo(%1)").arg(device.path);
            DeviceLinkState::Select(device);
        });
        QObject::connect(hub, &PostMsg::SigLabelTextB, &context, [this](const QString &version, const QString &mark) {
            log << QStringLiteral("SigLabelTextB(%1,%2)").arg(version, mark);
        });
        QObject::connect(hub, &PostMsg::SigChangeMainDialog, &context,
                         [this](int page) { log << QStringLiteral("SigChangeMainDialog(%1)").arg(page); });
        page = std::make_unique<DialogChange>();
    }
    ~Opening()
    {
        page.reset();
        StopUsbChanged();
        SetWorkerStarter(nullptr);
        eventLog = nullptr;
        DeviceListState::Reset();
    }

    int CardOf(const char *deviceId) const
    {
        for (int i = 0; i < cardDevices.size(); ++i) {
            if (cardDevices.at(i).path == SimWorldScope::PathText(deviceId))
                return i;
        }
        return -1;
    }
    QAbstractButton *Card(int n) const { return page->findChild<QAbstractButton *>("btn" + QString::number(n)); }
    bool Click(const char *deviceId)
    {
        QAbstractButton *card = Card(CardOf(deviceId));
        if (!card)
            return false;
        log.clear();
        card->click();
        return true;
    }
    static void StoreMouseVersion(const QString &valueName, const QString &version)
    {
        if (!version.isEmpty())
            QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, valueName, version));
    }

    ManualTime time;
    ScratchProgramFolder folder;
    SimWorldScope scope;
    QStringList log;
    QObject context;
    std::unique_ptr<DialogChange> page;
};

// The log of a click that opens the device: everything in order, the
// handshake started last with the flags set and the device selected.
QStringList OpeningLog(const DeviceAllInfo &device, int mouseIndex, const QString &mark)
{
    QStringList expected{"SigIsUsb(0,1)", "SigSetver(6)"};
    if (mouseIndex >= 0)
        expected << QStringLiteral("SigMouseIndex(%1)").arg(mouseIndex);
    expected << QStringLiteral("SigSelectMouseInfo(%1)").arg(device.path)
             << QStringLiteral("SigLabelTextB(%1,%2)").arg(device.usbVersion, mark) << "SigChangeMainDialog(1)"
             << QStringLiteral("start(active=1,requested=1,selected=%1)").arg(device.path);
    return expected;
}

const QStringList allReceiverImages{"V21_RX1K", "V21_RX2K", "V21_RX4K", "V21_RX8K",
                                    "V25_RX1K", "V25_RX2K", "V25_RX4K", "V25_RX8K"};
} // namespace

class TestOpenDevice : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ProgramGlobalsScope::Reset();
        SettingsPageState::UseWiredModeText(QStringLiteral("Update the mouse by cable first"));
    }

    // bin: 0 no folder (the update flag is left as it was), 1 empty, 2 every
    // receiver image of both models. A cable has no receiver image to check.
    void opensARecognisedCard_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<int>("bin");
        QTest::addColumn<int>("mouseIndex"); // -1: no SigMouseIndex
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("updateFlagAfter");

        QTest::newRow("1K receiver, no bin") << "rx21" << 0 << 0 << "" << true;
        QTest::newRow("1K receiver, empty bin") << "rx21" << 1 << 0 << "" << false;
        QTest::newRow("1K receiver, other image") << "rx21" << 2 << 0 << "true" << true;
        QTest::newRow("2K receiver, mouse off") << "rx21off" << 2 << 0 << "true" << true;
        QTest::newRow("cable of model 25") << "cable25" << 2 << 1 << "" << false;
        QTest::newRow("cable of model 30") << "cable30" << 2 << -1 << "" << false;
    }

    void opensARecognisedCard()
    {
        QFETCH(QString, deviceId);
        QFETCH(int, bin);
        QFETCH(int, mouseIndex);
        QFETCH(QString, mark);
        QFETCH(bool, updateFlagAfter);
        Opening opening(DeviceListFixtures::World("Kinds.json"));
        if (bin == 0)
            QVERIFY(opening.folder.RemoveBin());
        for (const QString &name : (bin == 2 ? allReceiverImages : QStringList()))
            QVERIFY(WriteImage(opening.folder, name));
        UpgradeState::OfferUpdates(false, true);
        ModalAnswerer answerer;

        const int card = opening.CardOf(qPrintable(deviceId));
        QVERIFY(card >= 0);
        const DeviceAllInfo device = cardDevices.at(card);
        const qint64 before = opening.time.Now();
        QVERIFY(opening.Click(qPrintable(deviceId)));
        opening.time.Advance(DeviceLinkState::handshakePauseMs - 1);
        QVERIFY(!opening.log.last().startsWith("start"));
        opening.time.Advance(1);

        QCOMPARE(opening.log, OpeningLog(device, mouseIndex, mark));
        QCOMPARE(UiState::Instance().IsReceiverUpdateAvailable(), updateFlagAfter);
        QCOMPARE(opening.time.Now() - before, qint64(150));
        QVERIFY(answerer.Records().isEmpty());
    }

    // The clicked card's mouse is off while the only other card, of the same
    // model, answers; or the card is a receiver of no known model. The
    // registry's mouse version and bin decide.
    void receiverCheckDecides_data()
    {
        QTest::addColumn<QString>("world");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("versionValue"); // the registry value's name
        QTest::addColumn<QString>("storedVersion"); // empty: no value
        QTest::addColumn<QStringList>("images");    // a name ending in MOUSE is the mouse image
        QTest::addColumn<int>("repairAnswer");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<bool>("opened");

        QTest::newRow("image of another receiver kind: question")
            << "OfflineTwin.json" << "rxOff" << "MouseVer725" << "v1.05" << QStringList{"V25_RX4K"} << 0
            << QStringList{"RePair"} << false;
        QTest::newRow("stored version equals the mouse image: question")
            << "OfflineTwin.json" << "rxOff" << "MouseVer725" << "v1.05" << QStringList{"V25_MOUSE@0105"} << 0
            << QStringList{"RePair"} << false;
        QTest::newRow("mouse image only: warning")
            << "OfflineTwin.json" << "rxOff" << "MouseVer725" << "v1.05" << QStringList{"V25_MOUSE"} << 0
            << QStringList{"UpDateWarning"} << false;
        QTest::newRow("receiver of another customer: pairing")
            << "Kinds.json" << "rxOther" << "MouseVer7" << "" << QStringList() << 0 << QStringList{"Match"}
            << false;
        QTest::newRow("receiver of another customer, a version: question, never opened")
            << "Kinds.json" << "rxOther" << "MouseVer7" << "v1.05" << QStringList{"V25_RX4K"} << 1
            << QStringList{"RePair", "Match"} << false;
    }

    void receiverCheckDecides()
    {
        QFETCH(QString, world);
        QFETCH(QString, deviceId);
        QFETCH(QString, versionValue);
        QFETCH(QString, storedVersion);
        QFETCH(QStringList, images);
        QFETCH(int, repairAnswer);
        QFETCH(QStringList, dialogs);
        QFETCH(bool, opened);
        Opening opening(DeviceListFixtures::World(world));
        Opening::StoreMouseVersion(versionValue, storedVersion);
        for (const QString &name : qAsConst(images))
            QVERIFY(WriteImage(opening.folder, name));
        // Each dialog centred on the list page; the warning 20 px further left.
        QStringList misplaced;
        const QWidget *page = opening.page.get();
        ModalAnswerer answerer([repairAnswer, page, &misplaced](QDialog *dialog) {
            const QPoint corner = page->mapToGlobal(QPoint(0, 0));
            const int shift = dialog->objectName() == QLatin1String("UpDateWarning") ? -20 : 0;
            const QPoint centred(corner.x() + (page->width() - dialog->width()) / 2 + shift,
                                 corner.y() + (page->height() - dialog->height()) / 2);
            if (dialog->pos() != centred)
                misplaced << dialog->objectName();
            if (dialog->objectName() == QLatin1String("RePair"))
                return ModalAnswerer::Click(repairAnswer ? "OK" : "Cancel")(dialog);
            return 0;
        });

        const int card = opening.CardOf(qPrintable(deviceId));
        QVERIFY(card >= 0);
        const DeviceAllInfo device = cardDevices.at(card);
        QVERIFY(opening.Click(qPrintable(deviceId)));
        opening.time.Advance(DeviceLinkState::handshakePauseMs);

        QStringList shown;
        for (const ModalRecord &record : answerer.Records())
            shown << record.dialog;
        QCOMPARE(shown, dialogs);
        QCOMPARE(misplaced, QStringList());
        if (dialogs.contains("UpDateWarning"))
            QVERIFY(answerer.Records().first().text.contains(wiredModeText));
        if (dialogs.contains("Match")) {
            QCOMPARE(pairingCandidate.path, device.path);
            QVERIFY(pairWithOpenedDevice);
        }
        QCOMPARE(opening.log.contains("SigChangeMainDialog(1)"), opened);
        QCOMPARE(devicePageActive.load(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(opening.log.last(), QStringLiteral("start(active=1,requested=1,selected=%1)").arg(device.path));
    }

    // A button whose number has no record does nothing; an unrecognised
    // cable gives the two first signals and nothing else.
    void cardsThatOpenNothing_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("index past the list") << "btn1" << QStringList();
        QTest::newRow("no number") << "btnX" << QStringList();
        QTest::newRow("unrecognised cable") << "btn0" << QStringList{"SigIsUsb(0,1)", "SigSetver(6)"};
    }

    void cardsThatOpenNothing()
    {
        QFETCH(QString, buttonName);
        QFETCH(QStringList, announced);
        Opening opening(DeviceListFixtures::World("Empty.json"));
        DeviceAllInfo cable;
        cable.path = "cable";
        cable.cid = 9;
        cable.deviceKind = 3;
        cable.wired = true;
        cable.driveIndex = deviceListModelCount;
        DeviceListState::ShowCards({cable});
        QToolButton button;
        button.setObjectName(buttonName);
        connect(&button, &QAbstractButton::clicked, opening.page.get(), &DialogChange::slotButtonClicked);
        ModalAnswerer answerer;

        button.click();

        QCOMPARE(opening.log, announced);
        QVERIFY(answerer.Records().isEmpty());
        QCOMPARE(devicePageActive.load(), 0);
    }
};

QTEST_MAIN(TestOpenDevice)
#include "tst_opendevice.moc"
