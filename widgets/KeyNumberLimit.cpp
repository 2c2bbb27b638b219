/*
 * Fills a fixed notice: the message comes from the macro texts and the button's word from the
 * common ones, both rewritten for the language index SlotAllLanguage is given.
 */
#include "widgets/KeyNumberLimit.h"

#include "ui_KeyNumberLimit.h"

KeyNumberLimit::KeyNumberLimit(QWidget *parent) : MessageNotice(parent), ui(new Ui::KeyNumberLimit)
{
    // SlotAllLanguage needs the widgets made here.
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("LimitA"), {QStringLiteral("NewHong")}), &KeyNumberLimit::SlotAllLanguage);
}

KeyNumberLimit::~KeyNumberLimit() = default;

void KeyNumberLimit::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(macroTexts, index, QStringLiteral("DialogMaxMacroKey")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
