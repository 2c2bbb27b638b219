/*
 * Turns a mouse's parsed flash into a typed image, from which LevelDpi decodes a single level.
 */
#include "SensorLevels.h"

#include "SimWorldScope.h"

#include "core/product/DpiConversion.h"

#include <cstring>

namespace SensorLevels {

const char *const buttonNames[8] = {"BlueButton",  "BrightRedButton", "RedButton",      "YellowButton",
                                    "GreenButton", "PurpleButton",    "LightBlueButton", "LightYellowButton"};

FlashDataMap MouseImage(const char *mouseId)
{
    FlashDataMap image;
    const QByteArray flash = SimWorldScope::ParsedFlash(mouseId);
    // A copy outlives the byte array and does not depend on its alignment; the array has to hold
    // at least sizeof image bytes.
    std::memcpy(static_cast<void *>(&image), flash.constData(), sizeof image);
    return image;
}

int LevelDpi(const FlashDataMap &image, int level)
{
    // The number comes from the X code; level has to be a valid index of dpiLevels.
    return DecodeLevelDpi(image.dpiLevels[level].xCode, image.dpiLevels[level].rangeBits);
}

} // namespace SensorLevels
