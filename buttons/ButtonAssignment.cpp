// Giving the selected button a function: every function button of the
// function list and of its sub-pages writes its binding for the button whose
// selector is checked, labels that selector and keeps the function in the
// page model once the mouse took it, and closes the panel.

#include "buttons/Buttoninterface.h"

#include "ui_Buttoninterface.h"

#include <QButtonGroup>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <iterator>

#include "buttons/FireKey.h"
#include "buttons/FireKeyChoice.h"
#include "buttons/GroupKey.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/macros/ConsumerUsages.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/macros/KeySequences.h"
#include "widgets/ButtonGroupChoice.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"

namespace {

// The selectors are tested in the order of the list: StartPause (button 4)
// stands above TopMusic (button 3).
constexpr int selectorTestOrder[] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The assertion compares only the number of entries, so a repeated index would still compile; keep
// the list a permutation of 0 to 15 when changing it.
static_assert(std::size(selectorTestOrder) == ButtonSlots, "every selector once");

// Values of the mouse-button kind.
enum MouseButtonBit : int { LeftBit = 1, RightBit = 2, MiddleBit = 4, BackBit = 8, ForwardBit = 16 };
// Values of the DPI-switch kind.
enum DpiSwitch : int { DpiCycle = 1, DpiUp = 2, DpiDown = 3 };
// Values of the two scroll kinds.
enum ScrollDirection : int { ScrollLeftOrUp = 1, ScrollRightOrDown = 2 };
// Values of the lights kind; no function button writes 2.
enum LightToggle : int { AllLights = 0, DpiIndicatorLight = 1, LightStrip = 3, LightStripEffect = 4 };

} // namespace

// Returns the index of the first checked selector in list order, or -1 when none is checked.
// Callers must test for a negative result before they use it as an index.
int Buttoninterface::SelectedButton() const
{
    for (int button : selectorTestOrder) {
        // Should two selectors be checked at once, the earlier entry of the order wins: with 3 and
        // 4 both checked the result is 4.
        if (Selector(button)->isChecked())
            return button;
    }
    return -1;
}

// The common end of the function buttons' paths: it applies the last-left-click guard, writes to
// the mouse, then updates label and model, and closes the panel. A non-null sequence selects the
// writer that also takes a key record; value and extra carry the numbers of the kind, such as
// interval and count for a fire key.
void Buttoninterface::AssignToSelected(bool checked, FunctionLevel level, int kind, int value, const QString &label,
                                       const KeySequence *sequence, int extra)
{
    // A click that leaves the button unchecked assigns nothing and leaves the panel open.
    if (!checked)
        return;
    const int button = SelectedButton();
    // Assigning the left click itself cannot take the last one away, so it skips the refusal
    // below. Every other kind, and the other mouse-button values, must pass it.
    const bool leftClick = kind == FunctionMouseButton && value == LeftBit;
    if (!leftClick && RefusedAsLastLeftClick(button))
        return;
    // This runs before the write, so a first-level pick clears the function choice even if the
    // mouse then refuses it. Second-level picks leave the choice alone.
    if (level == FunctionLevel::First)
        ClearFunctionChoice();
    if (button >= 0) {
        // Each number is narrowed to one byte here, so it must lie in 0 to 255; 256 would become
        // 0. Only the key-sequence branch uses this binding, the other passes the plain ints on.
        const ButtonBinding binding{uint8_t(kind), uint8_t(value), uint8_t(extra)};
        const bool taken = sequence ? SetButtonKeySequence(button, binding, *sequence)
                                    : SetButtonBinding(button, kind, value, extra);
        // Refused, the writer has reported the mouse offline: the selector
        // and the model keep the old function.
        if (taken) {
            // The label is more than display: on_DPI_6_clicked() recognises a fire key by this
            // text, and the macro code finds the buttons holding a macro by comparing labels. It
            // therefore has to change together with the model.
            Selector(button)->setText(label);
            SetButtonModel(button, kind, value, extra);
        }
    }
    // Reached after a refused write and with no selector checked as well; only the two early
    // returns above leave the panel as it is.
    ClosePanel();
}

