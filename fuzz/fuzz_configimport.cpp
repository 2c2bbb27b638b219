// The exported configuration file, as the import reads and checks it
// against the selected model before anything reaches the mouse.
#include "FuzzSupport.h"

#include "core/config/ConfigExportFile.h"
#include "core/protocol/FlashDataMap.h"

namespace {
ConfigExportFile::Model model;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartCoreApplication(argc, argv);
    // The first model of the product data, as an opened device would give it.
    model = ConfigExportFile::ModelOfDrive(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzSupport::ReadInputFile(QStringLiteral("config.bin"), data, size, [](const QString &path) {
        FlashDataMap imported;
        (void)ConfigExportFile::Read(path, model, &imported);
    });
}
