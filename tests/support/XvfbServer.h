#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

// A virtual X server of its own for one test, started as xvfb-run starts it
// (it resets whenever its last client leaves), on a display number it picks
// itself. Stopped when the object goes.
class XvfbServer
{
public:
    explicit XvfbServer(const QSize &screen = QSize(1920, 1080));
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // Whether Xvfb is installed at all; a test skips without it.
    static bool Installed();

    // ":<n>" once the server accepts connections; empty when it did not start.
    QString Display() const { return display; }

private:
    QProcess server;
    QString display;
};
