#pragma once

#include "NoticeDialog.h"

namespace Ui {
class InportFail;
}

// Tells the user that an imported configuration file was refused, with the
// text of the reason in importResult.
class InportFail : public NoticeDialog
{
    Q_OBJECT

public:
    explicit InportFail(QWidget *parent = nullptr);
    ~InportFail() override;

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_NewHong_clicked();
    void on_CloseButton_clicked();

private:
    Ui::InportFail *ui;
};
