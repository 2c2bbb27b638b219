// The one-field writers against the simulated mouse: which bytes each one
// changes, the one update of the whole image, the offline rule with the
// page-filling flags, the rollback of a refused update and refused indexes.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "DeviceLinkState.h"
#include "ScopedFlag.h"
#include "SimWorldScope.h"
#include "TestBytes.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The connection is opened at the receiver's path, while flash contents and power are addressed by
// the mouse's id.
const char *const mouseId = "mouse25";
const char *const receiverId = "receiver4k";

// Image offset -> the bytes expected there after the write.
using Patch = QVector<QPair<int, QByteArray>>;

// Takes a copy of the whole image, so a before-and-after comparison also catches a change outside
// the field under test.
QByteArray ImageBytes()
{
    return Bytes(DeviceImageCopy());
}

// Walks the simulator's call log until HidSim_GetCall reports no further entry. Without a path,
// calls to that function count whatever their path; with one, only calls for exactly that path do.
int CallsOf(const char *function, const char *path = nullptr)
{
    int count = 0;
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i) {
        if (qstrcmp(call.function, function) == 0 && (!path || qstrcmp(call.path, path) == 0))
            ++count;
    }
    return count;
}

// The two levels share no byte value, so records written to the wrong slot or mixed with each
// other show in the comparison.
const DpiLevel levelA{0x21, 0x22, 0x11, 0xA1, 0xA2, 0xA3};
const DpiLevel levelB{0x31, 0x32, 0x33, 0xB1, 0xB2, 0xB3};
const ButtonBinding keyBinding{5, 0, 0};
const ButtonBinding macroBinding{6, 15, 2};

// Sets the first eight bytes only. The function is called once for the write and again for the
// expected patch, so it has to give the same bytes each time.
KeySequence Sequence()
{
    KeySequence sequence;
    const uint8_t keys[] = {0x02, 0xE1, 0x00, 0x04, 0x01, 0x04, 0x00, 0x10};
    std::memcpy(reinterpret_cast<uint8_t *>(&sequence), keys, sizeof keys);
    return sequence;
}

// The first forty bytes count up from 1 to 40, so a macro copied to a shifted offset does not
// match.
MacroRecord Macro()
{
    MacroRecord macro;
    for (int i = 0; i < 40; ++i)
        reinterpret_cast<uint8_t *>(&macro)[i] = uint8_t(i + 1);
    return macro;
}

// One writer call together with what it should cause. The tests below share these rows: patch
// gives the expected image bytes, checksOnline whether one online check is expected, and updates
// whether one ProtocolDataUpdate is. An empty patch means the image must stay as it was.
struct WriterRow {
    QByteArray name;
    std::function<bool()> write;
    Patch patch;
    std::function<void(FlashDataMap &)> prepare; // a mouse state in which the write shows
    bool checksOnline = true;
    bool updates = true;

    WriterRow(const char *name, std::function<bool()> write, Patch patch = {})
        : name(name), write(std::move(write)), patch(std::move(patch))
    {
    }
    // This and the two setters below return the row itself, so they can be chained onto a
    // temporary inside push_back, which copies the row before the temporary ends.
    WriterRow &Prepare(std::function<void(FlashDataMap &)> change)
    {
        prepare = std::move(change);
        return *this;
    }
    WriterRow &NoUpdate()
    {
        updates = false;
        return *this;
    }
    WriterRow &Unchecked()
    {
        checksOnline = false;
        return *this;
    }
};

