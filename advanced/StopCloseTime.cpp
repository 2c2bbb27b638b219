/*
 * Offers the sleep time as a combo or as a slider, both writing through SetLightOffTime. The
 * combo's index picks from sleepCodes, while the slider's position, counted from 1, picks from
 * lightOffCodes. Each class remembers the last choice that was set or accepted and returns to it
 * when a write is refused. SetSleepIndex is the way to show a value without writing it, since it
 * blocks the control's signals.
 */
#include "advanced/StopCloseTime.h"

#include "ui_StopCloseTime.h"
#include "ui_StopCloseTimeB.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"
#include "widgets/ComboBoxStyle.h"

#include <QSignalBlocker>

#include <iterator>

namespace {

// The slider layout's positions 1..11 write the lighting page's
// lightOffCodes; the time each shows (seconds for the first two, minutes
// after).
constexpr int shownTimes[] = {10, 30, 1, 5, 10, 15, 20, 25, 30, 35, 40};
// Position 2 shows 30 in seconds, position 3 shows 1 in minutes.
constexpr int secondsPositions = 2;
// The sleep-time item that reads "15" and the minutes unit.
constexpr int fifteenMinutesItem = 7;

} // namespace

int SleepIndexForCode(int code)
{
    // Only the items the combo offers are searched, and the first match wins should a code occur
    // twice.
    for (int i = 0; i < sleepItemCount; ++i) {
        if (sleepCodes[size_t(i)] == code)
            return i;
    }
    return -1;
}

StopCloseTime::StopCloseTime(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::StopCloseTime>())
{
    ui->setupUi(this);
    // The box takes its pictures from the lighting page's folder.
    ApplyComboBoxStyle(ui->StopClose, QStringLiteral("Light"));
}

StopCloseTime::~StopCloseTime() = default;

void StopCloseTime::SetSleepIndex(int index)
{
    const QSignalBlocker blocker(ui->StopClose);
    ui->StopClose->setCurrentIndex(index);
    acceptedIndex = index;
}

void StopCloseTime::SetItemText(int index, const QString &text)
{
    ui->StopClose->setItemText(index, text);
}

void StopCloseTime::on_StopClose_activated(int index)
{
    // The index is checked against the code table itself, so the lookup below stays inside it
    // whatever items the form holds.
    if (!deviceWritesEnabled || index < 0 || index >= int(std::size(sleepCodes)))
        return;
    if (buttonPageUpdating)
        return;
    if (SetLightOffTime(sleepCodes[size_t(index)])) {
        acceptedIndex = index;
        return;
    }
    // The combo already shows the refused item, so the accepted one is put back.
    const QSignalBlocker blocker(ui->StopClose);
    ui->StopClose->setCurrentIndex(acceptedIndex);
}

StopCloseTimeB::StopCloseTimeB(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::StopCloseTimeB>())
{
    ui->setupUi(this);
    const QString colour = ThemeColors::Style(QStringLiteral("LinEditColorSecond"));
    ui->spinBoxA->setStyleSheet(QStringLiteral("QSpinBox{background-color: transparent;color: %1;border: 1px  solid gray;}"
                                               "QSpinBox:hover{background-color: transparent;color: %1;"
                                               "border: 1px  solid gray;}")
                                    .arg(colour));
    ui->StopClose->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal{height:2px;border:0px;}"
                       "QSlider::handle:horizontal{width:6px;height:18px;margin-top:-8px;margin-bottom:-8px;"
                       "border-image: %1;}"
                       "QSlider::sub-page:horizontal{background-color: %2;}"
                       "QSlider::add-page:horizontal{background-color: rgb(255,255,255);}")
            .arg(Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("HuaKuai.png")),
                 ThemeColors::Style(QStringLiteral("SliderColor"))));
    // The form's starting value is the position to return to if a write is refused before any
    // SetSleepIndex. The units are still empty here and show once SetItemText has supplied them.
    keptPosition = ui->StopClose->value();
    ShowTime(keptPosition);
}

StopCloseTimeB::~StopCloseTimeB() = default;

void StopCloseTimeB::ShowTime(int position)
{
    // Position 4 reads shownTimes[3], 5 minutes; a position outside 1..11 leaves the shown time as
    // it was.
    if (position < 1 || position > int(std::size(shownTimes)))
        return;
    ui->spinBoxA->setValue(shownTimes[position - 1]);
    ui->spinBoxA->setSuffix(position <= secondsPositions ? secondsUnit : minutesUnit);
}

void StopCloseTimeB::SetSleepIndex(int index)
{
    keptPosition = index + 1;
    // Blocked signals keep on_StopClose_valueChanged from writing, but also from showing the time,
    // so ShowTime is called by hand below.
    const QSignalBlocker blocker(ui->StopClose);
    ui->StopClose->setValue(index + 1);
    ShowTime(index + 1);
}

void StopCloseTimeB::SetItemText(int index, const QString &text)
{
    // An item text holds number and unit together, so removing the number leaves the unit in the
    // current language: "10 s" leaves " s".
    if (index == 0)
        secondsUnit = QString(text).remove(QStringLiteral("10"));
    else if (index == fifteenMinutesItem)
        minutesUnit = QString(text).remove(QStringLiteral("15"));
    else
        return;
    // Shows the current time again, so that a new unit replaces the old one at once.
    ShowTime(ui->StopClose->value());
}

void StopCloseTimeB::on_StopClose_sliderMoved(int position)
{
    // Arrives while the handle is dragged, even when the slider's value is not updated until
    // release; it changes the display and writes nothing.
    ShowTime(position);
}

void StopCloseTimeB::on_StopClose_valueChanged(int position)
{
    ShowTime(position);
    if (!deviceWritesEnabled || lightPageUpdating || position < 1 || position > int(std::size(lightOffCodes)))
        return;
    // A refused position goes back through SetSleepIndex, which does not write again. It takes an
    // index from 0, hence the minus 1.
    if (SetLightOffTime(lightOffCodes[size_t(position - 1)]))
        keptPosition = position;
    else
        SetSleepIndex(keptPosition - 1);
}
