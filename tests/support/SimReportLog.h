#pragma once

#include "EventWait.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <functional>

// Records what the device library sends to a report callback, from
// whichever thread it calls. Pass SimReportLog::Callback to UsbServerC_Start.
class SimReportLog
{
public:
    struct Report {
        int event = 0;
        int sequence = 0;
        int status = 0;
        int address = 0;
        int declaredLength = 0; // header bytes 5-6
        QByteArray data;
        uint64_t threadId = 0;
    };

    static void Callback(const unsigned char *header, int headerLength, const unsigned char *data, int dataLength);

    // Forgets the reports and the hook.
    static void Clear();
    static QList<Report> Reports();
    static int Count();
    // Waits (without running an event loop) until count reports are in.
    static bool WaitForCount(int count, int timeoutMs = eventWaitLimitMs);
    // Runs inside the callback, after the report is recorded.
    static void SetHook(std::function<void(const Report &)> hook);
    // The most callbacks that were ever running at the same time.
    static int MostAtOnce();
};
