#include "shell/DeviceListUsbChanged.h"

#include "shell/DeviceCards.h"
#include "shell/DialogChange.h"

#include "core/DeviceListScan.h"
#include "core/PostMsg.h"
#include "core/UiState.h"

void DeviceListUsbChanged()
{
    DialogChange *page = deviceListPage;
    if (!page)
        return;
    page->ShowRepairOffer(!UpdateFailInfoText().isEmpty());
    ScanConfiguredDevices();
    RebuildDeviceCards();
    const UiState &state = UiState::Instance();
    if (state.IsRepairDialogVisible() && !state.IsRepairRunning())
        PostMsg::GetInstance()->EmitSigRepairCheckUpdate();
}
