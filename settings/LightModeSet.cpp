/*
 * Builds a light editor dialog whose values stay in its own widgets. The constructor sorts the
 * form's controls into groups for the LightPanel helpers and puts off every style sheet until the
 * first showing. A mode change rearranges those groups. A pick on the colour board goes from
 * mousePressEvent into the three spin boxes, and the preview is drawn from what the boxes then
 * hold.
 */
#include "settings/LightModeSet.h"
#include "ui_LightModeSet.h"

#include "settings/SettingsDialogKit.h"

#include "widgets/ComboBoxStyle.h"
#include "widgets/ThemeStyles.h"

#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"

#include <QMouseEvent>

namespace {

// One letter per preset button, by index: 0 is A and 13 is N. SetStyles builds both object names
// and picture names from it.
constexpr char presetLetters[] = "ABCDEFGHIJKLMN";

} // namespace

LightModeSet::LightModeSet(QWidget *parent) : QDialog(parent), ui(new Ui::LightModeSet)
{
    // Must come first, since everything below takes pointers to the form's widgets. It also
    // connects the on_... slots by name at its end, so the index the form itself sets does not
    // reach on_LightMod_currentIndexChanged; the constructor applies the first layout itself.
    ui->setupUi(this);

    modeWidgets.brightness = {ui->horizontalLight};
    modeWidgets.speed = {ui->horizontalSpeed};
    modeWidgets.colour = {ui->label_6,  ui->label_7,  ui->label_8,  ui->labelPreView, ui->label_10,
                          ui->label_11, ui->label_12, ui->ReduceR,  ui->ReduceG,      ui->ReduceB,
                          ui->RSpinBox, ui->GSpinBox, ui->BSpinBox, ui->AddR,         ui->AddG,
                          ui->AddB,     ui->label_13};
    // The same buttons go into the colour group, which follows the mode layout, and into the click
    // connections below.
    const QList<QToolButton *> presets = LightPanel::PresetButtons(this);
    for (QToolButton *preset : presets)
        modeWidgets.colour << preset;
    modeWidgets.line = ui->line;
    modeWidgets.line2 = ui->line_2;
    LightPanel::EditorWidgets colourButtons;
    colourButtons.boxes = Boxes();
    colourButtons.addButtons = {ui->AddR, ui->AddG, ui->AddB};
    colourButtons.reduceButtons = {ui->ReduceR, ui->ReduceG, ui->ReduceB};
    colourButtons.presets = presets;
    // No online check: the dialog has no target.
    LightPanel::ConnectColourButtons(this, colourButtons);

    ui->LightMod->setMaxVisibleItems(LightPanel::modeBoxVisibleItems);
    SettingsDialogKit::LookWhenFirstShown(this, [this] { SetStyles(); });
    LightPanel::ApplyModeLayout(modeWidgets, ui->LightMod->currentIndex());
    SettingsDialogKit::PrepareUnparented(this);
}

// Defined here because the header only declares Ui::LightModeSet, and unique_ptr needs the
// complete type to delete it.
LightModeSet::~LightModeSet() = default;

