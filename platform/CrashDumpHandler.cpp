#include "platform/CrashDumpHandler.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t maxPath = 4096;
constexpr int maxFrames = 64;

// Prepared by Install, read by the handler. The handler only runs after
// Install has finished writing them (sigaction orders the two).
char dumpFolder[maxPath];
size_t dumpFolderLength = 0;
long localOffsetSeconds = 0;
std::atomic_flag dumpStarted = ATOMIC_FLAG_INIT;

// A stack of its own for the thread that installed the handler, so a stack
// overflow there still gets its dump.
alignas(16) char alternateStack[64 * 1024];

class FdWriter
{
public:
    explicit FdWriter(int fd) : fd(fd) {}

    void Text(const char *text) { Bytes(text, strlen(text)); }

    void Decimal(unsigned long long value)
    {
        char digits[24];
        size_t count = 0;
        do {
            digits[sizeof digits - 1 - count++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        Bytes(digits + sizeof digits - count, count);
    }

    void Signed(long long value)
    {
        if (value < 0) {
            Bytes("-", 1);
            Decimal(0ULL - static_cast<unsigned long long>(value));
        } else {
            Decimal(static_cast<unsigned long long>(value));
        }
    }

    void Hex(unsigned long long value)
    {
        char digits[18] = {'0', 'x'};
        for (int i = 0; i < 16; ++i)
            digits[17 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
        Bytes(digits, sizeof digits);
    }

private:
    void Bytes(const char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t written = write(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            data += written;
            size -= size_t(written);
        }
    }

    int fd;
};

const char *SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long days, long &year, unsigned &month, unsigned &day)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = long(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

void AppendNumber(char *&out, unsigned long value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out += width;
}

// "yyyy_MM_dd_hh_mm_ss.dmp" for the current local time.
void DumpFileName(char *out)
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long local = long(now.tv_sec) + localOffsetSeconds;
    long days = local / 86400;
    long seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    long year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    AppendNumber(out, static_cast<unsigned long>(year), 4);
    *out++ = '_';
    AppendNumber(out, month, 2);
    *out++ = '_';
    AppendNumber(out, day, 2);
    *out++ = '_';
    AppendNumber(out, static_cast<unsigned long>(seconds / 3600), 2);
    *out++ = '_';
    AppendNumber(out, static_cast<unsigned long>(seconds / 60 % 60), 2);
    *out++ = '_';
    AppendNumber(out, static_cast<unsigned long>(seconds % 60), 2);
    memcpy(out, ".dmp", 5);
}

// mkdir for every level of the prepared folder: the user may have removed it.
void CreateDumpFolder()
{
    char partial[maxPath];
    for (size_t i = 1; i <= dumpFolderLength; ++i) {
        if (i == dumpFolderLength || dumpFolder[i] == '/') {
            memcpy(partial, dumpFolder, i);
            partial[i] = '\0';
            mkdir(partial, 0755);
        }
    }
}

void WriteDump(int signal, const siginfo_t *info)
{
    CreateDumpFolder();
    char path[maxPath + 32];
    memcpy(path, dumpFolder, dumpFolderLength);
    path[dumpFolderLength] = '/';
    DumpFileName(path + dumpFolderLength + 1);

    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    FdWriter out(fd);
    out.Text("Veltrane crash dump\nsignal: ");
    out.Decimal(unsigned(signal));
    out.Text(" ");
    out.Text(SignalName(signal));
    out.Text("\ncode: ");
    out.Signed(info ? info->si_code : 0);
    out.Text("\naddress: ");
    out.Hex(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
    out.Text("\nprocess: ");
    out.Decimal(unsigned(getpid()));
    out.Text("\nthread: ");
    out.Decimal(static_cast<unsigned long long>(syscall(SYS_gettid)));
    out.Text("\nbacktrace:\n");
    void *frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

} // namespace

void CrashDumpHandler::Install(const QString &folder)
{
    const QByteArray encoded = QFile::encodeName(folder);
    dumpFolderLength = qMin(size_t(encoded.size()), maxPath - 1);
    memcpy(dumpFolder, encoded.constData(), dumpFolderLength);
    dumpFolder[dumpFolderLength] = '\0';
    localOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();

    // The first backtrace() loads its unwinder, which allocates: do it here,
    // not in the handler.
    void *frames[1];
    backtrace(frames, 1);

    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = &CrashDumpHandler::WriteCrashDump;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals)
        sigaction(signal, &action, nullptr);
}

void CrashDumpHandler::WriteCrashDump(int signal, siginfo_t *info, void *)
{
    // One dump per process: a second thread that crashes meanwhile waits for
    // the first to end the process.
    if (dumpStarted.test_and_set()) {
        for (;;)
            pause();
    }
    WriteDump(signal, info);

    // Die of the same signal, as without the handler: a fault repeats on
    // return, a raised signal is delivered once the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}
