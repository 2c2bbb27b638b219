/*
 * Keeps a borrowed pointer to the list page and refreshes that page on each hot-plug.
 */
#include "shell/DeviceListUsbChanged.h"


#include "core/link/DeviceListScan.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UiState.h"

namespace {
DeviceListView *listView = nullptr;
} // namespace

void SetDeviceListView(DeviceListView *view)
{
    listView = view;
}

void DeviceListUsbChanged()
{
    DeviceListView *page = listView;
    if (!page)
        return;
    page->ShowRepairOffer(!UpdateFailInfoText().isEmpty());
    ScanConfiguredDevices();
    RebuildDeviceCards(page->CardsView());
    const UiState &state = UiState::Instance();
    // A running repair is left undisturbed: the signal goes out only while the dialog is shown and
    // idle.
    if (state.IsRepairDialogVisible() && !state.IsRepairRunning())
        PostMsg::GetInstance()->EmitSigRepairCheckUpdate();
}
