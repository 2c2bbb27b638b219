#include "ReadOnlyFolder.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sets or clears one capability in the calling thread's effective set; it
// stays in the permitted set, so it can be raised again.
bool SetEffective(int capability, bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 bit = 1u << (capability % 32);
    __u32 &effective = data[capability / 32].effective;
    effective = on ? (effective | bit) : (effective & ~bit);
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : path(path)
{
    ::chmod(QFile::encodeName(path).constData(), 0555);
    if (::geteuid() == 0)
        overrideDropped = SetEffective(CAP_DAC_OVERRIDE, false);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (overrideDropped)
        SetEffective(CAP_DAC_OVERRIDE, true);
    ::chmod(QFile::encodeName(path).constData(), 0755);
}
