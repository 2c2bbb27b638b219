#pragma once

#include "DeviceFrameFixture.h"

#include <QWidget>

#include <memory>

class DialogMain;

// The program's main window over the default simulated world, its mouse
// opened from its card as a user opens it. Modal dialogs run their own event
// loops: the wait notice closes itself, every other dialog is closed at once.
class OpenedProgram
{
public:
    OpenedProgram();
    ~OpenedProgram();

    // False when the world did not load, the card was missing or the frame
    // did not show the opened mouse. The default world unless one is given.
    [[nodiscard]] bool Open(const QByteArray &worldJson = QByteArray());
    // Back to the device list; false when the frame had no way back.
    [[nodiscard]] bool Leave();
    // Back to the device list, and on it until the frame is let go, so that
    // the next opening builds it anew; false when it was not let go.
    [[nodiscard]] bool LeaveUntilTheFrameIsLetGo();
    // A click on the first card, until the handshake after the link's pause
    // has read the mouse's image and the link is quiet: a full read.
    [[nodiscard]] bool OpenFromCard();
    // Processes events until the device link is quiet; false on time-out.
    [[nodiscard]] bool Settle() const;

    DialogMain *Window() const { return window.get(); }

    // A child of the device frame by its form name; null, with a message, when missing.
    template <typename T = QWidget>
    T *FrameChild(const char *name) const
    {
        return static_cast<T *>(FindFrameChild(name, &T::staticMetaObject));
    }

private:
    QWidget *FindFrameChild(const char *name, const QMetaObject *type) const;

    DeviceFrameWorld world;
    std::unique_ptr<DialogMain> window;
    bool opened = false;
};
