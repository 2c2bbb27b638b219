#pragma once

#include "core/files/FileSave.h"

#include <QString>

// The program's saves fail before their commit, as on a full disk, while the
// object lives: every save, or only those whose path ends with a suffix, or
// only the onlySave-th of those (1 for the first: a disk that fills at that
// moment and has room again after). The saves that failed are counted.
class SaveFault
{
public:
    explicit SaveFault(const QString &pathSuffix = QString(), int onlySave = 0);
    ~SaveFault();
    SaveFault(const SaveFault &) = delete;
    SaveFault &operator=(const SaveFault &) = delete;

    int Failed() const { return failed; }

private:
    int failed = 0;
    int seen = 0;
};

// Runs observer with each saved path just before its commit while the object
// lives; the save goes on.
class SaveObserver
{
public:
    explicit SaveObserver(std::function<void(const QString &path)> observer);
    ~SaveObserver();
    SaveObserver(const SaveObserver &) = delete;
    SaveObserver &operator=(const SaveObserver &) = delete;
};
