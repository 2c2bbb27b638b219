#include "shell/DeviceCardOpening.h"

#include "widgets/DialogPlacement.h"
#include "shell/DeviceListValues.h"
#include "shell/Match.h"
#include "widgets/ModalRunner.h"
#include "shell/RePair.h"
#include "settings/UpDateWarning.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/ReceiverFirmwareCheck.h"
#include "core/base/ProgramTimer.h"
#include "core/base/TimeSource.h"
#include "core/upgrade/UiState.h"
#include "core/device/WorkerStart.h"
#include "core/device/DeviceWriters.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "settings/WiredModeText.h"

#include <QDir>
#include <QWidget>

namespace {
// The frame needs the moment to show before the handshake takes the link.
constexpr int handshakeDelay = 150;
constexpr int midOfPicture1 = 25;

bool Answers(const DeviceAllInfo &entry)
{
    return CheckDeviceOnline(entry.path.toLocal8Bit());
}

void Pair(QWidget *page, const DeviceAllInfo &entry)
{
    pairingCandidate = entry;
    Match::Open(MatchOpener::DeviceCard, page, nullptr);
}

// The receiver check; true when the opening goes on.
bool ReceiverCheckLetsOpen(QWidget *page, const DeviceAllInfo &entry)
{
    const ReceiverFirmwareState firmware = CheckReceiverFirmware(entry);
    if (firmware.versionUnknown) {
        Pair(page, entry);
        return false;
    }
    if (firmware.receiverUpdate == firmware.mouseUpdate) {
        RePair question(nullptr);
        CentreOn(&question, page);
        ModalRunner::Run(&question);
        if (question.answer)
            Pair(page, entry);
        return false;
    }
    if (firmware.receiverUpdate)
        return true;
    UpDateWarning warning(nullptr);
    warning.SetMessage(wiredModeText);
    CentreOn(&warning, page, QPoint(-frameWarningLeftShift, 0));
    ModalRunner::Run(&warning);
    return false;
}

// A receiver card whose mouse is silent while the only other card, of the
// same model, answers: the mouse is likely on its cable or paired elsewhere.
bool IsSilentTwin(const QList<DeviceAllInfo> &cards, int index)
{
    if (cards.size() != 2 || index > 1)
        return false;
    const DeviceAllInfo &clicked = cards.at(index);
    const DeviceAllInfo &other = cards.at(1 - index);
    return clicked.cid == other.cid && clicked.mid == other.mid && !Answers(clicked) && Answers(other);
}
} // namespace

void OpenDeviceOfCard(QWidget *page, int cardIndex, const DeviceFrameMaker &frameMaker)
{
    // The pause runs from the click: the frame, when this is its first
    // opening, is built and shown within it. Built before any signal of the
    // opening, so that its pages take them.
    const qint64 handshakeDue = TimeSource::NowMs() + handshakeDelay;
    if (frameMaker)
        frameMaker(Dialog::Pages::RestLater);
    const QList<DeviceAllInfo> cards = cardDevices;
    if (cardIndex < 0 || cardIndex >= cards.size())
        return;
    const DeviceAllInfo entry = cards.at(cardIndex);
    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigIsUsb(false, true);
    hub->EmitSigSetver(6);

    const int mid = ProductModel(entry.driveIndex).Mid();
    if (mid == ProductModels::firstPictureSetMid)
        hub->EmitSigMouseIndex(0);
    else if (mid == midOfPicture1)
        hub->EmitSigMouseIndex(1);

    if (IsSilentTwin(cards, cardIndex) && !ReceiverCheckLetsOpen(page, entry))
        return;
    const bool unrecognised = entry.driveIndex == deviceListModelCount;
    if (unrecognised && !entry.wired && !ReceiverCheckLetsOpen(page, entry))
        return;
    if (unrecognised)
        return;

    hub->EmitSigSelectMouseInfo(entry);
    // A cabled mouse has no receiver class, so no receiver image is checked.
    const int receiverRateClass = RateClassOfKind(entry.deviceKind);
    if (QDir(FirmwareFolder()).exists()) {
        const bool receiverUpdate =
            CheckFirmwareUpdate(FirmwareImageHeader::receiverImageType, entry.usbVersion, receiverRateClass);
        UiState::Instance().SetReceiverUpdateAvailable(receiverUpdate);
        hub->EmitSigLabelTextB(entry.usbVersion, receiverUpdate ? QStringLiteral("true") : QString());
    } else {
        hub->EmitSigLabelTextB(entry.usbVersion, QString());
    }
    hub->EmitSigChangeMainDialog(1);
    // The pause is waited with the event loop running: the frame paints and
    // answers meanwhile. A first opening builds the frame's other pages
    // after it is seen: the handshake waits for the button page, which makes
    // the Worker, and the read the handshake asks for waits for the rest,
    // while the wait notice shows.
    const auto startHandshake = [] {
        devicePageActive = 1;
        StartWorkerHandshake();
    };
    if (Dialog *frame = frameMaker ? frameMaker(Dialog::Pages::RestLater) : nullptr)
        frame->WhenWorkerMadeAt(handshakeDue, startHandshake);
    else
        ProgramTimer::SingleShot(int(qMax<qint64>(0, handshakeDue - TimeSource::NowMs())), page, startHandshake);
}
