#pragma once

#include <QToolButton>

// A tool button that acts on the press: a left press checks it and emits
// clicked(false), a left double click checks it and emits clicked(true). It
// never emits pressed() or released() and never unchecks itself.
class MyToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit MyToolButton(QWidget *parent = nullptr);
    ~MyToolButton() override;

signals:
    // Declared for the forms' connections; nothing emits it.
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
