#pragma once

// The clock synchronisation of a device with a picture screen: the PC's
// local date and time sent as a 40-byte report through the device library's
// raw report exchange. Dormant: nothing in the program starts it. GUI thread.

#include <QDateTime>
#include <QStringList>

#include <array>
#include <optional>

namespace ScreenClock {

// Bytes of the date-and-time report and of its reply.
constexpr int reportLength = 40;
// Exchanges tried per report before the turn gives up.
constexpr int reportTries = 5;
// The most paths one search of the path scan takes.
constexpr int pathsPerSearch = 8;

using Report = std::array<unsigned char, reportLength>;

// Paths the path scan found; the first one gets the report.
extern QStringList screenDevicePaths;
// The vendor id the path scan searches for; nothing assigns it, so the scan
// asks the library with an empty one.
extern QString screenVendorId;

// Bytes 0..10 from the local date and time (command 0x0A 0x00 0x10, year
// high and low byte, month, day, hour, minute, second, weekday 1 Monday ..
// 7 Sunday); bytes 11..39 zero, the checksum not yet in place.
Report ClockReport(const QDateTime &local);

// (0x55 - sum of every byte but the last) & 0xFF.
unsigned char ComputeReportChecksum(const Report &report);
// The last byte holds the checksum of the others.
bool CheckReportChecksum(const Report &report);

// Stores the checksum in the last byte and tries the exchange up to
// reportTries times: a reply counts when it repeats bytes 0..6 of the report
// and carries a valid checksum. The reply, or nothing after the last try.
std::optional<Report> SendReportWithRetry(Report report);

// One turn of the synchronisation: to the first path, when there is one and
// it opens, the report of local. False when the turn was skipped or every
// try failed.
bool SendClockTurn(const QDateTime &local);

// The hot-plug callback of the synchronisation: screenDevicePaths anew, from
// a search per configured product id under screenVendorId (of the lists the
// device list last read: ConfiguredProductIds, core/device/DeviceListGlobals.h), at
// most pathsPerSearch paths from each whatever count the library reports.
void ScanHidPaths();

// Makes ScanHidPaths the library's hot-plug callback (replacing the device
// list's or the device page's).
void WatchScreenDevices();

} // namespace ScreenClock
