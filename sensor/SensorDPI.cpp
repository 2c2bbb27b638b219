/*
 * Runs a strip of eight DPI levels, each with a button whose text holds the level's DPI, a colour
 * bar and a place for the draggable marker. Choosing a level by button, bar or marker comes down
 * to checking its button, whose handler writes the level to the mouse and shows the old one again
 * on a refusal. DPI changes go through the slider's value handler, which snaps, shows and writes
 * the number. Program-made changes run the same handlers, so deviceWritesEnabled,
 * sensorPageUpdating, settingsBusy, sliderArmed and blocked signals decide whether they write.
 * Levels count from 0 except in MoveMarkerToLevel().
 */
#include "sensor/SensorDPI.h"
#include "ui_SensorDPI.h"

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
#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/product/ThemeColors.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Pixels from one marker place to the next. The position table departs from this grid by a pixel
// in one spot (391 to 483), so a level's resting place comes from the table.
constexpr int markerStep = 91;
// The level count box sits here, or just after a longer title.
constexpr int levelCountBoxX = 115;
constexpr int levelCountBoxGap = 10;
// A drop left of this or right of that puts the marker back.
constexpr int dropLeftLimit = 15;
constexpr int dropRightLimit = 706;

// The largest drop x accepted with 1..7 active levels (with 8 every x is).
constexpr int trackLimits[] = {69, 160, 251, 342, 433, 524, 612};
static_assert(std::size(trackLimits) == DpiLevelSlots - 1, "a limit per level count but the full one");

// Drop windows, in the order they are tried: a drop whose distance from the
// current level's marker lies in [from, to] moves the marker by levels.
struct DropWindow
{
    int levels;
    // Both ends belong to the window. The distance runs from the marker's left edge at home to the
    // pointer, which may be anywhere on the marker, so the windows to the right lie further out
    // than those to the left.
    int from;
    int to;
};
// No two windows overlap, so at most one fits a drop: a distance of 100 means one level up.
// Distances in the gaps, such as 150 or those from -50 to 77 around home, fit none and send the
// marker back.
constexpr DropWindow dropWindows[] = {
    {+1, 78, 129},   {-1, -102, -51}, {+2, 168, 214}, {-2, -192, -144}, {+3, 264, 317},
    {-3, -284, -236}, {+4, 361, 389},  {-4, -369, -327}, {+5, 443, 495},  {-5, -465, -411},
    {+6, 538, 591},  {-6, -556, -504}, {+7, 623, 669},  {-7, -646, -599},
};
static_assert(std::size(dropWindows) == 2 * (DpiLevelSlots - 1), "a window each way per distance between levels");

const QPoint markerPositionTable[] = {{27, 154},  {118, 154}, {209, 154}, {300, 154},
                                      {391, 154}, {483, 154}, {573, 154}, {664, 154}};
static_assert(std::size(markerPositionTable) == DpiLevelSlots, "a marker position per level");

const char *const defaultLevelColors[] = {
    "255,0,0", "0,0,255", "0,255,0", "255,255,0", "0,255,255", "255,0,255", "159,0,0", "0,212,252"};
static_assert(std::size(defaultLevelColors) == DpiLevelSlots, "a colour per level");

QString Rgb(const QString &colorText)
{
    return QStringLiteral("rgb(") + colorText + QLatin1Char(')');
}

QString ThemeColorText(const char *optionKey)
{
    const ThemeColors::Rgb rgb = ThemeColors::Read(QLatin1String(optionKey));
    return QStringLiteral("%1,%2,%3").arg(rgb.red).arg(rgb.green).arg(rgb.blue);
}

// "#rrggbb" -> "r,g,b", each pair read as hexadecimal (a bad pair reads 0).
QString ColorTextOfHex(const QString &hex, int components[3])
{
    QStringList parts;
    for (int i = 0; i < 3; ++i) {
        // Skips the '#' and takes two digits per component: "#ff8000" fills components with 255,
        // 128 and 0 and returns "255,128,0".
        components[i] = hex.mid(1 + 2 * i, 2).toInt(nullptr, 16);
        parts << QString::number(components[i]);
    }
    return parts.join(QLatin1Char(','));
}

// "r,g,b" -> the colour (a missing or bad part reads 0).
QColor ColourOfLevelText(const QString &colorText)
{
    const QStringList parts = colorText.split(QLatin1Char(','));
    const auto part = [&parts](int i) {
        // Numbers outside a byte are clamped, so "300,-4" becomes 255, 0 and, for the absent third
        // part, 0.
        return i < parts.size() ? qBound(0, parts.at(i).trimmed().toInt(), 255) : 0;
    };
    return QColor(part(0), part(1), part(2));
}

} // namespace

