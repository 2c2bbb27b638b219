/*
 * Either button ends the notice through close(), so neither sets a result of its own.
 */
#include "widgets/MessageNotice.h"

MessageNotice::MessageNotice(QWidget *parent)
    : NoticeDialog(parent)
{
}

void MessageNotice::on_NewHong_clicked()
{
    close();
}

void MessageNotice::on_CloseButton_clicked()
{
    close();
}