void Buttoninterface::AssignChoice(bool checked, FunctionLevel level, const QAbstractButton *choice, int kind, int value)
{
    AssignToSelected(checked, level, kind, value, choice->text());
}

// Finds the usage by the widget's object name, so a renamed widget must be renamed in
// consumerUsages too. Without a matching row nothing is written and the panel stays open.
void Buttoninterface::AssignConsumerChoice(bool checked, const QAbstractButton *choice)
{
    for (const ConsumerUsage &usage : consumerUsages) {
        if (choice->objectName() != QLatin1String(usage.functionButton))
            continue;
        // The usage is split into high and low byte: 0x0183 is passed as 0x01 and 0x83.
        const KeySequence record = BuildConsumerSequence(uint8_t(usage.usage >> 8), uint8_t(usage.usage & 0xFF));
        // The value stays 0 because the record says which key is meant; kind and value alone do
        // not tell two multimedia keys apart.
        AssignToSelected(checked, FunctionLevel::Second, FunctionKeySequence, 0, choice->text(), &record);
        return;
    }
}

// The binding and the model hold the code from DpiValueToCode, not the DPI number itself. The
// label joins the caption of DPI_4 and that of the choice with a hyphen, since the choice's
// caption alone would not show that it is a lock.
void Buttoninterface::AssignDpiLock(bool checked, const QAbstractButton *choice, int dpi)
{
    AssignToSelected(checked, FunctionLevel::Second, FunctionDpiLock, DpiValueToCode(dpi),
                     ui->DPI_4->text() + QLatin1Char('-') + choice->text());
}

// --- first level

void Buttoninterface::on_LeftKey_3_clicked(bool checked)
{
    // The page changes before the checked state is tested, so it happens even when nothing is
    // assigned.
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
    AssignChoice(checked, FunctionLevel::First, ui->LeftKey_3, FunctionMouseButton, LeftBit);
}

void Buttoninterface::on_RightKey_3_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::First, ui->RightKey_3, FunctionMouseButton, RightBit);
}

void Buttoninterface::on_MidKey_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::First, ui->MidKey, FunctionMouseButton, MiddleBit);
}

void Buttoninterface::on_BackKey_2_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::First, ui->BackKey_2, FunctionMouseButton, BackBit);
}

void Buttoninterface::on_ForWardKey_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::First, ui->ForWardKey, FunctionMouseButton, ForwardBit);
}

// The widget's name does not tell its function: it assigns the report-rate switch, and
// DefaultChoiceOf() uses it for buttons 8 and 9. The kind says everything, so the value is 0.
void Buttoninterface::on_DPI_2_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::First, ui->DPI_2, FunctionReportRateSwitch, 0);
}

void Buttoninterface::on_DPI_3_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::First, ui->DPI_3, FunctionProfileSwitch, 0);
}

void Buttoninterface::on_DPI_5_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::First, ui->DPI_5, FunctionDisabled, 0);
}

// The overload that writes. It takes interval and count from the members, which the overload
// without an argument fills from its dialog first. Restoring a default calls this one directly, so
// no dialog opens and the members' current numbers are used.
void Buttoninterface::on_DPI_6_clicked(bool checked)
{
    AssignToSelected(checked, FunctionLevel::First, FunctionFireKey, fireKeyInterval, ui->DPI_6->text(), nullptr,
                     fireKeyCount);
}