SensorDPI::SensorDPI(QWidget *parent) : QFrame(parent), ui(new Ui::SensorDPI)
{
    ui->setupUi(this);
    // The position in these two lists is the level number used throughout, so both must name the
    // buttons and bars in the same left to right order as the position and colour tables.
    QToolButton *const buttons[] = {ui->BlueButton,   ui->BrightRedButton, ui->RedButton,
                                    ui->YellowButton, ui->GreenButton,     ui->PurpleButton,
                                    ui->LightBlueButton, ui->LightYellowButton};
    QToolButton *const bars[] = {ui->BlueButtonA,   ui->BrightRedButtonA, ui->RedButtonA,
                                 ui->YellowButtonA, ui->GreenButtonA,     ui->PurpleButtonA,
                                 ui->LightBlueButtonA, ui->LightYellowButtonA};
    static_assert(std::size(buttons) == DpiLevelSlots && std::size(bars) == DpiLevelSlots,
                  "a level button and a colour bar per level");
    for (int level = 0; level < DpiLevelSlots; ++level) {
        levelButtons[level] = buttons[level];
        colorBars[level] = bars[level];
        markerPositions[level] = markerPositionTable[level];
        levelColors[level] = QLatin1String(defaultLevelColors[level]);
        // The form's geometry is kept as the small, unselected shape. The drawing methods compute
        // from these rectangles and not from the current geometry, so selecting a level again and
        // again does not let it grow or drift.
        levelButtonRects[level] = buttons[level]->geometry();
        colorBarRects[level] = bars[level]->geometry();
    }

    // Read before SetStyles(), which puts this text into the level buttons' style sheets.
    buttonColor = ThemeColorText("ButtonColor");

    levelButtonGroup = new QButtonGroup(this);
    colorBarGroup = new QButtonGroup(this);
    // In an exclusive group, checking one button unchecks the former one, so a single selection
    // can run the toggled handlers for two levels: one with false, one with true.
    levelButtonGroup->setExclusive(true);
    colorBarGroup->setExclusive(true);
    colorDialog = new DpiColorDialog(this);
    connect(colorDialog, &QColorDialog::colorSelected, this, &SensorDPI::SetColor);
    // An accepted colour goes to the checked bar's level: the open dialog
    // shows that level's colour whichever road checked the bar, also with
    // the bar's own signals blocked (the group still tells).
    connect(colorBarGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton *bar, bool checked) {
                // The bars join the group in level order further down, so the place in the group's
                // list is the level.
                const int level = colorBarGroup->buttons().indexOf(bar);
                if (checked && IsLevel(level))
                    colorDialog->Follow(ColourOfLevelText(levelColors[level]));
            });

    SetStyles();

    for (QWidget *widget : {static_cast<QWidget *>(ui->horizontalSliderC), static_cast<QWidget *>(ui->spinBoxA),
                            static_cast<QWidget *>(ui->ReduceLevelA), static_cast<QWidget *>(ui->AddLevelA)}) {
        // A hidden widget keeps its room in a layout, so hiding it does not move its neighbours.
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    for (int level = 0; level < DpiLevelSlots; ++level) {
        QSizePolicy policy = levelButtons[level]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        levelButtons[level]->setSizePolicy(policy);
        levelButtonGroup->addButton(levelButtons[level]);
        colorBarGroup->addButton(colorBars[level]);
    }

    // The marker follows the pointer inside this area; leaving it in the middle of a drag counts
    // as a drop.
    dragArea = QRect(0, 0, 728, 194);
}

SensorDPI::~SensorDPI()
{
}

