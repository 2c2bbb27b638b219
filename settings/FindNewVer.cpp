/*
 * Builds a notice on MessageNotice and fills its message, button and check box from three language
 * tables.
 */
#include "settings/FindNewVer.h"
#include "ui_FindNewVer.h"

FindNewVer::FindNewVer(QWidget *parent) : MessageNotice(parent), ui(new Ui::FindNewVer)
{
    ui->setupUi(this);
    // Comes after setupUi because SlotAllLanguage writes to the form's widgets.
    SetUpNotice(NoticeLook(QStringLiteral("SameMacroA"), {QStringLiteral("NewHong")}), &FindNewVer::SlotAllLanguage);
}

FindNewVer::~FindNewVer() = default;

void FindNewVer::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(updateTexts, index, QStringLiteral("UpgradeTips")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->NoApear->setText(LanguageText(homeTexts, index, QStringLiteral("NoApear")));
}
