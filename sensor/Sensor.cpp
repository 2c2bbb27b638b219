/*
 * Shows the mouse's settings on the sensor page and sends the user's changes to the mouse. Hub
 * signals bring an image, a DPI level or a rate code to the slots, which set the widgets. The
 * widgets' own slots pass a new value to a writer and, when it is refused, put the last accepted
 * one back. Setting a widget can fire those same slots, so sensorPageUpdating, deviceWritesEnabled
 * and signal blockers mark the stretches where a change is display only.
 */
#include "sensor/Sensor.h"

#include "ui_Sensor.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QListView>
#include <QSignalBlocker>

#include "sensor/ReportRates.h"
#include "sensor/TipsIcon.h"
#include "widgets/ComboBoxStyle.h"
#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/product/DpiConversion.h"
#include "core/device/HubConnect.h"
#include "core/protocol/ImageFieldCodes.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/product/ProductModels.h"
#include "core/product/ThemeColors.h"

namespace {

// The row ShowCordedMode selects and locks. The box's change slot returns before writing it, so it
// is not sent as a sensor mode.
constexpr int cordedModeRow = 2;
constexpr int sensorModeRows = 3;
constexpr int wiredRateIndex = 3;          // 1000 Hz
constexpr int defaultPerformanceTimeIndex = 2;

constexpr int tipsY = 361;
// XIn1 of a model whose page shows the DPI editor alone.
constexpr int compactLayout = 2;

// The position of a code in its table, or -1 when the table lacks it, which lets the caller leave
// its widget alone.
template <size_t N>
int IndexOf(const std::array<int, N> &codes, int code)
{
    for (size_t i = 0; i < N; ++i) {
        if (codes[i] == code)
            return int(i);
    }
    return -1;
}

// The levels the model offers, kept to the image's slots.
int ModelLevelCount()
{
    return qBound(1, ProductModel::Selected().DpiLevelChoices(), DpiLevelSlots);
}

// Two hex digits for each channel, padded with a zero: red 255, green 8, blue 0 gives #ff0800.
// Unpadded, the 8 would take one digit and spoil the colour.
QString LevelColorText(const DpiLevel &level)
{
    return QStringLiteral("#%1%2%3")
        .arg(level.red, 2, 16, QLatin1Char('0'))
        .arg(level.green, 2, 16, QLatin1Char('0'))
        .arg(level.blue, 2, 16, QLatin1Char('0'));
}

} // namespace

Sensor::Sensor(QWidget *parent) : QWidget(parent), ui(new Ui::Sensor)
{
    ui->setupUi(this);
    sensorPageFolder = AppPaths::UserDir() + QStringLiteral("/usersetting/SensorPage");
    ConnectHub(&PostMsg::SigHideModel, this, &Sensor::SlotHideModel);
    QDir().mkpath(sensorPageFolder);
    // The stored count serves until an image with a valid count arrives.
    ui->frameDpi->SetLevelCount(ReadLevelIni());

    ApplyComboBoxStyle(ui->ModelChoose, QStringLiteral("Sensor"));
    ApplyComboBoxStyle(ui->PerformanceOpen, QStringLiteral("Sensor"));
    ui->PerformanceOpen->setMaxVisibleItems(5);
    ParseSensorHeader(supportTexts);
    SetStyles();
    // Null if the box's view is no list view; the mode methods then skip hiding and showing the
    // corded row.
    modeListView = qobject_cast<QListView *>(ui->ModelChoose->view());

    ConnectHub(&PostMsg::SigUpDataLightSensor, this, &Sensor::SlotUpDataSenSorUISensor);
    ConnectHub(&PostMsg::SigFormReset, this, &Sensor::SlotFormReset);
    ConnectHub(&PostMsg::SigUpDataReportRate, this, &Sensor::SlotUpDataReportRate);
    ConnectHub(&PostMsg::SigUpDataDPI, this, &Sensor::SlotUpDataDPI);
    ConnectHub(&PostMsg::SigUpDataSensorUIB, this, &Sensor::SlotUpDataSenSorUIB);
    ConnectHub(&PostMsg::SigAllLanguage, this, &Sensor::SlotAllLanguage);

    // The signal tells only of later language changes, so the current language is applied once
    // directly.
    SlotAllLanguage(languageIndex);
}