void Buttoninterface::on_DPI_6_clicked()
{
    // Taken before any return, so that the note of this press is used up even when the dialog
    // never opens.
    QAbstractButton *const before = TakeFunctionBeforePress(ui->DPI_6);
    // No offline notice on this road: the panel just closes.
    if (!OpenedDeviceOnline() && !buttonPageUpdating) {
        ui->stackedWidget->setCurrentWidget(ui->page);
        ui->stackedWidget_2->setCurrentWidget(ui->page_9);
        return;
    }
    const int button = SelectedButton();
    // Asked before the dialog opens, so the user does not enter numbers for a function that will
    // be refused. AssignToSelected() asks again when it writes.
    if (RefusedAsLastLeftClick(button))
        return;
    FireKey dialog(nullptr);
    // The button's own numbers when it is a fire key the model knows.
    const bool fireKey = button >= 0 && Selector(button)->text() == ui->DPI_6->text()
                         && button < buttonValues.size() && button < buttonExtras.size();
    // Interval is read from the values and count from the extras, matching how
    // on_DPI_6_clicked(bool) stores them. The tests above stop at button -1 before Selector() is
    // called and also keep the index inside both lists.
    dialog.SetTime(fireKey ? buttonValues.at(button) : FireKey::defaultInterval);
    dialog.SetCount(fireKey ? buttonExtras.at(button) : FireKey::defaultCount);
    CentreOn(&dialog, this, functionDialogOffset);
    ModalRunner::Run(&dialog);
    if (!dialog.confirmed) {
        // The choice checked before the press comes back; none if there was none.
        CheckOnly(functionGroup, before);
        return;
    }
    // Both members must be set before the call below, which reads them instead of taking them as
    // arguments.
    fireKeyInterval = dialog.interval;
    fireKeyCount = dialog.count;
    on_DPI_6_clicked(true);
}

// Like the fire key's opener, but without an offline check of its own and without filling the
// dialog from the current binding. The selected button is looked up again after the dialog closes.
void Buttoninterface::on_DPI_8_clicked()
{
    QAbstractButton *const before = TakeFunctionBeforePress(ui->DPI_8);
    if (RefusedAsLastLeftClick(SelectedButton()))
        return;
    GroupKey dialog(nullptr);
    CentreOn(&dialog, this, functionDialogOffset);
    ModalRunner::Run(&dialog);
    if (dialog.confirmed)
        AssignKeyCombination(SelectedButton(), dialog.keyText);
    else
        CheckOnly(functionGroup, before);
}

// Notes the checked function while the press is still on its way to the opener. By the time the
// clicked slot runs, the opener itself is checked and the earlier choice could no longer be read
// from the group. The event is passed on, not consumed.
bool Buttoninterface::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press or double click runs the opener's slot.
    const bool press = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                       && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (press && (watched == ui->DPI_6 || watched == ui->DPI_8)) {
        functionBeforeOpenerPress = functionGroup->checkedButton();
        // The flag is needed beside the pointer, because a null pointer can also mean that a press
        // was noted while no function was checked.
        openerPressNoted = true;
    }
    return QWidget::eventFilter(watched, event);
}

// Gives the choice to restore on cancel. If no press was noted, as with a click from the keyboard,
// the opener is returned and so stays checked.
QAbstractButton *Buttoninterface::TakeFunctionBeforePress(QAbstractButton *opener)
{
    QAbstractButton *before = openerPressNoted ? functionBeforeOpenerPress.data() : opener;
    // A note serves one click only; left set, it would let a later keyboard click restore an
    // outdated choice.
    openerPressNoted = false;
    return before;
}

// --- multimedia keys