void LightModeSet::SetStyles()
{
    for (QLabel *label : {ui->label, ui->label_2, ui->label_3, ui->label_6, ui->label_7, ui->label_8, ui->label_10,
                          ui->label_11, ui->label_12, ui->label_13})
        label->setStyleSheet(LabelStyle());
    for (QToolButton *button : {ui->ReduceR, ui->ReduceG, ui->ReduceB})
        button->setStyleSheet(LightPanelStyles::Picture(button->objectName(), Pictures::Url("ScreeInfo", "Reduce.png")));
    for (QToolButton *button : {ui->AddR, ui->AddG, ui->AddB})
        button->setStyleSheet(LightPanelStyles::Picture(button->objectName(), Pictures::Url("ScreeInfo", "Add.png")));
    ui->LightModeSetframe->setStyleSheet(
        LightPanelStyles::Picture(QStringLiteral("LightModeSetframe"), Pictures::Url("ScreeInfo", "Back.png")));
    ui->CloseButton->setStyleSheet(SettingsDialogKit::CloseButton(Pictures::Url("ScreeInfo", "CloseButton.png"),
                                                                  Pictures::Url("ScreeInfo", "CloseHover.png"),
                                                                  Pictures::Url("ScreeInfo", "CloseClick.png")));
    for (QSpinBox *box : {ui->RSpinBox, ui->GSpinBox, ui->BSpinBox})
        box->setStyleSheet(LightPanelStyles::ColourBox());
    ApplyComboBoxStyle(ui->LightMod, QStringLiteral("ScreeInfo"));
    const QString slider =
        LightPanelStyles::Slider(Pictures::Url("ScreeInfo", "Slider.png"), SettingsDialogKit::sliderHandleMargin);
    ui->horizontalLight->setStyleSheet(slider);
    ui->horizontalSpeed->setStyleSheet(slider);
    // Unless a colour was shown before the first showing.
    if (ui->labelPreView->styleSheet().isEmpty())
        ui->labelPreView->setStyleSheet(LightPanelStyles::Picture(QStringLiteral("labelPreView"),
                                                                  Pictures::Url("ScreeInfo", "PreviewColor.png")));
    // Each index below presetCount needs a letter and a button of that name in the form, because
    // the lookup result is used directly. Index 2 gives toolButtonColorC and ColorC.png.
    for (int preset = 0; preset < LightPanel::presetCount; ++preset) {
        const QChar letter = QLatin1Char(presetLetters[preset]);
        const QString name = QStringLiteral("toolButtonColor") + letter;
        const QString picture = QStringLiteral("Color%1.png").arg(letter);
        findChild<QWidget *>(name)->setStyleSheet(
            LightPanelStyles::Picture(name, Pictures::Url(QStringLiteral("ScreeInfo"), picture)));
    }
    // This label is the colour board: mousePressEvent tests a press against its geometry.
    ui->label_7->setStyleSheet(
        LightPanelStyles::Picture(QStringLiteral("label_7"), Pictures::Url("ScreeInfo", "ColorBoard.png")));
}

// The order is red, green, blue, the same in which mousePressEvent passes a picked colour.
LightPanel::ColourBoxes LightModeSet::Boxes() const
{
    return {ui->RSpinBox, ui->GSpinBox, ui->BSpinBox};
}

void LightModeSet::on_LightMod_currentIndexChanged(int mode)
{
    // A mode outside the panel's seven leaves the layout as it is.
    LightPanel::ApplyModeLayout(modeWidgets, mode);
}

// Reads the boxes instead of taking a colour, so the preview follows the numbers on screen.
void LightModeSet::ShowPreview()
{
    ui->labelPreView->setStyleSheet(
        LightPanel::PreviewStyle(ui->RSpinBox->value(), ui->GSpinBox->value(), ui->BSpinBox->value()));
}

// Qt passes a press on to the dialog when the child under it ignores it, as a plain label does;
// this is how a press on the board arrives here.
void LightModeSet::mousePressEvent(QMouseEvent *event)
{
    // The form's widgets lie on a frame that covers the dialog at its origin,
    // so their geometry is in dialog coordinates.
    const QPoint position = event->pos();
    // Done before the board test, so a press that ends at the return below still takes the focus
    // off the boxes.
    LightPanel::ReleaseFocus(this, position, {{ui->RSpinBox, ui->GSpinBox, ui->BSpinBox}});
    if (!ui->label_7->geometry().contains(position))
        return;
    const QColor picked = LightPanel::ColourUnderCursor();
    // Nothing to take from the screen: the colour stays.
    if (!picked.isValid())
        return;
    // The preview is refreshed explicitly because a spin box that already holds the new number
    // emits no valueChanged. If all three match the picked colour, no slot would replace the
    // preview's starting picture.
    LightPanel::ShowColour(Boxes(), {picked.red(), picked.green(), picked.blue()});
    ShowPreview();
}

void LightModeSet::on_CloseButton_clicked()
{
    SettingsDialogKit::CloseWithButtonCheck(this);
}
