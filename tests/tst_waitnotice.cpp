// The wait notice against the simulated mouse on manual time: its normal and
// reset waits for the pages' acknowledgements, the cache replay of a missed
// handshake, the first-visit cache file, and the import of an exported
// configuration file with every way a file is refused.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "SimWorldScope.h"
#include "TestBytes.h"

#include "core/files/ConfigIniStore.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "shell/NoticeReasons.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/base/ProgramTimer.h"
#include "core/base/TimeSource.h"
#include "core/files/UserFolderTree.h"
#include "widgets/ModalRunner.h"
#include "shell/UpDataParam.h"

#include <QDataStream>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace {
const char *const mouseId = "mouse25";
const char *const receiverId = "receiver4k";
// Milliseconds from StartWaitTimer to the first look at the page flags. The notice's other times
// are counted on from there: up to pollSpan of looking, then resetHold more for a reset wait.
constexpr int timerDelay = 2500;
constexpr int pollSpan = 6000;
constexpr int resetHold = 2000;

// Copies no more than the smaller of the two sizes. Short input leaves the rest of the image at
// its initial values, and surplus bytes are dropped.
FlashDataMap ImageOf(const QByteArray &bytes)
{
    FlashDataMap image;
    std::memcpy(static_cast<void *>(&image), bytes.constData(), qMin(size_t(bytes.size()), sizeof image));
    return image;
}

// The three flags are program globals set through DeviceLinkState::MarkPagesRefreshed, so they
// carry over from one wait to the next unless something clears them.
bool AllAcknowledged()
{
    return sensorPageRefreshed && lightPageRefreshed && buttonPageRefreshed;
}

// A 12-byte block holding text and zero bytes, as the export writes it.
QByteArray Padded(const QByteArray &text, int size = 12)
{
    // "Revoz" gets seven zero bytes to reach 12. A text longer than size is kept whole, since qMax
    // stops the padding at zero.
    QByteArray block = text;
    block.append(QByteArray(qMax(0, size - text.size()), '\0'));
    return block;
}

// writeBytes puts a 4-byte length before each block. With a 12-byte tag and a 12-byte sensor the
// image bytes start at 4 + 12 + 4 + 12 + 4 = 36, which the tests that change single bytes rely on.
QByteArray ExportFile(const QByteArray &tag, const QByteArray &sensor, const QByteArray &image)
{
    QByteArray file;
    QDataStream stream(&file, QIODevice::WriteOnly);
    stream.writeBytes(tag.constData(), uint(tag.size()));
    stream.writeBytes(sensor.constData(), uint(sensor.size()));
    stream.writeBytes(image.constData(), uint(image.size()));
    return file;
}

// The page refreshes the notice sends, in order, with the image each carried.
struct RefreshLog
{
    RefreshLog()
    {
        PostMsg *hub = PostMsg::GetInstance();
        // Makes one slot per signal, each remembering its own name. The slots hold this log's
        // address, so the log must stay in place while it is connected.
        auto record = [this](const char *name) {
            return [this, name](const FlashDataMap &image) { entries.append({QString::fromLatin1(name), Bytes(image)}); };
        };
        connections << QObject::connect(hub, &PostMsg::SigUpDataLightUIA, record("LightUIA"))
                    << QObject::connect(hub, &PostMsg::SigUpDataSensorUIB, record("SensorUIB"))
                    << QObject::connect(hub, &PostMsg::SigUpDataButtonUIC, record("ButtonUIC"))
                    << QObject::connect(hub, &PostMsg::SigFormB, [this] { entries.append({QStringLiteral("FormB"), QByteArray()}); });
    }
    // The connections have no receiver object that would end them, and PostMsg outlives the log.
    // Left connected, a later refresh would write into a destroyed log.
    ~RefreshLog()
    {
        for (const QMetaObject::Connection &connection : qAsConst(connections))
            QObject::disconnect(connection);
    }

    QStringList Names() const
    {
        QStringList names;
        for (const auto &entry : entries)
            names << entry.first;
        return names;
    }

    // Name and image bytes in order of arrival. FormB carries no image and is logged with empty
    // bytes, so the tests compare the bytes of the first three entries.
    QVector<QPair<QString, QByteArray>> entries;
    QVector<QMetaObject::Connection> connections;
};

const QStringList allRefreshes = {"LightUIA", "SensorUIB", "ButtonUIC", "FormB"};

// Walks the simulator's call record from index 0 until HidSim_GetCall finds no more. init clears
// that record last, so the count covers the running test and not the server's start.
int CallsOf(const char *function)
{
    int count = 0;
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i)
        count += qstrcmp(call.function, function) == 0;
    return count;
}

