/*
 * Shows a message that only a close button ends. setupUi connects on_CloseButton_clicked by its
 * name, so renaming the button or the slot alone would leave the button dead.
 */
#include "buttons/LeftButtonOnly.h"

#include "ui_LeftButtonOnly.h"

LeftButtonOnly::LeftButtonOnly(QWidget *parent) : NoticeDialog(parent), ui(new Ui::LeftButtonOnly)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("ButtonOnly")), &LeftButtonOnly::SlotAllLanguage);
}

LeftButtonOnly::~LeftButtonOnly() = default;

void LeftButtonOnly::on_CloseButton_clicked()
{
    close();
}

void LeftButtonOnly::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(keyTexts, index, QStringLiteral("DialogKeepLeftKey")));
}
