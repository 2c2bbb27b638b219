#include "settings/InputPicA.h"
#include "ui_InputPicA.h"

#include "settings/SettingsDialogKit.h"

#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "core/device/ScreenClock.h"

#include <QDateTime>

namespace {

constexpr int clockTickMs = 200;
// A report every 50th tick: every 10 seconds.
constexpr int ticksPerReport = 50;

} // namespace

InputPicA::InputPicA(QWidget *parent) : QDialog(parent), ui(new Ui::InputPicA)
{
    ui->setupUi(this);
    clockTimer = new ProgramTimer(this);
    connect(clockTimer, &ProgramTimer::timeout, this, &InputPicA::onEraseChipTimeTimer);
    clockTimer->setInterval(clockTickMs);
    pictureButtons = SettingsDialogKit::SetUpScreenPanel(
        this, {ui->toolButtonA, ui->toolButtonB, ui->toolButtonC, ui->toolButtonD});
}

// A running thread is asked to stop and waited for by its own destructor.
InputPicA::~InputPicA() = default;

void InputPicA::StartClockSync(bool on)
{
    if (!on)
        return;
    clockTicks = 0;
    clockTimer->start();
    ScreenClock::WatchScreenDevices();
}

void InputPicA::onEraseChipTimeTimer()
{
    if (++clockTicks < ticksPerReport)
        return;
    clockTicks = 0;
    // A skipped or failed turn is tried again at the next one.
    static_cast<void>(ScreenClock::SendClockTurn(QDateTime::currentDateTime()));
}

void InputPicA::on_CloseButton_clicked()
{
    SettingsDialogKit::CloseWithButtonCheck(this);
}
