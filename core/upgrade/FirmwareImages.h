#pragma once

#include <QString>

#include <atomic>

// Finding the firmware image in <program folder>/bin that fits a device.
//
// A file fits when its header (FirmwareImageHeader) has the image type, CID,
// MID and name asked for (an empty name fits nothing). Files are taken in
// name order, case ignored; files shorter than a header are passed over.
// Whether a fitting file counts depends on its version against the device's
// current version text (empty: none known); neither rule asks whether the
// image is newer, any difference counts:
//   repair form    every fitting image whose version text differs, or any
//                  when no version is known;
//   settings form  the same, except that texts which differ but read as the
//                  same decimal number (1.5 and 1.50; texts that are no number
//                  read 0, so 1.0A and 1.0B too) end the whole scan there,
//                  with the answer so far.
// Each scan empties its form's list first; every image that counts replaces
// the list's content, so the last one stays queued. A file that cannot be
// opened ends the scan at once with false (an image already queued stays).

enum class FirmwareScanForm {
    Settings, // fills upgradeImageList
    Repair,   // fills repairImageList
};

// True when an image was queued.
bool ScanFirmwareImages(FirmwareScanForm form, quint8 imageType, const QString &currentVersion,
                        const QString &imageName, quint8 cid, quint8 mid);

// The settings rule without queuing anything; false at once for an empty
// current version.
bool HasFirmwareImage(quint8 imageType, const QString &currentVersion, const QString &imageName,
                      quint8 cid, quint8 mid);

// Whether bin holds another version of the selected device's model: the mouse
// image (type 210, Drive<N>/MM) or the receiver image of the rate class
// (DM, D2M, D4M, D8M); a receiver with another rate class gives false without
// looking at the folder. Sets modelCid.
bool CheckFirmwareUpdate(int imageType, const QString &currentVersion, int receiverRateClass);

// The 1K receiver's image is looked for even when the model names none; the
// other receivers' only when named.
bool ReceiverImageWanted(int receiverRateClass, const QString &imageName);

// <program folder>/bin
QString FirmwareFolder();

// The upgrade's program-wide values: the rate class the firmware checks
// settled on (0: no receiver known), Option/CID and Drive<N>/MID as numbers.
extern std::atomic<int> rateClass;
extern std::atomic<int> modelCid;
extern std::atomic<int> modelMid;
