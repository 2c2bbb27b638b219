// The exported configuration file, as the import reads and checks it
// against the selected model before anything reaches the mouse.
#include "FuzzSupport.h"

#include "core/FlashDataMap.h"
#include "shell/UpDataParam.h"

namespace {
UpDataParam *notice = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartWidgetApplication(argc, argv);
    // The selected device stays the first model of the product data.
    notice = new UpDataParam;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzSupport::ReadInputFile(QStringLiteral("config.bin"), data, size, [](const QString &path) {
        FlashDataMap imported;
        (void)notice->ImportConfigFile(path, &imported);
    });
}
