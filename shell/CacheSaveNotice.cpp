/*
 * Maps the single result NotWritten to the DeviceCacheNotSaved notice.
 */
#include "shell/CacheSaveNotice.h"

#include "widgets/FileNotice.h"

void TellIfCacheNotSaved(QWidget *page, CacheSave result)
{
    if (result == CacheSave::NotWritten)
        FileNotice::ShowOver(page, FileNotice::Failure::DeviceCacheNotSaved);
}
