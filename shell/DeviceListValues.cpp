/*
 * Plain storage: the texts are empty until the page fills them.
 */
#include "shell/DeviceListValues.h"

DeviceAllInfo pairingCandidate;

QString deviceListPictureDir;
// While this is 0, an entry with driveIndex 0 counts as unrecognised.
int deviceListModelCount = 0;

QString connectPromptText;
QString repairNoticeText;
QString offlineTipText;
QString pairTipText;
QString newFirmwareTipText;
