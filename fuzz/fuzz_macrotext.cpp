// A macro text file through its three readers: the record sent to the mouse
// (ReadMacroFile), the cycle line (ReadMacroCycle) and the macro page's
// loading of the file into its event list; the events the page shows are
// the events the mouse gets, or the input is a finding.
#include "FuzzSupport.h"

#include "core/device/DeviceGlobals.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroNames.h"
#include "core/files/UserFolderTree.h"
#include "macro/Macro.h"

#include <QListWidget>
#include <QModelIndex>

#include <cstdlib>
#include <cstring>

namespace {
const QString macroName = QStringLiteral("fuzzed");
Macro *page = nullptr;
QListWidget *eventList = nullptr;
QString macroPath;

// The record of the rows the page shows, as a button playing the macro
// would get it from them (a file without events still plays one).
MacroRecord RecordOfShownRows()
{
    MacroRowList rows;
    for (int row = 0; row < eventList->count(); ++row)
        rows.append(MacroRow{eventList->item(row)->text(), eventList->item(row)->type()});
    MacroRecord record = MacroEncoding::Encode(macroName, MacroEncoding::StepsOfRows(rows));
    if (record.eventCount == 0)
        record.eventCount = 1;
    return record;
}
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
    eventList = page->findChild<QListWidget *>(QStringLiteral("listWidgetKey"));
    if (!eventList)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::WriteInput(macroPath, data, size))
        return 0;
    const MacroFileRead sent = ReadMacroFile(macroName);
    (void)ReadMacroCycle(macroName);
    // The click on the list's entry, as the user loads the macro.
    QMetaObject::invokeMethod(page, "on_listWidgetHong_clicked", Q_ARG(QModelIndex, QModelIndex()));
    const MacroRecord shown = RecordOfShownRows();
    if (sent.found && std::memcmp(&sent.record, &shown, sizeof shown) != 0)
        abort();
    return 0;
}
