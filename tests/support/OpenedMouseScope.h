#pragma once

#include "SimWorldScope.h"

#include <QByteArray>

// The default simulated world with its mouse opened as the device page opens
// it: the current device path on its receiver, the server started and the
// device image read from the mouse's flash. Puts the path and the page
// filling flags back on the way out.
class OpenedMouseScope
{
public:
    static constexpr const char *mouseId = "mouse25";
    static constexpr const char *receiverId = "receiver4k";

    // A world of the test's own in place of the default one names its mouse
    // and receiver by the two ids above (a mouse of another model, say).
    explicit OpenedMouseScope(const QByteArray &worldJson = QByteArray());
    ~OpenedMouseScope();

    bool Started() const { return started; }
    bool SetMousePower(bool on) const;

    // The mouse's flash as the library parses it, byte offset into the image.
    static int FlashByte(int offset);
    static QByteArray FlashBytes(int offset, int count);
    // A button's binding and macro record in the mouse's flash.
    static QByteArray FlashBinding(int button);
    static QByteArray FlashMacroRecord(int button);

private:
    SimWorldScope world;
    bool started = false;
};