Sensor::~Sensor()
{
}

// The first line of Level.ini as a number. A missing file or an empty line counts as 1; a text
// that is no number gives 0.
int Sensor::ReadLevelIni() const
{
    QFile file(sensorPageFolder + QStringLiteral("/Level.ini"));
    QString line;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
    if (line.isEmpty())
        return 1;
    return line.toInt();
}

// The border rules are added to the sheet the form brought along, so its other rules stay in
// force.
void Sensor::SetStyles()
{
    // The page and its section frames lie on the frame's background without
    // panel edges of their own.
    ui->SenSorPage->setStyleSheet(ui->SenSorPage->styleSheet()
                                  + QStringLiteral("#SenSorPage, #frameDpi, #frameRate, #frameLOD, #frame, #frame_3,"
                                                   " #frame_4{border:0px;}"));
    const QString labelColor = ThemeColors::Style(QStringLiteral("LabelColor"));
    ui->label_5->setStyleSheet(QStringLiteral("color: %1;").arg(labelColor));
    TipsIcon::ApplyStyle(ui->label);
    TipsIcon::ApplyStyle(ui->label_2);
    ui->Performance->setStyleSheet(
        QStringLiteral("QCheckBox{color: %1;}"
                       "QCheckBox::indicator:checked{image: %2;}"
                       "QCheckBox::indicator:unchecked{image: %3;}")
            .arg(labelColor, Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("CheckBoxChecked.png")),
                 Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("CheckBox.png"))));
    const QString title =
        QStringLiteral("border-image: %1;").arg(Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("Title.png")));
    for (QToolButton *marker : {ui->TitleButton, ui->TitleButton_2, ui->TitleButton_4})
        marker->setStyleSheet(title);
}

void Sensor::SlotAllLanguage(int index)
{
    const auto text = [index](const char *key) {
        return LanguageText(sensorTexts, index, QString::fromLatin1(key));
    };
    ui->frameDpi->SetTitleText(text("DPISetting"));
    ui->frameRate->SetTitle(text("ReportRate"));
    ui->label_5->setText(text("SensorSetting"));
    ui->label_11->setText(text("SensorMode"));
    // Comes after the label has its new text, so the icon can be placed by that text's length.
    TipsIcon::PlaceAfter(ui->label, ui->label_11, tipsY);
    ui->label->setToolTip(text("SensorModeTips"));
    ui->frameLOD->SetTitle(text("LOD"));
    ui->frameLOD->SetTips(text("LODTips"));
    ui->frame_3->SetTitle(text("MotionSync"));
    ui->frame_3->SetTips(text("MotionSyncTips"));
    ui->Performance->setText(text("Performance"));
    TipsIcon::PlaceAfter(ui->label_2, ui->Performance, tipsY);
    ui->label_2->setToolTip(text("PerformanceTips"));
    ui->frame->SetTitle(text("Ripple"));
    ui->frame->SetTips(text("RippleTips"));
    ui->frame_4->SetTitle(text("Angle"));
    ui->frame_4->SetTips(text("AngleTips"));

    // The option texts are looked up by the decimal code, not by the row. The loop ends at the
    // shorter of the code table and the box.
    for (int i = 0; i < int(std::size(performanceTimeCodes)) && i < ui->PerformanceOpen->count(); ++i) {
        ui->PerformanceOpen->setItemText(
            i, LanguageText(performanceOptions, index, QString::number(performanceTimeCodes[i])));
    }
}

// Runs on changes of the page's own state, such as being enabled or restyled, and brings the time
// box back in line with its check box.
void Sensor::changeEvent(QEvent *)
{
    ui->PerformanceOpen->setEnabled(ui->Performance->isChecked());
}

bool Sensor::HasFeature(const char *key) const
{
    return supportTexts.Supports(QString::fromLatin1(key), sensorModel);
}

void Sensor::TakeModelSensor()
{
    // Set before any feature is asked for, because HasFeature looks up the current sensor name.
    SetSensorModel(ProductModel::Selected().Sensor());
    // Every list contains the empty name: a model without a sensor gets no
    // sensor's own distance.
    if (!sensorModel.isEmpty() && HasFeature(supportLod07mm))
        ui->frameLOD->ShowLod07Item();
    else
        ui->frameLOD->HideLod07Item();
}