void SensorDPI::SetStyles()
{
    ui->label->setStyleSheet(LabelStyle());
    ui->label_8->setStyleSheet(
        QStringLiteral("#label_8{border:0px;background-position:center;background-repeat:no-repeat;"
                       "background-image:")
        + Pictures::Url("Sensor", "Level.png")
        + QStringLiteral(";}#label_8:hover{border:0px;background-position:center;background-repeat:no-repeat;"
                         "background-image:")
        + Pictures::Url("Sensor", "LevelHover.png") + QStringLiteral(";}"));

    ApplyComboBoxStyle(ui->ChooseEvent, QStringLiteral("Sensor"));
    ui->ChooseEvent->setMaxVisibleItems(DpiEditorStyles::levelCountBoxVisibleItems);

    ui->horizontalSliderC->setStyleSheet(DpiEditorStyles::Slider());
    ui->spinBoxA->setStyleSheet(DpiEditorStyles::SpinBox());

    const QString stepButton =
        QStringLiteral(";border:0px;background-position:center;background-repeat:no-repeat;}");
    ui->ReduceLevelA->setStyleSheet(QStringLiteral("#ReduceLevelA{background-image:")
                                    + Pictures::Url("Sensor", "Reduce.png") + stepButton);
    ui->AddLevelA->setStyleSheet(QStringLiteral("#AddLevelA{background-image:") + Pictures::Url("Sensor", "Add.png")
                                 + stepButton);

    // Until the sensor page gives the editor its levels: every button small,
    // every bar red.
    for (int level = 0; level < DpiLevelSlots; ++level) {
        levelButtons[level]->setStyleSheet(
            QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;color:")
            + Rgb(buttonColor) + QStringLiteral(";background-image:") + Pictures::Url("Sensor", "MinA.png")
            + QStringLiteral(";}"));
        colorBars[level]->setStyleSheet(
            QLatin1Char('#') + colorBars[level]->objectName()
            + QStringLiteral("{border:0px;border-radius:3px;background-position:center;background-repeat:no-repeat;"
                             "background-color:rgb(255,0,0);background-image:")
            + Pictures::Url("Sensor", "MinB.png") + QStringLiteral(";}"));
    }
}

// --- accessors

bool SensorDPI::BlockLevelCountSignals(bool block)
{
    // Returns the former state for the caller to put back. The Hold variant below restores it by
    // itself.
    return ui->ChooseEvent->blockSignals(block);
}

QSignalBlocker SensorDPI::HoldLevelCountSignals()
{
    // The caller must keep the result in a named variable: a discarded blocker is destroyed at
    // once and releases the signals again.
    return QSignalBlocker(ui->ChooseEvent);
}

void SensorDPI::ClearLevelCountItems()
{
    const QSignalBlocker blocker(ui->ChooseEvent);
    ui->ChooseEvent->clear();
}

void SensorDPI::InsertLevelCountItem(int index, const QString &text)
{
    // Signals are not held here. The first item put into an empty box becomes the current one and
    // reports index 0, so a caller that wants no handler run takes HoldLevelCountSignals() first.
    ui->ChooseEvent->insertItem(index, text);
}

void SensorDPI::SetLevelCountIndex(int index)
{
    // This field is the index that the box's handler returns to after a refusal. Set before the
    // box, it already holds the new index when the box's signal arrives.
    levelCountIndex = index;
    ui->ChooseEvent->setCurrentIndex(index);
}

void SensorDPI::SetLevelCount(int count)
{
    levelCount = count;
}

void SensorDPI::SetCurrentLevel(int level)
{
    currentLevel = level;
}

bool SensorDPI::BlockSliderSignals(bool block)
{
    return ui->horizontalSliderC->blockSignals(block);
}

QSignalBlocker SensorDPI::HoldSliderSignals()
{
    return QSignalBlocker(ui->horizontalSliderC);
}

void SensorDPI::SetSliderEnabled(bool enabled)
{
    ui->horizontalSliderC->setEnabled(enabled);
}

void SensorDPI::EnableSlider()
{
    // Both steps are needed: the offline path of the slider's value handler disables the slider
    // and blocks its signals, and enabling alone would leave it movable but mute.
    ui->horizontalSliderC->setEnabled(true);
    ui->horizontalSliderC->blockSignals(false);
}

void SensorDPI::SetSliderMaximum(int value)
{
    // A limit that cuts off the present value moves the slider, and that reaches the value handler
    // like a change by the user unless the slider's signals are held.
    ui->horizontalSliderC->setMaximum(value);
}

void SensorDPI::SetSliderMinimum(int value)
{
    ui->horizontalSliderC->setMinimum(value);
}

void SensorDPI::SetSliderValue(int value)
{
    ui->horizontalSliderC->setValue(value);
}

void SensorDPI::SetDpiSpinValue(int value)
{
    ui->spinBoxA->setValue(value);
}

void SensorDPI::SetLevelButtonText(int level, const QString &text)
{
    if (IsLevel(level))
        levelButtons[level]->setText(text);
}

// Only stores the colour; the bar shows it at its next drawing, for example through
// UpdateColorBars().
void SensorDPI::SetLevelColor(int level, const QString &hexColor)
{
    int components[3];
    const QString colorText = ColorTextOfHex(hexColor, components);
    if (IsLevel(level))
        levelColors[level] = colorText;
}

