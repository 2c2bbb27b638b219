#pragma once

// The device list's scan: every configured VID and PID pair searched through
// the device library, each device found identified against the Drive<N>
// groups of Config.ini, the result in cardDevices and scannedDevices
// (DeviceListGlobals.h). GUI thread only.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVector>

#include "core/device/DeviceAllInfo.h"
#include "core/link/DeviceClassifier.h"

// The most paths taken from one search.
constexpr int maxPathsPerSearch = 5;

// The paths one search of the finder gives for vid and pid: at most
// maxPathsPerSearch whatever count the library reports (the array is only as
// long as was asked for), null entries skipped.
QList<QByteArray> SearchDevicePaths(const QByteArray &vid, const QByteArray &pid);

// Reads Option/VID and the five PID keys, keeps the PID lists, empties both
// device lists and fills them anew: the searches run VID-major over the
// non-empty items of USB_PID, Wireless_PID, Wireless2_PID, Wireless4_PID and
// Wireless8_PID (repeats kept); the VID items are used as read.
void ScanConfiguredDevices();

// Searches every (vid, pid) pair, VID-major, and appends each listed device to
// both lists.
void EnumerateDevices(const QStringList &vids, const QVector<QString> &pids);

// Identifies one found device: its identity asked up to identityRequests
// times while it answers CID and MID 0. Recognised: cid, mid, kind, wired,
// driveIndex of the first matching Drive<N>, online when the mouse answers.
// Otherwise driveIndex = Option/DeviceTotal (the unrecognised index) with
// wired and the kind from the last answer. False (not listed) only for a
// device that named itself while Option/DeviceTotal is below 1.
bool ValidateDevice(DeviceAllInfo &entry);

// Online state and paired address of card entry index, from a fresh
// online-address report, written into the card entry and its scannedDevices
// record. True when the address is not all zero.
bool RefreshDeviceEntry(int index);

// The same after identifying the card entry again (ValidateDevice). False
// when there is no such card.
bool ReidentifyCardEntry(int index);

// The registry's UpdateFailInfo (left by an upgrade that did not finish) as
// text, a list's items joined with ","; empty when there is none.
QString UpdateFailInfoText();
