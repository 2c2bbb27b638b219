/*
 * Runs a per-level DPI editor in which each row widget's signal ends in one handler taking the
 * level number, and that handler shows the change, asks the device writers to store it and undoes
 * the display on a refusal. Two flags steer the handlers: deviceWritesEnabled lets them write, and
 * sensorPageUpdating marks changes made by the page, which the level, count and colour handlers
 * only record. What a refusal returns to is held in keptCountIndex, in the level group's kept box
 * and in the spin boxes. Lowering the count below the current level is the longest path: rows are
 * traded, then records, then the count is written.
 */
#include "sensor/SensorDPIB.h"
#include "ui_SensorDPIB.h"

#include "sensor/ChoiceBoxGroup.h"
#include "sensor/DpiColorDialog.h"
#include "sensor/DpiLevelImage.h"
#include "sensor/DpiRangeSteps.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/DpiEditorStyles.h"
#include "widgets/ThemeStyles.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/product/DpiConversion.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"

#include <QSignalBlocker>

#include <iterator>

namespace {

// Starting level colours, copied into levelColors by the constructor. SetLevelColor and SetColor
// replace them later.
const char *const presetColors[] = {"#ff0000", "#ffff00", "#ffaa00", "#00ff00",
                                    "#aaffff", "#aa55ff", "#9f0000", "#00d4d4"};
// Only painted by ApplyFixedColors and never stored, so the next UpdateColorButtons brings the
// level colours back.
const char *const fixedColors[] = {"#ff0000", "#00ffff", "#00ff00", "#ffffff",
                                   "#00ffff", "#ff557d", "#ff00ff", "#00ffff"};
static_assert(std::size(presetColors) == DpiLevelSlots && std::size(fixedColors) == DpiLevelSlots,
              "a preset and a fixed colour per level");

} // namespace

SensorDPIB::SensorDPIB(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::SensorDPIB>())
{
    ui->setupUi(this);
    // The position in these four tables is the level, and it must match the number the header's
    // slots pass on: MC stands at index 2 and on_MC_toggled passes 2.
    QCheckBox *const boxes[] = {ui->MA, ui->MB, ui->MC, ui->MD, ui->ME, ui->MF, ui->MG, ui->MH};
    MySlider *const rowSliders[] = {ui->horizontalSliderA, ui->horizontalSliderB, ui->horizontalSliderC,
                                    ui->horizontalSliderD, ui->horizontalSliderE, ui->horizontalSliderF,
                                    ui->horizontalSliderG, ui->horizontalSliderH};
    QSpinBox *const spins[] = {ui->spinBoxA, ui->spinBoxB, ui->spinBoxC, ui->spinBoxD,
                               ui->spinBoxE, ui->spinBoxF, ui->spinBoxG, ui->spinBoxH};
    QToolButton *const buttons[] = {ui->BlueButtonA,   ui->BrightRedButtonA, ui->RedButtonA,
                                    ui->YellowButtonA, ui->GreenButtonA,     ui->PurpleButtonA,
                                    ui->LightBlueButtonA, ui->LightYellowButtonA};
    static_assert(std::size(boxes) == DpiLevelSlots && std::size(rowSliders) == DpiLevelSlots
                      && std::size(spins) == DpiLevelSlots && std::size(buttons) == DpiLevelSlots,
                  "a row of box, slider, number and colour per level");
    // The handlers index these arrays without a null check, so they are filled before anything
    // below can make a widget signal.
    for (int level = 0; level < DpiLevelSlots; ++level) {
        levelBoxes[level] = boxes[level];
        sliders[level] = rowSliders[level];
        spinBoxes[level] = spins[level];
        colorButtons[level] = buttons[level];
        levelColors[level] = QLatin1String(presetColors[level]);
    }

    levelGroup = new ChoiceBoxGroup(this);
    colorDialog = new DpiColorDialog(this);
    // colorSelected comes only when the user accepts the dialog, so cancelling leaves both colour
    // and mouse untouched.
    connect(colorDialog, &QColorDialog::colorSelected, this, &SensorDPIB::SetColor);

    SetStyles();
    // The level boxes take the round boxes' look as they join their group.
    levelGroup->AddBoxes({ui->MA, ui->MB, ui->MC, ui->MD, ui->ME, ui->MF, ui->MG, ui->MH});
    // Starts from whatever the form put in the box; an empty box gives -1.
    keptCountIndex = ui->ChooseEvent->currentIndex();
}

// Defined here because the header only forward-declares Ui::SensorDPIB, and unique_ptr needs the
// complete type to delete it.
SensorDPIB::~SensorDPIB() = default;

