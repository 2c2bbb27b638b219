/*
 * Sends test keys to the widget that would get them from a real keyboard, and lets a child process
 * tell its parent when its window can take them.
 */
#include "FocusedKey.h"

#include "EventWait.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdio>

QWidget *KeyboardTarget()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused : QApplication::activeWindow();
}

QWidget *ClickFocusedKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = KeyboardTarget();
    if (target)
        QTest::keyClick(target, key, modifiers);
    return target;
}

void PrintReadyOnceActive(QWidget *window)
{
    // Queued, so the caller can enter the window's event loop first; dropped if the window is
    // destroyed before it runs.
    QTimer::singleShot(0, window, [window] {
        // Never ready otherwise: the test reports a child that never got ready.
        if (!QTest::qWaitForWindowActive(window, eventWaitLimitMs))
            return;
        std::printf("ready\n");
        // Stdout to a pipe is buffered in full, so without the flush the parent would go on
        // waiting.
        std::fflush(stdout);
    });
}
