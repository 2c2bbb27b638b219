#include "widgets/ContainReset.h"

#include "ui_ContainReset.h"

ContainReset::ContainReset(QWidget *parent)
    : ConfirmNotice(parent), ui(new Ui::ContainReset)
{
    ui->setupUi(this);
    SetUpNotice(QuestionLook(QStringLiteral("ContainResetA")), &ContainReset::SlotAllLanguage);
}

ContainReset::~ContainReset()
{
}

void ContainReset::SetMessage(const QString &text)
{
    ui->label->setText(text);
}

void ContainReset::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(settingsTexts, index, QStringLiteral("DialogRestore")));
    ui->OK->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->Cancel->setText(LanguageText(commonTexts, index, QStringLiteral("Cancel")));
    // A button's new text replaces its shortcut by the text's mnemonic, so
    // Return is given again after every change of the texts.
    ui->OK->setShortcut(QKeySequence(Qt::Key_Return));
}