// Built once, at the first call, and unchanged afterwards. The test tables store indexes into this
// vector, so the data functions and the tests must see the same order.
const std::vector<WriterRow> &Writers()
{
    static const std::vector<WriterRow> rows = [] {
        // Each button has a macro slot of 592 bytes and this is the one for button 15: 0x3DC + 592
        // * 15 = 988 + 8880 = 9868. The start 0x3DC directly follows the sixteen key sequences of
        // 52 bytes, as 0x9C + 52 * 16 = 988.
        const int macroOffset = 0x3DC + 592 * 15;
        std::vector<WriterRow> r;
        r.push_back(WriterRow("CheckDeviceOnline", [] { return CheckDeviceOnline(); }).NoUpdate());
        r.push_back(WriterRow("SetReportRate", [] { return SetReportRate(32); }, {{0x00, Bytes({32})}}));
        // Only the low byte reaches the image: 0x140 is stored as 0x40.
        r.push_back(WriterRow("SetReportRate low byte", [] { return SetReportRate(0x140); }, {{0x00, Bytes({0x40})}}));
        r.push_back(WriterRow("SetCurrentDpiLevel", [] { return SetCurrentDpiLevel(7); }, {{0x02, Bytes({7})}}));
        r.push_back(WriterRow("SetDpiLevelCount", [] { return SetDpiLevelCount(3); }, {{0x01, Bytes({3})}}));
        // Levels take six bytes each from 0x30 on, so level 7 starts at 0x30 + 6 * 7 = 0x5A. The
        // value fills the first three bytes and the colour the last three, which is why the colour
        // of level 0 is at 0x33.
        r.push_back(WriterRow("SetDpiLevelValue", [] { return SetDpiLevelValue(7, 0x41, 0x42, 0x22); },
                              {{0x5A, Bytes({0x41, 0x42, 0x22})}}));
        r.push_back(WriterRow("SetDpiLevelColor", [] { return SetDpiLevelColor(0, 1, 2, 3); },
                              {{0x33, Bytes({1, 2, 3})}}));
        // The first index says where levelB goes and the second where levelA goes: level 1 is at
        // 0x36 and level 4 at 0x48. With 4 as the last argument, the row expects 5 at 0x01, the
        // byte SetDpiLevelCount writes, and 4 at 0x02, the byte SetCurrentDpiLevel writes.
        r.push_back(WriterRow("SwapDpiLevels", [] { return SwapDpiLevels(levelA, levelB, 1, 4, 4); },
                              {{0x48, Bytes(levelA)}, {0x36, Bytes(levelB)}, {0x01, Bytes({5, 4})}}));
        // The same writer through its pointer overload, at the two ends of the level range. The
        // current level is moved to 3 beforehand, so that storing 0 at 0x02 is a real change.
        r.push_back(WriterRow("SwapDpiLevels pointers", [] { return SwapDpiLevels(&levelA, &levelB, 7, 0, 0); },
                              {{0x30, Bytes(levelA)}, {0x30 + 42, Bytes(levelB)}, {0x01, Bytes({1, 0})}})
                        .Prepare([](FlashDataMap &image) { image.currentDpiLevel = 3; }));
        r.push_back(WriterRow("SetLiftOffDistance", [] { return SetLiftOffDistance(3); }, {{0x05, Bytes({3})}}));
        r.push_back(WriterRow("SetDebounceTime", [] { return SetDebounceTime(12); }, {{0x06, Bytes({12})}}));
        r.push_back(WriterRow("SetReleaseDebounce", [] { return SetReleaseDebounce(7); }, {{0x2C, Bytes({7})}}));
        r.push_back(WriterRow("SetWheelDebounce", [] { return SetWheelDebounce(30); }, {{0x2B, Bytes({30})}}));
        r.push_back(WriterRow("SetMotionSync", [] { return SetMotionSync(1); }, {{0x07, Bytes({1})}}));
        r.push_back(WriterRow("SetStraightLine", [] { return SetStraightLine(1); }, {{0x09, Bytes({1})}}));
        r.push_back(WriterRow("SetRippleControl", [] { return SetRippleControl(1); }, {{0x0A, Bytes({1})}}));
        r.push_back(WriterRow("SetSensorMode", [] { return SetSensorMode(1); }, {{0x0E, Bytes({1})}}));
        r.push_back(WriterRow("SetPerformanceMode", [] { return SetPerformanceMode(1); }, {{0x0C, Bytes({1})}}));
        r.push_back(WriterRow("SetPerformanceTime", [] { return SetPerformanceTime(90); }, {{0x0D, Bytes({90})}}));
        // The angle is stored as a two's complement byte, so -5 becomes 256 - 5 = 251 = 0xFB. The
        // 1 after it is the enable byte at 0x10.
        r.push_back(WriterRow("SetAngleAdjust negative", [] { return SetAngleAdjust(-5); },
                              {{0x0F, Bytes({0xFB, 1})}}));
        r.push_back(WriterRow("SetAngleAdjust zero still enables", [] { return SetAngleAdjust(0); },
                              {{0x0F, Bytes({0, 1})}})
                        .Prepare([](FlashDataMap &image) {
                            // Starting from a nonzero angle that is switched off makes both bytes
                            // change: the angle from 7 to 0 and the enable byte from 0 to 1.
                            image.angleAdjust = 7;
                            image.angleAdjustEnabled = 0;
                        }));
        r.push_back(WriterRow("SetKfps20Mode", [] { return SetKfps20Mode(1); }, {{0x2A, Bytes({1})}}));
        r.push_back(WriterRow("SetLightOffTime", [] { return SetLightOffTime(240); }, {{0x08, Bytes({240})}}));
        // A nonzero mode goes to 0x60 and also sets the on byte at 0x63. The LED starts switched
        // off, as otherwise a writer that forgot the on byte could pass.
        r.push_back(WriterRow("SetDpiLedMode on", [] { return SetDpiLedMode(3); },
                              {{0x60, Bytes({3})}, {0x63, Bytes({1})}})
                        .Prepare([](FlashDataMap &image) { image.dpiLedOn = 0; }));
        r.push_back(WriterRow("SetDpiLedMode 0 keeps the mode", [] { return SetDpiLedMode(0); },
                              {{0x63, Bytes({0})}})
                        .Prepare([](FlashDataMap &image) {
                            // Mode 0 only clears the on byte. The patch leaves out 0x60, so the 4
                            // put there must survive the write.
                            image.dpiLedMode = 4;
                            image.dpiLedOn = 1;
                        }));
        r.push_back(WriterRow("SetDpiLedBrightness", [] { return SetDpiLedBrightness(230); }, {{0x61, Bytes({230})}}));
        r.push_back(WriterRow("SetDpiLedSpeed", [] { return SetDpiLedSpeed(9); }, {{0x62, Bytes({9})}}));
        // The light follows the same rule as the DPI LED, with its mode at 0x64 and its on byte at
        // 0x6A.
        r.push_back(WriterRow("SetLightMode on", [] { return SetLightMode(4); },
                              {{0x64, Bytes({4})}, {0x6A, Bytes({1})}})
                        .Prepare([](FlashDataMap &image) { image.lightOn = 0; }));
        r.push_back(WriterRow("SetLightMode 0 keeps the mode", [] { return SetLightMode(0); }, {{0x6A, Bytes({0})}})
                        .Prepare([](FlashDataMap &image) {
                            image.lightMode = 5;
                            image.lightOn = 1;
                        }));
        r.push_back(WriterRow("SetLightColor", [] { return SetLightColor(10, 20, 30); },
                              {{0x65, Bytes({10, 20, 30})}}));
        r.push_back(WriterRow("SetLightSpeed", [] { return SetLightSpeed(7); }, {{0x68, Bytes({7})}}));
        r.push_back(WriterRow("SetLightBrightness", [] { return SetLightBrightness(2); }, {{0x69, Bytes({2})}}));
        r.push_back(WriterRow("SetLightsOffWhileMoving", [] { return SetLightsOffWhileMoving(1); },
                              {{0x0B, Bytes({1})}}));
        // Bindings take three bytes per button, and button 15 is at 0x98; counting back 15 * 3
        // bytes puts button 0 at 0x6B. The last argument is cut to its low byte, so 0x105 is
        // stored as 5.
        r.push_back(WriterRow("SetButtonBinding", [] { return SetButtonBinding(15, 3, 4, 0x105); },
                              {{0x98, Bytes({3, 4, 5})}}));
        // Two separate places change in one update: the binding of button 2 at 0x6B + 3 * 2 =
        // 0x71, and its key sequence at 0x9C + 52 * 2 = 0x104.
        r.push_back(WriterRow("SetButtonKeySequence", [] { return SetButtonKeySequence(2, keyBinding, Sequence()); },
                              {{0x71, Bytes(keyBinding)}, {0x9C + 52 * 2, Bytes(Sequence())}}));
        r.push_back(WriterRow("SetButtonMacro",
                              [] {
                                  const MacroRecord macro = Macro();
                                  return SetButtonMacro(15, &macroBinding, &macro);
                              },
                              {{0x98, Bytes(macroBinding)}, {macroOffset, Bytes(Macro())}}));
        // Has no patch because this call changes no field itself; the update is still expected, as
        // it sends the image as it stands.
        r.push_back(WriterRow("SendDeviceImage", [] { return SendDeviceImage(); }));
        r.push_back(WriterRow("SendDeviceImageUnchecked", [] { return SendDeviceImageUnchecked(); }).Unchecked());
        return r;
    }();
    return rows;
}