void SensorDPI::SetTitleText(const QString &text)
{
    ui->label->setText(text);
    // The label only grows and stays wide after a long title, so the box is placed by the text's
    // width. With the label at x 20, a text 100 wide puts the box at 130, while one 60 wide would
    // give 90 and leaves it at 115.
    const int textWidth = ui->label->fontMetrics().horizontalAdvance(text);
    if (textWidth > ui->label->width())
        ui->label->resize(textWidth, ui->label->height());
    ui->ChooseEvent->move(qMax(levelCountBoxX, ui->label->x() + textWidth + levelCountBoxGap), ui->ChooseEvent->y());
}

void SensorDPI::ShowLevelCount(int index)
{
    // The index is the last visible level, so 2 shows levels 0 to 2. An index outside the strip,
    // such as the -1 of an empty box, changes nothing.
    if (!IsLevel(index))
        return;
    for (int level = 0; level < DpiLevelSlots; ++level) {
        levelButtons[level]->setVisible(level <= index);
        colorBars[level]->setVisible(level <= index);
    }
}

void SensorDPI::MoveMarkerToLevel(int level)
{
    // Here the level counts from 1: 3 makes level 2 current and puts the marker at x 209. With 0
    // the current level becomes -1, meaning none, and the marker stays where it is.
    currentLevel = level - 1;
    if (IsLevel(currentLevel))
        ui->label_8->move(markerPositions[currentLevel]);
}

void SensorDPI::SelectLevelButton(int level)
{
    if (!IsLevel(level))
        return;
    // If the button was not checked yet, its handler runs here and, with writes allowed, sends the
    // level to the mouse.
    levelButtons[level]->setChecked(true);
    {
        // The level's bar is checked too, as a click on it would: an accepted
        // colour goes to the level shown. Its handler runs just below.
        const QSignalBlocker blocker(colorBars[level]);
        colorBars[level]->setChecked(true);
    }
    // Run by hand for all bars, because the blocked bar told nobody and bars that kept their state
    // report nothing. The others return to their small shape; the chosen one also moves the slider
    // to the level's DPI.
    for (int bar = 0; bar < DpiLevelSlots; ++bar)
        ColorBarToggled(bar, bar == level);
    // A click on the selected button re-applies this level.
    previousLevel = level;
    PostMsg::GetInstance()->EmitSigAddSensor(LevelDpi(level));
}

void SensorDPI::UpdateColorBars(int level)
{
    // The current bar gets new colour and picture but keeps its geometry, while the others also go
    // back to their small place.
    for (int bar = 0; bar < DpiLevelSlots; ++bar)
        DrawColorBar(bar, bar == level, bar != level);
}

void SensorDPI::LoadDefaultColors()
{
    const ProductModel model = ProductModel::Selected();
    const QStringList colors = model.DpiColors();
    // The list is flat, with three numbers per level: entries 6 to 8 are the red, green and blue
    // of level 2. Entries beyond the last level are ignored.
    for (int first = 0; first < colors.size() && first / 3 < DpiLevelSlots; first += 3) {
        // A triple that is cut short or holds no colour leaves its level's
        // colour as it was.
        QStringList components;
        for (int i = first; i < first + 3 && i < colors.size(); ++i) {
            bool isNumber = false;
            const int value = colors.at(i).trimmed().toInt(&isNumber);
            if (isNumber && value >= 0 && value <= 255)
                components << QString::number(value);
        }
        if (components.size() == 3)
            levelColors[first / 3] = components.join(QLatin1Char(','));
    }

    const QStringList grades = model.DpiGrades();
    // With too few DPI texts the buttons and the drawn bars stay as they are, although the colours
    // read above are already stored.
    if (grades.size() < DpiLevelSlots)
        return;
    for (int level = 0; level < DpiLevelSlots; ++level) {
        DrawColorBar(level, false, true);
        levelButtons[level]->setText(grades.at(level).trimmed());
    }
}

QString SensorDPI::LevelColor(int level) const
{
    return IsLevel(level) ? levelColors[level] : QString();
}

// --- the strip

