#pragma once

#include <QString>
#include <QStringList>

// The repair's program-wide values, one set for every UpDateRepair. All of
// them belong to the GUI thread: the library's upgrade callback only posts
// its packet there. Whether a repair flashing runs is UiState's
// IsRepairRunning, since core reads it too.

// UpdateFailInfo split on "," by the last check (empty parts kept).
extern QStringList updateFailFields;
// A progress packet arrived in the running stage: the buttons do nothing.
extern bool repairProgressSeen;
// 0: the receiver image (211) is being flashed, 1: the mouse image (210).
extern int repairStage;
// 0: the record names the receiver, 1: the mouse.
extern int repairFailedPart;
// 2 when a receiver and a mouse image were both found, else 1.
extern int repairStageCount;
// The record's rate class (1, 2, 4, 8; 0 when none).
extern int repairRateClass;
// The record's CID; the MID of the model group the record names.
extern int repairCid;
extern int repairMid;
// MM of that model group.
extern QString repairMouseImageName;
