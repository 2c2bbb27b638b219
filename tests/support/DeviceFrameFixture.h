#pragma once

#include "DeviceLinkState.h"
#include "NamedWidget.h"
#include "OpenedMouseScope.h"
#include "ProgramGlobalsScope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <memory>

// The world part of DeviceFrameFixture: the program globals at their start
// values and the default simulated world, either with its mouse opened as
// the device page opens it or alone with the user folders made (the frame
// then opens the device itself).
class DeviceFrameWorld
{
public:
    enum class Link { MouseOpened, WorldOnly };

    // False when the world did not load or the mouse did not open.
    [[nodiscard]] bool Open(Link link = Link::MouseOpened);

    // The opened mouse; only after Open(Link::MouseOpened).
    const OpenedMouseScope &Mouse() const { return *mouse; }

    // The device link settled, closed, the world gone, the globals put back;
    // false when the link did not settle.
    [[nodiscard]] bool Close();

    // Between two cases of a test that share one world opened alone
    // (Link::WorldOnly): the device link settled and closed, the library's
    // world and the globals back at their start values, all in memory; the
    // home and its user folders stay, for cases that write nothing there.
    // False when the link did not settle (or the world was opened with its
    // mouse).
    [[nodiscard]] bool Restart();

protected:
    void CloseWorld();

private:
    std::unique_ptr<ProgramGlobalsScope> globals;
    std::unique_ptr<SimWorldScope> world;
    std::unique_ptr<OpenedMouseScope> mouse;
};

// One widget of the device frame under test over the simulated world, the
// set-up GUI tests share. Open in init(), Build once the test's own start
// values are set, Close in cleanup(): the device link settles with the
// widget still there, then the widget goes, then the world and the globals.
template <typename Frame>
class DeviceFrameFixture : public DeviceFrameWorld
{
public:
    // Builds the widget (again, replacing the one there was), with the
    // constructor's arguments when given.
    template <typename... Arguments>
    Frame *Build(Arguments &&...arguments)
    {
        frame.reset();
        frame = std::make_unique<Frame>(std::forward<Arguments>(arguments)...);
        return frame.get();
    }

    // The widget gone (with what it left for deferred deletion); the world stays.
    void Remove()
    {
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // False when the device link did not settle.
    [[nodiscard]] bool Close();

    Frame *get() const { return frame.get(); }
    Frame *operator->() const { return frame.get(); }
    Frame &operator*() const { return *frame; }

    // A child of the widget by its form name, warning when there is none.
    template <typename T = QWidget>
    T *Find(const char *name) const
    {
        return FindNamed<T>(frame.get(), name);
    }

private:
    std::unique_ptr<Frame> frame;
};

template <typename Frame>
bool DeviceFrameFixture<Frame>::Close()
{
    const bool settled = DeviceLinkState::Settle();
    Remove();
    CloseWorld();
    return settled;
}
