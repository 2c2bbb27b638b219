/*
 * Both classes set FileSave's before-commit hook and clear it when they go, rather than put an
 * earlier one back.
 */
#include "SaveFault.h"

SaveFault::SaveFault(const QString &pathSuffix, int onlySave)
{
    FileSave::SetBeforeCommitHook([this, pathSuffix, onlySave](const QString &path) {
        // With onlySave 2, the first matching save passes, the second fails and the third passes
        // again; with 0 each match fails.
        if (!path.endsWith(pathSuffix) || (onlySave > 0 && ++seen != onlySave))
            return true;
        ++failed;
        return false;
    });
}

SaveFault::~SaveFault()
{
    FileSave::SetBeforeCommitHook({});
}

SaveObserver::SaveObserver(std::function<void(const QString &path)> observer)
{
    FileSave::SetBeforeCommitHook([observer](const QString &path) {
        observer(path);
        return true;
    });
}

SaveObserver::~SaveObserver()
{
    FileSave::SetBeforeCommitHook({});
}