// Walks the widget arrays, so it must run after the constructor has filled them.
void SensorDPIB::SetStyles()
{
    ui->label->setStyleSheet(LabelStyle());
    ui->ChooseEvent->setMaxVisibleItems(DpiEditorStyles::levelCountBoxVisibleItems);
    ApplyComboBoxStyle(ui->ChooseEvent, QStringLiteral("Sensor"));

    const QString sliderStyle = DpiEditorStyles::Slider();
    for (MySlider *slider : sliders)
        slider->setStyleSheet(sliderStyle);
    const QString spinStyle = DpiEditorStyles::SpinBox();
    for (QSpinBox *spin : spinBoxes)
        spin->setStyleSheet(spinStyle);
    // Red until an owner paints the level colours or one is edited.
    for (QToolButton *button : colorButtons)
        button->setStyleSheet(QLatin1Char('#') + button->objectName()
                              + QStringLiteral("{border:0px;border-radius:3px;background-position:center;"
                                               "background-repeat:no-repeat;background-color:rgb(255,0,0);}"));
}

// --- operations of an owner

bool SensorDPIB::BlockLevelCountSignals(bool block)
{
    return ui->ChooseEvent->blockSignals(block);
}

// Clearing moves the box to index -1. With the signal blocked the slot cannot note that, so
// keptCountIndex is set by hand.
void SensorDPIB::ClearLevelCountItems()
{
    const QSignalBlocker blocker(ui->ChooseEvent);
    ui->ChooseEvent->clear();
    keptCountIndex = -1;
}

// The first item put into an empty box becomes current. With the box's signals open, that alone
// runs the level-count slot with index 0.
void SensorDPIB::InsertLevelCountItem(int index, const QString &text)
{
    ui->ChooseEvent->insertItem(index, text);
    // The first item is shown at once, also with the box's signals blocked.
    keptCountIndex = ui->ChooseEvent->currentIndex();
}

// keptCountIndex is left to the slot. If the index is unchanged or the signals are blocked, the
// slot does not run and the kept index stays.
void SensorDPIB::SetLevelCountIndex(int index)
{
    ui->ChooseEvent->setCurrentIndex(index);
}

void SensorDPIB::SetLevelCount(int count)
{
    levelCount = count;
}

// Changes the number only: no box is checked and nothing is written.
void SensorDPIB::SetCurrentLevel(int level)
{
    currentLevel = level;
}

void SensorDPIB::BlockSliderSignals(bool block)
{
    for (MySlider *slider : sliders)
        slider->blockSignals(block);
}

void SensorDPIB::SetSliderEnabled(bool enabled)
{
    for (MySlider *slider : sliders)
        slider->setEnabled(enabled);
}

// A slider below the new minimum is moved up to it: 400 becomes 800 when the minimum is 800. That
// runs SliderChanged unless BlockSliderSignals(true) came first; lowering the maximum works the
// same way.
void SensorDPIB::SetSliderMinimum(int value)
{
    for (MySlider *slider : sliders)
        slider->setMinimum(value);
}

void SensorDPIB::SetSliderMaximum(int value)
{
    for (MySlider *slider : sliders)
        slider->setMaximum(value);
}

void SensorDPIB::SetSliderValue(int value, int level)
{
    if (IsLevel(level))
        sliders[level]->setValue(value);
}

void SensorDPIB::SetDpiSpinValue(int value, int level)
{
    if (IsLevel(level))
        spinBoxes[level]->setValue(value);
}

void SensorDPIB::SetLevelValue(int level, const QString &text)
{
    if (!IsLevel(level))
        return;
    // Text that is not a number gives 0, which each widget then clamps to its own range.
    const int value = text.toInt();
    sliders[level]->setValue(value);
    spinBoxes[level]->setValue(value);
}

void SensorDPIB::SetLevelColor(int level, const QString &color)
{
    if (IsLevel(level))
        levelColors[level] = color;
}

void SensorDPIB::UpdateColorButtons()
{
    for (int level = 0; level < DpiLevelSlots; ++level)
        UpdateColorButton(level);
}

void SensorDPIB::ApplyFixedColors()
{
    for (int level = 0; level < DpiLevelSlots; ++level)
        PaintColorButton(level, QLatin1String(fixedColors[level]));
}

// A box that is already checked emits no toggled signal, so selecting it again writes nothing.
void SensorDPIB::SelectLevelButton(int level)
{
    if (IsLevel(level))
        levelBoxes[level]->setChecked(true);
}

