#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Keys typed on a real keyboard: a child of this test executable runs the
// scenario `mode` on the xcb platform under an X server of its own and
// prints "ready" once it waits for keys; xdotool then types and the child's
// standard output is read until it holds what the test waits for.
struct TypedKeys
{
    // Empty when every step worked; else what failed.
    QString failure;
    // The child's standard output, "ready" line included.
    QByteArray output;
    // Whether the child still ran when the keys were in.
    bool childRunning = false;

    // xdotool's "key" command with `keys` as its arguments; the output is
    // read until it holds `expectedSize` bytes.
    static TypedKeys Run(const QString &mode, const QStringList &keys, int expectedSize);
    // xdotool with its whole command line (several commands may follow one
    // another: "keydown a sleep 1 keyup a"); the output is read until it
    // ends with `lastOutput`.
    static TypedKeys RunCommands(const QString &mode, const QStringList &arguments, const QByteArray &lastOutput);

private:
    static TypedKeys RunUntil(const QString &mode, const QStringList &arguments,
                              const std::function<bool(const QByteArray &)> &complete);
};
