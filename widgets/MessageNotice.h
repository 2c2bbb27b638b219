#pragma once

#include "widgets/NoticeDialog.h"

// A notice that only tells: a message, a confirm button "NewHong" and a close
// button "CloseButton", either of which closes it. Its opener reads nothing.
class MessageNotice : public NoticeDialog
{
    Q_OBJECT

protected:
    explicit MessageNotice(QWidget *parent);

protected slots:
    void on_NewHong_clicked();
    void on_CloseButton_clicked();
};
