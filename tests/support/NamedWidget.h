#pragma once

#include <QObject>

// The child of parent with the object name of its form, warning when there
// is none so that a renamed form widget shows up in the test's output.
template <typename T = QObject>
T *FindNamed(const QObject *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qWarning("no widget %s", name);
    return child;
}
