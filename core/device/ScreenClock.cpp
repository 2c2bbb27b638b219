#include "core/device/ScreenClock.h"

#include "core/device/DeviceListGlobals.h"
#include "core/device/DeviceSession.h"
#include "platform/hidusb/HIDUsb.h"

#include <numeric>

namespace ScreenClock {

QStringList screenDevicePaths;
QString screenVendorId;

namespace {

// Bytes 0..2: the 16-bit command 10, low byte first, then the date-and-time
// request.
constexpr unsigned char commandLow = 0x0A;
constexpr unsigned char commandHigh = 0x00;
constexpr unsigned char dateTimeRequest = 0x10;
// A reply repeats the report up to the day of the month.
constexpr int echoedBytes = 7;
constexpr unsigned checksumBase = 0x55;
// The interface the search names; the finder ignores it.
constexpr int searchInterface = 1;
constexpr int scanInterval = 600;

} // namespace

Report ClockReport(const QDateTime &local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    Report report{};
    report[0] = commandLow;
    report[1] = commandHigh;
    report[2] = dateTimeRequest;
    report[3] = static_cast<unsigned char>(date.year() >> 8);
    report[4] = static_cast<unsigned char>(date.year() & 0xFF);
    report[5] = static_cast<unsigned char>(date.month());
    report[6] = static_cast<unsigned char>(date.day());
    report[7] = static_cast<unsigned char>(time.hour());
    report[8] = static_cast<unsigned char>(time.minute());
    report[9] = static_cast<unsigned char>(time.second());
    report[10] = static_cast<unsigned char>(date.dayOfWeek());
    return report;
}

unsigned char ComputeReportChecksum(const Report &report)
{
    const unsigned sum = std::accumulate(report.begin(), report.end() - 1, 0u);
    return static_cast<unsigned char>((checksumBase - sum) & 0xFF);
}

bool CheckReportChecksum(const Report &report)
{
    return report.back() == ComputeReportChecksum(report);
}

std::optional<Report> SendReportWithRetry(Report report)
{
    report.back() = ComputeReportChecksum(report);
    for (int attempt = 0; attempt < reportTries; ++attempt) {
        Report reply{};
        // The exchange's own answer says nothing the reply does not: a
        // refused exchange leaves a reply that fails the checks below.
        static_cast<void>(UsbFinderC_ReadWriteDeviceData(report.data(), reply.data(), reportLength));
        if (std::equal(report.begin(), report.begin() + echoedBytes, reply.begin()) && CheckReportChecksum(reply))
            return reply;
    }
    return std::nullopt;
}

bool SendClockTurn(const QDateTime &local)
{
    if (screenDevicePaths.isEmpty())
        return false;
    if (!UsbFinderC_OpenDevice(screenDevicePaths.first().toLatin1().constData()))
        return false;
    return SendReportWithRetry(ClockReport(local)).has_value();
}

void ScanHidPaths()
{
    screenDevicePaths.clear();
    const QByteArray vendor = screenVendorId.toLatin1();
    for (const QString &productId : ConfiguredProductIds()) {
        int count = pathsPerSearch;
        const char *const *paths = UsbFinderC_FindHidDevicesByDeviceId(
            vendor.constData(), productId.toLatin1().constData(), searchInterface, pathsPerSearch, &count);
        // The array is only as long as was asked for, whatever count says.
        const int taken = paths ? qBound(0, count, pathsPerSearch) : 0;
        for (int i = 0; i < taken; ++i) {
            if (paths[i])
                screenDevicePaths.append(QString::fromLatin1(paths[i]));
        }
    }
}

void WatchScreenDevices()
{
    // Refused only for a null callback.
    static_cast<void>(WatchHotPlug(ScanHidPaths, scanInterval));
}

} // namespace ScreenClock
