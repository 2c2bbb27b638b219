// The macro list and the macro files: loading on a click, Save, New, Rename,
// Delete and the list's menus.

#include "macro/Macro.h"
#include "macro/MacroPlacement.h"
#include "macro/MacroRecordingFlag.h"

#include "ui_Macro.h"

#include <QButtonGroup>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/device/PostMsg.h"
#include "core/base/TimeSource.h"
#include "macro/DeleteConfirm.h"
#include "macro/QuestionDialog.h"
#include "macro/SameMacro.h"
#include "widgets/ComboBoxStyle.h"

namespace {

// Other events of the page run before Save reports to the buttons.
constexpr int saveSettleMs = 100;

} // namespace

QString Macro::MenuMacro() const
{
    return menuMacro.isEmpty() ? shownMacro : menuMacro;
}

void Macro::RunForMenuEntry(const QString &name, void (Macro::*action)())
{
    menuMacro = name;
    (this->*action)();
    menuMacro.clear();
}

bool Macro::HasEntry(const QString &name) const
{
    return EntryNamed(name) != nullptr;
}

QListWidgetItem *Macro::EntryNamed(const QString &name) const
{
    return ui->listWidgetHong->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).value(0);
}

void Macro::on_listWidgetHong_clicked(const QModelIndex &)
{
    // A click reloads even the macro on display.
    ShowCurrentEntry();
}

void Macro::CurrentEntryChanged(QListWidgetItem *current)
{
    // The list makes its first entry current, unselected, when it takes the
    // focus without one: nothing the user sees as chosen.
    if (!current || !current->isSelected() || current->text() == shownMacro)
        return;
    ShowCurrentEntry();
}

void Macro::KeepShownEntrySelected()
{
    // Only a choice taken off leaves nothing chosen: a press on another
    // entry chooses that one, and shows it.
    if (!MacroShown() || !ui->listWidgetHong->selectedItems().isEmpty())
        return;
    if (QListWidgetItem *shown = EntryNamed(shownMacro))
        shown->setSelected(true);
}

void Macro::ShowCurrentEntry()
{
    SetSaveActive(false);
    ui->listWidgetKey->clear();
    LoadMacroFile();
}

bool Macro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->listWidgetHong->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        return true;
    return QWidget::eventFilter(watched, event);
}

void Macro::LoadMacroFile()
{
    const QListWidgetItem *entry = ui->listWidgetHong->currentItem();
    if (!entry)
        return;
    shownMacro = entry->text();
    currentMacroFile = macroFolder + QLatin1Char('/') + shownMacro + QStringLiteral(".ini");
    ShowMacroFile(shownMacro);
}

void Macro::ShowMacroFile(const QString &name)
{
    ui->listWidgetKey->clear();
    std::optional<int> mode;
    MacroRowList rows;
    if (!ReadMacroFileRows(name, mode, rows))
        return;
    if (mode) {
        // Shown as the file holds it, not changed by the user.
        const QSignalBlocker blockModes(cycleModeGroup);
        const QSignalBlocker blockCount(ui->NumberEdit);
        ApplyCycleMode(*mode);
    }
    for (const MacroRow &row : qAsConst(rows))
        ui->listWidgetKey->addItem(NewRowItem(row));
}

bool Macro::ReadMacroFileRows(const QString &name, std::optional<int> &mode, MacroRowList &rows) const
{
    // The event lines are read as the mouse's record reads them: the list
    // shows every event a button holding the macro plays.
    QStringList lines;
    if (!ReadMacroFileLines(name, lines))
        return false;
    if (!lines.isEmpty())
        mode = MacroEncoding::CycleOfLine(lines.takeFirst());
    rows += MacroEncoding::RowsOfFileLines(lines);
    return true;
}

