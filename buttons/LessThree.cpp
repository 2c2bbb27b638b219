/*
 * Shows a one-button tip. The notice set-up gets the form's look and the slot that fills both
 * texts, so it has to follow setupUi.
 */
#include "buttons/LessThree.h"

#include "ui_LessThree.h"

LessThree::LessThree(QWidget *parent) : MessageNotice(parent), ui(new Ui::LessThree)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("LessThreeframe"), {QStringLiteral("NewHong")}), &LessThree::SlotAllLanguage);
}

LessThree::~LessThree() = default;

void LessThree::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(keyTexts, index, QStringLiteral("DialogDebounceTips")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
