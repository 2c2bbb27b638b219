#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Keys typed on a real keyboard: a child of this test executable runs the
// scenario `mode` on the xcb platform under an X server of its own and
// prints "ready" once it waits for keys; xdotool then types `keys` (its
// "key" command's arguments) and the child's standard output is read until
// it holds `expectedSize` bytes.
struct TypedKeys
{
    // Empty when every step worked; else what failed.
    QString failure;
    // The child's standard output, "ready" line included.
    QByteArray output;
    // Whether the child still ran when the keys were in.
    bool childRunning = false;

    static TypedKeys Run(const QString &mode, const QStringList &keys, int expectedSize);
};
