/*
 * Runs the advanced page: it builds the widgets, subscribes to the PostMsg hub and passes what
 * arrives on to the frames it hosts. A device image goes through FillFrames into the sleep, 20K,
 * angle and fast-click frames. The form and long-range slots decide longRangeFrameShown, the flag
 * that selects the layout. These paths end by emitting SigtVis, which comes back to SetPos, so
 * SetPos has to run after the flag is set. Language changes take a separate path that moves the
 * tips icons and replaces the texts.
 */
#include "advanced/Advanced.h"

#include "ui_Advanced.h"

#include "advanced/AdvancedStyles.h"
#include "advanced/AngleMove.h"
#include "advanced/CurvePlotWidget.h"
#include "advanced/FastClick.h"
#include "advanced/KFPS20.h"
#include "advanced/LongMode.h"
#include "advanced/StopCloseTime.h"
#include "widgets/ThemeStyles.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/product/ProductModels.h"
#include "core/product/ThemeColors.h"

#include <QButtonGroup>
#include <QTabBar>

namespace {

// The sleep time a mouse without device data shows: one minute.
constexpr int resetSleepIndex = 2;
// Top of the first frame place. The angle frame sits here when the long-range frame is absent;
// otherwise the long-range frame takes it and the angle frame moves down 103 pixels to
// secondFrameTop.
constexpr int frameTop = 160;
constexpr int secondFrameTop = 263;
constexpr int frameTipsY = 6;

// Per language (0 English, 1 Chinese, 2 Russian).
constexpr QPoint sleepTipsAt[] = {{225, 53}, {165, 53}, {225, 53}};
constexpr QPoint sensitivityTipsAt[] = {{280, 54}, {230, 54}, {290, 54}};
// These tables hold three entries each, so an index must be 0 to 2; both users pass theirs through
// BoundedLanguageIndex first.
constexpr int kfpsTipsX[] = {300, 200, 300};
// Used on a language change and replaced by the next SetPos: for language 2 the icon goes to 220
// here, then to 170 or 230.
constexpr int angleTipsX[] = {230, 170, 220};
// The angle tips once the positioning pass placed the frames, with and
// without the long-range frame.
constexpr int placedAngleTipsX[2][3] = {{230, 170, 170}, {230, 230, 230}};

const char *const inactiveLabelStyle = "QLabel{color: rgb(115,115,115);}";

// Labels of the dpiModeOptions table shown by the four mode boxes.
const char *const modeOptionKeys[] = {"1", "2", "3", "0"};
// The fast-click column heads: the labels the button page shows for the left
// and right button at the same position.
const char *const leftButtonKey = "0x0100";
const char *const rightButtonKey = "0x0200";
constexpr int buttonLabelPosition = 3;

} // namespace

// The order matters: setupUi creates the widgets, ApplyStyles gives the labels their normal
// colour, and only then are the mode labels greyed.
Advanced::Advanced(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Advanced>()), modeGroup(nullptr)
{
    ui->setupUi(this);
    // With editable at 0 a press never starts a drag; hovering still shows the value label.
    for (CurvePlotWidget *plot : {ui->PicA, ui->PicB, ui->PicC, ui->PicD})
        plot->editable = 0;

    modeGroup = new QButtonGroup(this);
    modeGroup->setExclusive(true);
    for (QCheckBox *box : {ui->checkBox_3, ui->checkBox_4, ui->checkBox_5, ui->checkBox_6})
        modeGroup->addButton(box);

    ui->AdvancedTab->setCurrentIndex(0);
    ui->ModeTab->setCurrentIndex(0);
    // setChecked does not emit clicked, so on_checkBox_3_clicked does not run here; the matching
    // page 0 was selected separately above.
    ui->checkBox_3->setChecked(true);
    ui->verticalScrollBar->hide();
    ui->FrameLongMode->hide();
    ApplyStyles();
    // Without the tab bars the user cannot switch pages directly; the mode pages change through
    // ShowMode.
    ui->AdvancedTab->tabBar()->hide();
    ui->ModeTab->tabBar()->hide();

    ConnectHub(&PostMsg::SigAllLanguage, this, &Advanced::SlotAllLanguage);
    ConnectHub(&PostMsg::SigFormReset, this, &Advanced::SlotFormReset);
    ConnectHub(&PostMsg::SigUpDataLightSensor, this, &Advanced::SlotUpDataSenSorUISensor);
    ConnectHub(&PostMsg::SigUpDataSensorUIB, this, &Advanced::SlotUpDataSenSorUIB);
    ConnectHub(&PostMsg::SigForm, this, &Advanced::SlotForm);
    ConnectHub(&PostMsg::SigFormB, this, &Advanced::SlotFormB);
    ConnectHub(&PostMsg::SigLongRangeMode, this, &Advanced::SlotLongRangeMode);
    ConnectHub(&PostMsg::SigSelectMouseInfo, this, &Advanced::SlotSelectMouseInfo);
    ConnectHub(&PostMsg::Sig20KOpen, this, &Advanced::Slot20KOpen);
    // This closes the loop inside the page: its own slots emit SigtVis, and SetPos answers it.
    ConnectHub(&PostMsg::SigtVis, this, &Advanced::SetPos);

    // The signal reports later changes only, so the current language is applied once by hand.
    SlotAllLanguage(languageIndex);
    // Must follow ApplyStyles, which would otherwise overwrite the grey with LabelStyle.
    for (QLabel *label : {ui->label_8, ui->label_9, ui->label_10, ui->label_11})
        label->setStyleSheet(QLatin1String(inactiveLabelStyle));
    // The mode boxes start locked and open when checkBox_2 is ticked.
    for (QCheckBox *box : {ui->checkBox_6, ui->checkBox_3, ui->checkBox_4, ui->checkBox_5})
        box->setEnabled(false);
}

