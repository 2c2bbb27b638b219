/*
 * Runs the question that stands before a deletion: the constructor sets up the look and the
 * language texts, and both button slots store their answer before they close the dialog, so the
 * opener finds it settled afterwards.
 */
#include "macro/DeleteConfirm.h"

#include "ui_DeleteConfirm.h"

DeleteConfirm::DeleteConfirm(QWidget *parent) : NoticeDialog(parent), ui(new Ui::DeleteConfirm)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("DeleteConfirmA"), {QStringLiteral("NewHong")}),
                &DeleteConfirm::SlotAllLanguage);
}

DeleteConfirm::~DeleteConfirm() = default;

void DeleteConfirm::on_NewHong_clicked()
{
    confirmed = true;
    close();
}

void DeleteConfirm::on_CloseButton_clicked()
{
    confirmed = false;
    close();
}

void DeleteConfirm::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(macroTexts, index, QStringLiteral("DialogDeleteMacro")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
