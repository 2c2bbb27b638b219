/*
 * Reads the product line's CID, model count and model groups through the Config.ini store, asking
 * it again on each call instead of keeping copies here.
 */
#include "core/ProductModels.h"

#include "core/ConfigIniStore.h"

namespace ProductModels {

QString GroupName(int driveIndex)
{
    // Groups count from 1, so index 0 gives "Drive1".
    return QStringLiteral("Drive%1").arg(driveIndex + 1);
}

int ModelTotal()
{
    return ConfigIniStore::GetInstance()->ReadValue(QStringLiteral("Option"), QStringLiteral("DeviceTotal")).toInt();
}

QString CidText()
{
    return ConfigIniStore::GetInstance()->ReadValue(QStringLiteral("Option"), QStringLiteral("CID"));
}

int Cid()
{
    return CidText().toInt();
}

int ModelIndexOf(int cid, int mid)
{
    ConfigIniStore *config = ConfigIniStore::GetInstance();
    // MIDs are compared only within the product line's own CID.
    if (cid != Cid())
        return -1;
    const int total = ModelTotal();
    for (int index = 0; index < total; ++index) {
        if (config->ReadValue(GroupName(index), QStringLiteral("MID")).toInt() == mid)
            return index;
    }
    return -1;
}

} // namespace ProductModels
