/*
 * Sets up a notice through NoticeDialog's helpers, with its text taken from the home texts at each
 * language change.
 */
#include "shell/QuestiondialogB.h"

#include "ui_QuestiondialogB.h"

QuestiondialogB::QuestiondialogB(QWidget *parent)
    : NoticeDialog(parent), ui(new Ui::QuestiondialogB)
{
    ui->setupUi(this);
    ApplyWindowFlags();
    // Comes after setupUi, so the size that gets fixed is the form's own.
    setFixedSize(size());
    ApplyLook(this, NoticeLook(QStringLiteral("QuestionB")));
    FollowAllLanguage(&QuestiondialogB::SlotAllLanguage);
    ScaleFonts();
}

QuestiondialogB::~QuestiondialogB()
{
}

void QuestiondialogB::on_CloseButton_clicked()
{
    close();
}

void QuestiondialogB::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("ErrorDevice")));
}
