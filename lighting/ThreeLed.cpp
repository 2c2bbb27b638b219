/*
 * Assigns a function to each of the receiver's three indicator LEDs through one drop-down list per
 * LED. An entry's index is the function code itself, so FunctionChosen sends it unchanged and
 * ShowFunction selects by it. acceptedIndicatorLeds holds the code last taken for each LED and
 * supplies the value to return to after a refusal. SlotAllLanguage names the entries and the
 * captions beside them from the same function texts.
 */
#include "lighting/ThreeLed.h"
#include "ui_ThreeLed.h"

#include "widgets/ComboBoxStyle.h"
#include "widgets/ThemeStyles.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/device/ReceiverLights.h"

#include <QSignalBlocker>

// Indexed by LED 0..2; each value is a function code, not the receiverOptions value that names it.
std::array<int, 3> acceptedIndicatorLeds = {0, 0, 0};

namespace {

constexpr int functionCount = 4;
// The receiverOptions value whose text names each function code: the table
// runs the other way from the codes.
constexpr int functionTextValue[functionCount] = {0, 3, 2, 1};

} // namespace

ThreeLed::ThreeLed(QWidget *parent) : QFrame(parent), ui(new Ui::ThreeLed)
{
    ui->setupUi(this);
    ui->label_36->hide();

    ui->TitleButton_6->setStyleSheet(
        QStringLiteral("#TitleButton_6{border-image: %1;}").arg(Pictures::Url("Light", "Title.png")));
    for (int led = 0; led < ledCount; ++led)
        ApplyComboBoxStyle(Box(led), QStringLiteral("Light"));
    const auto background = [](const QString &url) { return QStringLiteral("QLabel{background-image: %1;}").arg(url); };
    ui->label_5->setStyleSheet(background(Pictures::Url("Light", "Mode1.png")));
    ui->label_30->setStyleSheet(background(Pictures::Url("Light", "Mode2.png")));
    ui->label_32->setStyleSheet(background(Pictures::Url("Light", "Mode2.png")));
    ui->label_34->setStyleSheet(background(Pictures::Url("Light", "Mode3.png")));
    const QString label = LabelStyle();
    for (QLabel *caption : {ui->label_17, ui->label_25, ui->label_26, ui->label_27, ui->label_28, ui->label_29,
                            ui->label_31, ui->label_33})
        caption->setStyleSheet(label);

    ConnectHub(&PostMsg::SigAllLanguage, this, &ThreeLed::SlotAllLanguage);
    SlotAllLanguage(languageIndex);
}

ThreeLed::~ThreeLed() = default;

// No range check: led must be 0..2.
MyConmboBox *ThreeLed::Box(int led) const
{
    MyConmboBox *const boxes[ledCount] = {ui->LightMod_3, ui->LightMod_4, ui->LightMod_5};
    return boxes[led];
}

void ThreeLed::ShowFunction(int led, int code)
{
    const QSignalBlocker blocker(Box(led));
    // A code outside 0..3 selects nothing, so an unknown value is not shown as a real function.
    // The blocker keeps the display from counting as a user's choice.
    Box(led)->setCurrentIndex(code >= 0 && code < functionCount ? code : -1);
}

void ThreeLed::SlotAllLanguage(int index)
{
    // Codes 1 and 3 swap places on the way to the text table: code 1 takes the text of value 3,
    // code 3 that of value 1, while 0 and 2 keep their own.
    const auto function = [index](int code) {
        return LanguageText(receiverOptions, index, QString::number(functionTextValue[code]));
    };
    for (int led = 0; led < ledCount; ++led) {
        for (int code = 0; code < functionCount; ++code)
            Box(led)->setItemText(code, function(code));
    }
    ui->label_17->setText(LanguageText(lightTexts, index, QStringLiteral("receiver")));
    ui->label_28->setText(LanguageText(lightTexts, index, QStringLiteral("PreviewLightsTips")));
    ui->label_49->setText(LanguageText(lightTexts, index, QStringLiteral("default")));
    ui->label_29->setText(function(1));
    ui->label_31->setText(function(2));
    ui->label_33->setText(function(3));
    // The colour strings are the keys of the description table, so they must match its entries
    // exactly.
    ui->label_35->setText(LanguageText(statusDescriptions, index, QStringLiteral("#42e81b")));
    ui->label_37->setText(LanguageText(statusDescriptions, index, QStringLiteral("#f5b020")));
    ui->label_38->setText(LanguageText(statusDescriptions, index, QStringLiteral("#f52c17")));
}

void ThreeLed::FunctionChosen(int led, int code)
{
    // Both flags are needed: writes must be enabled and the page must not be filling its controls.
    if (!deviceWritesEnabled || lightPageUpdating)
        return;
    const bool taken = SendReceiverIndicatorLed(led, quint8(code));
    // Tells a mouse that does not answer; the receiver's answer decides.
    static_cast<void>(CheckDeviceOnline());
    if (!taken) {
        // If LED 1 held code 2 and code 3 is refused, the array still says 2, and both the byte
        // and the box are set back to it.
        const int accepted = acceptedIndicatorLeds[size_t(led)];
        SetReceiverIndicatorLedByte(led, quint8(accepted));
        ShowFunction(led, accepted);
        return;
    }
    // The receiver took it; the image goes along as it is, its answer unused.
    static_cast<void>(SendDeviceImageUnchecked());
    // Reached only once the receiver has taken the code, so a refusal never overwrites the value
    // needed to put it back.
    acceptedIndicatorLeds[size_t(led)] = code;
}
