/*
 * Puts the interpreter line before the body, then adds the owner's execute right to the
 * permissions the file already has.
 */
#include "ShellScript.h"

#include <QFile>

bool WriteShellScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}
