/*
 * Defines the repair's shared values as they stand before a first check.
 */
#include "settings/RepairGlobals.h"

QStringList updateFailFields;
bool repairProgressSeen = false;
int repairStage = 0;
int repairFailedPart = 0;
int repairStageCount = 1;
int repairRateClass = 0;
int repairCid = 0;
int repairMid = 0;
QString repairMouseImageName;
