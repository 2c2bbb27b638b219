// The macro list and the macro files: loading on a click, Save, New, Rename,
// Delete and the list's menus.

#include "macro/Macro.h"
#include "macro/MacroPlacement.h"

#include "ui_Macro.h"

#include <QButtonGroup>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>

#include "core/MacroEncoding.h"
#include "core/MacroKeyNames.h"
#include "core/MacroNames.h"
#include "core/PageFlags.h"
#include "core/PostMsg.h"
#include "core/TimeSource.h"
#include "macro/DeleteConfirm.h"
#include "macro/QuestionDialog.h"
#include "macro/SameMacro.h"

namespace {

// The cycle-mode line's values of the three boxes without a count.
constexpr int untilReleasedMode = 254;
constexpr int untilAnyPressedMode = 255;
constexpr int untilPressedAgainMode = 253;
constexpr int minimumCount = 1;
constexpr int maximumCount = 250;
// Other events of the page run before Save reports to the buttons.
constexpr int saveSettleMs = 100;

const QString pressAction = QStringLiteral("0");
const QString releaseAction = QStringLiteral("1");

} // namespace

QString Macro::CurrentMacroName() const
{
    const QListWidgetItem *entry = ui->listWidgetHong->currentItem();
    return entry ? entry->text() : QString();
}

bool Macro::HasEntry(const QString &name) const
{
    return !ui->listWidgetHong->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

void Macro::on_listWidgetHong_clicked(const QModelIndex &)
{
    SetSaveActive(false);
    ui->listWidgetKey->clear();
    const QSignalBlocker blockModes(cycleModeGroup);
    const QSignalBlocker blockCount(ui->NumberEdit);
    LoadMacroFile();
}

void Macro::LoadMacroFile()
{
    if (!ui->listWidgetHong->currentItem())
        return;
    ui->listWidgetKey->clear();
    const QString name = CurrentMacroName();
    currentMacroFile = macroFolder + QLatin1Char('/') + name + QStringLiteral(".ini");
    QFile file(MacroNames::FilePath(name));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    bool firstLine = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (firstLine) {
            firstLine = false;
            const int mode = fields.value(0).trimmed().toInt();
            if (mode == untilReleasedMode) {
                ui->ReUntilLoose->setChecked(true);
            } else if (mode == untilAnyPressedMode) {
                ui->ReUntilClick->setChecked(true);
            } else if (mode == untilPressedAgainMode) {
                ui->ReUntil->setChecked(true);
            } else {
                ui->ReNumber->setChecked(true);
                ui->NumberEdit->setValue(mode >= minimumCount && mode <= maximumCount ? mode : minimumCount);
            }
            continue;
        }
        if (fields.size() == 3) {
            // The action field ends the line: a line without its line end,
            // or with anything after the action, is no event.
            const QString action = fields.at(2);
            if (action != pressAction + QLatin1Char('\n') && action != releaseAction + QLatin1Char('\n'))
                continue;
            ui->listWidgetKey->addItem(NewKeyItem(MacroKeyNames::KeyCodeToName(fields.at(0), fields.at(1).toInt()),
                                                  action.startsWith(pressAction)));
        } else if (fields.size() == 1 && MacroEncoding::IsDelayText(fields.at(0))) {
            // Without "ms" the line would be a key row here and a delay in
            // the mouse's record: it is neither.
            auto *delay = NewDelayItem(0);
            delay->setText(QString(fields.at(0)).remove(QLatin1Char('\n')));
            ui->listWidgetKey->addItem(delay);
        }
    }
}

int Macro::CycleModeValue() const
{
    if (ui->ReUntilLoose->isChecked())
        return untilReleasedMode;
    if (ui->ReUntilClick->isChecked())
        return untilAnyPressedMode;
    if (ui->ReUntil->isChecked())
        return untilPressedAgainMode;
    return ui->NumberEdit->value();
}

QStringList Macro::EventLines() const
{
    MacroRowList rows;
    for (int row = 0; row < ui->listWidgetKey->count(); ++row) {
        const QListWidgetItem *item = ui->listWidgetKey->item(row);
        rows.append(MacroRow{item->text(), item->type()});
    }
    return MacroEncoding::FileLines(MacroEncoding::StepsOfRows(rows));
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
    const QString name = CurrentMacroName();
    if (name.isEmpty())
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

QString Macro::AskMacroName(bool rename)
{
    QuestionDialog question;
    question.SetMode(rename);
    RunPlaced(&question, listDialogOffset);
    return question.enteredName;
}

void Macro::on_NewHong_clicked()
{
    if (macroRecordingActive) {
        ShowStopRecordFirst();
        return;
    }
    const QString name = AskMacroName(false);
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
    ui->listWidgetHong->addItem(name);
    ui->listWidgetHong->setCurrentRow(ui->listWidgetHong->count() - 1);
    ui->listWidgetKey->clear();
    ui->ReNumber->setChecked(true);
    ui->NumberEdit->setValue(minimumCount);
}

void Macro::CreateMewMacro()
{
    on_NewHong_clicked();
}

void Macro::RenameMacro()
{
    QListWidgetItem *entry = ui->listWidgetHong->currentItem();
    if (!entry)
        return;
    const QString newName = AskMacroName(true);
    const QString oldName = entry->text();
    if (!MacroNames::IsValid(newName))
        return;
    if (HasEntry(newName)) {
        SameMacro notice;
        RunPlaced(&notice, listDialogOffset);
        return;
    }
    const QString oldPath = MacroNames::FilePath(oldName);
    if (oldPath.isEmpty() || !QFile::rename(oldPath, MacroNames::FilePath(newName)))
        return;
    entry->setText(newName);
    PostMsg::GetInstance()->EmitSigMacroRename(oldName, newName);
}

void Macro::on_DeleteHong_clicked()
{
    if (macroRecordingActive) {
        ShowStopRecordFirst();
        return;
    }
    QListWidgetItem *entry = ui->listWidgetHong->currentItem();
    if (!entry)
        return;
    DeleteConfirm question;
    RunPlaced(&question, listDialogOffset);
    if (!question.confirmed)
        return;
    const QString name = entry->text();
    const QString path = MacroNames::FilePath(name);
    // A file already gone counts as removed.
    if (path.isEmpty() || (!QFile::remove(path) && QFileInfo::exists(path)))
        return;
    PostMsg::GetInstance()->EmitSigDeleteMacroButton(macroLabelPrefix + name);
    delete entry;
    ui->listWidgetKey->clear();
    ui->listWidgetHong->setCurrentRow(-1);
}

void Macro::DeleteMacro()
{
    on_DeleteHong_clicked();
}

void Macro::on_listWidgetHong_customContextMenuRequested(const QPoint &position)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString &text, void (Macro::*slot)()) {
        QAction *action = menu->addAction(text, this, slot);
        action->setFont(ui->listWidgetHong->font());
    };
    if (ui->listWidgetHong->itemAt(position)) {
        add(exportMenuText, &Macro::ExPortMacro);
        add(renameMenuText, &Macro::RenameMacro);
        add(deleteMenuText, &Macro::DeleteMacro);
    } else {
        add(newMenuText, &Macro::CreateMewMacro);
        add(importMenuText, &Macro::InPortMacro);
    }
    menu->popup(QCursor::pos());
}
