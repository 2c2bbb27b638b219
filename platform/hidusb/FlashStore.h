#pragma once

#include "SimWorld.h"

#include <QString>

// Keeps each mouse's flash in a file, as a real mouse keeps its settings
// over a power cycle (file format in HIDUsbControl.h).
class FlashStore
{
public:
    // VELTRANE_SIM_FLASH_DIR, or <home>/AppData/Local/Veltrane/SimFlash.
    static QString Folder();
    static QString FilePath(const std::string &mouseId);

    enum FileUse { WriteFactoryValues, LeaveFile };
    // Fills the mouse's flash and profile from its file; a missing or
    // refused file gives the model's factory values, written at once unless
    // the file is to be left as it is (it is then written at the next change).
    static void Load(SimMouse *mouse, FileUse use = WriteFactoryValues);
    // Whether the file took the mouse's flash; when not (a full disk, a
    // path that is a link), it holds the earlier flash and a warning says
    // so. The mouse in memory keeps the change either way: a real mouse's
    // flash does not fail like a disk, so its callers go on.
    [[nodiscard]] static bool Save(const SimMouse &mouse);
    static std::vector<uint8_t> FactoryFlash(uint8_t mid);

private:
    static bool Read(const QString &path, const SimMouse &mouse, std::vector<uint8_t> *flash, uint8_t *profile,
                     QString *problem);
};
