#pragma once

#include "widgets/NoticeDialog.h"

#include <memory>

namespace Ui {
class DeleteConfirm;
}

// Asks before a macro is deleted. Its opener reads `confirmed` after the
// run: true only after its confirm button; the close button, Escape or any
// other close leave it false.
class DeleteConfirm : public NoticeDialog
{
    Q_OBJECT

public:
    explicit DeleteConfirm(QWidget *parent = nullptr);
    ~DeleteConfirm() override;

    bool confirmed = false;

public slots:
    void on_NewHong_clicked();
    void on_CloseButton_clicked();
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::DeleteConfirm> ui;
};
