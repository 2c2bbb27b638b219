// The macro page and the mouse: a macro's record written for the buttons
// that hold it, a record of the mouse read back into an entry and its file,
// and a macro exported to a file and imported again.

#include "macro/Macro.h"
#include "macro/MacroExportFile.h"
#include "macro/MacroPlacement.h"

#include "ui_Macro.h"

#include "core/DeviceGlobals.h"
#include "core/DeviceWriters.h"
#include "core/ImageLock.h"
#include "core/MacroEncoding.h"
#include "core/MacroKeyNames.h"
#include "core/MacroNames.h"
#include "core/PostMsg.h"
#include "core/TimeSource.h"
#include "macro/SameMacro.h"
#include "widgets/FileNameRunner.h"
#include "widgets/KeyNumberLimit.h"

namespace {

// The import places its name-clash notice as if the notice were 110 pixels
// high: 15 pixels below the list's dialogs.
const QPoint importClashOffset = listDialogOffset + QPoint(0, 15);
// The import lets the page's events settle after writing the file.
constexpr int importSettleMs = 500;

const QString exportCaption = QStringLiteral("FileSave");
const QString importCaption = QStringLiteral("SelectFile");
const QString fileFolder = QStringLiteral("G:");
const QString fileFilter = QStringLiteral("File(*.ini)");

bool ValidButton(int button)
{
    return button >= 0 && button < ButtonSlots;
}

} // namespace

void Macro::SlotMacroDownLoadData(const QString &name, int button)
{
    const QString plainName = QString(name).remove(QChar(0));
    if (!deviceWritesEnabled || !ValidButton(button))
        return;
    MacroRecord record;
    if (CurrentMacroName() == plainName && ui->listWidgetHong->currentItem()) {
        MacroRowList rows;
        for (int row = 0; row < ui->listWidgetKey->count(); ++row) {
            const QListWidgetItem *item = ui->listWidgetKey->item(row);
            rows.append(MacroRow{item->text(), item->type()});
        }
        record = MacroEncoding::Encode(plainName, MacroEncoding::StepsOfRows(rows));
    } else {
        // Another macro became current while the buttons waited: the saved
        // file is the macro that was saved.
        bool found = false;
        record = ReadMacroFile(plainName, &found);
        if (!found)
            return;
    }
    const ButtonBinding binding = DeviceImageCopy().buttonBindings[button];
    if (SetButtonMacro(button, binding, record) || !OpenedDeviceOnline())
        return; // offline, the writer has told the user
    // The mouse answers but refused the image: the macros do not fit its
    // memory, and it keeps the old record.
    KeyNumberLimit notice;
    RunPlaced(&notice, listDialogOffset);
}

void Macro::SlotButtonToMacro(const FlashDataMap &image, int button)
{
    if (!ValidButton(button))
        return;
    const MacroRecord &record = image.macroRecords[button];
    const QString name = MacroNames::FromRecord(record);
    // A name that is no file of the macro folder gets no entry and no file.
    if (!MacroNames::IsValid(name))
        return;
    ui->listWidgetKey->clear();
    const QList<QListWidgetItem *> entries =
        ui->listWidgetHong->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!entries.isEmpty()) {
        ui->listWidgetHong->setCurrentItem(entries.first());
    } else {
        const int current = ui->listWidgetHong->currentRow();
        const int row = current < 0 ? ui->listWidgetHong->count() : current + 1;
        ui->listWidgetHong->insertItem(row, name);
        ui->listWidgetHong->setCurrentRow(row);
    }
    const int count = qMin(int(record.eventCount), MacroRecord::maxEvents);
    for (int i = 0; i < count; ++i) {
        const MacroEvent &event = record.events[i];
        AppendKeyItem(event.kind == EventMouseButtonBit ? MacroKeyNames::MouseButtonName(event.code)
                                                        : MacroKeyNames::UsageToKeyName(event.code, event.kind),
                      event.action == EventPress);
        if (i + 1 < count)
            AppendDelayItem(event.delay);
    }
    AppendEventsToMacroFile(name);
    ui->listWidgetHong->setCurrentRow(-1);
    PostMsg::GetInstance()->EmitSigAddMacroButton();
    ui->listWidgetKey->clear();
}

void Macro::ExPortMacro()
{
    const QString path = FileNameRunner::SaveFileName(this, exportCaption, fileFolder, fileFilter);
    if (path.isEmpty())
        return;
    QVector<MacroExportFile::Row> rows;
    for (int row = 0; row < ui->listWidgetKey->count(); ++row) {
        const QListWidgetItem *item = ui->listWidgetKey->item(row);
        rows.append(MacroExportFile::Row{item->text(), item->icon(), item->type()});
    }
    // A failed write keeps an earlier file and, like every file operation
    // of the page, tells nothing.
    static_cast<void>(
        MacroExportFile::Write(path, CurrentMacroName(), QString::number(CycleModeValue()), rows));
}

void Macro::InPortMacro()
{
    const QString path = FileNameRunner::OpenFileName(this, importCaption, fileFolder, fileFilter);
    if (path.isEmpty())
        return;
    MacroExportFile::Macro macro;
    const MacroExportFile::ReadResult result = MacroExportFile::Read(path, macro);
    if (result == MacroExportFile::ReadResult::Unreadable || result == MacroExportFile::ReadResult::DamagedHeader)
        return;
    if (HasEntry(macro.name)) {
        SameMacro notice;
        RunPlaced(&notice, importClashOffset);
        return;
    }
    // A wrong tag, a damaged row or a name that is no file of the macro
    // folder adds nothing, silently.
    if (macro.tag != QLatin1String(MacroExportFile::fileTag) || result != MacroExportFile::ReadResult::Whole
        || !MacroNames::IsValid(macro.name))
        return;

    auto *entry = new QListWidgetItem(macro.name);
    ui->listWidgetHong->addItem(entry);
    ui->listWidgetHong->setCurrentItem(entry);
    ui->listWidgetKey->clear();
    for (const MacroExportFile::Row &row : macro.rows) {
        auto *item = new QListWidgetItem(row.text, nullptr, row.type == releaseItemType ? releaseItemType : pressItemType);
        item->setIcon(row.icon);
        ui->listWidgetKey->addItem(item);
    }
    // The file is written whole before anything else of the page can run.
    if (!SaveMacroFile(macro.name, QStringList{macro.modeText} + EventLines())) {
        delete entry;
        ui->listWidgetKey->clear();
        return;
    }
    TimeSource::WaitProcessingEvents(importSettleMs);
}