// Every SigMouseOffLineo with the clock's time when it came.
struct OfflineLog
{
    OfflineLog()
    {
        // The time is taken inside the slot, when the signal arrives, so a test can subtract the
        // start time and check the moment of the report as well as its reason.
        connection = QObject::connect(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo,
                                      [this](int reason) { reports.append({reason, TimeSource::NowMs()}); });
    }
    ~OfflineLog() { QObject::disconnect(connection); }

    QVector<QPair<int, qint64>> reports;
    QMetaObject::Connection connection;
};
} // namespace

// Runs the real notice in its modal loop while the test owns the clock. init puts the program in
// the state of a finished handshake, and a test changes the flags, cache or import file it is
// about. RunNotice then starts the timer and blocks, and the ModalAnswerer moves the clock from
// inside the loop, so the polling, holding and sending happen without real waiting. Afterwards the
// test compares what the signal logs, the image, the simulated flash and the cache file hold.
class TestWaitNotice : public QObject
{
    Q_OBJECT

private:
    // Made before the manual clock in init and destroyed after it in cleanup.
    std::unique_ptr<SimWorldScope> world;
    std::unique_ptr<ManualTime> time;
    // Sensor name and highest DPI level count of the selected model, read from the program's own
    // model settings. The import tests build matching and mismatching files from them, so they
    // hold no fixed copy of the model's data.
    QString modelSensor;
    int modelLevels = 0;

    // Opens the notice as its openers do; inside its modal loop the clock
    // runs on until the work is done. Returns the time the timer started.
    qint64 RunNotice(UpDataParam &notice)
    {
        // Read before the timer starts, so differences from it are the notice's own delays. A
        // ModalAnswerer must already exist when this is called: Run blocks, and without the
        // answerer nothing would move the manual clock.
        const qint64 started = time->Now();
        notice.StartWaitTimer();
        ModalRunner::Run(&notice);
        return started;
    }

    ModalAnswerer::Action AdvanceInsideNotice()
    {
        return [this](QDialog *dialog) {
            // Moves 2500 + 6000 + 2000 + 5000 = 15500 ms. The longest wait tested, a reset wait
            // that times out, ends at 10500 ms, so the notice has closed by then if it works.
            // Other dialogs, such as InportFail, don't move the clock.
            if (dialog->objectName() == QLatin1String("UpDataParam"))
                time->Advance(timerDelay + pollSpan + resetHold + 5000);
            return 0;
        };
    }