// Out-of-range indexes and missing records.
const std::vector<std::pair<const char *, std::function<bool()>>> &RefusedWrites()
{
    // The accepted indexes are 0 to 7 for levels and 0 to 15 for buttons, and these rows step just
    // past either end or pass a null record. A row holds one bad argument, so the refusal can be
    // put down to that argument.
    static const std::vector<std::pair<const char *, std::function<bool()>>> rows = {
        {"SetCurrentDpiLevel -1", [] { return SetCurrentDpiLevel(-1); }},
        {"SetCurrentDpiLevel 8", [] { return SetCurrentDpiLevel(8); }},
        {"SetDpiLevelValue 8", [] { return SetDpiLevelValue(8, 1, 1, 0); }},
        {"SetDpiLevelValue -1", [] { return SetDpiLevelValue(-1, 1, 1, 0); }},
        {"SetDpiLevelColor 8", [] { return SetDpiLevelColor(8, 1, 2, 3); }},
        {"SwapDpiLevels index for first 8", [] { return SwapDpiLevels(levelA, levelB, 0, 8, 0); }},
        {"SwapDpiLevels index for second -1", [] { return SwapDpiLevels(levelA, levelB, -1, 0, 0); }},
        {"SwapDpiLevels current level 8", [] { return SwapDpiLevels(levelA, levelB, 0, 1, 8); }},
        {"SwapDpiLevels no record", [] { return SwapDpiLevels(nullptr, &levelB, 0, 1, 1); }},
        {"SetButtonBinding 16", [] { return SetButtonBinding(16, 1, 1, 0); }},
        {"SetButtonBinding -1", [] { return SetButtonBinding(-1, 1, 1, 0); }},
        {"SetButtonKeySequence 16", [] { return SetButtonKeySequence(16, keyBinding, Sequence()); }},
        {"SetButtonKeySequence no record", [] { return SetButtonKeySequence(0, &keyBinding, nullptr); }},
        {"SetButtonMacro -1", [] { return SetButtonMacro(-1, macroBinding, Macro()); }},
        {"SetButtonMacro 16", [] { return SetButtonMacro(16, macroBinding, Macro()); }},
        {"SetButtonMacro no binding", [] {
             // The macro is a real one, which leaves the null binding as the only ground for
             // refusal.
             const MacroRecord macro = Macro();
             return SetButtonMacro(0, nullptr, &macro);
         }},
    };
    return rows;
}