void SensorDPI::DrawLevelButton(int level, bool current)
{
    const QRect &form = levelButtonRects[level];
    // The large form is 14 pixels wider and higher and starts 7 further left and up, so the button
    // grows around its centre.
    if (current)
        levelButtons[level]->setGeometry(form.x() - 7, form.y() - 7, 68, 70);
    else
        levelButtons[level]->setGeometry(form.x(), form.y(), 54, 56);
    levelButtons[level]->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;border-radius:3px;background-position:center;"
                       "background-repeat:no-repeat;color:")
        + Rgb(buttonColor) + QStringLiteral(";background-image:")
        + (current ? Pictures::Url("Sensor", "MaxA.png") : Pictures::Url("Sensor", "MinA.png"))
        + QStringLiteral(";}"));
}

void SensorDPI::DrawColorBar(int level, bool current, bool place)
{
    // Without place only colour and picture change. The large bar is 16 pixels wider, starting 8
    // further left to stay centred, and sits 6 lower, as the large button's lower edge comes down
    // by 7.
    if (place) {
        const QRect &form = colorBarRects[level];
        if (current)
            colorBars[level]->setGeometry(form.x() - 8, form.y() + 6, 66, 14);
        else
            colorBars[level]->setGeometry(form.x(), form.y(), 50, 12);
    }
    colorBars[level]->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;border-radius:3px;background-position:center;"
                       "background-repeat:no-repeat;background-color:")
        + Rgb(levelColors[level]) + QStringLiteral(";background-image:")
        + (current ? Pictures::Url("Sensor", "MaxB.png") : Pictures::Url("Sensor", "MinB.png"))
        + QStringLiteral(";}"));
}

void SensorDPI::RefreshColorBar(int level)
{
    if (IsLevel(level))
        DrawColorBar(level, colorBars[level]->isChecked(), false);
}

void SensorDPI::HighlightLevel(int level)
{
    {
        // With these held, the checks and the slider value set in ShowHighlight() run no handler,
        // so nothing is written to the mouse. The inner block ends first because each blocker
        // restores the state it found; one ending later could block the slider again after it was
        // opened.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (int i = 0; i < DpiLevelSlots; ++i) {
            blockers.push_back(std::make_unique<QSignalBlocker>(levelButtons[i]));
            blockers.push_back(std::make_unique<QSignalBlocker>(colorBars[i]));
        }
        blockers.push_back(std::make_unique<QSignalBlocker>(ui->horizontalSliderC));
        ShowHighlight(level);
    }
    // A highlight opens the slider again, also one an offline path blocked.
    ui->horizontalSliderC->blockSignals(false);
}

void SensorDPI::ShowHighlight(int level)
{
    if (IsLevel(level)) {
        ui->horizontalSliderC->setValue(LevelDpi(level));
        levelButtons[level]->setChecked(true);
        colorBars[level]->setChecked(true);
        // The held signals keep the toggled handlers from drawing, so all buttons and bars are
        // redrawn here.
        for (int i = 0; i < DpiLevelSlots; ++i)
            DrawLevelButton(i, i == level);
        ui->label_8->move(markerPositions[level]);
        for (int i = 0; i < DpiLevelSlots; ++i)
            DrawColorBar(i, i == level, true);
    }
}

void SensorDPI::ResetOtherColorBars(int level)
{
    if (!IsLevel(level))
        return;
    for (int bar = 0; bar < DpiLevelSlots; ++bar) {
        if (bar != level)
            DrawColorBar(bar, false, true);
    }
}

int SensorDPI::LevelDpi(int level) const
{
    // The button's text is where the level's DPI is kept; a text that is no number reads as 0.
    return IsLevel(level) ? levelButtons[level]->text().toInt() : 0;
}

int SensorDPI::CheckedLevel() const
{
    for (int level = 0; level < DpiLevelSlots; ++level) {
        if (levelButtons[level]->isChecked())
            return level;
    }
    return -1;
}

QPoint SensorDPI::MarkerPosition(int level) const
{
    return IsLevel(level) ? markerPositions[level] : QPoint(0, 0);
}

void SensorDPI::RestoreLevel(int level)
{
    // HighlightLevel() moves the slider with its signals held, so the slider's handler does not
    // update the spin box and that has to be done here.
    HighlightLevel(level);
    if (IsLevel(level))
        ui->spinBoxA->setValue(LevelDpi(level));
    currentLevel = level;
    previousLevel = level;
}

// --- level buttons and colour bars