void Sensor::ShowImageSensorMode(int mode)
{
    ui->ModelChoose->setEnabled(true);
    // A mode byte the list has no row for leaves the box as it was.
    if (mode >= 0 && mode < sensorModeRows) {
        ui->ModelChoose->setCurrentIndex(mode);
        sensorModeIndex = mode;
    }
    // Hides the row again after ShowCordedMode. A hidden row keeps its index, so the image's modes
    // still match the box's rows.
    if (modeListView)
        modeListView->setRowHidden(cordedModeRow, true);
}

// Shows the corded row, selects it and locks the box. The image's own mode is left as it is, so
// ShowImageSensorMode can bring it back later.
void Sensor::ShowCordedMode()
{
    if (modeListView)
        modeListView->setRowHidden(cordedModeRow, false);
    ui->ModelChoose->setCurrentIndex(cordedModeRow);
    sensorModeIndex = cordedModeRow;
    ui->ModelChoose->setEnabled(false);
}

void Sensor::SlotUpDataSenSorUISensor(const FlashDataMap &image)
{
    Refresh(image, true);
}

void Sensor::SlotUpDataSenSorUIB(const FlashDataMap &image)
{
    Refresh(image, false);
}

// Fills the whole page from an image, for both refresh signals. A full refresh also keeps
// sensorPageRefreshed false until the last widget is set; a partial one leaves that flag alone.
void Sensor::Refresh(const FlashDataMap &image, bool full)
{
    SensorDPI *dpi = ui->frameDpi;
    dpi->EnableSlider();
    dpi->ClearLevelCountItems();
    // The limits and value set further down would otherwise reach the slider's handler, which
    // writes to the level.
    QSignalBlocker sliderBlocker = dpi->HoldSliderSignals();
    dpi->SetSliderEnabled(true);
    if (full)
        sensorPageRefreshed = false;
    sensorPageUpdating = true;

    const ImageLevels levels = LevelsOf(image);
    if (levels.countValid)
        dpi->SetLevelCount(levels.count);
    if (levels.currentValid)
        dpi->SetCurrentLevel(levels.current);

    // Read once, so that all the helpers below work with the same device kind.
    const quint8 kind = SelectedDevice().deviceKind;
    ShowReportRate(image.reportRate, kind);
    ShowSensorSettings(image, kind);
    ShowLevelColors(image, levels);
    ShowLayoutVariant();
    ShowLevelDpis(image, levels);
    ShowModelFeatures(kind);

    // The slider and the flags return to normal before the hub signal goes out, so slots that run
    // on it do not meet a half-filled page.
    sliderBlocker.unblock();
    sensorPageUpdating = false;
    if (full)
        sensorPageRefreshed = true;
    PostMsg::GetInstance()->EmitSigtVis(0);
}

Sensor::ImageLevels Sensor::LevelsOf(const FlashDataMap &image)
{
    // Bytes used as indexes come from the mouse or an imported file: one
    // out of range leaves its widget as it was.
    ImageLevels levels;
    levels.current = image.currentDpiLevel;
    // The current level counts from 0 and the level count from 1, hence the different limits: with
    // 8 slots, levels 0 to 7 and counts 1 to 8 would be valid.
    levels.currentValid = levels.current < DpiLevelSlots;
    levels.count = image.dpiLevelCount;
    levels.countValid = levels.count >= 1 && levels.count <= DpiLevelSlots;
    // A model offering 4 levels with a mouse holding 6 gives offered 4 and shown 6; with an
    // invalid count, shown is 4 too.
    levels.offered = ModelLevelCount();
    // The strip shows every active level of the mouse, also those beyond the
    // model's choices, so each shown level gets its own colour and DPI.
    levels.shown = levels.countValid ? qMax(levels.offered, levels.count) : levels.offered;
    return levels;
}

void Sensor::ShowReportRate(int code, quint8 kind)
{
    // An unknown code leaves the shown rate as it was; its 0 Hz then fails the cable test below as
    // well.
    const int rateIndex = ReportRates::IndexOfCode(code);
    if (rateIndex >= 0)
        ui->frameRate->SetRate(rateIndex);
    // On its cable, the mouse's 2000 and 4000 Hz show as 1000 Hz.
    const int hertz = rateIndex >= 0 ? ReportRates::rates[rateIndex].hertz : 0;
    if (IsWiredKind(kind) && (hertz == 2000 || hertz == 4000))
        ui->frameRate->SetRate(wiredRateIndex);
}

