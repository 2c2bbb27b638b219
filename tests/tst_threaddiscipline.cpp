#include "DeviceLinkState.h"

#include <QTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"

// Two threads write and read the shared device state at once, many rounds.
// The checks catch torn copies and lost updates; the suite's thread
// sanitizer build catches any access that bypasses the locks.
namespace {

constexpr int rounds = 20000;

// Runs both bodies at once, each on a thread of its own.
void RunTogether(const std::function<void()> &first, const std::function<void()> &second)
{
    std::atomic<int> ready{0};
    auto start = [&ready](const std::function<void()> &body) {
        return std::thread([&ready, &body] {
            ++ready;
            while (ready.load() < 2) {
            }
            body();
        });
    };
    std::thread a = start(first);
    std::thread b = start(second);
    a.join();
    b.join();
}

bool AllBytesEqual(const unsigned char *bytes, size_t count)
{
    for (size_t i = 1; i < count; ++i) {
        if (bytes[i] != bytes[0])
            return false;
    }
    return true;
}

quint32 ImageCounter(const FlashDataMap &image)
{
    quint32 counter;
    std::memcpy(&counter, &image.macroRecords[0], sizeof counter);
    return counter;
}

} // namespace

class TestThreadDiscipline : public QObject
{
    Q_OBJECT

private slots:
    void init() { DeviceLinkState::Reset(); }

    // Both threads change the image in place (a counter and a whole region)
    // and take copies; no increment is lost and no copy is half old, half new.
    void imageChangesAndCopies()
    {
        std::atomic<int> tornCopies{0};
        auto body = [&](unsigned char fill) {
            for (int i = 0; i < rounds; ++i) {
                {
                    ImageLock lock;
                    quint32 counter = ImageCounter(lock.Image()) + 1;
                    std::memcpy(static_cast<void *>(lock->macroRecords), &counter, sizeof counter);
                    std::memset(static_cast<void *>(lock->keySequences), fill, sizeof(FlashDataMap::keySequences));
                }
                const FlashDataMap copy = DeviceImageCopy();
                if (!AllBytesEqual(reinterpret_cast<const unsigned char *>(copy.keySequences),
                                   sizeof(FlashDataMap::keySequences)))
                    ++tornCopies;
            }
        };
        RunTogether([&] { body(0x11); }, [&] { body(0xEE); });
        QCOMPARE(tornCopies.load(), 0);
        QCOMPARE(ImageCounter(DeviceImageCopy()), quint32(2 * rounds));
    }

    // Both threads change fields of the selected device in place; one also
    // changes two fields together. No change is lost, no read is half done.
    void selectedDeviceFieldUpdates()
    {
        std::atomic<int> tornReads{0};
        RunTogether(
            [&] {
                for (int i = 0; i < rounds; ++i) {
                    SetSelectedDeviceOnline(i % 2 == 0); // written: the test's subject
                    UpdateSelectedDevice([](DeviceAllInfo &device) { ++device.driveIndex; }); // written: the test's subject
                }
            },
            [&] {
                for (int i = 0; i < rounds; ++i) {
                    UpdateSelectedDevice([i](DeviceAllInfo &device) { // written: the test's subject
                        device.vid = device.pid = QString::number(i);
                        ++device.driveIndex;
                    });
                    const DeviceAllInfo read = SelectedDevice();
                    if (read.vid != read.pid)
                        ++tornReads;
                }
            });
        QCOMPARE(tornReads.load(), 0);
        QCOMPARE(SelectedDevice().driveIndex, 2 * rounds);
    }

    // The data callback sets the firmware version while the classification
    // refreshes the whole record from an enumeration without versions: the
    // refresh never puts back a version older than the last one set.
    void classificationKeepsLatestVersion()
    {
        DeviceAllInfo start;
        start.path = QStringLiteral("/dev/hidraw1");
        DeviceLinkState::Select(start);

        std::atomic<int> tornReads{0};
        RunTogether(
            [&] {
                for (int i = 0; i < rounds; ++i)
                    SetSelectedDeviceFirmwareVersion(VersionText(i)); // written: the test's subject
            },
            [&] {
                for (int i = 0; i < rounds; ++i) {
                    DeviceAllInfo record = start;
                    record.vid = record.pid = QString::number(i);
                    record.online = i % 2 == 0;
                    ReplaceSelectedDeviceKeepingVersions(record); // written: the test's subject
                    const DeviceAllInfo read = SelectedDevice();
                    if (read.vid != read.pid)
                        ++tornReads;
                }
            });
        QCOMPARE(tornReads.load(), 0);
        QCOMPARE(SelectedDevice().firmwareVersion, VersionText(rounds - 1));
    }

    // The indication mode is set while the library's answer replaces the
    // whole record: every read is one whole record, never a mix.
    void dongleRecordModeAndWholeRecord()
    {
        // The answers carry the mode read before them: start from a valid
        // mode, so that an answer read before the first mode was set (and
        // stored after the last) leaves a valid one too.
        DeviceLinkState::UseReceiverLedMode(1);
        std::atomic<int> tornReads{0};
        RunTogether(
            [&] {
                for (int i = 0; i < rounds; ++i) {
                    const DongleRGB sent = SetDongleLedMode(uint8_t(1 + i % 3)); // written: the test's subject
                    if (!AllBytesEqual(sent.data, sizeof sent.data))
                        ++tornReads;
                }
            },
            [&] {
                for (int i = 0; i < rounds; ++i) {
                    DongleRGB answer = DongleRgb();
                    std::memset(answer.data, i & 0xFF, sizeof answer.data);
                    SetDongleRgb(answer); // written: the test's subject
                    const DongleRGB read = DongleRgb();
                    if (!AllBytesEqual(read.data, sizeof read.data) || read.ledMode > 3)
                        ++tornReads;
                }
            });
        QCOMPARE(tornReads.load(), 0);
        const DongleRGB end = DongleRgb();
        QVERIFY(end.ledMode >= 1 && end.ledMode <= 3);
    }

    // The hot-plug code sets the path while the Worker and the report thread
    // take their copies of it: every copy is one whole path.
    void devicePathCopies()
    {
        const QByteArray first("/dev/hidraw-first");
        const QByteArray second("/dev/hidraw-second-and-longer");
        DeviceLinkState::UsePath(first);
        std::atomic<int> badReads{0};
        RunTogether(
            [&] {
                for (int i = 0; i < rounds; ++i)
                    SetCurrentDevicePath(i % 2 ? first : second); // written: the test's subject
            },
            [&] {
                for (int i = 0; i < rounds; ++i) {
                    const QByteArray path = CurrentDevicePath();
                    if (path != first && path != second)
                        ++badReads;
                }
            });
        QCOMPARE(badReads.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestThreadDiscipline)
#include "tst_threaddiscipline.moc"