    // Gives an empty path if the file can't be written in full. The folder goes away with dir, so
    // the caller must keep dir alive until the notice has read the file.
    QString WriteFile(const QTemporaryDir &dir, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("config.bin"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
        LanguageState::Reset();
        // A negative index means the model isn't known. The check stops the run before the index
        // is used to look up its settings.
        const int model = ProductModels::ModelIndexOf(7, 25);
        QVERIFY(model >= 0);
        DeviceAllInfo selected;
        selected.cid = 7;
        selected.mid = 25;
        selected.driveIndex = model;
        selected.path = QString::fromLatin1(SimWorldScope::Path(receiverId));
        DeviceLinkState::Select(selected);
        const QString group = ProductModels::GroupName(model);
        modelSensor = ConfigIniStore::GetInstance()->ReadValue(group, "Sensor");
        modelLevels = ConfigIniStore::GetInstance()->ReadValue(group, "DPIMaxGrade").toInt();
        QVERIFY(!modelSensor.isEmpty());
        // Several import files use two DPI levels with the second one current, which is valid only
        // if the model has at least two.
        QVERIFY(modelLevels > 1);
    }

    void init()
    {
        world = std::make_unique<SimWorldScope>();
        UserFolderTree::Create();
        time = std::make_unique<ManualTime>();
        const QByteArray path(SimWorldScope::Path(receiverId));
        DeviceLinkState::UsePath(path);
        QVERIFY(UsbServerC_Start(path.constData(), path.constData(), nullptr));
        {
            // The block ends the lock before the calls below. The image starts equal to the
            // mouse's flash, so a later difference comes from the test or the notice.
            ImageLock lock;
            lock.Image() = ImageOf(SimWorldScope::ParsedFlash(mouseId));
        }
        const QString cache = DeviceCacheName(7, 25);
        DeviceLinkState::UseCacheName(cache);
        // No page has acknowledged, but the dump has arrived and the mouse is online. Tests then
        // change just the flag they are about.
        DeviceLinkState::MarkPagesRefreshed(false, false, false);
        DeviceLinkState::MarkDumpReceived();
        DeviceLinkState::MarkOnline();
        FrameNoticeState::Reset();
        HidSim_ClearCalls();
    }

    // Undoes init in reverse: the server stops while the simulated devices still exist, the clock
    // goes next and the world last. The link flags are globals and would otherwise reach the next
    // test.
    void cleanup()
    {
        UsbServer_Exit();
        DeviceLinkState::UsePath(QByteArray());
        DeviceLinkState::MarkPagesRefreshed(false, false, false);
        DeviceLinkState::MarkDumpReceived(false);
        DeviceLinkState::MarkOnline(false);
        time.reset();
        world.reset();
    }

    void formAndTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Simplified Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void formAndTexts()
    {
        QFETCH(int, language);
        LanguageState::Use(language);
        UpDataParam notice;
        // Switched back before the first check, because a failing QCOMPARE leaves the function at
        // once and would leave later tests in the wrong language. It also shows that the notice
        // keeps the text it took when it was built.
        LanguageState::Use(0);
        QCOMPARE(notice.size(), QSize(300, 140));
        auto *label = notice.findChild<QLabel *>("label");
        QVERIFY(label);
        const QString expected = LanguageText(infoTipsTexts, language, "DialogUpdating");
        // A missing text would be empty and would match an empty label.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(label->text(), expected);
        QVERIFY(notice.findChild<QFrame *>("UpDataParamA")->styleSheet().contains("WarningDialog/BackGround.png"));
        QVERIFY(!notice.importPending);
        QVERIFY(!notice.resetWait);
        QVERIFY(notice.importPath.isEmpty());
    }

    void textKeepsClearOfTheEdges_data()
    {
        // Adds the same column and the same three language rows to this test's own table.
        formAndTexts_data();
    }

    // In every language the text keeps clear of the notice's sides, as far
    // as the English one's longer line does: no pixel of it lies within
    // textMargin of the left or right edge.
    void textKeepsClearOfTheEdges()
    {
        constexpr int textMargin = 20;
        constexpr int textLightness = 150; // the text is light on the dark notice, its edge darker
        QFETCH(int, language);
        LanguageState::Use(language);
        UpDataParam notice;
        LanguageState::Use(0);
        const auto *label = notice.findChild<QLabel *>("label");
        QVERIFY(label);
        const QImage shot = notice.grab().toImage();
        // Takes the label's rows but the notice's full width, so text that reaches the notice's
        // edge is still measured, while light parts of the background above and below are left
        // out.
        const QRect band(QPoint(0, label->mapTo(&notice, QPoint(0, 0)).y()), QSize(shot.width(), label->height()));
        // Start values that no pixel can give. If nothing light is found, right stays at -1, which
        // the check below reports as missing text and not as a good margin.
        int left = shot.width();
        int right = -1;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                if (qGray(shot.pixel(x, y)) >= textLightness) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        QVERIFY2(right >= 0, "no text drawn");
        // In a shot 300 pixels wide, the leftmost light pixel may be at x 20 or later and the
        // rightmost at x 279 or earlier.
        QVERIFY2(left >= textMargin && right < shot.width() - textMargin,
                 qPrintable(QStringLiteral("text from x %1 to %2 of %3").arg(left).arg(right).arg(shot.width())));
    }

    // When the acknowledgements come decides when the wait ends: the flags
    // are looked at every 500 ms from the timer on, and 6000 ms without all
    // three is a time-out in normal mode and an offline report in reset mode.
    void waitForTheAcknowledgements_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("acknowledgedAfter"); // ms after the timer; -1 never, -2 only two of three
        QTest::addColumn<int>("closedAfter");       // ms after the timer started
        QTest::addColumn<int>("offlineReason");     // -1 none
        QTest::addColumn<bool>("acknowledgementsKept");

        // A normal wait that succeeds clears the three flags, while a reset wait leaves them set;
        // the last column holds this.
        QTest::newRow("normal, all set already") << false << 0 << timerDelay << -1 << false;
        // The looks fall at 0, 500, 1000 and 1500 ms. Flags set at 1200 are missed at 1000 and
        // seen at 1500, so the notice closes 2500 + 1500 = 4000 ms after the start.
        QTest::newRow("normal, set at 1200 ms") << false << 1200 << timerDelay + 1500 << -1 << false;
        QTest::newRow("normal, set at 5500 ms") << false << 5500 << timerDelay + 5500 << -1 << false;
        // Two flags count as none: the notice looks until 2500 + 6000 = 8500 ms and then reports
        // reason 1.
        QTest::newRow("normal, two of three") << false << -2 << timerDelay + pollSpan << 1 << false;
        QTest::newRow("normal, none") << false << -1 << timerDelay + pollSpan << 1 << false;
        QTest::newRow("reset, all set already") << true << 0 << timerDelay + resetHold << -1 << true;
        QTest::newRow("reset, set at 700 ms") << true << 700 << timerDelay + 1000 + resetHold << -1 << true;
        // The hold follows a time-out too: 2500 + 6000 + 2000 = 10500 ms. A reset wait reports
        // reason 0 where a normal one reports 1.
        QTest::newRow("reset, none") << true << -1 << timerDelay + pollSpan + resetHold << 0 << false;
    }

