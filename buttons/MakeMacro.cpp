/*
 * Shows a one-button hint. The texts are set in the language slot alone, which needs the form's
 * widgets and so is handed over after setupUi.
 */
#include "buttons/MakeMacro.h"

#include "ui_MakeMacro.h"

MakeMacro::MakeMacro(QWidget *parent) : MessageNotice(parent), ui(new Ui::MakeMacro)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("MakeMacroA"), {QStringLiteral("NewHong")}), &MakeMacro::SlotAllLanguage);
}

MakeMacro::~MakeMacro() = default;

void MakeMacro::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("MakeMaro")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
