/*
 * Shows a one-button message. The form is built first, because the language slot handed to the
 * notice set-up writes the label and button texts into it.
 */
#include "buttons/GroupMaxThree.h"

#include "ui_GroupMaxThree.h"

GroupMaxThree::GroupMaxThree(QWidget *parent) : MessageNotice(parent), ui(new Ui::GroupMaxThree)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("MaxThree"), {QStringLiteral("NewHong")}), &GroupMaxThree::SlotAllLanguage);
}

GroupMaxThree::~GroupMaxThree() = default;

void GroupMaxThree::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("MaxThree")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
