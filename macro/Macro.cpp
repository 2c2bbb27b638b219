// The macro page: its construction, styles, texts, option boxes and
// notices; the rest of the page lies in the other macro/Macro*.cpp files.

#include "macro/Macro.h"
#include "macro/MacroPlacement.h"
#include "macro/MacroRecordingFlag.h"
#include "macro/RecordingDelayChoice.h"

#include "ui_Macro.h"

#include <QButtonGroup>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ExeIsRun.h"
#include "widgets/ModalRunner.h"
#include "widgets/ThemeStyles.h"

namespace {

const QString macroPictureFolder = QStringLiteral("Macro");
constexpr int comboVisibleItems = 5;

// The selected row's grey under its white text: 4.95:1, legible (no theme
// colour is both dark enough under white and lighter than the page).
const QLatin1String selectedRowColour("#707070");

// The macro list and the event list; rules by object name.
QString ListStyle(const QString &name)
{
    // The list's own rules carry its object name, while the QScrollBar rules carry none and so
    // reach the scroll bars inside the list. The selected row gets the same colours for :active
    // and :!active, so it looks the same when the window loses the focus.
    const QString id = QLatin1Char('#') + name;
    const QString selected = QStringLiteral("{background: %1;color: rgb(255, 255, 255);}").arg(selectedRowColour);
    return id + QStringLiteral("{background-color: transparent;color: rgb(255, 255, 255);outline: 0px;}") + id
           + QStringLiteral("::item:selected:active") + selected + id + QStringLiteral("::item:selected:!active")
           + selected + id
           + QStringLiteral("::item:hover {background: transparent;}"
                            "QScrollBar:vertical {border: 0px solid grey;background: rgb(30,30,30);color: "
                            "rgb(30,30,30);width: 20px;margin: 22px 0 22px 0;}"
                            "QScrollBar::handle:vertical {border: 0px solid rgb(30,30,30);background-color:"
                            "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 0,stop: 0 rgb(117, 117, 117), stop: 1 rgb(117, "
                            "117, 117));border-radius: 3px;min-height: 30px;margin: 2px 4px 2px 6px;}"
                            "QScrollBar::add-line:vertical {border:0px solid grey;height: 25px;background: "
                            "rgb(30,30,30);subcontrol-position: bottom;subcontrol-origin: margin;}"
                            "QScrollBar::sub-line:vertical {border: 0px solid grey;height: 25px;background: "
                            "rgb(30,30,30);subcontrol-position: top;subcontrol-origin: margin;}"
                            "QScrollBar::handle:pressed{background-color:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop: 0 "
                            "rgb(117, 117, 117), stop: 1 rgb(117, 117, 117));}"
                            "QScrollBar::add-page:vertical {background-color: rgb(30,30,30);}"
                            "QScrollBar::sub-page:vertical {background-color: rgb(30,30,30);}"
                            "QScrollBar::up-arrow:vertical{border-image: ")
           + Pictures::Url("Macro", "Up.png")
           + QStringLiteral(";width: 15px;height: 15px;margin: 1px 2px 1px 4px;}"
                            "QScrollBar::down-arrow:vertical {border-image: ")
           + Pictures::Url("Macro", "Down.png") + QStringLiteral(";width: 15px;height: 15px;margin: 1px 2px 1px 4px;}");
}

// The page's buttons, and Save while it has something to save.
QString ButtonStyle()
{
    // Follows the theme through ButtonColor and the pictures, so the string is built anew on each
    // call. The selector is QToolButton: on a button of another class these rules would have no
    // effect.
    return QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;color: ")
           + ThemeColors::Style(QStringLiteral("ButtonColor")) + QStringLiteral(";background-image: ")
           + Pictures::Url("Macro", "Button.png") + QStringLiteral(";}QToolButton:hover{background-image: ")
           + Pictures::Url("Macro", "ButtonHover.png") + QStringLiteral("; }QToolButton:pressed{background-image: ")
           + Pictures::Url("Macro", "ButtonClick.png") + QStringLiteral("; }");
}

// Has no hover or pressed rule, so the button keeps one picture under the mouse, and its grey is
// fixed instead of taken from the theme.
QString SaveIdleStyle()
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;"
                          "color: rgb(127,127,127);background-image: ")
           + Pictures::Url("Macro", "Button.png") + QStringLiteral(";}");
}

