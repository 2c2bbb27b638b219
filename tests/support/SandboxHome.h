#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points HOME at a fresh temporary folder for the life of the object, so
// the per-user tree (<home>/AppData/Local/Veltrane) never touches the real one.
class SandboxHome
{
public:
    SandboxHome();
    ~SandboxHome();

    QString Home() const { return dir.path(); }
    QString UserDir() const; // <home>/AppData/Local/Veltrane

private:
    QTemporaryDir dir;
    QByteArray previousHome;
    bool hadHome = false;
};
