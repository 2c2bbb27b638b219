#include "sensor/SensorDPIB.h"
#include "ui_SensorDPIB.h"

#include "sensor/ChoiceBoxGroup.h"
#include "sensor/DpiColorDialog.h"
#include "sensor/DpiRangeSteps.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/DpiEditorStyles.h"
#include "widgets/ThemeStyles.h"

#include "core/DeviceGlobals.h"
#include "core/DeviceWriters.h"
#include "core/DpiConversion.h"
#include "core/ImageLock.h"
#include "core/PostMsg.h"

#include <QButtonGroup>
#include <QSignalBlocker>

namespace {


const char *const presetColors[SensorDPIB::levelTotal] = {"#ff0000", "#ffff00", "#ffaa00", "#00ff00",
                                                          "#aaffff", "#aa55ff", "#9f0000", "#00d4d4"};
const char *const fixedColors[SensorDPIB::levelTotal] = {"#ff0000", "#00ffff", "#00ff00", "#ffffff",
                                                         "#00ffff", "#ff557d", "#ff00ff", "#00ffff"};

} // namespace

SensorDPIB::SensorDPIB(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::SensorDPIB>())
{
    ui->setupUi(this);
    QCheckBox *const boxes[levelTotal] = {ui->MA, ui->MB, ui->MC, ui->MD, ui->ME, ui->MF, ui->MG, ui->MH};
    MySlider *const rowSliders[levelTotal] = {ui->horizontalSliderA, ui->horizontalSliderB, ui->horizontalSliderC,
                                              ui->horizontalSliderD, ui->horizontalSliderE, ui->horizontalSliderF,
                                              ui->horizontalSliderG, ui->horizontalSliderH};
    QSpinBox *const spins[levelTotal] = {ui->spinBoxA, ui->spinBoxB, ui->spinBoxC, ui->spinBoxD,
                                         ui->spinBoxE, ui->spinBoxF, ui->spinBoxG, ui->spinBoxH};
    QToolButton *const buttons[levelTotal] = {ui->BlueButtonA,   ui->BrightRedButtonA, ui->RedButtonA,
                                              ui->YellowButtonA, ui->GreenButtonA,     ui->PurpleButtonA,
                                              ui->LightBlueButtonA, ui->LightYellowButtonA};
    for (int level = 0; level < levelTotal; ++level) {
        levelBoxes[level] = boxes[level];
        sliders[level] = rowSliders[level];
        spinBoxes[level] = spins[level];
        colorButtons[level] = buttons[level];
        levelColors[level] = QLatin1String(presetColors[level]);
    }

    levelGroup = new QButtonGroup(this);
    levelGroup->setExclusive(true);
    colorDialog = new DpiColorDialog(this);
    connect(colorDialog, &QColorDialog::colorSelected, this, &SensorDPIB::SetColor);

    SetStyles();
    for (QCheckBox *box : levelBoxes)
        levelGroup->addButton(box);
}

SensorDPIB::~SensorDPIB() = default;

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

    const QString boxStyle = ChoiceBoxGroup::BoxStyle();
    for (QCheckBox *box : levelBoxes)
        box->setStyleSheet(boxStyle);
}

// --- operations of an owner

bool SensorDPIB::BlockLevelCountSignals(bool block)
{
    return ui->ChooseEvent->blockSignals(block);
}

void SensorDPIB::ClearLevelCountItems()
{
    const QSignalBlocker blocker(ui->ChooseEvent);
    ui->ChooseEvent->clear();
}

void SensorDPIB::InsertLevelCountItem(int index, const QString &text)
{
    ui->ChooseEvent->insertItem(index, text);
}

void SensorDPIB::SetLevelCountIndex(int index)
{
    ui->ChooseEvent->setCurrentIndex(index);
}

void SensorDPIB::SetLevelCount(int count)
{
    levelCount = count;
}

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
    for (int level = 0; level < levelTotal; ++level)
        UpdateColorButton(level);
}