void SensorDPIB::SelectLevel(int level)
{
    if (deviceWritesEnabled && !OpenedDeviceOnline() && !sensorPageUpdating) {
        ReportDeviceOffline();
        return;
    }
    // Makes the next SliderChanged show its value without writing it, after which changes are
    // written again.
    valueChangeArmed = false;
    // A level without a row checks no box; the check and the disarming stand.
    if (IsLevel(level))
        levelBoxes[level]->setChecked(true);
}

// Index 2 shows rows 0, 1 and 2 and hides 3 to 7. An index outside the levels, such as a kept -1,
// leaves the rows as they are.
void SensorDPIB::ShowLevelCount(int index)
{
    if (!IsLevel(index))
        return;
    for (int level = 0; level < DpiLevelSlots; ++level) {
        const bool shown = level <= index;
        levelBoxes[level]->setVisible(shown);
        sliders[level]->setVisible(shown);
        spinBoxes[level]->setVisible(shown);
        colorButtons[level]->setVisible(shown);
    }
}

void SensorDPIB::SetTitleText(const QString &text)
{
    ui->label->setText(text);
}

QString SensorDPIB::LevelColor(int level) const
{
    return IsLevel(level) ? levelColors[level] : QString();
}

// --- the rows

void SensorDPIB::SliderChanged(int level, int value)
{
    QSpinBox *spin = spinBoxes[level];
    MySlider *slider = sliders[level];
    if (deviceWritesEnabled && !OpenedDeviceOnline() && !sensorPageUpdating) {
        // Nothing reaches the mouse: the row shows what it showed before.
        ReportDeviceOffline();
        // Without the blocker, putting the value back would enter this handler again.
        const QSignalBlocker blocker(slider);
        slider->setValue(spin->value());
        return;
    }

    // Snap can change the page step through the pointer; it starts from the slider's present one.
    int pageStep = slider->pageStep();
    const int dpi = DpiRangeSteps::Snap(value, DpiRangeSteps::CurrentRanges(), &pageStep);
    slider->setPageStep(pageStep);
    // Read before the spin box is overwritten, as this is the value a refusal returns to.
    const int shownBefore = spin->value();
    spin->setValue(dpi);

    // The first change after construction or SelectLevel stops here: it is shown, arms the row
    // handler for all levels, and is not sent.
    if (!valueChangeArmed) {
        valueChangeArmed = true;
        return;
    }
    if (settingsBusy || EncodeLevelDpi(level, dpi))
        return;
    // Refused: the row shows the value it showed before again.
    spin->setValue(shownBefore);
    const QSignalBlocker blocker(slider);
    slider->setValue(shownBefore);
}

void SensorDPIB::LevelBoxToggled(int level, bool checked)
{
    // Only the box being checked acts; the one losing its check has nothing to write.
    if (!checked)
        return;
    if (!deviceWritesEnabled || sensorPageUpdating) {
        // Shown from the page (or before writes): what a refusal goes back to.
        levelGroup->Keep(levelBoxes[level]);
        return;
    }
    // The level is set before the writer runs, so the old one is kept for a refusal.
    const int before = currentLevel;
    currentLevel = level;
    if (SetCurrentDpiLevel(level)) {
        levelGroup->Keep(levelBoxes[level]);
        return;
    }
    // The writer has raised the notice of an offline mouse.
    currentLevel = before;
    levelGroup->TakeBack();
}

void SensorDPIB::EditColor(int level)
{
    // The dialog answers later through SetColor, which finds its level here.
    colorTargetLevel = level;
    colorDialog->OpenOn(QColor(levelColors[level]));
}

void SensorDPIB::SetColor(const QColor &color)
{
    const int level = colorTargetLevel;
    if (!IsLevel(level))
        return;
    const QString before = levelColors[level];
    // Two lower-case hex digits per channel: red 255, green 128, blue 0 becomes "#ff8000".
    levelColors[level] = QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
    // Refused, the level keeps its colour: the writer has raised the notice.
    if (deviceWritesEnabled && !sensorPageUpdating
        && !SetDpiLevelColor(level, color.red(), color.green(), color.blue()))
        levelColors[level] = before;
    UpdateColorButton(level);
}

void SensorDPIB::UpdateColorButton(int level)
{
    PaintColorButton(level, levelColors[level]);
}

void SensorDPIB::PaintColorButton(int level, const QString &color)
{
    colorButtons[level]->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;border-radius:3px;background-position:center;"
                       "background-repeat:no-repeat;background-color:")
        + color + QStringLiteral(";}"));
}

// --- level count

