#pragma once

#include "SimWorld.h"

#include <QString>

// Keeps what each device holds over a power cycle in a file, as a real one
// keeps it in its flash: a mouse's settings, profile and firmware version, a
// receiver's firmware version and long-range mode (file formats in
// HIDUsbControl.h). The world file gives a device's state only the first
// time it is seen.
class FlashStore
{
public:
    // VELTRANE_SIM_FLASH_DIR, or <home>/AppData/Local/Veltrane/SimFlash.
    static QString Folder();
    static QString FilePath(const std::string &deviceId);

    enum FileUse { WriteFactoryValues, LeaveFile };
    // Fills the mouse's flash, profile and firmware from its file; a missing
    // or refused file gives the model's factory values and the world's
    // firmware, written at once unless the file is to be left as it is (it
    // is then written at the next change).
    static void Load(SimMouse *mouse, FileUse use = WriteFactoryValues);
    // Whether the file took the mouse's flash; when not (a full disk, a
    // path that is a link), it holds the earlier flash and a warning says
    // so. The mouse in memory keeps the change either way: a real mouse's
    // flash does not fail like a disk, so its callers go on.
    [[nodiscard]] static bool Save(const SimMouse &mouse);
    static std::vector<uint8_t> FactoryFlash(uint8_t mid);

    // The same for a receiver's firmware and long-range mode.
    static void Load(SimReceiver *receiver, FileUse use = WriteFactoryValues);
    [[nodiscard]] static bool Save(const SimReceiver &receiver);

private:
    static bool Read(const QString &path, SimMouse *mouse, QString *problem);
    static bool Read(const QString &path, SimReceiver *receiver, QString *problem);
    static bool WriteFile(const QString &path, const QByteArray &bytes);
};
