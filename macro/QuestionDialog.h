#pragma once

#include "widgets/NoticeDialog.h"

#include <memory>

namespace Ui {
class QuestionDialog;
}

// Asks for the name of a new macro, or another name for one. The name
// becomes a file name and the name of the mouse's record, so the field keeps
// punctuation out while it is typed and holds at most 30 bytes; OK takes a
// name only when the macro names' check (MacroNames::IsValid) accepts it, and
// otherwise leaves the dialog open, its prompt saying what a name may not
// hold until the name is edited. Its opener reads enteredName after the run:
// empty after Cancel, the close button or OK on an empty field.
class QuestionDialog : public NoticeDialog
{
    Q_OBJECT

public:
    explicit QuestionDialog(QWidget *parent = nullptr);
    ~QuestionDialog() override;

    QString enteredName;

public slots:
    void SlotAllLanguage(int index);
    void WindowClosedLan();
    void on_CloseButton_clicked();
    void on_NewHong_clicked();
    void on_lineEdit_textEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // The name prompt, or why the name was refused.
    void ShowPrompt();

    std::unique_ptr<Ui::QuestionDialog> ui;
    QString inputMacroNameText;
    QString refusedNameText;
    bool nameRefused = false;
};
