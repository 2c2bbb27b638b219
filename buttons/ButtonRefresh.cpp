// The button page following the device: a full image from the mouse, an
// imported one, the defaults, the profile list, the mouse picture, and the
// texts of a language.

#include "buttons/Buttoninterface.h"

#include "ui_Buttoninterface.h"

#include <QSignalBlocker>

#include <cstring>
#include <iterator>

#include "core/macros/ButtonFunctionKinds.h"
#include "core/macros/ConsumerUsages.h"
#include "core/macros/MacroSync.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/protocol/ImageFieldCodes.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "platform/Display.h"
#include "widgets/WidgetFonts.h"

namespace {

// The light-off time travels to the settings page in these units.
constexpr int lightOffTimeFactor = 10;
constexpr int defaultLightOffTime = 60;
constexpr int defaultDebounceTime = 8;
// 2 ms release, 30 ms wheel.
constexpr int defaultReleaseDebounceIndex = 2;
constexpr int defaultWheelDebounceIndex = 2;
// The button and release debounce: 0 to 30 ms.
constexpr int debounceItems = maxDebounceMs + 1;
constexpr int functionFontPoints = 9;

// What the mouse's buttons do after a reset to defaults, by button index.
constexpr ButtonBinding defaultBindings[] = {
    {FunctionMouseButton, 1, 0},  {FunctionMouseButton, 2, 0},  {FunctionMouseButton, 4, 0},
    {FunctionMouseButton, 8, 0},  {FunctionMouseButton, 16, 0}, {FunctionDpiSwitch, 1, 0},
    {FunctionDpiSwitch, 2, 0},    {FunctionDpiSwitch, 3, 0},    {FunctionReportRateSwitch, 0, 0},
    {FunctionReportRateSwitch, 0, 0}, {FunctionFireKey, 10, 0}, {FunctionDisabled, 0, 0},
    {FunctionDpiSwitch, 1, 0},    {FunctionDpiSwitch, 1, 0},    {FunctionDpiSwitch, 1, 0},
    {FunctionDpiSwitch, 1, 0}};
static_assert(std::size(defaultBindings) == ButtonSlots, "a default binding per button");

// Whether image is, byte for byte, the opened device's image: a full dump of
// the mouse or an import, not a cached image or the defaults.
bool IsDeviceImage(const FlashDataMap &image)
{
    const FlashDataMap device = DeviceImageCopy();
    return std::memcmp(&image, &device, sizeof(FlashDataMap)) == 0;
}

QString WithMs(int number)
{
    return QString::number(number) + QStringLiteral("ms");
}

// The selectors and choices named after a mouse button or a scroll
// direction, in the language of index.
void ApplyKeyLabels(const Ui::Buttoninterface &form, int index)
{
    // Positions count from the label listed last for a value; the left and
    // right click are listed first of their four.
    constexpr int clickPosition = 3;
    constexpr int horizontalScrollPosition = 2;
    constexpr int verticalScrollPosition = 1;
    const struct {
        QAbstractButton *button;
        const char *value;
        int position;
    } labelled[] = {
        {form.FireKey, "0x0100", clickPosition},
        {form.RightKey, "0x0200", clickPosition},
        {form.BackKey, "0x0400", 0},
        {form.StartPause, "0x1000", 0},
        {form.TopMusic, "0x0800", 0},
        {form.BackMusic, "0x0100", 0},
        {form.Button9, "0x0100", 0},
        {form.Button10, "0x0100", 0},
        {form.Button11, "0x0100", 0},
        {form.Button12, "0x0100", 0},
        {form.Button13, "0x0100", 0},
        {form.Button14, "0x0100", 0},
        {form.Button15, "0x0100", 0},
        {form.Button16, "0x0100", 0},
        {form.VolumeUp_8, "0x0100", 0},
        {form.LeftKey_3, "0x0100", clickPosition},
        {form.RightKey_3, "0x0200", clickPosition},
        {form.MidKey, "0x0400", 0},
        {form.BackKey_2, "0x0800", 0},
        {form.ForWardKey, "0x1000", 0},
        {form.VolumeUp_2, "0x0100", horizontalScrollPosition},
        {form.VolumeDown_2, "0x0200", horizontalScrollPosition},
        {form.VolumeUp_14, "0x0100", verticalScrollPosition},
        {form.VolumeDown_14, "0x0200", verticalScrollPosition},
    };
    for (const auto &entry : labelled)
        entry.button->setText(LanguageLabel(keyOptions, index, QString::fromLatin1(entry.value), entry.position));
}

} // namespace

int Buttoninterface::ModelButtonCount() const
{
    // The product data promises 1 to ButtonSlots; more would read past the
    // records.
    return qBound(0, ProductModel::Selected().ButtonCount(), int(ButtonSlots));
}

