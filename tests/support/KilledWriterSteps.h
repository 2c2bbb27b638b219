#pragma once

// The steps a killed writer may die before: each write to a regular file,
// each sync and each rename, counted by the test executable's own stand-ins
// for the C library's. Included by one source of such an executable, whose
// child sets KilledWriterSteps::killAtStep (0: none) before it writes.
// KilledRemovalSteps.h adds renames under other calls, links and removals.

#include <climits>
#include <cstdio>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KilledWriterSteps {

// The step the child dies at (0: none), and the steps taken so far.
inline int killAtStep = 0;
inline int stepsTaken = 0;
// Where set, called before each step with the path of the file the step
// changes (a write's or a sync's file, a rename's or a link's target, a
// removed file), to check what stands at that moment.
inline void (*watchStep)(const char *path) = nullptr;

inline void Step(const char *path = nullptr)
{
    if (killAtStep <= 0)
        return;
    if (watchStep && path)
        watchStep(path);
    if (++stepsTaken == killAtStep)
        ::raise(SIGKILL);
}

inline bool IsRegularFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// The step of a write or sync to fd, with the path of its file.
inline void FileStep(int fd)
{
    if (killAtStep <= 0 || !IsRegularFile(fd))
        return;
    char link[32];
    char path[PATH_MAX];
    ::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = watchStep ? ::readlink(link, path, sizeof path - 1) : -1;
    if (length >= 0)
        path[length] = '\0';
    Step(length >= 0 ? path : nullptr);
}

} // namespace KilledWriterSteps

extern "C" ssize_t write(int fd, const void *buffer, size_t size)
{
    KilledWriterSteps::FileStep(fd);
    return ::syscall(SYS_write, fd, buffer, size);
}

// The sync before the rename is a step too: a kill inside the commit.
extern "C" int fdatasync(int fd)
{
    KilledWriterSteps::FileStep(fd);
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd)
{
    KilledWriterSteps::FileStep(fd);
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    KilledWriterSteps::Step(to);
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
