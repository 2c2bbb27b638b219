#pragma once

#include "NoticeDialog.h"

namespace Ui {
class MouseOffLine;
}

// Tells the user that the mouse does not answer, with the text of the reason
// in offlineReason. Closes itself when the mouse answers again
// (SigCloseOffOnline): every open instance does.
class MouseOffLine : public NoticeDialog
{
    Q_OBJECT

public:
    explicit MouseOffLine(QWidget *parent = nullptr);
    ~MouseOffLine() override;

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_NewHong_clicked();
    void on_CloseButton_clicked();

private:
    Ui::MouseOffLine *ui;
};