void Buttoninterface::ReloadButtons(const FlashDataMap &image, int count)
{
    buttonKinds.clear();
    buttonValues.clear();
    buttonExtras.clear();
    for (int i = 0; i < count; ++i) {
        buttonKinds.append(image.buttonBindings[i].kind);
        buttonValues.append(image.buttonBindings[i].value);
        buttonExtras.append(image.buttonBindings[i].extra);
    }
    for (int i = 0; i < count; ++i)
        ShowButtonLabel(i, buttonKinds.at(i), buttonValues.at(i), buttonExtras.at(i), image);
}

void Buttoninterface::ForgetMacrosNotHeld(const FlashDataMap &image, int count)
{
    for (int i = 0; i < count; ++i) {
        if (image.buttonBindings[i].kind != FunctionMacro)
            MacroSync::ButtonHoldsNoMacro(i);
    }
}

void Buttoninterface::ApplyImage(const FlashDataMap &image)
{
    const int count = ModelButtonCount();
    // Only the mouse's own image tells what its buttons hold: a cache shown
    // for a mouse that does not answer may be older than what was last read.
    const bool deviceImage = IsDeviceImage(image);
    if (deviceImage)
        ForgetMacrosNotHeld(image, count);
    ReloadButtons(image, count);
    ShowSelectedFunction();

    ui->DebunceButton->SetReloadSource(deviceImage ? DebounceTime::ReloadSource::DeviceImage
                                                   : DebounceTime::ReloadSource::Other);
    ui->DebunceButton->SetDebounce(image.debounceTime);
    ui->DebunceButton->SetReloadSource(DebounceTime::ReloadSource::Other);

    // Out-of-range bytes leave a combo without a selection.
    releaseDebounceIndex = image.releaseDebounce;
    wheelDebounceIndex = image.wheelDebounce / wheelDebounceStepMs - 1;
    {
        const QSignalBlocker blocker(ui->DebunceRelease);
        ui->DebunceRelease->setCurrentIndex(releaseDebounceIndex);
    }
    const QSignalBlocker blocker(ui->WheelDebunce);
    ui->WheelDebunce->setCurrentIndex(wheelDebounceIndex);
}

void Buttoninterface::SlotUpDataButtonUIButton(const FlashDataMap &image)
{
    buttonPageRefreshed = false;
    buttonPageUpdating = true;
    PostMsg::GetInstance()->EmitSigLightToFrom(image.lightOffTime * lightOffTimeFactor);
    sensorName = ProductModel::Selected().Sensor();
    ApplyImage(image);
    buttonPageRefreshed = true;
    buttonPageUpdating = false;
}

void Buttoninterface::SlotUpDataButtonUIB(const FlashDataMap &image)
{
    buttonPageUpdating = true;
    sensorName = ProductModel::Selected().Sensor();
    PostMsg::GetInstance()->EmitSigLightToFrom(image.lightOffTime * lightOffTimeFactor);
    ApplyImage(image);
    buttonPageUpdating = false;
}

void Buttoninterface::SlotFormResetButton()
{
    buttonPageUpdating = true;
    ui->stackedWidget->setCurrentWidget(ui->page);
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
    buttonKinds.clear();
    buttonValues.clear();
    buttonExtras.clear();
    for (const ButtonBinding &binding : defaultBindings) {
        buttonKinds.append(binding.kind);
        buttonValues.append(binding.value);
        buttonExtras.append(binding.extra);
    }
    // The defaults are not the mouse's: nothing is written back.
    ui->DebunceButton->SetReloadSource(DebounceTime::ReloadSource::Other);
    ui->DebunceButton->SetDebounce(defaultDebounceTime);
    {
        const QSignalBlocker blocker(ui->DebunceRelease);
        ui->DebunceRelease->setCurrentIndex(defaultReleaseDebounceIndex);
    }
    {
        const QSignalBlocker blocker(ui->WheelDebunce);
        ui->WheelDebunce->setCurrentIndex(defaultWheelDebounceIndex);
    }
    PostMsg::GetInstance()->EmitSigLightToFrom(defaultLightOffTime);
    buttonPageUpdating = false;
}

void Buttoninterface::SlotUpDataConfigUI(int count, int current, bool enabled)
{
    ui->ProjectChoose->clear();
    {
        const QSignalBlocker blocker(ui->ProjectChoose);
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                ui->ProjectChoose->insertItem(i, profilePrefix + QString::number(i + 1));
        } else if (count == 0) {
            ui->ProjectChoose->insertItem(0, profilePrefix + QStringLiteral("1"));
        }
    }
    ui->ProjectChoose->setEnabled(enabled);
    if (count > 0)
        ui->ProjectChoose->setCurrentIndex(current);
    PostMsg::GetInstance()->EmitSigAddConfig(ui->ProjectChoose->currentText());
}

