/*
 * Steps a number by one with two buttons and writes the result to the mouse. The click slots check
 * the limits, then Step changes the box, writes and takes the change back on refusal. The box
 * itself holds the current value; no copy is kept in the class.
 */
#include "buttons/DebouncetimeC.h"

#include "ui_DebouncetimeC.h"

#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"

namespace {
// pictureUrl is inserted unchanged after the property name, so it has to be a complete style sheet
// value.
QString StepButtonStyle(const QString &pictureUrl)
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;"
                          "background-image: ")
           + pictureUrl + QStringLiteral(";}");
}
} // namespace

DebouncetimeC::DebouncetimeC(QWidget *parent) : QFrame(parent), ui(new Ui::DebouncetimeC)
{
    ui->setupUi(this);
    picturePath = AppPaths::PictureDir(QStringLiteral("Sensor"));
    ui->spinBoxA->setStyleSheet(QStringLiteral("QSpinBox{background:transparent;border:none;color: ")
                                + ThemeColors::Style(QStringLiteral("LabelColor")) + QStringLiteral(";}"));
    ui->ReduceLevelA->setStyleSheet(StepButtonStyle(Pictures::Url("Sensor", "Reduce.png")));
    ui->AddLevelA->setStyleSheet(StepButtonStyle(Pictures::Url("Sensor", "Add.png")));
}

DebouncetimeC::~DebouncetimeC() = default;

void DebouncetimeC::SetValue(int value)
{
    ui->spinBoxA->setValue(value);
}

void DebouncetimeC::SetSuffix(const QString &suffix)
{
    ui->spinBoxA->setSuffix(suffix);
}

void DebouncetimeC::on_AddLevelA_clicked()
{
    // At 19 a click gives 20, and at 20 it does nothing. The comparison also stops a number that
    // SetValue put above the limit.
    if (ui->spinBoxA->value() >= highest)
        return;
    Step(1);
}

void DebouncetimeC::on_ReduceLevelA_clicked()
{
    if (ui->spinBoxA->value() <= lowest)
        return;
    Step(-1);
}

// Callers check the limits first; Step has no check of its own.
void DebouncetimeC::Step(int by)
{
    const int before = ui->spinBoxA->value();
    ui->spinBoxA->setValue(before + by);
    // The value is read back from the box, so what is written is what the box accepted. With
    // writes off the step stays shown and nothing is sent.
    if (deviceWritesEnabled && !SetDebounceTime(ui->spinBoxA->value()))
        ui->spinBoxA->setValue(before);
}