void Sensor::ShowSensorSettings(const FlashDataMap &image, quint8 kind)
{
    // Must precede the feature tests here and in ShowModelFeatures, which would otherwise answer
    // for the sensor of the model shown before.
    TakeModelSensor();

    // Without mode selection the box is only locked and keeps its row. A cable forces the corded
    // row, and so does a fast rate on a fast receiver; the same receiver at 1000 Hz shows the
    // image's mode.
    if (!HasFeature(supportSensorModeSel))
        ui->ModelChoose->setEnabled(false);
    else if (IsWiredKind(kind) || (IsFastReceiverKind(kind) && ReportRates::IsFastCode(image.reportRate)))
        ShowCordedMode();
    else
        ShowImageSensorMode(image.sensorMode);

    // The image counts the distances from 1 and the frame from 0, so 1 to 3 become 0 to 2; another
    // value leaves the frame as it was.
    if (image.liftOffDistance >= 1 && image.liftOffDistance <= 3)
        ui->frameLOD->SetLod(image.liftOffDistance - 1);

    const bool performance = image.performanceMode != 0;
    ui->Performance->setChecked(performance);
    // Set directly as well, because the check box emits toggled only when its state changes.
    ui->PerformanceOpen->setEnabled(performance);
    PostMsg::GetInstance()->EmitSig20KOpen(performance);

    // The image holds a time code, not a row. The row found is also kept as the one to return to
    // when a later write is refused.
    const int timeIndex = IndexOf(performanceTimeCodes, image.performanceTime);
    if (timeIndex >= 0) {
        ui->PerformanceOpen->setCurrentIndex(timeIndex);
        performanceTimeIndex = timeIndex;
    }

    ui->frame->SetChecked(image.rippleControl != 0);
    ui->frame_4->SetChecked(image.straightLine != 0);
    ui->frame_3->SetChecked(image.motionSync != 0);
}

void Sensor::ShowLevelColors(const FlashDataMap &image, const ImageLevels &levels)
{
    SensorDPI *dpi = ui->frameDpi;
    {
        // Filling an emptied combo box selects its first item; unheld, that would look like a
        // level count picked by the user.
        const QSignalBlocker countBlocker = dpi->HoldLevelCountSignals();
        for (int j = 0; j < levels.offered; ++j)
            dpi->InsertLevelCountItem(j, QString::number(j + 1));
    }
    for (int j = 0; j < levels.shown; ++j)
        dpi->SetLevelColor(j, LevelColorText(image.dpiLevels[j]));
    if (levels.currentValid)
        dpi->UpdateColorBars(levels.current);
}

void Sensor::ShowLayoutVariant()
{
    // Sets the visibility both ways, so that changing from a compact model to another brings the
    // widgets back.
    const bool compact = ProductModel::Selected().LayoutVariant() == compactLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->TitleButton_4, ui->label_5, ui->label_11,
                                                            ui->ModelChoose, ui->frameLOD, ui->Performance,
                                                            ui->PerformanceOpen, ui->frame, ui->frame_4, ui->frame_3})
        widget->setVisible(!compact);
}

void Sensor::ShowLevelDpis(const FlashDataMap &image, const ImageLevels &levels)
{
    SensorDPI *dpi = ui->frameDpi;
    // The limits come before the value, because a slider cuts its value to the range it has at
    // that moment: a value set first could be cut to the previous model's range.
    ReadDpiRanges(dpiMinText, dpiMaxText);
    dpi->SetSliderMaximum(dpiMaxText.toInt());
    dpi->SetSliderMinimum(dpiMinText.toInt());

    for (int j = 0; j < levels.shown; ++j) {
        const int value = DecodeLevelDpi(image.dpiLevels[j].xCode, image.dpiLevels[j].rangeBits);
        dpi->SetLevelButtonText(j, QString::number(value));
        // A current level at or beyond the shown ones matches no pass of the loop, so the slider
        // and spin box get no new value.
        if (j == levels.current) {
            PostMsg::GetInstance()->EmitSigAddSensor(value);
            dpi->SetSliderValue(value);
            dpi->SetDpiSpinValue(value);
        }
    }

    // A mouse may hold more active levels than its model offers in the box:
    // the strip shows them all, the box its last choice.
    if (levels.countValid) {
        // With 6 active levels and 4 choices, the strip gets 5 for its sixth level and the box
        // goes to row 3, its fourth and last.
        dpi->ShowLevelCount(levels.count - 1);
        dpi->SetLevelCountIndex(qMin(levels.count, levels.offered) - 1);
    } else {
        dpi->SetLevelCountIndex(qMin(dpi->LevelCountIndex(), levels.offered - 1));
    }
    if (levels.currentValid) {
        // The marker counts levels from 1, the buttons from 0.
        dpi->MoveMarkerToLevel(levels.current + 1);
        dpi->SelectLevelButton(levels.current);
    }
}

