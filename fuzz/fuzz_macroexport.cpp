// The exported macro file, as the macro page's import reads it.
#include "FuzzSupport.h"

#include "macro/MacroExportFile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The rows' icons are pixmaps: they need the GUI application.
    FuzzSupport::StartWidgetApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzSupport::ReadInputFile(QStringLiteral("macro.bin"), data, size, [](const QString &path) {
        MacroExportFile::Macro macro;
        (void)MacroExportFile::Read(path, macro);
    });
}