// The recording buttons match QPushButton, not QToolButton, which is why ButtonStyle() cannot
// serve them. The caller passes finished picture URLs, one at rest and one for hovering.
QString RecordButtonStyle(const QString &pictureUrl, const QString &hoverUrl)
{
    return QStringLiteral("QPushButton{border:0px;background-position:center;background-repeat:no-repeat;color: ")
           + ThemeColors::Style(QStringLiteral("ButtonColor")) + QStringLiteral(";background-image: ") + pictureUrl
           + QStringLiteral(";}QPushButton:hover{background-image: ") + hoverUrl + QStringLiteral("; }");
}

QString SpinBoxStyle()
{
    return QStringLiteral("QSpinBox{background-color: rgb(63, 63, 63);color: ")
           + ThemeColors::Style(QStringLiteral("LinEditColorSecond")) + QStringLiteral(";border: none;}");
}

} // namespace

// The order matters here: widgets get their first state before the signals that would report it as
// a user's change are connected. The list is filled before its current entry is watched, and the
// delay and cycle-mode groups are connected only after the boxes are set.
Macro::Macro(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::Macro),
      pressRowIcon(Pictures::Path("Macro", "MacroDown.png")),
      releaseRowIcon(Pictures::Path("Macro", "MacroUp.png")),
      delayRowIcon(Pictures::Path("Macro", "MacroTime.png")),
      macroFolder(MacroNames::Folder())
{
    ui->setupUi(this);
    ConnectHub(&PostMsg::SigButtonToMacro, this, &Macro::SlotButtonToMacro);
    ConnectHub(&PostMsg::SigMacroDownLoadData, this, &Macro::SlotMacroDownLoadData);
    ConnectHub(&PostMsg::SigSetMacroPage, this, &Macro::SlotSetMacroPage);
    // The random delay is built but not offered.
    ui->EasyDelay->setVisible(false);
    ui->ReUntilLooseLabel_2->setVisible(false);
    ui->ChooseMode->setVisible(false);
    LoadMacroList();
    connect(ui->listWidgetHong, &QListWidget::currentItemChanged, this, &Macro::CurrentEntryChanged);
    connect(ui->listWidgetHong->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Macro::KeepShownEntrySelected);
    // An item view receives its mouse events on the viewport, so a filter on the list widget
    // itself would not see the presses.
    ui->listWidgetHong->viewport()->installEventFilter(this);
    delayModeGroup = new QButtonGroup(this);
    cycleModeGroup = new QButtonGroup(this);
    SetupButtonGroups();
    ui->StopRecord->hide();
    // The default for when no delay choice has been kept yet; TakeDelayChoice() then overrides it
    // if there is one.
    ui->AutoInsertDelay->setChecked(true);
    TakeDelayChoice();
    // Connected after TakeDelayChoice(), so restoring the kept choice does not store it again.
    connect(delayModeGroup, &QButtonGroup::idToggled, this, &Macro::KeepDelayChoice);
    connect(cycleModeGroup, &QButtonGroup::idToggled, this, &Macro::CycleModeToggled);
    ApplyStyles();
    ConnectHub(&PostMsg::SigAllLanguage, this, &Macro::SlotAllLanguage);
    // The connection above brings later language changes only; this call sets the texts for the
    // language already in use.
    SlotAllLanguage(languageIndex);
    ReportCopiesNeverTold();
}

Macro::~Macro() = default;

// A QButtonGroup is exclusive by default, so checking one box unchecks the others of its group.
// The boxes get automatic ids, which is why the slots connected to idToggled read the boxes or
// ignore the id.
void Macro::SetupButtonGroups()
{
    for (QAbstractButton *box : {ui->AutoInsertDelay, ui->DefaultDelay, ui->EasyDelay})
        delayModeGroup->addButton(box);
    for (QAbstractButton *box : {ui->ReUntilLoose, ui->ReUntilClick, ui->ReNumber, ui->ReUntil})
        cycleModeGroup->addButton(box);
}