void Buttoninterface::SlotMouseIndex(int index)
{
    ui->widget->setStyleSheet(
        QStringLiteral("#widget{border:0px;background-position:center;background-repeat:no-repeat;"
                       "background-image: url(")
        + picturePath + QStringLiteral("mouse") + QString::number(index) + QStringLiteral(".png);}"));
}

void Buttoninterface::SlotAllLanguage(int index)
{
    QFont font(QStringLiteral("微软雅黑"), functionFontPoints);
    // The first call comes before the start-up font pass, which scales it.
    if (fontsScaled != 0)
        font.setPointSizeF(functionFontPoints * FontFactorForDpi(Display::LogicalDpi()));
    for (QWidget *button : std::initializer_list<QWidget *>{
             ui->LeftKey_3, ui->RightKey_3, ui->MidKey, ui->BackKey_2, ui->ForWardKey, ui->DPI_2, ui->DPI_3, ui->DPI_6,
             ui->DPI_8, ui->DPI_5, ui->DPI_13, ui->DPI_11, ui->DPI_4, ui->DPI_9, ui->DPI_7, ui->DPI_12, ui->DPI_10})
        button->setFont(font);
    fontsScaled = 1;

    ApplyLanguageTexts(index);

    // The labels of the stored functions, in the new language: of the image
    // once this run has read the mouse into it, else of the device cache (a
    // mouse just found online has not been read yet). Only labels change:
    // what the buttons are known to hold is a read's to change, not this.
    FlashDataMap cached;
    if (ReadDeviceCache(SelectedCacheName(), &cached)) {
        const bool imageRead = deviceOnline && DumpCacheName() == SelectedCacheName();
        ReloadButtons(imageRead ? DeviceImageCopy() : cached, ModelButtonCount());
        RenumberProfiles();
    }
    PostMsg::GetInstance()->EmitSigAddConfig(ui->ProjectChoose->currentText());
}

void Buttoninterface::ApplyLanguageTexts(int index)
{
    const auto text = [index](const char *key) { return LanguageText(keyTexts, index, QString::fromLatin1(key)); };
    const auto option = [index](const char *value) {
        return LanguageText(keyOptions, index, QString::fromLatin1(value));
    };

    ui->ImportData->setToolTip(QString());
    ui->OutputData->setToolTip(QString());
    ui->ImportData->setText(text("Import"));
    ui->OutputData->setText(text("Export"));

    ApplyKeyLabels(*ui, index);
    ui->Button7->setText(QStringLiteral("DPI+"));
    ui->Button8->setText(QStringLiteral("DPI-"));

    const std::pair<QAbstractButton *, const char *> functions[] = {
        {ui->DPI_2, "7"}, {ui->DPI_6, "4"}, {ui->DPI_8, "5"},  {ui->DPI_5, "0"},     {ui->DPI_13, "B"},
        {ui->DPI_11, "3"}, {ui->DPI_10, "6"}, {ui->DPI_7, "2"}, {ui->DPI_12, "1005"}};
    for (const auto &entry : functions)
        entry.first->setText(option(entry.second));
    for (const ConsumerUsage &usage : consumerUsages) {
        if (auto *button = findChild<QAbstractButton *>(QLatin1String(usage.functionButton)))
            button->setText(option(usage.languageKey));
    }

    ui->label_3->setText(text("KeyDebounceTime"));
    ui->label_4->setText(text("ButtonDown"));
    ui->label_5->setText(text("ButtonUp"));
    ui->label_6->setText(text("RollerDebounceTime"));

    macroLabelPrefix = LanguageText(macroTexts, index, QStringLiteral("MacroSeond"));
    profilePrefix = LanguageText(profileOptions, index, QStringLiteral("0")).remove(QLatin1Char('1'));

    for (int i = 0; i < debounceItems; ++i) {
        ui->DebunceButton->SetItemText(i, QStringLiteral("ms"));
        ui->DebunceRelease->setItemText(i, WithMs(i));
    }
    for (int k = 0; k < wheelDebounceChoices; ++k)
        ui->WheelDebunce->setItemText(k, WithMs(wheelDebounceStepMs * (k + 1)));
}

void Buttoninterface::RenumberProfiles()
{
    const QSignalBlocker blocker(ui->ProjectChoose);
    const int count = ui->ProjectChoose->count();
    const int current = ui->ProjectChoose->currentIndex();
    ui->ProjectChoose->clear();
    for (int i = 0; i < count; ++i)
        ui->ProjectChoose->insertItem(i, profilePrefix + QString::number(i + 1));
    ui->ProjectChoose->setCurrentIndex(current);
}
