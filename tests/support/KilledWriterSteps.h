#pragma once

// The steps a killed writer may die before: each write to a regular file,
// each sync and each rename, counted by the test executable's own stand-ins
// for the C library's. Included by one source of such an executable, whose
// child sets KilledWriterSteps::killAtStep (0: none) before it writes.

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KilledWriterSteps {

// The step the child dies at (0: none), and the steps taken so far.
inline int killAtStep = 0;
inline int stepsTaken = 0;

inline void Step()
{
    if (killAtStep > 0 && ++stepsTaken == killAtStep)
        ::raise(SIGKILL);
}

inline bool IsRegularFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace KilledWriterSteps

extern "C" ssize_t write(int fd, const void *buffer, size_t size)
{
    if (KilledWriterSteps::killAtStep > 0 && KilledWriterSteps::IsRegularFile(fd))
        KilledWriterSteps::Step();
    return ::syscall(SYS_write, fd, buffer, size);
}

// The sync before the rename is a step too: a kill inside the commit.
extern "C" int fdatasync(int fd)
{
    if (KilledWriterSteps::killAtStep > 0 && KilledWriterSteps::IsRegularFile(fd))
        KilledWriterSteps::Step();
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd)
{
    if (KilledWriterSteps::killAtStep > 0 && KilledWriterSteps::IsRegularFile(fd))
        KilledWriterSteps::Step();
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    KilledWriterSteps::Step();
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