void Macro::TakeDelayChoice()
{
    // With nothing kept, the page stays on the defaults it already shows.
    if (!recordingDelayChoice)
        return;
    // Without the blocker, setValue() would emit valueChanged as if the user had typed the delay.
    const QSignalBlocker blockDelay(ui->DelayTime);
    ui->DelayTime->setValue(recordingDelayChoice->fixedMs);
    (recordingDelayChoice->asRecorded ? ui->AutoInsertDelay : ui->DefaultDelay)->setChecked(true);
}

// Runs twice for one switch, for the box going off and the box going on. It reads the widgets, not
// the signal's arguments, so the last run leaves the right choice: DefaultDelay checked with 50 in
// the box is kept as {false, 50}.
void Macro::KeepDelayChoice()
{
    recordingDelayChoice = RecordingDelayChoice{ui->AutoInsertDelay->isChecked(), ui->DelayTime->value()};
}

void Macro::ApplyStyles()
{
    ui->listWidgetHong->setStyleSheet(ListStyle(QStringLiteral("listWidgetHong")));
    ui->listWidgetKey->setStyleSheet(ListStyle(QStringLiteral("listWidgetKey")));
    // The casts give the braced list a single element type, which could not be deduced from
    // pointers to two different classes.
    for (QComboBox *box : {static_cast<QComboBox *>(ui->ChooseEvent), static_cast<QComboBox *>(ui->ChooseMode)}) {
        ApplyComboBoxStyle(box, macroPictureFolder);
        box->setMaxVisibleItems(comboVisibleItems);
    }
    // Also gives Save its first style, so a fresh page starts with nothing to save.
    SetSaveActive(false);
    const QString labelStyle = LabelStyle();
    for (QLabel *label : {ui->label, ui->label_2, ui->label_3, ui->AutoInsertDelayLabel, ui->ReUntilLabel,
                          ui->ReUntilClickLabel, ui->ReUntilLooseLabel, ui->ReUntilLooseLabel_2})
        label->setStyleSheet(labelStyle);
    const QString checkBoxStyle =
        CheckBoxStyle(Pictures::Url("Macro", "CheckBoxCheck.png"), Pictures::Url("Macro", "CheckBox.png"));
    for (QCheckBox *box : {ui->AutoInsertDelay, ui->DefaultDelay, ui->EasyDelay, ui->ReUntilLoose, ui->ReUntilClick,
                           ui->ReUntil, ui->ReNumber})
        box->setStyleSheet(checkBoxStyle);
    const QString buttonStyle = ButtonStyle();
    // Save is not in this list because SetSaveActive() changes its style along with its state.
    for (QToolButton *button : {ui->NewHong, ui->DeleteHong, ui->Amend, ui->DeleteKey})
        button->setStyleSheet(buttonStyle);
    ui->StopRecord->setStyleSheet(
        RecordButtonStyle(Pictures::Url("Macro", "Stop.png"), Pictures::Url("Macro", "StopHover.png")));
    ui->StartRecord->setStyleSheet(
        RecordButtonStyle(Pictures::Url("Macro", "Record.png"), Pictures::Url("Macro", "RecordHover.png")));
    const QString spinBoxStyle = SpinBoxStyle();
    ui->DelayTime->setStyleSheet(spinBoxStyle);
    ui->NumberEdit->setStyleSheet(spinBoxStyle);
}

// Look and enabled state change together here; setting just one elsewhere would show a grey button
// that works or a lit one that does not.
void Macro::SetSaveActive(bool active)
{
    ui->Save->setStyleSheet(active ? ButtonStyle() : SaveIdleStyle());
    ui->Save->setEnabled(active);
}

QList<QWidget *> Macro::OptionBoxes() const
{
    return {ui->AutoInsertDelay, ui->DefaultDelay, ui->EasyDelay, ui->ReUntilLoose,
            ui->ReUntilClick,    ui->ReUntil,      ui->ReNumber};
}