void Sensor::ShowModelFeatures(quint8 kind)
{
    const int rateRange = ReportRates::RangeUpTo(FastestRateOfKind(kind));
    // A kind whose fastest rate ends no range keeps the rate buttons as they are.
    if (rateRange >= 0)
        ui->frameRate->ShowRateRange(rateRange);

    ui->frameLOD->SetLodEnabled(HasFeature(supportLodCal));
    ui->frame->setVisible(HasFeature(supportRipple));
    ui->frame_4->setVisible(HasFeature(supportFixLine));
    ui->frame_3->setVisible(HasFeature(supportMotionSync));
}

// Puts the page to its default values. sensorPageUpdating stays set throughout, so the mode and
// time boxes do not send theirs to the mouse.
void Sensor::SlotFormReset()
{
    sensorPageUpdating = true;
    SensorDPI *dpi = ui->frameDpi;
    // These limits hold until the next refresh reads the model's own ranges.
    dpi->SetSliderMaximum(26000);
    dpi->SetSliderMinimum(50);
    dpi->LoadDefaultColors();
    dpi->ClearLevelCountItems();
    for (int j = 0; j < 6; ++j)
        dpi->InsertLevelCountItem(j, QString::number(j + 1));
    dpi->BlockLevelCountSignals(false);
    // The strip's 5 and the box's row 5 both stand for six levels; marker 2 and button 1 both
    // stand for the second level.
    dpi->ShowLevelCount(5);
    dpi->SetLevelCountIndex(5);
    dpi->MoveMarkerToLevel(2);
    dpi->SelectLevelButton(1);

    // Performance is switched on here and off again further down; the later setting is the one
    // that remains.
    ui->frameLOD->SetLod(0);
    ui->Performance->setEnabled(true);
    ui->Performance->setChecked(true);
    ui->frame_3->SetChecked(true);
    // The selected level's value, as the mouse's own image would show it.
    // Shown only: the slider's handler would write the value to the level.
    const int shownDpi = dpi->LevelDpi(dpi->CurrentLevel());
    {
        const QSignalBlocker sliderBlocker = dpi->HoldSliderSignals();
        dpi->SetSliderValue(shownDpi);
    }
    dpi->SetDpiSpinValue(shownDpi);
    PostMsg::GetInstance()->EmitSigAddSensor(shownDpi);

    const DeviceAllInfo device = SelectedDevice();
    const int rateRange = ReportRates::RangeUpTo(FastestRateOfKind(device.deviceKind));
    if (rateRange >= 0) {
        ui->frameRate->ShowRateRange(rateRange);
        ui->frameRate->SetRate(wiredRateIndex);
    }
    // A wired kind returns to the first mode even when its fastest rate ends no range.
    if (rateRange >= 0 || IsWiredKind(device.deviceKind)) {
        const QSignalBlocker blocker(ui->ModelChoose);
        ui->ModelChoose->setCurrentIndex(0);
        sensorModeIndex = 0;
    }

    TakeModelSensor();

    {
        const QSignalBlocker blocker(ui->PerformanceOpen);
        ui->PerformanceOpen->setCurrentIndex(defaultPerformanceTimeIndex);
        performanceTimeIndex = defaultPerformanceTimeIndex;
    }
    ui->frameLOD->SetLod(0);
    ui->Performance->setChecked(false);
    PostMsg::GetInstance()->EmitSig20KOpen(false);
    ui->PerformanceOpen->setEnabled(false);

    ui->frame_3->SetChecked(true);
    ui->frame_4->SetChecked(false);
    ui->frame->SetChecked(false);
    sensorPageUpdating = false;
    PostMsg::GetInstance()->EmitSigtVis(0);
}

