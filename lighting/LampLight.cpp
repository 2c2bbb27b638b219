/*
 * Feeds the light panels from the images and records that arrive through the hub, and keeps the
 * shared last-accepted values in step with what the panels show. A full image runs through Fill,
 * which holds lightPageUpdating raised while the panels change, so that handlers checking it do
 * not write. lightPageRefreshed drops during each fill and rises again only for an image from the
 * device. A DPI-only image skips those flags and relies on the panel's own signal blocking. The
 * reset raises the same updating flag, and the last slots decide whether the 4K receiver's panel
 * is visible.
 */
#include "lighting/LampLight.h"
#include "ui_LampLight.h"

#include "lighting/MouseLight.h"
#include "lighting/OneLed.h"
#include "lighting/ReceiveLight.h"
#include "lighting/SensorEffect.h"
#include "lighting/ThreeLed.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/HubConnect.h"
#include "core/protocol/ImageFieldCodes.h"
#include "core/language/LanguageText.h"
#include "core/product/ProductModels.h"
#include "core/device/ReceiverLights.h"

#include <QScrollBar>
#include <QTabBar>

#include <array>

namespace {

// The 4K receiver's quiet choice when the image did not come from the
// mouse itself: its second option.
constexpr int fallbackIndicationChoice = 1;

// Defaults of the reset, in the units the controls show.
constexpr int defaultLightMode = 1;
constexpr int defaultBrightnessLevel = 10;
constexpr int defaultSpeedLevel = 8;
// The DPI light has scales of its own, speed 1..5 and brightness 1..10, so 3 is its middle speed.
constexpr int defaultDpiSpeed = 3;
constexpr int defaultDpiBrightnessLevel = 5;

// Also false for a kind that is no receiver at all, so this test alone never hides the panel for
// such a device.
bool AnyReceiverButThe4K(quint8 kind)
{
    return IsReceiverKind(kind) && !HasIndicationLightKind(kind);
}

} // namespace

LampLight::LampLight(QWidget *parent) : QWidget(parent), ui(new Ui::LampLight)
{
    ui->setupUi(this);
    ui->tabWidget->setStyleSheet(
        QStringLiteral("QTabWidget::pane {    border: 0px solid #AAAAAA;    background-color: transparent;}"));
    ui->verticalScrollBar->hide();
    ui->FrameMouseLight->hide();
    ui->verticalScrollBar->setStyleSheet(QStringLiteral("QScrollBar:vertical{background: transparent;width: 14px;}"));
    ui->tabWidget->tabBar()->hide();
    // Stays hidden until SlotRGBValue finds a device with an indication light.
    ui->FrameOneLed->hide();

    ConnectHub(&PostMsg::SigAllLanguage, this, &LampLight::SlotAllLanguage);
    // The connection brings later language changes only, so the current language is applied once
    // by hand.
    SlotAllLanguage(languageIndex);
    ConnectHub(&PostMsg::SigUpDataLightLight, this, &LampLight::SlotUpDataLightUILight);
    ConnectHub(&PostMsg::SigUpDataLightUIA, this, &LampLight::SlotUpDataLightUIA);
    ConnectHub(&PostMsg::SigFormReset, this, &LampLight::SlotFormResetLight);
    ConnectHub(&PostMsg::SigUpDataDPILed, this, &LampLight::SlotUpDataDPILed);
    ConnectHub(&PostMsg::SigForm, this, &LampLight::SlotForm);
    ConnectHub(&PostMsg::SigFormB, this, &LampLight::SlotFormB);
    ConnectHub(&PostMsg::SigRGBValue, this, &LampLight::SlotRGBValue);
    ui->tabWidget->setCurrentIndex(0);
}

// Defined here because the unique_ptr needs the complete Ui::LampLight to delete it, and the
// header only declares that type.
LampLight::~LampLight() = default;

void LampLight::wheelEvent(QWheelEvent *) {}

void LampLight::changeEvent(QEvent *) {}

QString LampLight::ByteToQString(uchar value)
{
    return QString::number(value);
}

