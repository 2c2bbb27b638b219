#pragma once

#include "widgets/NoticeDialog.h"

#include <memory>

namespace Ui {
class QuestiondialogB;
}

// Tells the user not to plug in several identical devices. Only its close
// button (or Escape) ends it.
class QuestiondialogB : public NoticeDialog
{
    Q_OBJECT

public:
    explicit QuestiondialogB(QWidget *parent = nullptr);
    ~QuestiondialogB() override;

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_CloseButton_clicked();

private:
    std::unique_ptr<Ui::QuestiondialogB> ui;
};
