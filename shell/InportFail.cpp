/*
 * Shows a refused import as a notice whose label text is picked by importResult each time the
 * language slot handed to SetUpNotice runs.
 */
#include "shell/InportFail.h"

#include "ui_InportFail.h"

#include "shell/NoticeReasons.h"

InportFail::InportFail(QWidget *parent)
    : MessageNotice(parent), ui(new Ui::InportFail)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("InportFailA"), {QStringLiteral("NewHong")}), &InportFail::SlotAllLanguage);
}

InportFail::~InportFail()
{
}

void InportFail::SlotAllLanguage(int index)
{
    // Read once, so both tests see one value; other than 1 or 2, the label keeps its text.
    const int result = importResult.load();
    if (result == 1)
        ui->label->setText(LanguageText(keyTexts, index, QStringLiteral("DialogConfigError")));
    else if (result == 2)
        ui->label->setText(LanguageText(keyTexts, index, QStringLiteral("DialogEConfigMismatch")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
