/*
 * Builds a notice dialog from its generated form and gives the base class a look and the slot that
 * fills label and button for a language index.
 */
#include "macro/SameMacro.h"

#include "ui_SameMacro.h"

SameMacro::SameMacro(QWidget *parent) : MessageNotice(parent), ui(new Ui::SameMacro)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("SameMacroA"), {QStringLiteral("NewHong")}), &SameMacro::SlotAllLanguage);
}

SameMacro::~SameMacro() = default;

void SameMacro::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(macroTexts, index, QStringLiteral("DialogSameMacroName")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
