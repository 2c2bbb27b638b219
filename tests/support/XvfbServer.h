#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A virtual X server of its own for one test, started as xvfb-run starts it
// (it resets whenever its last client leaves), on a display number it picks
// itself, so that servers started at once never share a display. Stopped
// when the object goes.
class XvfbServer
{
public:
    enum class Access {
        // Any client of this machine may connect.
        Open,
        // Only a client that shows the cookie of AuthorityFile() (through
        // XAUTHORITY): a test's whole X server, which a client of another
        // run on the machine that took the wrong display cannot disturb.
        Cookie,
    };

    explicit XvfbServer(const QSize &screen = QSize(1920, 1080), Access access = Access::Open);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // Whether Xvfb is installed at all; a test skips without it.
    static bool Installed();

    // ":<n>" once the server accepts connections; empty when it did not start.
    QString Display() const { return display; }
    // The file that holds the cookie; empty for an open server.
    QString AuthorityFile() const { return authorityFile; }

private:
    std::unique_ptr<QTemporaryDir> authorityFolder;
    QString authorityFile;
    QProcess server;
    QString display;
};