// The macro list is among these, so while they are disabled the user cannot click another macro.
QList<QWidget *> Macro::ValueWidgets() const
{
    return {ui->DelayTime, ui->NumberEdit, ui->listWidgetHong};
}

void Macro::SetEnabled(const QList<QWidget *> &widgets, bool enabled)
{
    for (QWidget *widget : widgets)
        widget->setEnabled(enabled);
}

void Macro::LoadMacroList()
{
    // What saves, renames and removals killed half-way left goes first. The
    // button page's macro buttons come from the same listing.
    MacroSync::FinishInterrupted();
    MacroNames::RemoveSaveLeftovers();
    // addItems() appends and nothing clears the list first, so a second call would show each macro
    // twice.
    ui->listWidgetHong->addItems(MacroNames::List());
}

// A switch between two boxes arrives here twice, which does no harm because both calls set the
// same state. Boxes checked by code arrive here too, so a load that should not count as a change
// has to block the group's signals.
void Macro::CycleModeToggled(int, bool)
{
    cycleModeChanged = true;
    SetSaveActive(true);
}

// Puts the page into its idle state whether or not a recording runs, so it needs no check first.
// The hook goes before the widgets are reset, and the three SetEnabled and setEnabled calls undo
// together what a recording disables; a widget added to that set must come back here as well.
void Macro::SlotSetMacroPage()
{
    PostMsg::GetInstance()->EmitSigStartRecord(1);
    keyboardHook.Uninstall();
    ui->StopRecord->hide();
    ui->StartRecord->show();
    SetEnabled(OptionBoxes(), true);
    ui->ChooseEvent->setEnabled(true);
    SetEnabled(ValueWidgets(), true);
    macroRecordingActive = false;
    lastRecordedKey = -1;
    SetSaveActive(false);
}

// Sets the texts in place, so it can run again for each language change without touching the
// chosen items or values.
void Macro::SlotAllLanguage(int index)
{
    const auto macroText = [index](const char *key) {
        return LanguageText(macroTexts, index, QLatin1String(key));
    };
    ui->label->setText(macroText("MacroList"));
    ui->label_2->setText(macroText("KeyList"));
    ui->NewHong->setToolTip(QString());
    ui->NewHong->setText(macroText("NewMacro"));
    ui->EasyDelay->setText(macroText("randomDelay"));
    ui->DeleteHong->setText(macroText("Delete"));
    ui->Amend->setText(macroText("Modify"));
    ui->DeleteKey->setText(macroText("Delete"));
    ui->StartRecord->setText(macroText("StartRecord"));
    ui->StopRecord->setText(macroText("StopRecord"));
    ui->AutoInsertDelayLabel->setText(macroText("AutoDelay"));
    ui->DefaultDelay->setText(macroText("DefaultDelay"));
    ui->ReUntilLooseLabel->setText(macroText("UntilThisReleased"));
    ui->ReUntilClickLabel->setText(macroText("UntilAnyPressed"));
    ui->ReUntilLabel->setText(macroText("UntilThisPressed"));
    ui->ReNumber->setText(macroText("CycleTimes"));
    ui->label_3->setText(macroText("InsertEvent"));
    // Item 0 keeps its text. Items 1 and 2 come from the insertion options, 3 is the delay, and 4
    // to 8 are the mouse buttons; on_ChooseEvent_activated receives these same indexes, so the
    // order must not shift.
    ui->ChooseEvent->setItemText(1, LanguageText(insertEventOptions, index, QStringLiteral("0")));
    ui->ChooseEvent->setItemText(2, LanguageText(insertEventOptions, index, QStringLiteral("1")));
    ui->ChooseEvent->setItemText(3, macroText("Delay"));
    // Has to come before the array below, which copies the five names: a copy taken earlier would
    // miss what this call changes.
    SetMouseButtonNames(index);
    const QString buttonNames[] = {leftButtonName, rightButtonName, middleButtonName, forwardButtonName,
                                   backButtonName};
    // Left goes to item 4 and back, the last, to 4 + 4 = 8.
    for (int button = 0; button < 5; ++button)
        ui->ChooseEvent->setItemText(4 + button, buttonNames[button]);
    // The item's index is also its text key: item 2 looks up "2".
    for (int level = 0; level < ui->ChooseMode->count(); ++level)
        ui->ChooseMode->setItemText(level, LanguageText(randomDelayOptions, index, QString::number(level)));
    ui->Save->setText(LanguageText(commonTexts, index, QStringLiteral("Save")));
    // Kept as strings, not set on a widget, so whatever uses them later gets the language of the
    // last call.
    macroLabelPrefix = macroText("MacroSeond");
    exportMenuText = macroText("MacroExport");
    renameMenuText = macroText("Rename");
    deleteMenuText = macroText("Delete");
    newMenuText = macroText("NewMacro");
    importMenuText = macroText("MacroImport");
}

