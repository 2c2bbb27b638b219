#include "FocusedKey.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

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
