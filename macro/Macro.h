#pragma once

#include <QWidget>

// The macro page (stack index 3 of the device frame). For now only what the
// frame needs of it: leaving the device ends a recording.
class Macro : public QWidget
{
    Q_OBJECT

public:
    explicit Macro(QWidget *parent = nullptr);

public slots:
    void SlotSetMacroPage();
};
