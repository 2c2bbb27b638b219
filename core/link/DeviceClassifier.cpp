/*
 * Asks a device for its identity and copies a recognised one into its record. AskDeviceIdentity
 * repeats the request while both CID and MID are 0; RecogniseDevice looks the pair up first and
 * writes the record only when a model is found.
 */
#include "core/link/DeviceClassifier.h"

#include "core/product/ProductModels.h"

AskedIdentity AskDeviceIdentity(const QByteArray &path)
{
    AskedIdentity asked;
    for (int request = 1; request <= identityRequests; ++request) {
        asked.identity = UsbFinderC_GetDeviceInfo(path.constData(), 0);
        if (request == identityRequests)
            break; // the last answer ends the tries whatever it holds
        // One value other than 0 is enough: CID 0 with MID 5 ends the tries.
        if (asked.identity.cid != 0 || asked.identity.mid != 0) {
            asked.named = true;
            break;
        }
    }
    return asked;
}

bool RecogniseDevice(DeviceAllInfo &record, const DeviceIdentity &identity)
{
    const int index = ProductModels::ModelIndexOf(identity.cid, identity.mid);
    if (index < 0)
        return false;
    record.wired = IsWiredKind(identity.kind);
    record.cid = identity.cid;
    record.mid = identity.mid;
    record.deviceKind = identity.kind;
    record.driveIndex = index;
    return true;
}