void LampLight::on_StopCloseTime_activated(int index)
{
    // The table size is cast to int so that a negative index is compared as negative and not as a
    // huge unsigned number.
    if (index < 0 || index >= int(lightOffCodes.size()))
        return;
    if (!deviceWritesEnabled || lightPageUpdating)
        return;
    // Nothing to put back: no control of the page shows the time.
    static_cast<void>(SetLightOffTime(lightOffCodes[size_t(index)]));
}

// --- texts

void LampLight::SlotAllLanguage(int index)
{
    ui->frameEffect->ShowTexts(index);
}

// --- fills

void LampLight::SlotUpDataLightUILight(const FlashDataMap &image)
{
    Fill(image, FillKind::DeviceImage);
}

void LampLight::SlotUpDataLightUIA(const FlashDataMap &image)
{
    // Unlike a device image, this one leaves lightPageRefreshed false and the mouse-light sliders
    // disabled.
    Fill(image, FillKind::NoticeImage);
}

void LampLight::Fill(const FlashDataMap &image, FillKind kind)
{
    const bool fromDevice = kind == FillKind::DeviceImage;
    // An image the notice applied leaves the mouse-light sliders disabled
    // until the device itself sends one.
    ui->FrameMouseLight->SetSlidersEnabled(fromDevice);
    // A notice image raises the flag before the receiver records are read; for a device image it
    // rises only after the indicator LEDs are shown.
    if (!fromDevice)
        lightPageUpdating = true;
    // Must come before the indicator LEDs and the light bar are shown, since both take their
    // values from the receiver's records.
    ReadReceiverLightRecords();
    ShowIndicatorLeds();
    lightPageRefreshed = false;
    lightPageUpdating = true;

    ShowReceiverLightBar();
    ui->frameEffect->SetSlidersEnabled(true);
    ui->frameEffect->EnableSliders();
    ShowDpiLight(image);
    ShowMouseLight(image);
    // An image from the device also gets the fallback when the selected device is offline, though
    // it still acknowledges the refresh below.
    if (!fromDevice || !SelectedDevice().online)
        ui->FrameOneLed->SetIndicationModeQuiet(fallbackIndicationChoice);

    // Only an image from the device acknowledges a refresh.
    if (fromDevice)
        lightPageRefreshed = true;
    lightPageUpdating = false;
}

void LampLight::ShowIndicatorLeds()
{
    // One record supplies both the accepted values and the panel, so the two cannot differ after a
    // fill.
    const DongleIndicatorLeds leds = DongleIndicatorLedsRecord();
    for (int led = 0; led < ThreeLed::ledCount; ++led)
        acceptedIndicatorLeds[size_t(led)] = leds.led[led];
    ui->FrameThreeLed->SetLed1Function(leds.led[0]);
    ui->FrameThreeLed->SetLed2Function(leds.led[1]);
    ui->FrameThreeLed->SetLed3Function(leds.led[2]);
}

void LampLight::ShowReceiverLightBar()
{
    const DongleLightBar bar = DongleLightBarRecord();
    ReceiveLight *panel = ui->FrameReceiveLight;
    panel->BlockValueSignals(true);
    // The record counts levels from 0 and the controls from 1: a stored brightness of 9 is shown,
    // and remembered, as 10.
    receiverLightLastBrightness = bar.brightness + 1;
    panel->SetBrightnessSlider(receiverLightLastBrightness);
    receiverLightLastSpeed = bar.speed + 1;
    panel->SetSpeedSlider(receiverLightLastSpeed);
    panel->SetBrightnessNumber(bar.brightness + 1);
    panel->SetSpeedNumber(bar.speed + 1);
    panel->SetColor(bar.red, bar.green, bar.blue);
    panel->BlockValueSignals(false);
    // A light that is off is shown as mode 0 whatever mode is stored: on = 0 with mode 3 gives 0.
    receiverLightLastMode = bar.on != 0 ? bar.mode : 0;
    // Set after the value signals reopen; lightPageUpdating is still raised by Fill at this point.
    panel->SetModeIndex(receiverLightLastMode);
}

void LampLight::ShowDpiLight(const FlashDataMap &image)
{
    // The on flag outranks the mode: dpiLedOn = 0 with dpiLedMode = 2 shows effect 0. Speed and
    // brightness are filled in every case, even while their controls are hidden.
    SensorEffect *panel = ui->frameEffect;
    // A mode other than off, steady or breathing leaves the effect as it was.
    if (image.dpiLedOn == 0)
        panel->SetMode(0);
    else if (image.dpiLedMode == 1 || image.dpiLedMode == 2)
        panel->SetMode(image.dpiLedMode);
    panel->SetSpeed(image.dpiLedSpeed);
    panel->SetBrightness(DpiLedBrightnessLevel(image.dpiLedBrightness));
}