void SensorDPI::LevelButtonToggled(int level, bool checked)
{
    DrawLevelButton(level, checked);
    // Unchecking, a page being filled and writes switched off change only the button's look;
    // currentLevel is then left to the caller.
    if (!checked || !deviceWritesEnabled || sensorPageUpdating)
        return;

    // Kept for a refusal. Going from level 2 to 5, a refused write highlights 2 again with signals
    // held, which unchecks 5 without writing, and then sets currentLevel back to 2.
    previousLevel = currentLevel;
    currentLevel = level;
    if (!SetCurrentDpiLevel(level)) {
        HighlightLevel(previousLevel);
        currentLevel = previousLevel;
        return;
    }
    ResetOtherColorBars(level);
    // If the bar was unchecked, this runs ColorBarToggled(), which checks this button once more.
    // It is checked already and sends no signal, so the two handlers do not call each other
    // endlessly.
    colorBars[level]->setChecked(true);
    currentLevel = level;
    previousLevel = level;
    ui->label_8->move(markerPositions[level]);
    PostMsg::GetInstance()->EmitSigAddSensor(LevelDpi(level));
}

void SensorDPI::ColorBarToggled(int level, bool checked)
{
    if (!checked) {
        DrawColorBar(level, false, true);
        return;
    }
    const QRect &form = colorBarRects[level];
    colorBars[level]->setGeometry(form.x() - 8, form.y() + 6, 66, 14);
    // Runs LevelButtonToggled() unless the button is checked already, so a click on a bar selects
    // and writes the level as a click on its button does.
    levelButtons[level]->setChecked(true);
    // The mouse refused the level: its button handler has put the previous
    // level back, bar and slider included.
    if (!levelButtons[level]->isChecked())
        return;
    DrawColorBar(level, true, false);
    // The value set next is for display only: the slider's handler finds itself unarmed, arms
    // itself again and returns before writing.
    sliderArmed = false;
    ui->horizontalSliderC->setValue(LevelDpi(level));
}

void SensorDPI::ShowColorDialog()
{
    // Only for a level the click selected: a colour chosen after a refused
    // selection would go to the previous level.
    for (int level = 0; level < DpiLevelSlots; ++level) {
        // sender() names the clicked bar only while this runs as the slot of that bar's signal.
        if (colorBars[level]->isChecked() && colorBars[level] == sender()) {
            colorDialog->OpenOn(ColourOfLevelText(levelColors[level]));
            return;
        }
    }
}

void SensorDPI::SetColor(const QColor &color)
{
    if (!CheckDeviceOnline())
        return;
    const QString hex = QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
    int level = 0;
    while (level < DpiLevelSlots && !colorBars[level]->isChecked())
        ++level;
    if (level == DpiLevelSlots)
        return;

    // Kept in case the mouse refuses the colour. With writes off or the page being filled, the new
    // colour is stored and drawn without a write.
    const QString oldColor = levelColors[level];
    int rgb[3];
    levelColors[level] = ColorTextOfHex(hex, rgb);
    if (deviceWritesEnabled && !sensorPageUpdating && !SetDpiLevelColor(level, rgb[0], rgb[1], rgb[2]))
        levelColors[level] = oldColor;
    RefreshColorBar(level);
}

// --- slider, raise and lower

void SensorDPI::on_horizontalSliderC_valueChanged(int value)
{
    QSlider *slider = ui->horizontalSliderC;
    // The DPI belongs to the checked button's level and not to currentLevel; -1 means that no
    // button is checked, and then no text changes and nothing is written.
    int level = CheckedLevel();
    if (deviceWritesEnabled && !OpenedDeviceOnline() && !sensorPageUpdating) {
        // Blocked and disabled until the next handshake fills the page.
        slider->blockSignals(true);
        slider->setEnabled(false);
        ReportDeviceOffline();
        const int shown = level >= 0 ? LevelDpi(level) : ui->spinBoxA->value();
        // The signals are blocked by now, so putting the old value back does not enter this
        // handler again.
        slider->setValue(shown);
        ui->spinBoxA->setValue(shown);
        return;
    }

    int pageStep = slider->pageStep();
    const int dpi = DpiRangeSteps::Snap(value, DpiRangeSteps::CurrentRanges(), &pageStep);
    slider->setPageStep(pageStep);
    // Taken before the snapped DPI overwrites the text, as this is the only record of the old
    // value to return to on a refusal.
    const QString oldText = level >= 0 ? levelButtons[level]->text() : QString();
    if (level >= 0)
        levelButtons[level]->setText(QString::number(dpi));
    ui->spinBoxA->setValue(dpi);

    if (!sliderArmed) {
        sliderArmed = true;
        return;
    }
    // The new DPI is already shown at this point; only the write and the announcement are skipped.
    if (settingsBusy)
        return;
    if (level >= 0 && !EncodeLevelDpi(level, dpi)) {
        levelButtons[level]->setText(oldText);
        ui->spinBoxA->setValue(oldText.toInt());
        // Held so that moving the slider back does not start another write.
        const QSignalBlocker blocker(slider);
        slider->setValue(oldText.toInt());
        return;
    }
    PostMsg::GetInstance()->EmitSigAddSensor(dpi);
}

