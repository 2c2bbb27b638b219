#pragma once

#include <QString>

// A folder the test's thread cannot write while the object lives: its mode
// without write bits. Running as root, which permissions do not stop, the
// constructing thread also sets aside its power to override them (the
// effective CAP_DAC_OVERRIDE), so writes from that thread are refused as
// for any user. Everything is put back when the object goes.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QString path;
    bool overrideDropped = false;
};