void SensorDPIB::ExchangeRows(int first, int second)
{
    // With the signals open, each setValue would run SliderChanged and could write a half-finished
    // exchange to the mouse.
    const QSignalBlocker firstSlider(sliders[first]);
    const QSignalBlocker secondSlider(sliders[second]);
    const QString firstColor = levelColors[first];
    // Both numbers are read before either row changes. Calling this again with the same rows
    // undoes the exchange, which PutCountBack relies on.
    const int firstValue = spinBoxes[first]->value();
    const int secondValue = spinBoxes[second]->value();

    levelColors[first] = levelColors[second];
    UpdateColorButton(first);
    sliders[first]->setValue(secondValue);
    spinBoxes[first]->setValue(secondValue);

    levelColors[second] = firstColor;
    UpdateColorButton(second);
    sliders[second]->setValue(firstValue);
    spinBoxes[second]->setValue(firstValue);
}

SensorDPIB::Trade SensorDPIB::TradeRows(int current, int last)
{
    ExchangeRows(current, last);
    // Its slot makes the level current on the mouse, or takes the box back.
    levelBoxes[last]->setChecked(true);
    // On a refusal LevelBoxToggled has already taken the check back, so an unchecked box here
    // means the mouse kept its level. levelCount is still untouched then.
    if (!levelBoxes[last]->isChecked())
        return Trade::LevelRefused;

    // Set here as well because LevelBoxToggled leaves currentLevel alone while writes are off.
    levelCount = last + 1;
    currentLevel = last;
    if (!deviceWritesEnabled)
        return Trade::Taken;
    const FlashDataMap image = DeviceImageCopy();
    return SwapDpiLevels(image.dpiLevels[last], image.dpiLevels[current], last, current, last) ? Trade::Taken
                                                                                              : Trade::RecordsRefused;
}

void SensorDPIB::PutCountBack(int index, int keptLevel, bool traded, bool mouseChanged,
                              const FlashDataMap &imageBefore)
{
    // The mouse took the new current level (and the records): they go back.
    // Refused again, the next refresh from the mouse shows what it holds.
    if (mouseChanged)
        (void)PutDpiLevelsBack(imageBefore);
    // Also needed when the level itself was refused, since the rows were exchanged on screen
    // before the mouse was asked. The blocker keeps the restored box from writing again.
    if (traded) {
        ExchangeRows(keptLevel, index);
        const QSignalBlocker blocker(levelBoxes[keptLevel]);
        levelGroup->Show(levelBoxes[keptLevel]);
    }
    currentLevel = keptLevel;
    {
        // Blocked so that restoring the index does not start another count change; the rows are
        // therefore shown by hand below.
        const QSignalBlocker blocker(ui->ChooseEvent);
        ui->ChooseEvent->setCurrentIndex(keptCountIndex);
    }
    ShowLevelCount(keptCountIndex);
}

// Example: with level 5 current, choosing index 2 trades rows 5 and 2, makes level 2 current,
// shows rows 0 to 2 and writes a count of 3. With level 1 current nothing is traded.
void SensorDPIB::on_ChooseEvent_currentIndexChanged(int index)
{
    // One of the DpiLevelSlots counts only: an emptied box reports -1, and a box
    // given more items than levels must not reach past the last row.
    if (!IsLevel(index))
        return;
    if (sensorPageUpdating) {
        keptCountIndex = index;
        return;
    }
    previousLevel = currentLevel;
    const int keptLevel = currentLevel;
    const int keptCount = levelCount;
    // Taken before the trade, because it is what PutCountBack returns the mouse to.
    const FlashDataMap imageBefore = DeviceImageCopy();
    // A current level set from outside 0..7 has no row to trade.
    const bool traded = IsLevel(currentLevel) && currentLevel > index;
    // Traded before the rows are hidden, so the current level ends up in the last row that stays
    // visible.
    const Trade trade = traded ? TradeRows(currentLevel, index) : Trade::Taken;
    ShowLevelCount(index);

    bool taken = trade == Trade::Taken;
    if (taken && deviceWritesEnabled && !OpenedDeviceOnline()) {
        ReportDeviceOffline();
        taken = false;
    } else if (taken && deviceWritesEnabled) {
        taken = ChangeDeviceImage([index](FlashDataMap &image) { image.dpiLevelCount = uint8_t(index + 1); });
    }
    if (taken) {
        keptCountIndex = index;
        return;
    }
    // After LevelRefused the mouse holds its old state. After RecordsRefused, or a count refused
    // following a trade, it already has the new level and must be put back.
    const bool mouseChanged = traded && deviceWritesEnabled && trade != Trade::LevelRefused;
    PutCountBack(index, keptLevel, traded, mouseChanged, imageBefore);
    levelCount = keptCount;
}