void Macro::ApplyCycleMode(int value)
{
    if (value == MacroEncoding::untilReleasedCycle) {
        ui->ReUntilLoose->setChecked(true);
    } else if (value == MacroEncoding::untilAnyPressedCycle) {
        ui->ReUntilClick->setChecked(true);
    } else if (value == MacroEncoding::untilPressedAgainCycle) {
        ui->ReUntil->setChecked(true);
    } else {
        ui->ReNumber->setChecked(true);
        ui->NumberEdit->setValue(MacroEncoding::CycleOfValue(value));
    }
}

int Macro::CycleModeValue() const
{
    if (ui->ReUntilLoose->isChecked())
        return MacroEncoding::untilReleasedCycle;
    if (ui->ReUntilClick->isChecked())
        return MacroEncoding::untilAnyPressedCycle;
    if (ui->ReUntil->isChecked())
        return MacroEncoding::untilPressedAgainCycle;
    return ui->NumberEdit->value();
}

MacroRowList Macro::EventRows() const
{
    MacroRowList rows;
    for (int row = 0; row < ui->listWidgetKey->count(); ++row) {
        const QListWidgetItem *item = ui->listWidgetKey->item(row);
        rows.append(MacroRow{item->text(), item->type()});
    }
    return rows;
}

QStringList Macro::EventLines() const
{
    return MacroEncoding::FileLines(MacroEncoding::StepsOfRows(EventRows()));
}

bool Macro::SaveMacroFile(const QString &name, const QStringList &lines)
{
    currentMacroFile = macroFolder + QLatin1Char('/') + name + QStringLiteral(".ini");
    return WriteMacroFile(name, lines);
}

bool Macro::CreateEmptyMacroFile(const QString &name)
{
    // Only a new file: whatever stands at the name already (a file the list
    // does not show, a link) is left alone.
    return !MacroNames::Taken(name) && WriteMacroFile(name, {});
}

void Macro::ShowFileFailure(FileNotice::Failure failure)
{
    FileNotice::ShowOver(this, failure, listDialogOffset);
}

void Macro::on_Save_clicked()
{
    if (macroRecordingActive) {
        ShowStopRecordFirst();
        return;
    }
    SetSaveActive(false);
    // The macro on display, wherever the list's cursor stands.
    const QString name = shownMacro;
    if (!MacroShown() || !HasEntry(name))
        return;
    // What the user saves is what the lists show now: a click on another
    // macro while the page waits below must not change it.
    const QStringList lines = QStringList{QString::number(CycleModeValue())} + EventLines();
    if (!SaveMacroFile(name, lines)) {
        // The file keeps the last saved version; the changes stay to be saved.
        SetSaveActive(true);
        ShowFileFailure(FileNotice::Failure::MacroNotSaved);
        return;
    }
    TimeSource::WaitProcessingEvents(saveSettleMs);
    if (eventsChanged) {
        PostMsg::GetInstance()->EmitSigUpDataMacro(name, 0);
        eventsChanged = false;
    }
    if (cycleModeChanged) {
        PostMsg::GetInstance()->EmitSigUpDataMacro(name, 1);
        cycleModeChanged = false;
    }
}

QString Macro::AskMacroName()
{
    QuestionDialog question;
    RunPlaced(&question, listDialogOffset);
    return question.enteredName;
}

void Macro::on_NewHong_clicked()
{
    if (macroRecordingActive) {
        ShowStopRecordFirst();
        return;
    }
    const QString name = AskMacroName();
    // The dialog checks what is typed; the page checks the answer again, as
    // the name becomes a path.
    if (!MacroNames::IsValid(name))
        return;
    if (HasEntry(name) || MacroNames::Taken(name)) {
        SameMacro notice;
        RunPlaced(&notice, listDialogOffset);
        return;
    }
    if (!CreateEmptyMacroFile(name)) {
        ShowFileFailure(FileNotice::Failure::MacroNotCreated);
        return;
    }
    shownMacro = name;
    currentMacroFile = macroFolder + QLatin1Char('/') + name + QStringLiteral(".ini");
    ui->listWidgetHong->addItem(name);
    ui->listWidgetHong->setCurrentRow(ui->listWidgetHong->count() - 1);
    ui->listWidgetKey->clear();
    ui->ReNumber->setChecked(true);
    ui->NumberEdit->setValue(newMacroCount);
}

