#include "OpenedButtonPage.h"

#include "DeviceLinkState.h"

#include "buttons/Buttoninterface.h"
#include "core/DeviceGlobals.h"
#include "core/UserFolderTree.h"

#include <QCoreApplication>

OpenedButtonPage::OpenedButtonPage()
{
    DeviceLinkState::Reset();
    mouse = std::make_unique<OpenedMouseScope>();
    UserFolderTree::Create();
    Rebuild();
}

OpenedButtonPage::~OpenedButtonPage()
{
    DropPage();
    deviceWritesEnabled = false;
    mouse.reset();
    DeviceLinkState::Reset();
}

void OpenedButtonPage::Rebuild()
{
    DropPage();
    page = std::make_unique<Buttoninterface>();
    // The page's Worker puts its placeholder path in place of the mouse's.
    SetCurrentDevicePath(SimWorldScope::Path(OpenedMouseScope::receiverId));
    SetSelectedDevice(DeviceLinkState::Record());
}

void OpenedButtonPage::DropPage()
{
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
