#pragma once

#include <QByteArray>
#include <QString>

// Writes an executable shell script: a stand-in for a program that a test
// puts on the PATH. False when it could not be written.
bool WriteShellScript(const QString &path, const QByteArray &body);