void SensorDPI::on_horizontalSliderC_sliderMoved(int value)
{
    QSlider *slider = ui->horizontalSliderC;
    int pageStep = slider->pageStep();
    // While the handle is dragged, only the spin box is set here; the level's text and the write
    // belong to the value handler.
    const int dpi = DpiRangeSteps::Snap(value, DpiRangeSteps::CurrentRanges(), &pageStep);
    slider->setPageStep(pageStep);
    if (!OpenedDeviceOnline() && !sensorPageUpdating) {
        slider->blockSignals(true);
        slider->setEnabled(false);
        slider->setValue(ui->spinBoxA->value());
        return;
    }
    ui->spinBoxA->setValue(dpi);
}

void SensorDPI::on_AddLevelA_clicked()
{
    StepLevelDpi(DpiRangeSteps::Raise);
}

void SensorDPI::on_ReduceLevelA_clicked()
{
    StepLevelDpi(DpiRangeSteps::Lower);
}

void SensorDPI::StepLevelDpi(int (*step)(int, const QVector<DpiRange> &))
{
    if (deviceWritesEnabled && !OpenedDeviceOnline()) {
        ReportDeviceOffline();
        return;
    }
    // The slider's commit snaps, shows and writes the value, when it changes.
    sliderArmed = true;
    // Steps from the spin box, which shows the snapped DPI, and not from the slider's raw
    // position.
    ui->horizontalSliderC->setValue(step(ui->spinBoxA->value(), DpiRangeSteps::CurrentRanges()));
}

// --- level count

void SensorDPI::ExchangeLevels(int first, int second)
{
    // Touches only texts and colours on screen, not the mouse. A second call with the same two
    // levels undoes the first, which the rollback of the level count relies on.
    const QString firstText = levelButtons[first]->text();
    levelButtons[first]->setText(QString::number(levelButtons[second]->text().toInt()));
    levelButtons[second]->setText(QString::number(firstText.toInt()));
    std::swap(levelColors[first], levelColors[second]);
    RefreshColorBar(first);
    RefreshColorBar(second);
}

void SensorDPI::on_ChooseEvent_currentIndexChanged(int index)
{
    // A cleared box reports -1: no level count.
    if (index < 0)
        return;
    MyConmboBox *box = ui->ChooseEvent;
    // Signals are held because the correction would otherwise enter this handler again as a new
    // choice.
    const auto putBoxBack = [box](int shownIndex) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(shownIndex);
    };
    if (!CheckDeviceOnline()) {
        putBoxBack(levelCountIndex);
        return;
    }
    const int oldIndex = levelCountIndex;
    levelCountIndex = index;
    if (sensorPageUpdating)
        return;

    // Both copies must be taken before the level button is checked below, since its handler
    // changes currentLevel and may write to the mouse.
    const int old = currentLevel;
    const FlashDataMap imageBefore = DeviceImageCopy();
    bool swapped = false;
    bool mouseChanged = false;
    // Everything as before the change, on the mouse and on screen.
    const auto putBack = [&] {
        // Refused, the image stays as the mouse holds it; the next refresh
        // from the mouse shows that.
        if (mouseChanged)
            (void)PutDpiLevelsBack(imageBefore);
        if (swapped) {
            // The exchange comes first, because RestoreLevel() reads the DPI for slider and spin
            // box from the button's text.
            ExchangeLevels(old, index);
            RestoreLevel(old);
        }
        levelCountIndex = oldIndex;
        putBoxBack(oldIndex);
        ShowLevelCount(oldIndex);
    };

    if (IsLevel(old) && old > index) {
        // The current level would be hidden: it changes places with the new
        // last level, which becomes current.
        ExchangeLevels(old, index);
        swapped = true;
        ui->label_8->move(markerPositions[index]);
        // Must follow the exchange: the button's handler reads the DPI from the text. With level 5
        // current and index 2 chosen, level 2 now carries the old level 5's DPI and colour.
        levelButtons[index]->setChecked(true);
        if (deviceWritesEnabled) {
            // The level button's handler has written the level or, refused,
            // shown the old one again.
            if (currentLevel != index) {
                putBack();
                return;
            }
            // From here on the mouse holds the new level, so a later refusal must also restore the
            // mouse and not just the screen.
            mouseChanged = true;
        }
        currentLevel = index;
        // The exchange above changed the display alone. The values for the mouse come from the
        // copy made before the first write.
        if (deviceWritesEnabled
            && !SwapDpiLevels(imageBefore.dpiLevels[index], imageBefore.dpiLevels[old], index, old, index)) {
            putBack();
            return;
        }
    }
    ShowLevelCount(index);

    if (!deviceWritesEnabled || sensorPageUpdating)
        return;
    if (!OpenedDeviceOnline()) {
        ReportDeviceOffline();
        putBack();
        return;
    }
    // The image holds a count and the box an index, so index 2 is stored as 3 levels.
    if (!ChangeDeviceImage([index](FlashDataMap &image) { image.dpiLevelCount = uint8_t(index + 1); }))
        putBack();
}

