#pragma once

#include <QFrame>

#include <memory>

#include "core/protocol/FlashDataMap.h"

namespace Ui {
class FastClick;
}

class QButtonGroup;

// Where the left and the right button click in their travel: press or
// bottom trigger, one bit each in the device image.
class FastClick : public QFrame
{
    Q_OBJECT

public:
    explicit FastClick(QWidget *parent = nullptr);
    ~FastClick() override;

    void SetLeftTrigger(bool press);
    void SetRightTrigger(bool press);
    // 0 title, 1 and 2 the column heads, 3 press and 4 bottom trigger texts.
    void SetLabelText(int which, const QString &text);

private slots:
    void on_ReUntilClick_clicked(bool checked);
    void on_ReUntilClick_2_clicked(bool checked);
    void on_ReUntilClick_3_clicked(bool checked);
    void on_ReUntilClick_4_clicked(bool checked);

private:
    void ChangeFlags(bool checked, unsigned char bit, bool set);

    std::unique_ptr<Ui::FastClick> ui;
    QButtonGroup *leftGroup;
    QButtonGroup *rightGroup;
};
