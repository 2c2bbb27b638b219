#include "UpgradeService.h"

int UpgradeService::CountBootDevices(const unsigned char *, int)
{
    return 0;
}

bool UpgradeService::Start(const unsigned char *, int, UpgradeCallback, int)
{
    return false;
}
