/*
 * Tells the user which file action failed, with a text picked from the language tables. The
 * failure is fixed at construction, and SlotAllLanguage, which is handed to SetUpNotice, writes
 * the label from it. ShowOver is the short way: it builds, places and runs one notice in a single
 * call.
 */
#include "widgets/FileNotice.h"

#include "ui_FileNotice.h"

#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"

namespace {

struct NoticeText
{
    const LanguageTable *table;
    const char *key;
};

NoticeText TextOf(FileNotice::Failure failure)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a new Failure without a text.
    switch (failure) {
    case FileNotice::Failure::MacroNotSaved:
        return {&macroTexts, "DialogMacroNotSaved"};
    case FileNotice::Failure::MacroNotCreated:
        return {&macroTexts, "DialogMacroNotCreated"};
    case FileNotice::Failure::MacroNotImported:
        return {&macroTexts, "DialogMacroNotImported"};
    case FileNotice::Failure::MacroFileDamaged:
        return {&macroTexts, "DialogMacroFileDamaged"};
    case FileNotice::Failure::MacroNotExported:
        return {&macroTexts, "DialogMacroNotExported"};
    case FileNotice::Failure::MacroFromMouseNotSaved:
        return {&macroTexts, "DialogMouseMacroNotSaved"};
    case FileNotice::Failure::MacroNotRenamed:
        return {&macroTexts, "DialogMacroNotRenamed"};
    case FileNotice::Failure::MacroNotDeleted:
        return {&macroTexts, "DialogMacroNotDeleted"};
    case FileNotice::Failure::MacroRecordNotKept:
        return {&macroTexts, "DialogMacroRecordNotKept"};
    case FileNotice::Failure::ConfigNotExported:
        return {&keyTexts, "DialogConfigNotExported"};
    case FileNotice::Failure::LanguageNotSaved:
        return {&commonTexts, "DialogLanguageNotSaved"};
    case FileNotice::Failure::SettingNotSaved:
        return {&commonTexts, "DialogSettingNotSaved"};
    case FileNotice::Failure::DeviceCacheNotSaved:
        return {&commonTexts, "DialogDeviceCacheNotSaved"};
    }
    // Reached only by a value outside the enumerators, which gets the general setting text.
    return {&commonTexts, "DialogSettingNotSaved"};
}

} // namespace

FileNotice::FileNotice(Failure failure, QWidget *parent)
    : MessageNotice(parent), ui(new Ui::FileNotice), failure(failure)
{
    // Creates the label and button that SlotAllLanguage writes to, so it has to come first.
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("FileNoticeA"), {QStringLiteral("NewHong")}), &FileNotice::SlotAllLanguage);
}

// Defined here, where Ui::FileNotice is complete, as unique_ptr needs the full type to delete it.
FileNotice::~FileNotice() = default;

void FileNotice::ShowOver(QWidget *page, Failure failure, const QPoint &offset)
{
    // Can live on the stack because Run returns only after the dialog has ended.
    FileNotice notice(failure);
    CentreOn(&notice, page, offset);
    ModalRunner::Run(&notice);
}

void FileNotice::SlotAllLanguage(int index)
{
    const NoticeText text = TextOf(failure);
    ui->label->setText(LanguageText(*text.table, index, QLatin1String(text.key)));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
