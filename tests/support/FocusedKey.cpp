#include "FocusedKey.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

QWidget *KeyboardTarget()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused : QApplication::activeWindow();
}

QWidget *ClickFocusedKey(Qt::Key key)
{
    QWidget *target = KeyboardTarget();
    if (target)
        QTest::keyClick(target, key);
    return target;
}
