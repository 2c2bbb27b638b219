#pragma once

// Beside KilledWriterSteps.h (included first): the renames Qt makes through
// renameat2 or a link and a removal, and every removal, are steps too, as a
// macro file's rename and removal are made. Included by one source of the
// executable.

#include "KilledWriterSteps.h"

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    KilledWriterSteps::Step(to);
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int link(const char *from, const char *to) noexcept
{
    KilledWriterSteps::Step(to);
    return int(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int unlink(const char *path) noexcept
{
    KilledWriterSteps::Step(path);
    return int(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}