// retranslateUi() writes the form's own texts and properties again, so the chosen event and the
// two numbers are saved before it and put back after it. The blockers last until the function
// returns and cover both steps; otherwise the slots would take the restored values for edits.
void Macro::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange)
        return;
    const int chosenEvent = ui->ChooseEvent->currentIndex();
    const int delay = ui->DelayTime->value();
    const int count = ui->NumberEdit->value();
    const QSignalBlocker blockEvent(ui->ChooseEvent);
    const QSignalBlocker blockDelay(ui->DelayTime);
    const QSignalBlocker blockCount(ui->NumberEdit);
    ui->retranslateUi(this);
    ui->DelayTime->setValue(delay);
    ui->NumberEdit->setValue(count);
    ui->ChooseEvent->setCurrentIndex(chosenEvent);
}

// A press on empty page space commits a value being typed into a spin box.
void Macro::mousePressEvent(QMouseEvent *event)
{
    // QWidget's default double-click handler passes its event on to this method, with the type
    // MouseButtonDblClick; such a call stops here.
    if (event->type() != QEvent::MouseButtonPress)
        return;
    // geometry() is in the coordinates of the spin box's parent and event->pos() in those of the
    // page, so the test holds while both boxes are direct children of the page.
    if (ui->DelayTime->geometry().contains(event->pos()) || ui->NumberEdit->geometry().contains(event->pos()))
        return;
    ui->DelayTime->clearFocus();
    ui->NumberEdit->clearFocus();
    // clearFocus() leaves no widget with the focus; giving it to the page lets the next keys reach
    // keyPressEvent().
    setFocus(Qt::OtherFocusReason);
}

// Placed before the run, so the dialog does not open in one spot and then jump to another. The
// run's result goes back to the caller, and the dialog stays the caller's to destroy.
int Macro::RunPlaced(QDialog *dialog, const QPoint &offset)
{
    CentreOn(dialog, this, offset);
    return ModalRunner::Run(dialog);
}

void Macro::ShowStopRecordFirst()
{
    // Lives on the stack, so this relies on RunPlaced() returning only once the notice is closed.
    ExeIsRun notice;
    notice.ShowStopRecordFirst();
    RunPlaced(&notice, listDialogOffset);
}

void Macro::ShowSelectMacroFirst()
{
    ExeIsRun notice;
    notice.ShowSelectMacroFirst();
    RunPlaced(&notice, listDialogOffset);
}

void Macro::keyPressEvent(QKeyEvent *event)
{
    // Both keys end here: a key event starts out accepted, and returning leaves it so.
    // QWidget::keyPressEvent() would ignore it, and it would travel on to the parent widget, as
    // other keys do.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12)
        return;
    QWidget::keyPressEvent(event);
}

// The unconnected slots.
void Macro::on_NumberEdit_editingFinished() {}
void Macro::on_ReUntilLoose_released() {}
void Macro::on_ReUntilClick_released() {}
void Macro::on_ReNumber_released() {}
void Macro::on_InsertEvent_released() {}
void Macro::on_AutoInsertDelay_released() {}
void Macro::on_pushButton_clicked() {}
