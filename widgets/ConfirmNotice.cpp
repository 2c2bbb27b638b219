/*
 * Turns each button click into a stored answer followed by close(), so the value is in place
 * before the opener reads it.
 */
#include "widgets/ConfirmNotice.h"

ConfirmNotice::ConfirmNotice(QWidget *parent)
    : NoticeDialog(parent)
{
}

NoticeLook ConfirmNotice::QuestionLook(const QString &frame)
{
    return NoticeLook(frame, {QStringLiteral("OK"), QStringLiteral("Cancel")});
}

void ConfirmNotice::on_CloseButton_clicked()
{
    answer = false;
    close();
}

void ConfirmNotice::on_OK_clicked()
{
    answer = true;
    close();
}

void ConfirmNotice::on_Cancel_clicked()
{
    answer = false;
    close();
}