void Sensor::SlotUpDataDPI(int level)
{
    // Writes are off while the page follows the reported level, so that selecting its button is
    // not taken for the user's choice. They are on afterwards, whatever they were before.
    deviceWritesEnabled = false;
    ui->frameDpi->MoveMarkerToLevel(level + 1);
    if (level >= 0 && level < DpiLevelSlots) {
        ui->frameDpi->SelectLevelButton(level);
        ui->frameDpi->SetCurrentLevel(level);
    }
    deviceWritesEnabled = true;
}

void Sensor::SlotUpDataReportRate(int code)
{
    const int rateIndex = ReportRates::IndexOfCode(code);
    if (rateIndex < 0)
        return;
    ui->frameRate->SetRate(rateIndex);
    // On a cable, the refresh has already put the mode box on the corded row, and a new rate does
    // not change that.
    if (!HasFeature(supportSensorModeSel) || IsWiredKind(SelectedDevice().deviceKind))
        return;
    // Not shielded: a changed index sends the mode to the mouse again.
    if (ReportRates::IsFastCode(code))
        ShowCordedMode();
    else
        ShowImageSensorMode(DeviceImageCopy().sensorMode);
}

void Sensor::SlotHideModel(int flag)
{
    const DeviceAllInfo device = SelectedDevice();
    if (!HasFeature(supportSensorModeSel))
        return;
    // Flag 0 brings back the image's mode unless the mouse is on its cable; flag 1 forces the
    // corded row only on a fast receiver. Other pairs change nothing.
    if (flag == 0 && !IsWiredKind(device.deviceKind))
        ShowImageSensorMode(DeviceImageCopy().sensorMode);
    else if (flag == 1 && IsFastReceiverKind(device.deviceKind))
        ShowCordedMode();
}

void Sensor::on_ModelChoose_currentIndexChanged(int index)
{
    // A combo box reports -1 when nothing is selected, and the corded row has no mode to write.
    if (!deviceWritesEnabled || sensorPageUpdating || index == cordedModeRow || index < 0)
        return;
    if (SetSensorMode(index)) {
        sensorModeIndex = index;
        return;
    }
    // The mouse refused the mode, so the last accepted row returns. Unblocked, going back would
    // call this slot again and write the old mode.
    const QSignalBlocker blocker(ui->ModelChoose);
    ui->ModelChoose->setCurrentIndex(sensorModeIndex);
}

void Sensor::on_PerformanceOpen_currentIndexChanged(int index)
{
    if (!deviceWritesEnabled || sensorPageUpdating)
        return;
    // An index without a code and a mouse that is offline end like a refused write: the box goes
    // back to its last accepted row.
    if (index < 0 || index >= int(std::size(performanceTimeCodes)) || !CheckDeviceOnline()) {
        const QSignalBlocker blocker(ui->PerformanceOpen);
        ui->PerformanceOpen->setCurrentIndex(performanceTimeIndex);
        return;
    }
    if (SetPerformanceTime(performanceTimeCodes[index])) {
        performanceTimeIndex = index;
        return;
    }
    const QSignalBlocker blocker(ui->PerformanceOpen);
    ui->PerformanceOpen->setCurrentIndex(performanceTimeIndex);
}

// The clicked signal comes from the user's action and not from setChecked, so page updates do not
// get here and sensorPageUpdating needs no test.
void Sensor::on_Performance_clicked(bool checked)
{
    if (deviceWritesEnabled) {
        if (SetPerformanceMode(checked ? 1 : 0)) {
            PostMsg::GetInstance()->EmitSig20KOpen(checked);
        } else {
            // By now toggled has already set the time box for the new state. With signals blocked,
            // undoing the check does not reach that slot, so the time box is set back by hand.
            const QSignalBlocker blocker(ui->Performance);
            ui->Performance->setChecked(!checked);
            ui->PerformanceOpen->setEnabled(!checked);
        }
    }
    PostMsg::GetInstance()->EmitSigtVis(0);
}

// Also runs when the program changes the check state, so the time box follows page updates as well
// as clicks.
void Sensor::on_Performance_toggled(bool checked)
{
    ui->PerformanceOpen->setEnabled(checked);
}
