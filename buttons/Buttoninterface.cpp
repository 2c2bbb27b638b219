#include "buttons/Buttoninterface.h"

#include "widgets/ContainReset.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"
#include "core/DeviceGlobals.h"
#include "core/DeviceSession.h"
#include "core/DeviceWriters.h"
#include "core/HubConnect.h"
#include "core/PostMsg.h"
#include "core/ProgramTimer.h"
#include "core/Worker.h"
#include "core/WorkerStart.h"

#include <QDialog>

#include <memory>

namespace {

Buttoninterface::ResetWaitNoticeMaker &WaitNoticeMaker()
{
    static Buttoninterface::ResetWaitNoticeMaker maker;
    return maker;
}

} // namespace

Buttoninterface::Buttoninterface(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Buttoninterface"));
    workerThread = new Worker(this);

    ConnectHub(&PostMsg::SigUpDataLightUIButton, this, &Buttoninterface::SlotUpDataButtonUIButton);
    ConnectHub(&PostMsg::SigFormReset, this, &Buttoninterface::SlotFormResetButton);
    ConnectHub(&PostMsg::SigUpDataConfigUI, this, &Buttoninterface::SlotUpDataConfigUI);
}

Buttoninterface::~Buttoninterface()
{
    if (Worker *worker = workerThread.load()) {
        worker->Stop();
        worker->deleteLater();
        worker->WaitForHandshake();
    }
    StopHotPlugWatch();
}

void Buttoninterface::SetResetWaitNoticeMaker(ResetWaitNoticeMaker maker)
{
    WaitNoticeMaker() = std::move(maker);
}

void Buttoninterface::SlotUpDataButtonUIButton(const FlashDataMap &)
{
    // Nothing shown yet to refresh: acknowledge at once.
    buttonPageRefreshed = true;
}

void Buttoninterface::SlotFormResetButton()
{
}

void Buttoninterface::SlotUpDataConfigUI(int, int, bool)
{
}

void Buttoninterface::on_Reset_clicked()
{
    if (!OpenedDeviceOnline()) {
        ReportDeviceOffline();
        return;
    }
    ContainReset confirmation;
    PlaceNotice(&confirmation);
    ModalRunner::Run(&confirmation);
    if (!confirmation.answer)
        return;

    // No offline polling nor automatic restart while the mouse resets.
    settingsBusy = true;
    if (onlineCheckTimer)
        onlineCheckTimer->stop();
    ResetDeviceToFactory();

    const ResetWaitNoticeMaker &maker = WaitNoticeMaker();
    std::unique_ptr<QDialog> notice(maker ? maker() : nullptr);
    StartWorkerHandshake();
    if (notice) {
        PlaceNotice(notice.get());
        ModalRunner::Run(notice.get());
    }

    settingsBusy = false;
    if (onlineCheckTimer)
        onlineCheckTimer->start();
}

void Buttoninterface::PlaceNotice(QDialog *notice) const
{
    CentreOn(notice, this, QPoint(noticeOffsetX, noticeOffsetY));
}
