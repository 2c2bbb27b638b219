#pragma once

#include "SandboxHome.h"

#include <QByteArray>

// One test's simulated world: HOME in a fresh folder (so the mice's flash
// files start at factory values), the device library reset, and the given
// world loaded (the default world without one). Resets the library and
// the report log again on the way out.
class SimWorldScope
{
public:
    explicit SimWorldScope(const QByteArray &worldJson = QByteArray());
    ~SimWorldScope();

    bool Loaded() const { return loaded; }
    QString Home() const { return home.Home(); }

    // Loads another world (a restart of every device).
    bool Load(const QByteArray &worldJson);
    // The library and the report log as at the start (the world is read anew
    // on first use); the home stays.
    static void Reset();

    // The path of a device, as the finder would return it.
    static const char *Path(const char *deviceId);
    static QString PathText(const char *deviceId) { return QString::fromLatin1(Path(deviceId)); }
    // A world file of tests/fixtures/hidusb.
    static QByteArray Fixture(const QString &fileName);
    // A device's firmware version (-1 for an unknown id) and whether it runs
    // its boot loader.
    static int Firmware(const char *deviceId);
    static bool InBootMode(const char *deviceId);
    // The mouse's flash dump, and the image the library's parser makes of it.
    static QByteArray Flash(const char *mouseId = "mouse25");
    static QByteArray ParsedFlash(const char *mouseId = "mouse25");
    // Sends image whole through a report connection of its own on the
    // device, as the program sends a changed setting (the mouse keeps it in
    // its flash file); whether the library took it.
    static bool SendImage(const QByteArray &image, const char *deviceId = "receiver4k");

private:
    SandboxHome home;
    bool loaded = true;
};