// Defined here because the header only forward-declares Ui::Advanced, and unique_ptr needs the
// complete type to delete it.
Advanced::~Advanced() = default;

void Advanced::ApplyStyles()
{
    ui->verticalScrollBar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:#3f3f3f;width:12px;margin:0px;}"
        "QScrollBar::handle:vertical{background:#5B5B5B;border-radius:6px;min-height:20px;}"
        "QScrollBar::handle:vertical:hover{background:#666666;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    const QString pageScrollStyle = QStringLiteral(
        "QScrollBar:vertical{background:rgb(30,30,30);width:13px;}"
        "QScrollBar::handle:vertical{background:rgb(117, 117, 117);}");
    // A style sheet set on a page also applies to its child widgets, so scroll bars inside the
    // three pages pick this up.
    for (QWidget *page : {ui->tab, ui->tab_2, ui->tab_3})
        page->setStyleSheet(pageScrollStyle);

    ui->TitleButton->setStyleSheet(AdvancedStyles::TitleMarker(QStringLiteral("TitleButton")));
    ui->TitleButton_5->setStyleSheet(AdvancedStyles::TitleMarker(QStringLiteral("TitleButton_5")));
    const QString paneStyle =
        QStringLiteral("QTabWidget::pane {    border: 0px solid #AAAAAA;    background-color: transparent;}");
    ui->AdvancedTab->setStyleSheet(paneStyle);
    ui->ModeTab->setStyleSheet(paneStyle);
    for (QLabel *label : {ui->label, ui->label_2, ui->label_4, ui->label_8, ui->label_9, ui->label_10, ui->label_11})
        label->setStyleSheet(LabelStyle());
    ui->checkBox_2->setStyleSheet(
        AdvancedStyles::CheckBox(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("CheckBoxChecked.png")),
                                 Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("CheckBox.png"))));
    const QString modeBoxStyle =
        AdvancedStyles::CheckBox(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("LODCheck.png")),
                                 Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("LOD.png")));
    for (QCheckBox *box : {ui->checkBox_3, ui->checkBox_4, ui->checkBox_5, ui->checkBox_6})
        box->setStyleSheet(modeBoxStyle);
    ui->Error->setStyleSheet(AdvancedStyles::Tips());
    ui->Error_4->setStyleSheet(AdvancedStyles::Tips());
}

// The empty override leaves the event accepted, so the wheel does not travel on to the parent
// widget as it would with the QWidget default.
void Advanced::wheelEvent(QWheelEvent *) {}

// A refused angle write locks the slider in AngleMove; a new image unlocks it here before the
// values are filled in.
void Advanced::SlotUpDataSenSorUISensor(const FlashDataMap &image)
{
    ui->FrameAngle->SetSliderEnabled(true);
    FillFrames(image);
}