void Buttoninterface::on_Player_clicked(bool checked) { AssignConsumerChoice(checked, ui->Player); }
// These handlers differ only in the widget they pass; the key sent comes from that widget's row in
// consumerUsages.
void Buttoninterface::on_StartPause_2_clicked(bool checked) { AssignConsumerChoice(checked, ui->StartPause_2); }
void Buttoninterface::on_BackMusic_2_clicked(bool checked) { AssignConsumerChoice(checked, ui->BackMusic_2); }
void Buttoninterface::on_TopMusic_2_clicked(bool checked) { AssignConsumerChoice(checked, ui->TopMusic_2); }
void Buttoninterface::on_Mute_clicked(bool checked) { AssignConsumerChoice(checked, ui->Mute); }
void Buttoninterface::on_VolumeUp_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeUp); }
void Buttoninterface::on_VolumeDown_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown); }
// The numbered VolumeDown names do not say which key they send; look it up in the table.
// VolumeDown_2 and VolumeDown_14 are scroll functions, handled further down.
void Buttoninterface::on_VolumeDown_3_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_3); }
void Buttoninterface::on_VolumeDown_4_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_4); }
void Buttoninterface::on_VolumeDown_5_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_5); }
void Buttoninterface::on_VolumeDown_6_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_6); }
void Buttoninterface::on_VolumeDown_7_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_7); }
void Buttoninterface::on_VolumeDown_8_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_8); }
void Buttoninterface::on_VolumeDown_9_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_9); }
void Buttoninterface::on_VolumeDown_10_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_10); }
void Buttoninterface::on_VolumeDown_11_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_11); }
void Buttoninterface::on_VolumeDown_12_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_12); }
void Buttoninterface::on_VolumeDown_13_clicked(bool checked) { AssignConsumerChoice(checked, ui->VolumeDown_13); }

// --- DPI lock: the names do not follow the DPI order

void Buttoninterface::on_VolumeUp_11_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_11, 100); }
// The number passed here decides the DPI, while the caption only supplies the label, so the two
// must be kept in step by hand.
void Buttoninterface::on_VolumeUp_12_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_12, 200); }
void Buttoninterface::on_VolumeUp_13_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_13, 300); }
void Buttoninterface::on_VolumeUp_16_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_16, 400); }
void Buttoninterface::on_VolumeUp_15_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_15, 500); }
void Buttoninterface::on_VolumeUp_19_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_19, 600); }
void Buttoninterface::on_VolumeUp_20_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_20, 700); }
void Buttoninterface::on_VolumeUp_22_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_22, 800); }
void Buttoninterface::on_VolumeUp_18_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_18, 900); }
void Buttoninterface::on_VolumeUp_24_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_24, 1000); }
void Buttoninterface::on_VolumeUp_23_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_23, 1100); }
void Buttoninterface::on_VolumeUp_21_clicked(bool checked) { AssignDpiLock(checked, ui->VolumeUp_21, 1200); }

// --- DPI switch, scrolling, light toggles

void Buttoninterface::on_VolumeUp_8_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_8, FunctionDpiSwitch, DpiCycle);
}

void Buttoninterface::on_VolumeUp_9_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_9, FunctionDpiSwitch, DpiUp);
}

void Buttoninterface::on_VolumeUp_10_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_10, FunctionDpiSwitch, DpiDown);
}

void Buttoninterface::on_VolumeUp_2_clicked(bool checked)
{
    // Both scroll kinds share the values 1 and 2: 1 is left here and up for the vertical kind, so
    // a value can be read only together with its kind.
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_2, FunctionHorizontalScroll, ScrollLeftOrUp);
}

void Buttoninterface::on_VolumeDown_2_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeDown_2, FunctionHorizontalScroll, ScrollRightOrDown);
}

void Buttoninterface::on_VolumeUp_14_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_14, FunctionVerticalScroll, ScrollLeftOrUp);
}

void Buttoninterface::on_VolumeDown_14_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeDown_14, FunctionVerticalScroll, ScrollRightOrDown);
}

void Buttoninterface::on_VolumeUp_4_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_4, FunctionLights, AllLights);
}

void Buttoninterface::on_VolumeUp_5_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_5, FunctionLights, DpiIndicatorLight);
}

void Buttoninterface::on_VolumeUp_6_clicked(bool checked)
{
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_6, FunctionLights, LightStrip);
}

void Buttoninterface::on_VolumeUp_7_clicked(bool checked)
{
    // The value is 4, not 3, because the lights values skip 2; they cannot be derived from the
    // order of the buttons.
    AssignChoice(checked, FunctionLevel::Second, ui->VolumeUp_7, FunctionLights, LightStripEffect);
}
