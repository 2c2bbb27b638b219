// Recording a macro from the keyboard through the page's own copy of the
// keyboard hook.

#include "macro/Macro.h"
#include "macro/MacroPlacement.h"
#include "macro/MacroRecordingFlag.h"

#include "ui_Macro.h"

#include "core/macros/KeyTable.h"
#include "core/device/PostMsg.h"
#include "widgets/KeyNumberLimit.h"

namespace {
// Key events a recording takes at most: the events a record of the mouse
// holds.
constexpr int recordedEventLimit = MacroRecord::maxEvents;
constexpr int noKeyYet = -1;
constexpr int keyReleased = 0;
} // namespace

void Macro::on_StartRecord_clicked()
{
    // Only into the macro on display: an entry the list's cursor merely
    // stands on is no choice.
    if (!MacroShown() || !HasEntry(shownMacro)) {
        ShowSelectMacroFirst();
        return;
    }
    SetEnabled(OptionBoxes(), false);
    PostMsg::GetInstance()->EmitSigStartRecord(0);
    recordedEventCount = 0;
    ui->ChooseEvent->setEnabled(false);
    eventsChanged = true;
    keyboardHook.Install();
    keyboardHook.SetCallback(
        [this](int virtualKey, bool down, bool repeat) { UpdateCapslockTip(virtualKey, down, repeat); });
    ui->StartRecord->hide();
    ui->StopRecord->show();
    macroRecordingActive = true;
    recordFirstEvent = true;
    ui->listWidgetKey->clear();
    SetEnabled(ValueWidgets(), false);
    lastRecordedKey = noKeyYet;
}

void Macro::UpdateCapslockTip(int virtualKey, bool down, bool)
{
    // Times are those of the key events: the hook may report a release a
    // moment after it happened.
    const qint64 age = KeyboardHook::MessageAgeMs();
    if (!macroRecordingActive) {
        recordTimer.startBefore(age);
        return;
    }
    // A held key records one press: its repeats come as the same key.
    if (virtualKey == lastRecordedKey) {
        if (down)
            return;
        lastRecordedKey = keyReleased;
    } else {
        lastRecordedKey = virtualKey;
    }
    if (recordFirstEvent) {
        recordFirstEvent = false;
    } else {
        const qint64 delay =
            ui->AutoInsertDelay->isChecked() ? qMax<qint64>(0, recordTimer.elapsed() - age) : ui->DelayTime->value();
        AppendDelayItem(double(delay));
    }
    recordTimer.startBefore(age);
    QString name;
    if (!KeyTable::FindVirtualKeyNameWithSides(virtualKey, name)) {
        // The delay before it stays; the next key adds none of its own.
        recordFirstEvent = true;
        return;
    }
    ++recordedEventCount;
    AppendKeyItem(name, down);
    if (recordedEventCount >= recordedEventLimit) {
        macroRecordingActive = false;
        recordedEventCount = 0;
        keyboardHook.Uninstall();
        KeyNumberLimit notice;
        RunPlaced(&notice, listDialogOffset);
    }
}

void Macro::on_StopRecord_clicked()
{
    SetEnabled(OptionBoxes(), true);
    PostMsg::GetInstance()->EmitSigStartRecord(1);
    keyboardHook.Uninstall();
    recordedEventCount = 0;
    ui->StopRecord->hide();
    ui->StartRecord->show();
    SetEnabled(ValueWidgets(), true);
    macroRecordingActive = false;
    ui->ChooseEvent->setEnabled(true);
    SetSaveActive(true);
    lastRecordedKey = noKeyYet;
}
