/*
 * Keeps the notice's messages in members filled from one language file, and puts one of them in
 * the label when a Show method is called. A language change writes the running-copy message to the
 * label if the file has it, so a Show method has to be called after the change, not before.
 */
#include "widgets/ExeIsRun.h"

#include "ui_ExeIsRun.h"

#include "core/language/LanguageLoader.h"
#include "core/files/MacroIniStore.h"

namespace {
// The text of key in the entry of the one file read; empty when it had none.
QString FileText(const LanguageTable &table, const QString &key)
{
    return LanguageText(table, 0, key);
}
} // namespace

// The reader works on fileTexts, which is declared before it and is therefore constructed first.
ExeIsRun::ExeIsRun(QWidget *parent)
    : MessageNotice(parent), ui(new Ui::ExeIsRun), reader(fileTexts)
{
    ui->setupUi(this);
    ApplyWindowFlags();
    ApplyLook(this, NoticeLook(QStringLiteral("DeleteConfirmA"), {QStringLiteral("NewHong")}));
    ConnectHub(&PostMsg::SigChangeLanguage, this, &ExeIsRun::SlotChangeLanguage);
    // Needs the form from setupUi, because it writes to the label and the button.
    SlotChangeLanguage(MacroIniStore::GetInstance()->LanguageIndex());
    ScaleFonts();
}

ExeIsRun::~ExeIsRun()
{
}

void ExeIsRun::ShowSelectMacroFirst()
{
    ui->label->setText(selectMacroFirstText);
}

void ExeIsRun::ShowStopRecordFirst()
{
    ui->label->setText(stopRecordFirstText);
}

void ExeIsRun::ShowUserFolderUnwritable()
{
    ui->label->setText(userFolderUnwritableText);
}

void ExeIsRun::SlotChangeLanguage(int index)
{
    const QString path = LanguageLoader::LanguageFilePath(index);
    if (path.isEmpty())
        return;
    // The tables are emptied and given a single entry for each file, which is why FileText reads
    // entry 0 whatever the language index is.
    fileTexts.Clear();
    fileTexts.AddLanguage();
    if (!reader.ReadLanguageJson(path))
        return;

    const QString selectMacroFirst = FileText(fileTexts.macroTexts, QStringLiteral("DialogSelectMacroFirst"));
    if (!selectMacroFirst.isEmpty())
        selectMacroFirstText = selectMacroFirst;
    const QString stopRecordFirst = FileText(fileTexts.macroTexts, QStringLiteral("DialogStopRecordFirst"));
    if (!stopRecordFirst.isEmpty())
        stopRecordFirstText = stopRecordFirst;
    const QString unwritable = FileText(fileTexts.homeTexts, QStringLiteral("DialogUserFolderUnwritable"));
    if (!unwritable.isEmpty())
        userFolderUnwritableText = unwritable;
    const QString ok = FileText(fileTexts.commonTexts, QStringLiteral("OK"));
    if (!ok.isEmpty())
        ui->NewHong->setText(ok);
    const QString onRun = FileText(fileTexts.homeTexts, QStringLiteral("OnRun"));
    if (!onRun.isEmpty())
        ui->label->setText(onRun);
}
