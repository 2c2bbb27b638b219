#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QObject;
class QPoint;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;

// What every light colour editor shares (the mouse-light panel, the receiver
// light bar, the light-mode dialog): the controls each effect mode shows, the
// fourteen preset colours, the preview, the red/green/blue boxes with their
// step buttons, the focus release and the colour board. Where the editors
// differ (what a change writes, whether a slider is checked while dragged,
// what a refusal puts back) the editor decides; nothing here writes.
namespace LightPanel {

constexpr int modeCount = 7; // effect modes 0 (off) to 6
// The mode box's open list shows this many modes before it scrolls.
constexpr int modeBoxVisibleItems = 5;

// The groups of controls a mode shows or hides; line and line2 are the grey
// bars standing in for a hidden brightness or speed slider.
struct ModeLayout
{
    bool brightness;
    bool speed;
    bool colour;
    bool line;
    bool line2;
};

// The layout of mode 0..6; false for any other mode.
bool LayoutOfMode(int mode, ModeLayout *layout);

struct ModeWidgets
{
    QList<QWidget *> brightness; // the slider and its number box, if any
    QList<QWidget *> speed;
    QList<QWidget *> colour;
    QWidget *line = nullptr;
    QWidget *line2 = nullptr;
};

// Shows and hides the widgets for mode; a mode outside 0..6 changes nothing
// and gives false.
bool ApplyModeLayout(const ModeWidgets &widgets, int mode);

struct Rgb
{
    int red;
    int green;
    int blue;
};

constexpr int presetCount = 14;
// Presets A to N.
const std::array<Rgb, presetCount> &Presets();

// The preview square's style for a colour.
QString PreviewStyle(int red, int green, int blue);

struct ColourBoxes
{
    QSpinBox *red = nullptr;
    QSpinBox *green = nullptr;
    QSpinBox *blue = nullptr;
};

// Red, green, blue in that order, signals open: each box that changes runs
// its own handler, with the boxes as they stand at that moment.
void ShowColour(const ColourBoxes &boxes, const Rgb &colour);

// One step up or down; the box's range (0..255) holds it, so a step at a
// bound changes nothing and reports no change.
void StepChannel(QSpinBox *box, int step);

// The focus release of a press at position (panel coordinates): each group
// of boxes the press lies outside of loses the keyboard focus to the panel.
void ReleaseFocus(QWidget *panel, const QPoint &position, const QList<QList<QWidget *>> &boxGroups);

// The online check before a preset, a step button or a board pick: while
// writes are enabled and no page is filling the panel, a mouse that does not
// answer is reported (the offline notice) and the change is refused.
bool OnlinePreCheck();

// The colour under the cursor, taken off the screen for a press on the
// board; invalid when the grab gives no image or no valid pixel.
QColor ColourUnderCursor();

// A press at position (panel coordinates) on the colour board: the online
// check, then the colour under the cursor. Invalid when the press is off the
// board, the check refused it, or the screen gave no colour.
QColor BoardPick(const QWidget *board, const QPoint &position);

// A colour editor's form, by role, for the look every editor shares.
struct EditorWidgets
{
    QToolButton *titleMark = nullptr;
    QComboBox *modeBox = nullptr;
    QList<QLabel *> captions; // in the label colour
    QSlider *brightness = nullptr;
    QSlider *speed = nullptr;
    QSpinBox *brightnessNumber = nullptr;
    QSpinBox *speedNumber = nullptr;
    ColourBoxes boxes;
    QLabel *board = nullptr;
    QLabel *preview = nullptr;
    QList<QToolButton *> addButtons;    // red, green, blue
    QList<QToolButton *> reduceButtons; // red, green, blue
    QList<QToolButton *> presets;       // A to N
};

// The fourteen preset buttons of a form, A to N: toolButtonColor<letter><suffix>.
QList<QToolButton *> PresetButtons(const QWidget *form, const QString &suffix = QString());

// Wires the presets and the step buttons of an editor (its boxes, addButtons,
// reduceButtons and presets): a click shows the preset or steps its box once
// allowed, if given, lets it. The connections live as long as context.
void ConnectColourButtons(QObject *context, const EditorWidgets &widgets, bool (*allowed)() = nullptr);

// The style sheets of an editor: the theme colours and the pictures of
// Picture/Light/ (title mark, drop-down list, sliders, colour board, preview
// before the first colour, step buttons, presets).
void StyleEditor(const EditorWidgets &widgets);

} // namespace LightPanel

// Style sheets of the light editors, from the theme colours of Config.ini;
// pictures come as url(...) texts so that each editor names its own folder.
namespace LightPanelStyles {

QString NumberBox();    // the read-only level boxes: LabelColor, no frame
QString ColourBox();    // the red/green/blue boxes: LinEditColorSecond
// The level sliders: SliderColor, handle picture, handle margin left/right.
QString Slider(const QString &handleUrl, int handleMargin);
// A widget showing one picture, centred and not repeated, selected by its
// object name.
QString Picture(const QString &objectName, const QString &pictureUrl);
QString TitleMark(const QString &objectName, const QString &pictureUrl);

} // namespace LightPanelStyles
