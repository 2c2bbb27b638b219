/*
 * Builds a button page on a simulated, opened mouse and takes both down again. The constructor
 * resets the link state, opens the mouse and creates the user folders before it builds the page;
 * Rebuild replaces the page alone and keeps the mouse.
 */
#include "OpenedButtonPage.h"

#include "DeviceLinkState.h"

#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/UserFolderTree.h"

#include <QAbstractButton>
#include <QCoreApplication>

const QList<QPair<QString, int>> buttonSelectorRows = {
    {"FireKey", 0},   {"RightKey", 1},  {"BackKey", 2},   {"StartPause", 4}, {"TopMusic", 3},  {"BackMusic", 5},
    {"Button7", 6},   {"Button8", 7},   {"Button9", 8},   {"Button10", 9},   {"Button11", 10}, {"Button12", 11},
    {"Button13", 12}, {"Button14", 13}, {"Button15", 14}, {"Button16", 15}};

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
    // Dropped first so that the two pages never exist side by side: the assignment alone would
    // build the new page before it destroyed the old.
    DropPage();
    page = std::make_unique<Buttoninterface>();
    // The page's Worker puts its placeholder path in place of the mouse's.
    SetCurrentDevicePath(SimWorldScope::Path(OpenedMouseScope::receiverId));
    SetSelectedDevice(DeviceLinkState::Record());
}

QAbstractButton *OpenedButtonPage::Selector(int index) const
{
    for (const auto &row : buttonSelectorRows) {
        if (row.second == index)
            return Find(row.first);
    }
    return nullptr;
}

void OpenedButtonPage::DropPage()
{
    page.reset();
    // Runs the deleteLater calls still pending now, while the mouse is open, instead of at a later
    // turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