    void waitForTheAcknowledgements()
    {
        QFETCH(bool, reset);
        QFETCH(int, acknowledgedAfter);
        QFETCH(int, closedAfter);
        QFETCH(int, offlineReason);
        QFETCH(bool, acknowledgementsKept);

        UpDataParam notice;
        notice.resetWait = reset;
        // Zero sets the flags before the timer starts, so the first look finds them. A positive
        // value sets them from a timer on the same manual clock, which stands still until the
        // notice is open. For -1 nothing is done, as init has cleared the flags.
        if (acknowledgedAfter == 0)
            DeviceLinkState::MarkPagesRefreshed(true, true, true);
        else if (acknowledgedAfter == -2)
            DeviceLinkState::MarkPagesRefreshed(true, false, true);
        else if (acknowledgedAfter > 0)
            ProgramTimer::SingleShot(timerDelay + acknowledgedAfter, &notice,
                                     [] { DeviceLinkState::MarkPagesRefreshed(true, true, true); });

        qint64 closedAt = -1;
        connect(&notice, &QDialog::finished, this, [&closedAt] { closedAt = TimeSource::NowMs(); });
        QSignalSpy setVer(PostMsg::GetInstance(), &PostMsg::SigSetver);
        OfflineLog offline;
        ModalAnswerer answerer(AdvanceInsideNotice());
        const qint64 started = RunNotice(notice);

        // Makes sure the notice ended by its own doing and not through the answerer, or the
        // closing time would mean nothing.
        QVERIFY(answerer.Records().first().closedItself);
        QCOMPARE(closedAt - started, qint64(closedAfter));
        // The signal goes out once with value 4 however the wait ends, time-outs included.
        QCOMPARE(setVer.count(), 1);
        QCOMPARE(setVer.first().first().toInt(), 4);
        QVERIFY(!notice.resetWait);
        if (offlineReason < 0) {
            QVERIFY(offline.reports.isEmpty());
        } else {
            QCOMPARE(offline.reports.size(), 1);
            QCOMPARE(offline.reports.first().first, offlineReason);
            // The report comes at the moment of closing. For the reset time-out that is after the
            // hold, at 10500 ms and not at 8500.
            QCOMPARE(offline.reports.first().second - started, qint64(closedAfter));
        }
        // In the time-out rows the three flags were never set together, so there is nothing to
        // keep or clear.
        if (acknowledgedAfter >= 0)
            QCOMPARE(AllAcknowledged(), acknowledgementsKept);
    }

    // A reset wait holds only once: the next wait is a normal one again.
    void resetModeLastsOneWait()
    {
        UpDataParam notice;
        notice.resetWait = true;
        DeviceLinkState::MarkPagesRefreshed(true, true, true);
        ModalAnswerer answerer(AdvanceInsideNotice());
        RunNotice(notice);
        QVERIFY(AllAcknowledged());
        // The same notice runs again without being set up anew. The flags are still set from
        // before, so this wait ends at its first look.
        RunNotice(notice);
        QVERIFY(!AllAcknowledged()); // a normal wait clears them
    }

    // The window answers through the reset's hold: a timer due within it
    // fires when due, the notice still up.
    void noticeAnswersThroughTheResetHold()
    {
        // 2500 + 1000 = 3500 ms, halfway through a hold that lasts from 2500 to 4500 ms.
        constexpr int dueInTheHold = timerDelay + resetHold / 2;
        UpDataParam notice;
        notice.resetWait = true;
        DeviceLinkState::MarkPagesRefreshed(true, true, true);
        qint64 firedAt = -1;
        bool shownWhenFired = false;
        ProgramTimer::SingleShot(dueInTheHold, &notice, [&] {
            firedAt = TimeSource::NowMs();
            shownWhenFired = notice.isVisible();
        });
        ModalAnswerer answerer(AdvanceInsideNotice());
        const qint64 started = RunNotice(notice);

        QVERIFY(answerer.Records().first().closedItself);
        // A hold that blocked the event loop would fire this timer late, and the times would
        // differ.
        QCOMPARE(firedAt - started, qint64(dueInTheHold));
        QVERIFY(shownWhenFired);
    }

