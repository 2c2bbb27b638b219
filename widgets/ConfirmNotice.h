#pragma once

#include "widgets/NoticeDialog.h"

// A notice that asks a question with "OK" and "Cancel" buttons beside its
// close button. Its opener reads `answer` after the run: 1 after OK, 0 after
// Cancel, the close button, Escape or any other close.
class ConfirmNotice : public NoticeDialog
{
    Q_OBJECT

public:
    bool answer = false;

protected:
    explicit ConfirmNotice(QWidget *parent);

    // The look of a question notice with the given frame: OK and Cancel
    // both wear the confirm pictures.
    static NoticeLook QuestionLook(const QString &frame);

private slots:
    void on_CloseButton_clicked();
    void on_OK_clicked();
    void on_Cancel_clicked();
};