void Macro::CreateMewMacro()
{
    on_NewHong_clicked();
}

void Macro::RenameMacro()
{
    const QList<QListWidgetItem *> found =
        ui->listWidgetHong->findItems(MenuMacro(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return;
    QListWidgetItem *entry = found.first();
    const QString newName = AskMacroName();
    const QString oldName = entry->text();
    if (!MacroNames::IsValid(newName))
        return;
    if (HasEntry(newName)) {
        SameMacro notice;
        RunPlaced(&notice, listDialogOffset);
        return;
    }
    const FileChange renamed = RenameMacroFile(oldName, newName);
    if (renamed != FileChange::Done) {
        ShowFileFailure(renamed == FileChange::RecordNotKept ? FileNotice::Failure::MacroRecordNotKept
                                                             : FileNotice::Failure::MacroNotRenamed);
        return;
    }
    entry->setText(newName);
    if (shownMacro == oldName) {
        shownMacro = newName;
        currentMacroFile = macroFolder + QLatin1Char('/') + newName + QStringLiteral(".ini");
    }
    PostMsg::GetInstance()->EmitSigMacroRename(oldName, newName);
}

void Macro::on_DeleteHong_clicked()
{
    DeleteNamedMacro(shownMacro);
}

void Macro::DeleteNamedMacro(const QString &name)
{
    if (macroRecordingActive) {
        ShowStopRecordFirst();
        return;
    }
    const QList<QListWidgetItem *> found =
        ui->listWidgetHong->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (name.isEmpty() || found.isEmpty())
        return;
    DeleteConfirm question;
    RunPlaced(&question, listDialogOffset);
    if (!question.confirmed)
        return;
    const FileChange removed = RemoveMacroFile(name);
    if (removed != FileChange::Done) {
        ShowFileFailure(removed == FileChange::RecordNotKept ? FileNotice::Failure::MacroRecordNotKept
                                                             : FileNotice::Failure::MacroNotDeleted);
        return;
    }
    // The macro leaves the page before the buttons hear of it: their reset
    // may tell the mouse is off in a notice, over a list already without it.
    // (name may be shownMacro itself, cleared here.)
    const QString label = macroLabelPrefix + name;
    {
        // The list moves its cursor off the removed entry by itself: that
        // shows nothing.
        const QSignalBlocker blockList(ui->listWidgetHong);
        delete found.first();
        if (name == shownMacro) {
            shownMacro.clear();
            ui->listWidgetKey->clear();
            ui->listWidgetHong->setCurrentRow(-1);
        }
    }
    PostMsg::GetInstance()->EmitSigDeleteMacroButton(label);
}

void Macro::DeleteMacro()
{
    DeleteNamedMacro(MenuMacro());
}

void Macro::on_listWidgetHong_customContextMenuRequested(const QPoint &position)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Dark on the dark page, as the page's open lists are.
    ApplyDropDownMenuStyle(menu);
    const auto add = [this, menu](const QString &text, auto slot) {
        QAction *action = menu->addAction(text, this, slot);
        action->setFont(ui->listWidgetHong->font());
    };
    if (const QListWidgetItem *entry = ui->listWidgetHong->itemAt(position)) {
        // The actions work on the entry under the pointer; the macro on
        // display stays.
        const QString name = entry->text();
        add(exportMenuText, [this, name] { RunForMenuEntry(name, &Macro::ExPortMacro); });
        add(renameMenuText, [this, name] { RunForMenuEntry(name, &Macro::RenameMacro); });
        add(deleteMenuText, [this, name] { RunForMenuEntry(name, &Macro::DeleteMacro); });
    } else {
        add(newMenuText, &Macro::CreateMewMacro);
        add(importMenuText, &Macro::InPortMacro);
    }
    menu->popup(QCursor::pos());
}