void SensorDPIB::ApplyFixedColors()
{
    for (int level = 0; level < levelTotal; ++level)
        PaintColorButton(level, QLatin1String(fixedColors[level]));
}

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
    valueChangeArmed = false;
    // A level without a row checks no box; the check and the disarming stand.
    if (IsLevel(level))
        levelBoxes[level]->setChecked(true);
}

void SensorDPIB::ShowLevelCount(int index)
{
    if (!IsLevel(index))
        return;
    for (int level = 0; level < levelTotal; ++level) {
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
    if (deviceWritesEnabled && !OpenedDeviceOnline() && !sensorPageUpdating) {
        // Shown where the user left it; nothing reaches the mouse.
        spin->setValue(value);
        ReportDeviceOffline();
        return;
    }

    MySlider *slider = sliders[level];
    int pageStep = slider->pageStep();
    const int dpi = DpiRangeSteps::Snap(value, DpiRangeSteps::CurrentRanges(), &pageStep);
    slider->setPageStep(pageStep);
    const int shownBefore = spin->value();
    spin->setValue(dpi);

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
    if (!checked || !deviceWritesEnabled || sensorPageUpdating)
        return;
    currentLevel = level;
    // A refused level stays checked here: the writer has raised the notice.
    (void)SetCurrentDpiLevel(level);
}

void SensorDPIB::EditColor(int level)
{
    colorTargetLevel = level;
    colorDialog->OpenOn(QColor(levelColors[level]));
}

void SensorDPIB::SetColor(const QColor &color)
{
    const int level = colorTargetLevel;
    if (!IsLevel(level))
        return;
    levelColors[level] = QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
    // A refused colour stays shown: the writer has raised the notice.
    if (deviceWritesEnabled && !sensorPageUpdating)
        (void)SetDpiLevelColor(level, color.red(), color.green(), color.blue());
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

void SensorDPIB::TradeRows(int current, int last)
{
    const QSignalBlocker currentSlider(sliders[current]);
    const QSignalBlocker lastSlider(sliders[last]);
    const QString currentColor = levelColors[current];
    const int currentValue = spinBoxes[current]->value();
    const int lastValue = spinBoxes[last]->value();

    levelColors[current] = levelColors[last];
    UpdateColorButton(current);
    sliders[current]->setValue(lastValue);
    spinBoxes[current]->setValue(lastValue);

    levelColors[last] = currentColor;
    UpdateColorButton(last);
    sliders[last]->setValue(currentValue);
    spinBoxes[last]->setValue(currentValue);
    // Its slot makes the level current on the mouse.
    levelBoxes[last]->setChecked(true);

    levelCount = last + 1;
    currentLevel = last;
    if (deviceWritesEnabled) {
        const FlashDataMap image = DeviceImageCopy();
        // Refused, the rows stay traded on screen as they do offline; the
        // writer has raised the notice.
        (void)SwapDpiLevels(image.dpiLevels[last], image.dpiLevels[current], last, current, last);
    }
}

void SensorDPIB::on_ChooseEvent_currentIndexChanged(int index)
{
    // One of the eight counts only: an emptied box reports -1, and a box
    // given more items than levels must not reach past the last row.
    if (!IsLevel(index))
        return;
    if (!sensorPageUpdating) {
        previousLevel = currentLevel;
        // A current level set from outside 0..7 has no row to trade.
        if (IsLevel(currentLevel) && currentLevel > index)
            TradeRows(currentLevel, index);
        ShowLevelCount(index);
    }
    if (!deviceWritesEnabled || sensorPageUpdating)
        return;
    if (!OpenedDeviceOnline()) {
        ReportDeviceOffline();
        return;
    }
    // A refused count is taken back out of the image; the rows stay as
    // chosen, as they do offline.
    (void)ChangeDeviceImage([index](FlashDataMap &image) { image.dpiLevelCount = uint8_t(index + 1); });
}
