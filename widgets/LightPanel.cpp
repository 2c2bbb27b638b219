/*
 * Gives light colour editors their common parts as free functions: a table turns a mode into shown
 * and hidden controls, presets and step buttons feed the three spin boxes, and a press on the
 * board becomes the screen's colour. Apart from constant tables they keep no state and work on the
 * widgets handed in. Preset and step clicks change only the boxes, so whatever follows a colour
 * change hangs on the boxes' own signals. The style builders at the end return texts that
 * StyleEditor sets on the widgets.
 */
#include "widgets/LightPanel.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include "widgets/ComboBoxStyle.h"
#include "widgets/ThemeStyles.h"

#include "core/device/DeviceGlobals.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"
#include "core/device/DeviceWriters.h"
#include "platform/Display.h"

namespace LightPanel {

namespace {

// The row number is the mode. In each row line is the opposite of brightness and line2 the
// opposite of speed, so a hidden slider leaves its bar: mode 3 shows brightness and colour, hides
// speed and shows line2. A new mode needs a row here and a higher modeCount.
constexpr ModeLayout modeLayouts[modeCount] = {
    // brightness, speed, colour, line, line2
    {false, false, false, true, true},  // 0 off
    {true, true, false, false, false},  // 1
    {true, true, true, false, false},   // 2
    {true, false, true, false, true},   // 3
    {true, true, false, false, false},  // 4
    {true, true, false, false, false},  // 5
    {true, false, false, false, true},  // 6
};

void SetVisible(const QList<QWidget *> &widgets, bool visible)
{
    for (QWidget *widget : widgets)
        widget->setVisible(visible);
}

} // namespace

bool LayoutOfMode(int mode, ModeLayout *layout)
{
    // Keeps the table index in 0..6; on false the caller's layout is left unwritten.
    if (mode < 0 || mode >= modeCount)
        return false;
    *layout = modeLayouts[mode];
    return true;
}

bool ApplyModeLayout(const ModeWidgets &widgets, int mode)
{
    // Uninitialised until LayoutOfMode succeeds, so a refusal has to return before a field is
    // read.
    ModeLayout layout;
    if (!LayoutOfMode(mode, &layout))
        return false;
    SetVisible(widgets.brightness, layout.brightness);
    SetVisible(widgets.speed, layout.speed);
    SetVisible(widgets.colour, layout.colour);
    widgets.line->setVisible(layout.line);
    widgets.line2->setVisible(layout.line2);
    return true;
}

// The array is built on the first call and lives until the program ends, so the reference stays
// valid. Index 0 is preset A and index 13 preset N; the order must match the buttons' letters.
const std::array<Rgb, presetCount> &Presets()
{
    static const std::array<Rgb, presetCount> presets = {{
        {255, 0, 0},     {0, 255, 255},  {0, 255, 0},   {255, 0, 255},   {255, 255, 0},
        {255, 80, 0},    {0, 0, 255},    {227, 0, 127}, {46, 166, 223},  {96, 25, 133},
        {255, 255, 255}, {139, 178, 36}, {255, 155, 51}, {208, 113, 173},
    }};
    return presets;
}

QString PreviewStyle(int red, int green, int blue)
{
    return QStringLiteral("QLabel{background-color: rgb(%1,%2,%3);border: 2px solid  rgb(220,220,220);}")
        .arg(red)
        .arg(green)
        .arg(blue);
}

// Going from (255,0,0) to (0,255,255), a handler on the red box sees (0,0,0), one on green
// (0,255,0), and only the one on blue the full colour. A box already at its value emits nothing.
void ShowColour(const ColourBoxes &boxes, const Rgb &colour)
{
    boxes.red->setValue(colour.red);
    boxes.green->setValue(colour.green);
    boxes.blue->setValue(colour.blue);
}

void StepChannel(QSpinBox *box, int step)
{
    box->setValue(box->value() + step);
}

void ReleaseFocus(QWidget *panel, const QPoint &position, const QList<QList<QWidget *>> &boxGroups)
{
    // geometry() is in the parent's coordinates, so the boxes have to be direct children of panel
    // for the test against position to hold. A press inside one box spares its whole group.
    for (const QList<QWidget *> &group : boxGroups) {
        bool inside = false;
        for (const QWidget *box : group)
            inside = inside || box->geometry().contains(position);
        if (inside)
            continue;
        for (QWidget *box : group)
            box->clearFocus();
        panel->setFocus(Qt::OtherFocusReason);
    }
}

bool OnlinePreCheck()
{
    // With writes disabled the change is let through without asking the device.
    if (!deviceWritesEnabled)
        return true;
    if (OpenedDeviceOnline() || lightPageUpdating)
        return true;
    ReportDeviceOffline();
    return false;
}

QColor ColourUnderCursor()
{
    const QImage grab = Display::GrabUnderCursor();
    // A default QColor is invalid, which keeps a failed grab apart from a real black pixel.
    if (grab.isNull() || !grab.valid(0, 0))
        return QColor();
    return grab.pixelColor(0, 0);
}

QColor BoardPick(const QWidget *board, const QPoint &position)
{
    // The board test comes first, so a press elsewhere never raises the offline notice.
    if (!board->geometry().contains(position) || !OnlinePreCheck())
        return QColor();
    return ColourUnderCursor();
}

QList<QToolButton *> PresetButtons(const QWidget *form, const QString &suffix)
{
    QList<QToolButton *> buttons;
    // Runs from 'A' to 'N', as 'A' + 14 is 'O'. findChild gives null for a missing name, which
    // still takes its place, so list position and preset index stay aligned.
    for (char letter = 'A'; letter < 'A' + presetCount; ++letter)
        buttons << form->findChild<QToolButton *>(QStringLiteral("toolButtonColor") + QLatin1Char(letter) + suffix);
    return buttons;
}

void ConnectColourButtons(QObject *context, const EditorWidgets &widgets, bool (*allowed)())
{
    // A null allowed lets every click pass. The lambdas copy this pointer and the box pointers, so
    // widgets itself may go after the call, while the boxes must live as long as the connections.
    const auto open = [allowed] { return allowed == nullptr || allowed(); };
    const QList<QSpinBox *> boxes{widgets.boxes.red, widgets.boxes.green, widgets.boxes.blue};
    for (int channel = 0; channel < boxes.size(); ++channel) {
        QSpinBox *box = boxes.at(channel);
        QObject::connect(widgets.addButtons.at(channel), &QToolButton::clicked, context, [open, box] {
            if (open())
                StepChannel(box, +1);
        });
        QObject::connect(widgets.reduceButtons.at(channel), &QToolButton::clicked, context, [open, box] {
            if (open())
                StepChannel(box, -1);
        });
    }
    const ColourBoxes colourBoxes = widgets.boxes;
    for (int preset = 0; preset < widgets.presets.size(); ++preset) {
        // The position in the list is the index into Presets(), so the list may hold at most 14
        // buttons.
        QObject::connect(widgets.presets.at(preset), &QToolButton::clicked, context, [open, colourBoxes, preset] {
            if (open())
                ShowColour(colourBoxes, Presets()[size_t(preset)]);
        });
    }
}

void StyleEditor(const EditorWidgets &widgets)
{
    const auto url = [](const QString &picture) { return Pictures::Url(QStringLiteral("Light"), picture); };
    widgets.titleMark->setStyleSheet(
        LightPanelStyles::TitleMark(widgets.titleMark->objectName(), Pictures::Url("Light", "Title.png")));
    ApplyComboBoxStyle(widgets.modeBox, QStringLiteral("Light"));
    for (QLabel *label : widgets.captions)
        label->setStyleSheet(LabelStyle());
    widgets.brightnessNumber->setStyleSheet(LightPanelStyles::NumberBox());
    widgets.speedNumber->setStyleSheet(LightPanelStyles::NumberBox());
    for (QSpinBox *box : {widgets.boxes.red, widgets.boxes.green, widgets.boxes.blue})
        box->setStyleSheet(LightPanelStyles::ColourBox());
    const QString slider = LightPanelStyles::Slider(Pictures::Url("Light", "HuaKuai.png"), 0);
    widgets.brightness->setStyleSheet(slider);
    widgets.speed->setStyleSheet(slider);
    widgets.board->setStyleSheet(
        LightPanelStyles::Picture(widgets.board->objectName(), Pictures::Url("Light", "ColorBoard.png")));
    for (QToolButton *button : widgets.reduceButtons)
        button->setStyleSheet(LightPanelStyles::Picture(button->objectName(), Pictures::Url("Light", "Reduce.png")));
    for (QToolButton *button : widgets.addButtons)
        button->setStyleSheet(LightPanelStyles::Picture(button->objectName(), Pictures::Url("Light", "Add.png")));
    widgets.preview->setStyleSheet(
        LightPanelStyles::Picture(widgets.preview->objectName(), Pictures::Url("Light", "PreviewColor.png")));
    for (int preset = 0; preset < widgets.presets.size(); ++preset) {
        QToolButton *button = widgets.presets.at(preset);
        button->setStyleSheet(LightPanelStyles::Picture(
            button->objectName(), url(QStringLiteral("Color%1.png").arg(QLatin1Char(char('A' + preset))))));
    }
}

} // namespace LightPanel