void LampLight::ShowMouseLight(const FlashDataMap &image)
{
    MouseLight *panel = ui->FrameMouseLight;
    panel->BlockValueSignals(true);
    panel->ShowImage(image);
    panel->BlockValueSignals(false);
}

void LampLight::SlotUpDataDPILed(const FlashDataMap &image)
{
    // Neither enables the sliders nor touches the refresh flags, so it does not acknowledge a full
    // image.
    ShowDpiLight(image);
}

// --- reset

void LampLight::SlotFormResetLight()
{
    // Raised for the whole reset, because several setters below run with their signals open and
    // would otherwise find the write gate open.
    lightPageUpdating = true;
    MouseLight *mouse = ui->FrameMouseLight;
    ReceiveLight *receiver = ui->FrameReceiveLight;
    mouse->SetModeIndex(defaultLightMode);
    receiver->SetModeIndex(defaultLightMode);
    mouseLightLastMode = defaultLightMode;
    // Signals open: a disabled slider's handler puts it back to its number.
    mouse->SetBrightnessSlider(defaultBrightnessLevel);
    mouse->SetSpeedSlider(defaultSpeedLevel);

    receiverLightLastMode = defaultLightMode;
    receiver->SetBrightnessSlider(defaultBrightnessLevel);
    receiverLightLastBrightness = defaultBrightnessLevel;
    receiver->SetSpeedSlider(defaultSpeedLevel);
    receiverLightLastSpeed = defaultSpeedLevel;
    receiver->SetSpeedNumber(defaultSpeedLevel);
    receiver->SetBrightnessNumber(defaultBrightnessLevel);

    mouse->SetBrightnessNumber(defaultBrightnessLevel);
    mouse->SetSpeedNumber(defaultSpeedLevel);
    mouse->SetMovingOffChecked(false);

    ui->FrameOneLed->hide();

    // Also stores effect 0 in the frame, so a choice refused after the reset returns to off.
    ui->frameEffect->SetMode(0);
    ui->frameEffect->SetSpeed(defaultDpiSpeed);
    ui->frameEffect->SetBrightness(defaultDpiBrightnessLevel);

    ui->FrameThreeLed->SetLed1Function(0);
    ui->FrameThreeLed->SetLed2Function(0);
    ui->FrameThreeLed->SetLed3Function(0);
    // Kept equal to the three functions just shown, as in ShowIndicatorLeds.
    acceptedIndicatorLeds = {0, 0, 0};
    lightPageUpdating = false;
}

// --- the 4K receiver's panel

void LampLight::HideOneLedUnless4K(bool (*kindHides)(quint8 kind))
{
    // Can only hide the panel; when no condition holds, its visibility stays as it was.
    const DeviceAllInfo device = SelectedDevice();
    if (!ProductModel::Selected().HasIndicationMode() || kindHides(device.deviceKind) || device.wired)
        ui->FrameOneLed->hide();
}

void LampLight::SlotForm()
{
    HideOneLedUnless4K(&AnyReceiverButThe4K);
}

void LampLight::SlotFormB()
{
    // Stricter than SlotForm: the 4K receiver's own kind hides the panel too, until SlotRGBValue
    // shows it again.
    HideOneLedUnless4K(&IsReceiverKind);
}

void LampLight::SlotRGBValue(DongleRGB *rgb)
{
    const DeviceAllInfo device = SelectedDevice();
    if (!ProductModel::Selected().HasIndicationMode() || !HasIndicationLight(device))
        return;
    // Shown before the mode is examined, so a record with mode 0 still brings up the panel, with
    // its earlier choice. rgb must point to a record by here.
    ui->FrameOneLed->show();
    // Modes 1..3 are the choices 0..2; any other selects nothing.
    const int mode = rgb->ledMode;
    if (mode >= 1 && mode <= OneLed::choiceCount)
        ui->FrameOneLed->SetIndicationMode(mode - 1);
}
