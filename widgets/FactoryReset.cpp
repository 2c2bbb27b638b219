/*
 * Runs a factory reset as one sequence around two modal dialogs, the busy flag and the stopped
 * timer covering everything after the confirmation. The wait notice comes from a maker installed
 * beforehand, so this code never names its concrete class.
 */
#include "widgets/FactoryReset.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceSession.h"
#include "core/device/DeviceWriters.h"
#include "core/base/ProgramTimer.h"
#include "core/device/WorkerStart.h"
#include "widgets/ContainReset.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"

#include <QDialog>

#include <memory>

namespace {

// Built at the first call, so a maker can be installed at any point of start-up.
ResetWaitNoticeMaker &WaitNoticeMaker()
{
    static ResetWaitNoticeMaker maker;
    return maker;
}

} // namespace

void SetFactoryResetWaitNoticeMaker(ResetWaitNoticeMaker maker)
{
    WaitNoticeMaker() = std::move(maker);
}

void RunFactoryReset(QWidget *page, const QPoint &offset)
{
    if (!OpenedDeviceOnline()) {
        ReportDeviceOffline();
        return;
    }
    ContainReset confirmation;
    CentreOn(&confirmation, page, offset);
    ModalRunner::Run(&confirmation);
    if (!confirmation.answer)
        return;

    // No offline polling nor automatic restart while the mouse resets.
    settingsBusy = true;
    if (onlineCheckTimer)
        onlineCheckTimer->stop();
    ResetDeviceToFactory();

    const ResetWaitNoticeMaker &maker = WaitNoticeMaker();
    // Owned here and destroyed on return, after the timer has been started again.
    std::unique_ptr<QDialog> notice(maker ? maker() : nullptr);
    StartWorkerHandshake();
    // Without a notice, the flag and timer are restored as soon as StartWorkerHandshake returns.
    if (notice) {
        CentreOn(notice.get(), page, offset);
        ModalRunner::Run(notice.get());
    }

    settingsBusy = false;
    if (onlineCheckTimer)
        onlineCheckTimer->start();
}