// Enables the frame as a whole. A slider that was disabled by itself stays disabled in Qt when its
// parent is enabled.
void Advanced::SlotUpDataSenSorUIB(const FlashDataMap &image)
{
    ui->FrameAngle->setEnabled(true);
    FillFrames(image);
}

// Copies one device image into the frames. The angle and fast-click setters block signals, so
// showing the image does not start a write back to the mouse.
void Advanced::FillFrames(const FlashDataMap &image)
{
    const int angle = image.angleAdjust;
    ui->FrameAngle->SetPictureAngle(angle);
    ui->FrameAngle->SetSliderValue(angle);
    // Keeps the fallback in step with the image: AngleMove returns to this value when a write is
    // refused.
    acceptedAngleAdjust = angle;
    ui->FrameAngle->SetAngleText(AngleMove::AngleText(angle));

    const int sleepIndex = SleepIndexForCode(image.lightOffTime);
    // A sleep code without a list entry gives a negative index; the frame then keeps its earlier
    // selection.
    if (sleepIndex >= 0)
        ui->frameClose->SetSleepIndex(sleepIndex);

    ui->FrameFPS->hide();
    // Only the value 1 turns the switch on; other values show it off.
    ui->FrameFPS->SetSwitchChecked(image.kfps20Mode == 1);

    // Each masked bit becomes a bool: with only the left bit set, the left side shows its first
    // box and the right side its second.
    ui->FrameFastClick->SetLeftTrigger(image.fastClickFlags & leftFastClickBit);
    ui->FrameFastClick->SetRightTrigger(image.fastClickFlags & rightFastClickBit);

    PostMsg::GetInstance()->EmitSigtVis(0);
}

// A wired device overrides the model: even where HasLongRange is true, the frame stays hidden and
// SetPos moves the angle frame up.
void Advanced::SlotForm()
{
    longRangeFrameShown = ProductModel::Selected().HasLongRange();
    if (SelectedDevice().wired)
        longRangeFrameShown = false;
    ui->FrameLongMode->setVisible(longRangeFrameShown);
    PostMsg::GetInstance()->EmitSigtVis(0);
}

void Advanced::SlotFormB()
{
    SlotForm();
}

// With on false the frame is still shown, only with its box off. For a model without long range
// the report changes nothing but triggers a new layout pass.
void Advanced::SlotLongRangeMode(bool on)
{
    if (ProductModel::Selected().HasLongRange()) {
        ui->FrameLongMode->show();
        ui->FrameLongMode->SetChecked(on);
        longRangeFrameShown = true;
    }
    PostMsg::GetInstance()->EmitSigtVis(0);
}

void Advanced::SlotSelectMouseInfo(const DeviceAllInfo &)
{
    // The read finds long range off without a report: a box left checked
    // by the receiver before would stay so.
    ui->FrameLongMode->ShowOff();
}

void Advanced::Slot20KOpen(bool on)
{
    ui->FrameFPS->hide();
    // Turning the feature off clears the switch; turning it on leaves the switch as it was.
    if (!on)
        ui->FrameFPS->SetSwitchChecked(false);
}

// The argument is ignored; the layout depends on longRangeFrameShown and the language alone.
void Advanced::SetPos(int)
{
    const int language = BoundedLanguageIndex(languageIndex);
    if (longRangeFrameShown) {
        ui->FrameLongMode->move(0, frameTop);
        ui->FrameAngle->move(0, secondFrameTop);
        ui->FrameLongMode->show();
    } else {
        ui->FrameAngle->move(0, frameTop);
        ui->FrameLongMode->hide();
    }
    // Both frames are hidden again on each pass, so showing one elsewhere lasts only until the
    // next SigtVis.
    ui->FrameFPS->hide();
    ui->FrameAngle->hide();
    // The first index is the layout, the second the language: language 1 gives x 230 with the
    // long-range frame and 170 without it.
    ui->FrameAngle->MoveTipsIcon(placedAngleTipsX[longRangeFrameShown ? 1 : 0][language], frameTipsY);
}

void Advanced::SlotFormReset()
{
    ui->frameClose->SetSleepIndex(resetSleepIndex);
    // A model without the feature must never show the frame, so the reset
    // records it as absent until the model's form says otherwise.
    ui->FrameLongMode->hide();
    longRangeFrameShown = false;
    ui->FrameFPS->SetSwitchChecked(false);
    ui->FrameAngle->SetSliderValue(0);
    acceptedAngleAdjust = 0;
    // The text is set separately because SetSliderValue blocks the signal that would have
    // refreshed it.
    ui->FrameAngle->SetAngleText(AngleMove::AngleText(0));
}

