#include "SaveFault.h"

SaveFault::SaveFault(const QString &pathSuffix)
{
    FileSave::SetBeforeCommitHook([this, pathSuffix](const QString &path) {
        if (!path.endsWith(pathSuffix))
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
