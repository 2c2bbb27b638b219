/*
 * Puts a question with two answers on the form and fills all three texts from the language tables.
 */
#include "shell/RePair.h"

#include "ui_RePair.h"

RePair::RePair(QWidget *parent)
    : ConfirmNotice(parent), ui(new Ui::RePair)
{
    // Must come first: the slot handed to SetUpNotice writes to widgets created here.
    ui->setupUi(this);
    SetUpNotice(QuestionLook(QStringLiteral("RePairA")), &RePair::SlotAllLanguage);
}

RePair::~RePair()
{
}

void RePair::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("Repair")));
    ui->OK->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->Cancel->setText(LanguageText(commonTexts, index, QStringLiteral("Cancel")));
}