    // A handshake that did not find the mouse: the cache, when there is one,
    // is shown on the pages; the user is told the mouse is offline at once.
    void missedHandshakeReplaysTheCache_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("with cache") << true;
        QTest::newRow("without cache") << false;
    }

    void missedHandshakeReplaysTheCache()
    {
        QFETCH(bool, cached);
        // Two fields are changed so that the cached image can be told from the device image in
        // what the pages receive.
        FlashDataMap cachedImage = DeviceImageCopy();
        cachedImage.reportRate = 16;
        cachedImage.lightMode = 5;
        if (cached)
            QVERIFY(WriteDeviceCache(SelectedCacheName(), cachedImage));
        const QByteArray imageBefore = Bytes(DeviceImageCopy());
        DeviceLinkState::MarkDumpReceived(false);

        UpDataParam notice;
        RefreshLog refreshes;
        OfflineLog offline;
        ModalAnswerer answerer(AdvanceInsideNotice());
        const qint64 started = RunNotice(notice);

        QCOMPARE(offline.reports.size(), 1);
        QCOMPARE(offline.reports.first().first, 0);
        // The report comes as soon as the first delay is over. Without a received dump there is no
        // 6000 ms of looking at the flags.
        QCOMPARE(offline.reports.first().second - started, qint64(timerDelay));
        QCOMPARE(refreshes.Names(), cached ? allRefreshes : QStringList());
        // The loop is skipped without a cache, where the log is empty. With one, the names checked
        // above guarantee that entries 0 to 2 exist.
        for (int i = 0; cached && i < 3; ++i)
            QCOMPARE(refreshes.entries.at(i).second, Bytes(cachedImage));
        // The replay goes to the pages only and must not replace the device image.
        QCOMPARE(Bytes(DeviceImageCopy()), imageBefore);
    }

    // A device seen for the first time gets its cache file from the image,
    // after a time-out too, but only under its own name: an image that came
    // from another device is not saved into this one's file.
    void firstVisitWritesTheCache_data()
    {
        QTest::addColumn<bool>("hadCache");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<bool>("dumpFromOtherDevice");
        QTest::addColumn<bool>("written");

        QTest::newRow("first visit") << false << true << true << false << true;
        QTest::newRow("first visit, time-out") << false << true << false << false << true;
        QTest::newRow("cache already there") << true << true << true << false << false;
        QTest::newRow("mouse offline") << false << false << true << false << false;
        QTest::newRow("last dump from another device") << false << true << true << true << false;
    }

    void firstVisitWritesTheCache()
    {
        QFETCH(bool, hadCache);
        QFETCH(bool, online);
        QFETCH(bool, acknowledged);
        QFETCH(bool, dumpFromOtherDevice);
        QFETCH(bool, written);

        // The old cache gets rate 2 and the image below gets 64, so the rate read back tells
        // whether the file was written in this run or left alone.
        FlashDataMap old = DeviceImageCopy();
        old.reportRate = 2;
        if (hadCache)
            QVERIFY(WriteDeviceCache(SelectedCacheName(), old));
        // Sets the two cache names apart, 7/25 for the selected device and 7/21 for the other. In
        // the remaining rows init has set a single name.
        if (dumpFromOtherDevice)
            DeviceLinkState::UseCacheNames(SelectedCacheName(), DeviceCacheName(7, 21));
        DeviceLinkState::MarkOnline(online);
        DeviceLinkState::MarkPagesRefreshed(acknowledged, acknowledged, acknowledged);
        {
            ImageLock lock;
            lock->reportRate = 64;
        }

        UpDataParam notice;
        ModalAnswerer answerer(AdvanceInsideNotice());
        RunNotice(notice);

        FlashDataMap cached;
        const bool present = ReadDeviceCache(SelectedCacheName(), &cached);
        // The file must be there if it was there before or is due to be written. In the offline
        // row and the other-device row, neither holds.
        QCOMPARE(present, hadCache || written);
        if (present)
            QCOMPARE(int(cached.reportRate), written ? 64 : 2);
        // The image isn't saved under the other device's name either.
        QVERIFY(!QFile::exists(DeviceCachePath(DeviceCacheName(7, 21))));
    }

    // The whole import: the file's image reaches the mouse's flash and the
    // image, and every page is refreshed with it.
    void goodFileReachesTheMouse_data()
    {
        QTest::addColumn<int>("extraBytes");
        QTest::newRow("as exported") << 0;
        QTest::newRow("longer image block: the first 10,460 bytes") << 40;
    }

    void goodFileReachesTheMouse()
    {
        QFETCH(int, extraBytes);
        FlashDataMap imported = DeviceImageCopy();
        // Picks a rate the image doesn't have now, so an import that did nothing can't pass.
        imported.reportRate = imported.reportRate == 1 ? 2 : 1;
        // Exactly the model's highest count, the largest value still accepted. One more is refused
        // in the next test.
        imported.dpiLevelCount = quint8(modelLevels);
        imported.liftOffDistance = 2;
        imported.lightMode = 3;
        imported.buttonBindings[2] = ButtonBinding{2, 1, 0};
        QVERIFY(Bytes(imported) != SimWorldScope::ParsedFlash(mouseId));
        // The extra bytes make the block longer than the image. They must be ignored and not cause
        // a refusal.
        const QByteArray imageBlock = Bytes(imported) + QByteArray(extraBytes, '\x5a');

        QTemporaryDir dir;
        UpDataParam notice;
        notice.importPending = true;
        notice.importPath =
            WriteFile(dir, ExportFile(Padded("Revoz"), Padded(modelSensor.toUtf8()), imageBlock));
        RefreshLog refreshes;
        OfflineLog offline;
        qint64 closedAt = -1;
        connect(&notice, &QDialog::finished, this, [&closedAt] { closedAt = TimeSource::NowMs(); });

        ModalAnswerer answerer(AdvanceInsideNotice());
        const qint64 started = RunNotice(notice);

        // One record means that the notice was the only dialog.
        QCOMPARE(answerer.Records().size(), 1); // no InportFail
        QCOMPARE(importResult.load(), 0);
        QVERIFY(!notice.importPending);
        // An import takes the place of the wait for the pages: the notice closes 2500 + 2500 =
        // 5000 ms after the start, although no page has acknowledged.
        QCOMPARE(closedAt - started, qint64(timerDelay + 2500));
        QCOMPARE(Bytes(DeviceImageCopy()), Bytes(imported));
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId), Bytes(imported));
        QCOMPARE(refreshes.Names(), allRefreshes);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(refreshes.entries.at(i).second, Bytes(imported));
        QVERIFY(offline.reports.isEmpty());
    }

    // Every refused file: InportFail with the reason's text, and neither the
    // image nor the mouse changed.
    void refusedFileChangesNothing_data()
    {
        // Result 1 stands for a damaged file or a failed send, and 2 for a file that doesn't fit
        // the selected model. initTestCase runs before the data functions, so the sensor name and
        // level count are ready here.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("failWrites"); // ProtocolDataUpdate fails this often
        QTest::addColumn<int>("result");

        FlashDataMap image = ImageOf(SimWorldScope::ParsedFlash(mouseId));
        image.reportRate = image.reportRate == 1 ? 2 : 1;
        image.dpiLevelCount = 2;
        image.currentDpiLevel = 1;
        const QByteArray good = Bytes(image);
        const QByteArray tag = Padded("Revoz");
        const QByteArray sensor = Padded(modelSensor.toUtf8());
        const QByteArray whole = ExportFile(tag, sensor, good);

        FlashDataMap tooMany = image;
        tooMany.dpiLevelCount = quint8(modelLevels + 1);
        FlashDataMap none = image;
        none.dpiLevelCount = 0;
        QByteArray randomBytes(4096, '\0');
        // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
        // unsigned arithmetic wraps around by definition.
        quint32 seed = 12345;
        for (char &byte : randomBytes) {
            seed = seed * 1103515245u + 12345u;
            byte = char(seed >> 16);
        }

        QTest::newRow("empty file") << QByteArray() << 0 << 1;
        QTest::newRow("truncated in the image") << whole.left(whole.size() - 100) << 0 << 1;
        // Six bytes are the 4-byte length and two bytes of the tag, so the length promises more
        // than the file holds.
        QTest::newRow("truncated in the tag") << whole.left(6) << 0 << 1;
        QTest::newRow("random bytes") << randomBytes << 0 << 1;
        QTest::newRow("tag in other letter case") << ExportFile(Padded("REVOZ"), sensor, good) << 0 << 1;
        // The tag must match as a whole and not just at its start.
        QTest::newRow("tag with more after it") << ExportFile(Padded("Revoz2"), sensor, good) << 0 << 1;
        QTest::newRow("short image block") << ExportFile(tag, sensor, good.left(good.size() - 1)) << 0 << 1;
        QTest::newRow("no image block") << ExportFile(tag, sensor, QByteArray()) << 0 << 1;
        QTest::newRow("another model's sensor") << ExportFile(tag, Padded("3395"), good) << 0 << 2;
        // The model is told before the image is read: cut short, it is still another model's.
        const QByteArray otherModel = ExportFile(tag, Padded("3395"), good);
        QTest::newRow("another model's, truncated in the image") << otherModel.left(otherModel.size() - 100) << 0 << 2;
        QTest::newRow("another model's, short image block")
            << ExportFile(tag, Padded("3395"), good.left(good.size() - 1)) << 0 << 2;
        QTest::newRow("another model's, no image block") << ExportFile(tag, Padded("3395"), QByteArray()) << 0 << 2;
        // 4 + 12 + 6 = 22 bytes: the whole tag block, the sensor's length and two bytes of its
        // name. An unfinished name counts as damage, result 1, and not as another model's.
        QTest::newRow("truncated in the sensor name") << whole.left(4 + tag.size() + 6) << 0 << 1;
        // The added "x" keeps the name different even if the sensor's name has no letters to
        // change.
        QTest::newRow("sensor in other letter case")
            << ExportFile(tag, Padded(modelSensor.toLower().toUtf8() + "x"), good) << 0 << 2;
        // One level over the limit that the good import reaches exactly.
        QTest::newRow("more levels than the model has") << ExportFile(tag, sensor, Bytes(tooMany)) << 0 << 2;
        QTest::newRow("no level at all") << ExportFile(tag, sensor, Bytes(none)) << 0 << 2;
        // Damage a real export can carry: bytes the program reads holding
        // values it never gives (each field's rules: tst_configexportfile).
        FlashDataMap fastClick = image;
        fastClick.fastClickFlags = 0xFF;
        QTest::newRow("fast-click byte 0xFF") << ExportFile(tag, sensor, Bytes(fastClick)) << 0 << 1;
        FlashDataMap macro = image;
        // Button 3 plays the record with the same index. The name length 4 and the event count 2
        // fit what is filled in, so the refusal comes from an event and not from a wrong length.
        macro.buttonBindings[3] = ButtonBinding{6, 3, 1};
        MacroRecord &record = macro.macroRecords[3];
        record.nameLength = 4;
        std::memcpy(record.name, "Fire", 4);
        record.eventCount = 2;
        record.events[0] = MacroEvent{0, 1, 0x04, 50};
        record.events[1] = MacroEvent{1, 0x41, 0x04, 0};
        QTest::newRow("macro event of no kind") << ExportFile(tag, sensor, Bytes(macro)) << 0 << 1;
        // The export itself with a few of its bytes changed (offsets in the
        // file: the image starts at 36).
        const auto changed = [&whole](std::initializer_list<QPair<int, char>> bytes) {
            // The copy detaches when it is first written to, so whole stays intact for the rows
            // that follow.
            QByteArray file = whole;
            for (const auto &byte : bytes)
                file[byte.first] = byte.second;
            return file;
        };
        // Offsets 84 to 86 in the file are bytes 48 to 50 of the image, as 84 - 36 = 48.
        QTest::newRow("DPI level 1 at 102,400 DPI")
            << changed({{84, '\xFF'}, {85, '\xFF'}, {86, '\xEE'}}) << 0 << 1;
        QTest::newRow("a byte of a macro record no button plays") << changed({{5000, '\xFF'}}) << 0 << 1;
        // XOR with 0xFF flips each bit, so the byte is sure to change whatever it was. The offset
        // is byte 164 of the image.
        QTest::newRow("a byte of the left button's unused key sequence")
            << changed({{200, char(whole.at(200) ^ 0xFF)}}) << 0 << 1;
        // The one row with a good file: the send itself is made to fail, and the result is 1
        // again.
        QTest::newRow("the mouse refuses the image") << whole << 1 << 1;
    }

    void refusedFileChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, failWrites);
        QFETCH(int, result);

        const QByteArray imageBefore = Bytes(DeviceImageCopy());
        const QByteArray flashBefore = SimWorldScope::Flash(mouseId);
        if (failWrites)
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", failWrites));
        QTemporaryDir dir;
        UpDataParam notice;
        notice.importPending = true;
        notice.importPath = WriteFile(dir, file);
        RefreshLog refreshes;
        OfflineLog offline;

        ModalAnswerer answerer(AdvanceInsideNotice());
        RunNotice(notice);

        QCOMPARE(importResult.load(), result);
        // InportFail and the notice itself.
        QCOMPARE(answerer.Records().size(), 2);
        const ModalRecord &fail = answerer.Records().first(); // recorded before the notice's own answer returns
        QCOMPARE(fail.dialog, QString("InportFail"));
        const QString reason = LanguageText(keyTexts, 0, result == 1 ? "DialogConfigError" : "DialogEConfigMismatch");
        // An empty reason would be found in any text, and the next check would prove nothing.
        QVERIFY(!reason.isEmpty());
        QVERIFY2(fail.text.contains(reason), qPrintable(fail.text));
        QVERIFY(!notice.importPending);
        QCOMPARE(Bytes(DeviceImageCopy()), imageBefore);
        QCOMPARE(SimWorldScope::Flash(mouseId), flashBefore);
        QVERIFY(refreshes.entries.isEmpty());
        QVERIFY(offline.reports.isEmpty());
        // A file refused for its content must not cause a single send. When the mouse refuses the
        // image there is exactly one, so the send isn't tried again.
        QCOMPARE(CallsOf("ProtocolDataUpdate"), failWrites);
    }

    // The mouse switched off or its receiver unplugged while the import
    // waits to send: the user is told the device went away, as the offline
    // notice tells it, not that the file was wrong (also when the device
    // list has meanwhile dropped the selection, as its hot-plug callback
    // does when nothing is left), and neither the image, the mouse nor the
    // cache file changes.
    void importMeetsAGoneMouse_data()
    {
        QTest::addColumn<bool>("unplugReceiver");
        QTest::addColumn<bool>("selectionDropped");
        QTest::newRow("mouse switched off") << false << false;
        QTest::newRow("receiver unplugged") << true << false;
        QTest::newRow("receiver unplugged, the device list heard it") << true << true;
    }

    void importMeetsAGoneMouse()
    {
        QFETCH(bool, unplugReceiver);
        QFETCH(bool, selectionDropped);
        // Kept because initTestCase selects the device once for the whole run, and one row here
        // drops the selection.
        const DeviceAllInfo selected = SelectedDevice();
        FlashDataMap imported = DeviceImageCopy();
        imported.reportRate = imported.reportRate == 1 ? 2 : 1;
        imported.dpiLevelCount = 2;
        imported.currentDpiLevel = 1;
        // Written from the current image, which differs from the imported one in its rate, so a
        // cache changed by the failed import would show.
        QVERIFY(WriteDeviceCache(SelectedCacheName(), DeviceImageCopy()));
        QByteArray cacheBefore;
        {
            QFile cache(DeviceCachePath(SelectedCacheName()));
            QVERIFY(cache.open(QIODevice::ReadOnly));
            cacheBefore = cache.readAll();
        }
        const QByteArray imageBefore = Bytes(DeviceImageCopy());
        const QByteArray flashBefore = SimWorldScope::Flash(mouseId);

        QTemporaryDir dir;
        UpDataParam notice;
        notice.importPending = true;
        notice.importPath = WriteFile(
            dir, ExportFile(Padded("Revoz"), Padded(modelSensor.toUtf8()), Bytes(imported)));
        RefreshLog refreshes;
        OfflineLog offline;
        bool faulted = false;
        // The fault is set once the notice is open but before the clock moves. The mouse is thus
        // still there when the wait starts and gone when the import is due at 2500 ms.
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog->objectName() == QLatin1String("UpDataParam")) {
                faulted = unplugReceiver ? HidSim_SetPlugged(receiverId, false) : HidSim_SetMousePower(mouseId, false);
                // Waiting comes first in the expression, so it happens even if the switch failed.
                // The clock moves only after the simulator had its chance to settle.
                faulted = HidSim_WaitIdle(eventWaitLimitMs) && faulted;
                if (selectionDropped)
                    DeviceLinkState::Select(DeviceAllInfo());
            }
            return AdvanceInsideNotice()(dialog);
        });
        RunNotice(notice);
        // Put back before the checks, since a failing one returns at once and would leave later
        // tests without a device.
        DeviceLinkState::Select(selected);

        QVERIFY(faulted);
        // The notice alone: a device that went away must not bring up InportFail.
        QCOMPARE(answerer.Dialogs(), QStringList({"UpDataParam"}));
        QCOMPARE(offline.reports.size(), 1);
        QCOMPARE(offline.reports.first().first, 0);
        // The result stays 0, so the loss isn't counted as a damaged or mismatching file. Reason 0
        // in the offline report tells the user instead.
        QCOMPARE(importResult.load(), 0);
        QVERIFY(!notice.importPending);
        QCOMPARE(Bytes(DeviceImageCopy()), imageBefore);
        QCOMPARE(SimWorldScope::Flash(mouseId), flashBefore);
        QVERIFY(refreshes.entries.isEmpty());
        QFile cache(DeviceCachePath(SelectedCacheName()));
        QVERIFY(cache.open(QIODevice::ReadOnly));
        QCOMPARE(cache.readAll(), cacheBefore);
    }

    void missingFileIsRefused()
    {
        UpDataParam notice;
        FlashDataMap out;
        // A marker value: a refused import must leave the caller's image untouched.
        out.reportRate = 77;
        QCOMPARE(notice.ImportConfigFile(QStringLiteral("/nonexistent/config.bin"), &out), 1);
        QCOMPARE(int(out.reportRate), 77);
    }
};

// The notice is a widget, so the tests need the full QApplication that QTEST_MAIN creates here.
QTEST_MAIN(TestWaitNotice)
#include "tst_waitnotice.moc"
