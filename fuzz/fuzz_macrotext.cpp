// A macro text file through its three readers: the record sent to the mouse
// (ReadMacroFile), the cycle line (ReadMacroFirstLine) and the macro page's
// loading of the file into its event list.
#include "FuzzSupport.h"

#include "core/DeviceGlobals.h"
#include "core/MacroEncoding.h"
#include "core/MacroNames.h"
#include "core/UserFolderTree.h"
#include "macro/Macro.h"

#include <QListWidget>
#include <QModelIndex>

namespace {
const QString macroName = QStringLiteral("fuzzed");
Macro *page = nullptr;
QString macroPath;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartWidgetApplication(argc, argv);
    UserFolderTree::Create();
    deviceWritesEnabled = true;
    macroPath = MacroNames::FilePath(macroName);
    const uint8_t empty[] = {'1', '\n'};
    if (!FuzzSupport::WriteInput(macroPath, empty, sizeof empty))
        abort();
    // The page lists the folder when it is built: the one entry is the
    // fuzzed file, selected once.
    page = new Macro;
    auto *list = page->findChild<QListWidget *>(QStringLiteral("listWidgetHong"));
    if (!list || list->count() != 1)
        abort();
    list->setCurrentRow(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::WriteInput(macroPath, data, size))
        return 0;
    (void)ReadMacroFile(macroName);
    (void)ReadMacroFirstLine(macroName);
    // The click on the list's entry, as the user loads the macro.
    QMetaObject::invokeMethod(page, "on_listWidgetHong_clicked", Q_ARG(QModelIndex, QModelIndex()));
    return 0;
}
