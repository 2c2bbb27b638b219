#pragma once

#include "core/files/FileSave.h"

#include <QString>

// The program's saves fail before their commit, as on a full disk, while the
// object lives: every save, or only those whose path ends with a suffix.
// The saves that failed are counted.
class SaveFault
{
public:
    explicit SaveFault(const QString &pathSuffix = QString());
    ~SaveFault();
    SaveFault(const SaveFault &) = delete;
    SaveFault &operator=(const SaveFault &) = delete;

    int Failed() const { return failed; }

private:
    int failed = 0;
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
