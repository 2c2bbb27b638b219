#pragma once

#include <QString>

#include <csignal>

// Writes a crash dump when the program dies of a fatal signal (a bad memory
// access, an illegal instruction, an arithmetic fault, an abort), from
// whichever thread it happens on, and then lets the process die of that signal.
//
// The dump is <dumpFolder>/<yyyy_MM_dd_hh_mm_ss>.dmp in local time: the signal,
// the faulting address, the thread and a backtrace, as text. The folder (and
// its parents) is created again when it has been removed. A second crash in
// the same second replaces the earlier file.
//
// Only async-signal-safe calls run in the handler: the folder path and the
// local time offset are prepared by Install. Before Install the system's
// default handling applies.
class CrashDumpHandler
{
public:
    CrashDumpHandler() = default;

    // Installs the handler for the whole process; a handler installed before
    // is dropped. Calling it again changes the folder.
    void Install(const QString &dumpFolder);

private:
    static void WriteCrashDump(int signal, siginfo_t *info, void *context);
};