// The order must match the flag numbers 0, 1 and 2 that offlineIsQuietWhilePageFills uses to pick
// a flag.
const char *const fillingFlagNames[] = {"sensorPageUpdating", "lightPageUpdating", "buttonPageUpdating"};

} // namespace

// Runs the writer rows under different conditions: mouse answering, mouse off, page filling,
// update refused. Each data row gets a fresh simulated world from init(), with the shared image
// loaded from the mouse, so rows do not depend on one another.
class TestDeviceWriters : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SimWorldScope> world;
    // Kept for the whole test because the call log is compared with it and one test reopens the
    // connection with it.
    QByteArray path;

    // The image as the mouse holds it, as after a handshake.
    void LoadImageFromMouse()
    {
        const QByteArray flash = SimWorldScope::ParsedFlash(mouseId);
        ImageLock lock;
        // Copies exactly sizeof(FlashDataMap) bytes, so ParsedFlash has to deliver at least that
        // many. Overwriting the whole image also removes whatever an earlier test left in it.
        std::memcpy(static_cast<void *>(&lock.Image()), flash.constData(), sizeof(FlashDataMap));
    }

    // Image and mouse both in the row's starting state; call log cleared.
    bool Prepare(const WriterRow &row)
    {
        // Changes the image and sends it straight through the library, because the writers refuse
        // to run while the image lock is held. A false result means image and mouse may differ, so
        // callers stop there.
        if (row.prepare) {
            ImageLock lock;
            row.prepare(lock.Image());
            if (!ProtocolDataUpdate(&lock.Image()))
                return false;
        }
        // Cleared only after the preparing update, which would otherwise be counted as the
        // writer's own.
        HidSim_ClearCalls();
        return true;
    }

    // Takes a plain function pointer, so the filters must be lambdas without captures. The stored
    // number is the position in the full Writers() table, not in the filtered selection.
    static void AddWriterRows(bool (*keep)(const WriterRow &))
    {
        QTest::addColumn<int>("row");
        const std::vector<WriterRow> &rows = Writers();
        for (int i = 0; i < int(rows.size()); ++i) {
            if (keep(rows[i]))
                QTest::newRow(rows[i].name.constData()) << i;
        }
    }