void Advanced::SlotAllLanguage(int index)
{
    // The bounded index is for the position tables only; the text lookups below receive the index
    // as it came.
    const int language = BoundedLanguageIndex(index);
    ui->Error->move(sleepTipsAt[language]);
    ui->FrameFPS->MoveTipsIcon(kfpsTipsX[language], frameTipsY);
    ui->FrameAngle->MoveTipsIcon(angleTipsX[language], frameTipsY);
    ui->Error_4->move(sensitivityTipsAt[language]);

    const auto text = [index](const char *key) {
        return LanguageText(advancedSettingsTexts, index, QString::fromLatin1(key));
    };
    // The plots read these two globals while painting, so new titles appear at their next repaint.
    plotAxisTitleX = text("dpiModeTipsX");
    plotAxisTitleY = text("dpiModeTipsY");
    ui->label_2->setText(text("dpiSensitivityTitle"));
    // The stored text marks line breaks with HTML tags; they become newlines for the tooltip.
    ui->Error_4->setToolTip(text("dpiSensitivityTips").replace(QStringLiteral("<br>"), QStringLiteral("\n")));
    ui->label_4->setText(text("dpiModeTitle"));
    ui->label->setText(text("SleepTime"));
    ui->Error->setToolTip(text("SleepTimeTips"));

    // The order must match modeOptionKeys: label_8 takes key 1 and label_11 takes key 0.
    QLabel *const modeLabels[] = {ui->label_8, ui->label_9, ui->label_10, ui->label_11};
    for (int i = 0; i < 4; ++i)
        modeLabels[i]->setText(LanguageText(dpiModeOptions, index, QString::fromLatin1(modeOptionKeys[i])));

    // Item i is named after sleepCodes[i], so list positions and codes must keep the same order.
    for (int i = 0; i < sleepItemCount; ++i)
        ui->frameClose->SetItemText(i, LanguageText(performanceOptions, index, QString::number(sleepCodes[i])));

    // The numbers are the cases of FastClick::SetLabelText; 3 and 4 each fill a label on both
    // sides.
    ui->FrameFastClick->SetLabelText(0, text("QuickTrigger"));
    ui->FrameFastClick->SetLabelText(
        1, LanguageLabel(keyOptions, index, QString::fromLatin1(leftButtonKey), buttonLabelPosition));
    ui->FrameFastClick->SetLabelText(
        2, LanguageLabel(keyOptions, index, QString::fromLatin1(rightButtonKey), buttonLabelPosition));
    ui->FrameFastClick->SetLabelText(3, text("Presstrigger"));
    ui->FrameFastClick->SetLabelText(4, text("BottomTrigger"));
}

// The constructor hides this bar, so there is nothing to scroll.
void Advanced::on_verticalScrollBar_valueChanged(int) {}

// The guard keeps a box that reports unchecked from changing the page.
void Advanced::ShowMode(bool checked, int page)
{
    if (checked)
        ui->ModeTab->setCurrentIndex(page);
}

// setupUi connects these slots by their on_object_signal names, so renaming a box or a slot breaks
// the link without a compile error.
void Advanced::on_checkBox_3_clicked(bool checked)
{
    ShowMode(checked, 0);
}

void Advanced::on_checkBox_4_clicked(bool checked)
{
    ShowMode(checked, 1);
}

void Advanced::on_checkBox_5_clicked(bool checked)
{
    ShowMode(checked, 2);
}

void Advanced::on_checkBox_6_clicked(bool checked)
{
    ShowMode(checked, 3);
}

// Opens or locks the mode choice as a whole. The ticked box and the visible page are left alone,
// so ticking this again returns to the earlier choice.
void Advanced::on_checkBox_2_clicked(bool checked)
{
    const QString style =
        checked ? LabelStyle() : QString::fromLatin1(inactiveLabelStyle);
    for (QCheckBox *box : {ui->checkBox_3, ui->checkBox_4, ui->checkBox_5, ui->checkBox_6})
        box->setEnabled(checked);
    for (QLabel *label : {ui->label_8, ui->label_9, ui->label_10, ui->label_11})
        label->setStyleSheet(style);
}
