// driver_sensor.h as both readers take it: the sensor page's definitions and
// feature lines, and the button page's own list of definitions.

#include "FuzzSupport.h"

#include "buttons/PageSensorDefines.h"
#include "core/product/SensorHeader.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartCoreApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzSupport::ReadInputFile(QStringLiteral("driver_sensor.h"), data, size, [](const QString &path) {
        SensorSupportTexts supportTexts;
        ParseSensorHeader(path, supportTexts);
        // The two lists travel together: one longer than the other is a fault.
        if (sensorDefineNames.size() != sensorDefineValues.size())
            __builtin_trap();
        ClearSensorDefines();
        const PageSensorDefines defines = PageSensorDefines::Read(path);
        if (defines.names.size() != defines.values.size())
            __builtin_trap();
    });
}