private slots:
    // The path has to be in use and the connection open before a writer can reach the mouse. If
    // the start fails, QVERIFY leaves init() and QTest does not run the test function.
    void init()
    {
        world = std::make_unique<SimWorldScope>();
        path = QByteArray(SimWorldScope::Path(receiverId));
        DeviceLinkState::UsePath(path);
        QVERIFY(UsbServerC_Start(path.constData(), path.constData(), nullptr));
        LoadImageFromMouse();
    }

    void cleanup()
    {
        DeviceLinkState::Reset();
        world.reset();
    }

    void writerChangesItsBytesAndSendsTheWholeImage_data()
    {
        AddWriterRows([](const WriterRow &) { return true; });
    }

    void writerChangesItsBytesAndSendsTheWholeImage()
    {
        QFETCH(int, row);
        const WriterRow &writer = Writers()[size_t(row)];
        QVERIFY(Prepare(writer));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        const QByteArray before = ImageBytes();
        QByteArray expected = before;
        // Each patch replaces as many bytes as it holds, so the length stays the same and later
        // offsets remain valid.
        for (const auto &bytes : writer.patch)
            expected.replace(bytes.first, bytes.second.size(), bytes.second);
        // A row whose patch equals the starting state would pass even if the writer did nothing.
        // Such a row needs a Prepare step that sets other values first.
        QVERIFY2(writer.patch.isEmpty() || expected != before, "the row must change something");

        QVERIFY(writer.write());

        QCOMPARE(ImageBytes().toHex(), expected.toHex());
        // A writer that changes several fields must still send just one update.
        QCOMPARE(CallsOf("ProtocolDataUpdate"), writer.updates ? 1 : 0);
        QCOMPARE(CallsOf("UsbFinderC_GetDeviceOnLine"), writer.checksOnline ? 1 : 0);
        // Together with the total above, this shows that the single online check went to the
        // selected path and none to another.
        QCOMPARE(CallsOf("UsbFinderC_GetDeviceOnLine", path.constData()), writer.checksOnline ? 1 : 0);
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId).toHex(), expected.toHex());
        QCOMPARE(offline.count(), 0);
    }

    void offlineWriterChangesNothingAndReportsOnce_data()
    {
        AddWriterRows([](const WriterRow &row) { return row.checksOnline; });
    }

    void offlineWriterChangesNothingAndReportsOnce()
    {
        QFETCH(int, row);
        const WriterRow &writer = Writers()[size_t(row)];
        QVERIFY(Prepare(writer));
        // Switched off only now, since Prepare may have to send an update to the mouse.
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        const QByteArray before = ImageBytes();
        const QByteArray flashBefore = SimWorldScope::Flash(mouseId);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        bool lockHeldAtNotice = false;
        // The lambda runs directly in the emitting thread, so it sees whether the writer still
        // holds the image lock when it gives the notice. A receiver that wants the lock itself
        // depends on it being free by then.
        const QMetaObject::Connection connection = QObject::connect(
            PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo,
            [&lockHeldAtNotice] { lockHeldAtNotice = lockHeldAtNotice || ImageLock::HeldByCurrentThread(); });

        const bool written = writer.write();
        // PostMsg outlives this function while the lambda refers to a local variable, so the
        // connection is cut before the first check that could return early.
        QObject::disconnect(connection);

        QVERIFY(!written);
        QCOMPARE(ImageBytes(), before);
        QCOMPARE(offline.count(), 1);
        // The notice carries one number, which is expected to be 0.
        QCOMPARE(offline.first().first().toInt(), 0);
        QVERIFY(!lockHeldAtNotice);
        QCOMPARE(CallsOf("ProtocolDataUpdate"), 0);
        QCOMPARE(SimWorldScope::Flash(mouseId), flashBefore);
    }

    void offlineIsQuietWhilePageFills_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("flag");
        const std::vector<WriterRow> &rows = Writers();
        for (int flag = 0; flag < 3; ++flag) {
            for (int i = 0; i < int(rows.size()); ++i) {
                if (rows[size_t(i)].checksOnline)
                    QTest::addRow("%s, %s", fillingFlagNames[flag], rows[size_t(i)].name.constData()) << i << flag;
            }
        }
    }

    void offlineIsQuietWhilePageFills()
    {
        QFETCH(int, row);
        QFETCH(int, flag);
        const WriterRow &writer = Writers()[size_t(row)];
        QVERIFY(Prepare(writer));
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        // Exactly one of the three flags is true in each row: for flag 1 they are set to false,
        // true and false.
        const ScopedFlag sensorFilling(sensorPageUpdating, flag == 0);
        const ScopedFlag lightFilling(lightPageUpdating, flag == 1);
        const ScopedFlag buttonFilling(buttonPageUpdating, flag == 2);
        const QByteArray before = ImageBytes();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        QVERIFY(!writer.write());

        QCOMPARE(ImageBytes(), before);
        QCOMPARE(offline.count(), 0);
    }

    void placeholderPathIsOffline()
    {
        // The mouse is still switched on here; the path alone makes the writers treat it as
        // offline.
        DeviceLinkState::UsePath(QByteArrayLiteral("a"));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        const QByteArray before = ImageBytes();
        QVERIFY(!CheckDeviceOnline());
        QVERIFY(!SetReportRate(16));
        // One notice for each of the two calls; they are not merged into one.
        QCOMPARE(offline.count(), 2);
        QCOMPARE(ImageBytes(), before);
    }

    void uncheckedSendPassesTheRefusalOnQuietly()
    {
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        HidSim_ClearCalls();
        QVERIFY(!SendDeviceImageUnchecked());
        // The update is attempted once even with the mouse off, so the false result comes from the
        // library and not from an online check.
        QCOMPARE(CallsOf("ProtocolDataUpdate"), 1);
        QCOMPARE(CallsOf("UsbFinderC_GetDeviceOnLine"), 0);
        QCOMPARE(offline.count(), 0);
    }

    void refusedUpdateIsTakenBack_data()
    {
        AddWriterRows([](const WriterRow &row) { return row.updates; });
    }

    void refusedUpdateIsTakenBack()
    {
        QFETCH(int, row);
        const WriterRow &writer = Writers()[size_t(row)];
        QVERIFY(Prepare(writer));
        const QByteArray before = ImageBytes();
        const QByteArray flashBefore = SimWorldScope::Flash(mouseId);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // Has to follow Prepare, whose own update would otherwise use up the one planned failure.
        QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
        // Only writers that change the image have something to take back and give this warning;
        // the two plain send calls do not. QTest fails a test whose ignored message never arrives,
        // so a new row's name must begin with Set or Swap exactly when the warning is due.
        if (writer.name.startsWith("Set") || writer.name.startsWith("Swap"))
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");

        QVERIFY(!writer.write());

        QCOMPARE(ImageBytes().toHex(), before.toHex());
        // A refused update is not tried again.
        QCOMPARE(CallsOf("ProtocolDataUpdate"), 1);
        QCOMPARE(SimWorldScope::Flash(mouseId), flashBefore);
        QCOMPARE(offline.count(), 0);
    }

    // The caller of SendDeviceImage changed the byte itself and restores it.
    void sendDeviceImageCarriesTheCallersChange()
    {
        {
            // The inner block frees the lock before the send, which would be refused while this
            // thread still held it.
            ImageLock lock;
            lock->fastClickFlags = 0x03;
        }
        QVERIFY(SendDeviceImage());
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId), ImageBytes());
        QCOMPARE(int(DeviceImageCopy().fastClickFlags), 0x03);

        {
            ImageLock lock;
            lock->fastClickFlags = 0x01;
        }
        QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
        QVERIFY(!SendDeviceImage());
        // The image keeps the caller's 0x01 although the mouse still has 0x03: this call does not
        // undo a change it did not make.
        QCOMPARE(int(DeviceImageCopy().fastClickFlags), 0x01);
        // The flags are the byte at 0x04. The cast to uint8_t keeps a value above 0x7F from
        // turning negative where char is signed.
        QCOMPARE(int(uint8_t(SimWorldScope::ParsedFlash(mouseId).at(0x04))), 0x03);
    }

    void fastClickBitStaysWhenNotTaken_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("mouse");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("flash");
        // The image starts with the right bit, the mouse with none.
        QTest::newRow("set, taken") << true << "answers" << 0x03 << 0x03;
        QTest::newRow("cleared, taken") << false << "answers" << 0x00 << 0x00;
        // Unlike the other setters, this one leaves its change in the image when the mouse does
        // not take it: the image shows both bits, 0x03, while the flash stays at 0x00.
        QTest::newRow("set, mouse off") << true << "off" << 0x03 << 0x00;
        QTest::newRow("set, image refused") << true << "refuses" << 0x03 << 0x00;
    }

    void fastClickBitStaysWhenNotTaken()
    {
        QFETCH(bool, set);
        QFETCH(QString, mouse);
        QFETCH(int, image);
        QFETCH(int, flash);
        {
            ImageLock lock;
            lock->fastClickFlags = rightFastClickBit;
        }
        // The bit is chosen so that the call has an effect: setting adds the left bit to the right
        // one already there, and clearing removes that right one.
        const uint8_t bit = set ? leftFastClickBit : rightFastClickBit;
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        if (mouse == "off")
            QVERIFY(HidSim_SetMousePower(mouseId, false));
        else if (mouse == "refuses")
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));

        QCOMPARE(SetFastClickBit(bit, set), mouse == "answers");

        QCOMPARE(int(DeviceImageCopy().fastClickFlags), image);
        QCOMPARE(int(uint8_t(SimWorldScope::ParsedFlash(mouseId).at(0x04))), flash);
        // With the mouse off, the online check stops the call before an update is sent; a refused
        // image still counts as one call.
        QCOMPARE(CallsOf("ProtocolDataUpdate"), mouse == "off" ? 0 : 1);
        QCOMPARE(offline.count(), mouse == "off" ? 1 : 0);
    }

    void outOfRangeIsRefusedUntouched_data()
    {
        QTest::addColumn<int>("row");
        const auto &rows = RefusedWrites();
        for (int i = 0; i < int(rows.size()); ++i)
            QTest::newRow(rows[size_t(i)].first) << i;
    }

    // With the mouse offline, so that a refusal that slipped through to the
    // online check would show as a notice.
    void outOfRangeIsRefusedUntouched()
    {
        QFETCH(int, row);
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        const QByteArray before = ImageBytes();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        HidSim_ClearCalls();
        // Matches by its ending only, so one pattern covers the warnings of all the rows.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused$"));

        QVERIFY(!RefusedWrites()[size_t(row)].second());

        QCOMPARE(ImageBytes(), before);
        QCOMPARE(offline.count(), 0);
        // Counts calls to any library function, so not even an online check may have been made.
        QCOMPARE(HidSim_CallCount(), 0);
    }

    void writerUnderTheImageLockIsRefused()
    {
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        HidSim_ClearCalls();
        const QByteArray before = ImageBytes();
        {
            ImageLock lock;
            // Registered twice because each entry absorbs one message and both calls below warn.
            // CheckDeviceOnline is refused as well, although it writes nothing.
            QTest::ignoreMessage(QtWarningMsg, "A device writer was called under the image lock; refused");
            QTest::ignoreMessage(QtWarningMsg, "A device writer was called under the image lock; refused");
            QVERIFY(!SetReportRate(16));
            QVERIFY(!CheckDeviceOnline());
        }
        QCOMPARE(HidSim_CallCount(), 0);
        QCOMPARE(ImageBytes(), before);
        QCOMPARE(offline.count(), 0);
    }

    void changeDeviceImageRunsUnderTheLockAndRollsBack()
    {
        const QByteArray before = ImageBytes();
        bool heldDuringChange = false;
        UsbServer_Exit(); // no connection: the library refuses every update
        QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        QVERIFY(!ChangeDeviceImage([&heldDuringChange](FlashDataMap &image) {
            heldDuringChange = ImageLock::HeldByCurrentThread();
            // Overwrites every byte, so the rollback has to bring back the whole image and not
            // just one field.
            std::memset(static_cast<void *>(&image), 0x5A, sizeof image);
        }));
        QVERIFY(heldDuringChange);
        QCOMPARE(ImageBytes(), before);

        // Reopened so that the same function can be seen to succeed: the change then stays in the
        // image and reaches the mouse.
        QVERIFY(UsbServerC_Start(path.constData(), path.constData(), nullptr));
        QVERIFY(ChangeDeviceImage([](FlashDataMap &image) { image.dpiLevelCount = 2; }));
        QCOMPARE(int(DeviceImageCopy().dpiLevelCount), 2);
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId), ImageBytes());
    }
};

QTEST_GUILESS_MAIN(TestDeviceWriters)
#include "tst_devicewriters.moc"