namespace LightPanelStyles {

QString NumberBox()
{
    return QStringLiteral("QSpinBox{color: %1;background-color: transparent;border: 0px;}")
        .arg(ThemeColors::Style(QStringLiteral("LabelColor")));
}

QString ColourBox()
{
    return QStringLiteral("QSpinBox{background-color: rgb(0,0,0);color: %1;border: 1px  solid gray;}"
                          "QSpinBox:hover{background-color: transparent;color: %1;border: 1px  solid gray;}")
        .arg(ThemeColors::Style(QStringLiteral("LinEditColorSecond")));
}

QString Slider(const QString &handleUrl, int handleMargin)
{
    // The first arg puts the margin in both %1 places; the two-text arg then fills %2 and %3 in
    // one pass, so a percent sign in the url is not taken for a placeholder.
    return QStringLiteral("QSlider::groove:horizontal{border-radius: 2px; height: 5px;background:#ffffff}"
                          "QSlider:handle:horizontal{border-radius: 2px;width: 6px;height: 18px;margin-top: -9px;"
                          "margin-left: %1px;margin-bottom: -9px;margin-right: %1px;border-image: %2;}"
                          "QSlider:sub-page:horizontal{border-radius: 2px;background-color: %3;}"
                          "QSlider:add-page:horizontal{border-radius: 2px;background-color: rgb(255, 255, 255);}")
        .arg(handleMargin)
        .arg(handleUrl, ThemeColors::Style(QStringLiteral("SliderColor")));
}

QString Picture(const QString &objectName, const QString &pictureUrl)
{
    // The object-name selector keeps the picture off child widgets, which would otherwise take the
    // sheet over too.
    return QStringLiteral("#%1{border:0px;background-position:center;background-repeat:no-repeat;"
                          "background-image: %2;}")
        .arg(objectName, pictureUrl);
}

QString TitleMark(const QString &objectName, const QString &pictureUrl)
{
    return QStringLiteral("#%1{border-image: %2;}").arg(objectName, pictureUrl);
}

} // namespace LightPanelStyles