// --- the marker

void SensorDPI::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    // The marker is tested first, so a press elsewhere in the frame does not ask for the device.
    if (ui->label_8->geometry().contains(event->pos()) && CheckDeviceOnline()) {
        dragging = true;
        // Keeps the grabbed point of the marker under the pointer, so it does not jump at the
        // first move.
        dragOffset = event->pos() - ui->label_8->pos();
    }
}

void SensorDPI::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || !dragging)
        return;
    if (dragArea.contains(event->pos()))
        ui->label_8->move(event->pos() - dragOffset);
    else
        DropMarker(event->pos());
}

void SensorDPI::mouseReleaseEvent(QMouseEvent *event)
{
    // Also runs when no drag took place; a release away from the marker then just puts it at its
    // home.
    DropMarker(event->pos());
}

void SensorDPI::DropMarker(const QPoint &position)
{
    dragging = false;
    // Remembered because checking a level button below can change currentLevel, and a refusal has
    // to return to this level.
    const int level = currentLevel;
    const QPoint home = MarkerPosition(level);
    QLabel *marker = ui->label_8;
    if (!marker->geometry().contains(position)) {
        marker->move(home);
        return;
    }
    if (position.x() < dropLeftLimit || position.x() > dropRightLimit) {
        if (IsLevel(level))
            marker->move(home);
        return;
    }
    const int countIndex = ui->ChooseEvent->currentIndex();
    // The box index picks the limit: with index 2, three active levels, a drop at x 260 is beyond
    // 251 and goes home.
    if (countIndex >= 0 && countIndex < DpiLevelSlots - 1 && position.x() > trackLimits[countIndex]) {
        marker->move(home);
        // The level is the one the image holds already: refused, nothing moved.
        if (deviceWritesEnabled && IsLevel(level))
            (void)SetCurrentDpiLevel(level);
        return;
    }

    // From level 2, home at x 209, a drop at x 400 gives 191, which fits the window of +2: the
    // marker goes to 209 + 182 = 391 and the new level is 4.
    const int distance = position.x() - home.x();
    const DropWindow *window =
        std::find_if(std::begin(dropWindows), std::end(dropWindows),
                     [distance](const DropWindow &w) { return w.from <= distance && distance <= w.to; });
    if (window == std::end(dropWindows)) {
        marker->move(home);
        return;
    }
    marker->move(home.x() + markerStep * window->levels, home.y());
    const int newLevel = level + window->levels;
    // The level button's handler writes the level itself when it runs with
    // writes allowed; on a refusal it shows the old level again.
    const bool handlerWrites =
        IsLevel(newLevel) && !levelButtons[newLevel]->isChecked() && deviceWritesEnabled && !sensorPageUpdating;
    // handlerWrites had to be settled before this call, because afterwards the button is checked
    // in either case.
    if (!CheckLevelButton(newLevel)) {
        marker->move(home);
        return;
    }
    if (handlerWrites)
        return;
    // Reached when the button's handler did not write, for example because the button was checked
    // already, so the level is set and, with writes allowed, sent here.
    currentLevel = newLevel;
    if (deviceWritesEnabled && IsLevel(newLevel) && !SetCurrentDpiLevel(newLevel))
        RestoreLevel(level);
}

bool SensorDPI::CheckLevelButton(int level)
{
    // False means only that the device is offline. True does not say that the mouse took the
    // level, as the button's handler may have refused it and shown the old one.
    if (deviceWritesEnabled && !OpenedDeviceOnline() && !sensorPageUpdating) {
        ReportDeviceOffline();
        return false;
    }
    sliderArmed = false;
    if (IsLevel(level))
        levelButtons[level]->setChecked(true);
    return true;
}
