/*
 * Couples a slider to a number box and writes the slider's value to the mouse. Dragging updates
 * the number through one slot, while a changed value goes through the other, which also writes.
 * keptValue is what both widgets return to when a write fails.
 */
#include "buttons/DebouncetimeB.h"

#include "ui_DebouncetimeB.h"

#include <QSignalBlocker>

#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/product/ThemeColors.h"

DebouncetimeB::DebouncetimeB(QWidget *parent) : QFrame(parent), ui(new Ui::DebouncetimeB)
{
    ui->setupUi(this);
    picturePath = AppPaths::PictureDir(QStringLiteral("Sensor"));
    ui->spinBoxA->setStyleSheet(QStringLiteral("QSpinBox{background:transparent;border:none;color: ")
                                + ThemeColors::Style(QStringLiteral("LabelColor")) + QStringLiteral(";}"));
    // Starts from the form's own slider value, so a write refused before the first SetValue still
    // has something to go back to.
    keptValue = ui->Debunce->value();
}

DebouncetimeB::~DebouncetimeB() = default;

void DebouncetimeB::SetValue(int value)
{
    keptValue = value;
    // The blocked slider can't start a write from here, but its handler doesn't update the number
    // either, so the number is set separately below.
    const QSignalBlocker blocker(ui->Debunce);
    ui->Debunce->setValue(value);
    ui->spinBoxA->setValue(value);
}

void DebouncetimeB::SetSuffix(const QString &suffix)
{
    ui->spinBoxA->setSuffix(suffix);
}

void DebouncetimeB::on_Debunce_sliderMoved(int value)
{
    ui->spinBoxA->setValue(value);
}

void DebouncetimeB::on_Debunce_valueChanged(int value)
{
    ui->spinBoxA->setValue(value);
    if (!deviceWritesEnabled)
        return;
    // With 8 kept and 12 refused, SetValue(8) moves slider and number back without a second write.
    if (SetDebounceTime(value))
        keptValue = value;
    else
        SetValue(keptValue);
}
