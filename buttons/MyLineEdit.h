#pragma once

#include <QLineEdit>

// The combination dialog's key field: keys typed into it are taken and
// dropped (the dialog's keyboard hook names them instead), so nothing is
// typed and no key moves the cursor or reaches the dialog. The mouse can
// still select, paste and delete.
class MyLineEdit : public QLineEdit
{
public:
    explicit MyLineEdit(QWidget *parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent *) override {}
    void keyReleaseEvent(QKeyEvent *) override {}
};
