#pragma once

#include "widgets/MessageNotice.h"

#include "core/language/LanguageFileWalker.h"
#include "core/language/LanguageTables.h"

#include <memory>

namespace Ui {
class ExeIsRun;
}

// A one-button notice that needs no language tables: it is shown at start-up,
// before the main window loads them, when another copy of the program runs.
// It reads the language index from Macro.ini and its texts straight from that
// language's file: the running-copy message, the macro page's two messages
// for ShowSelectMacroFirst and ShowStopRecordFirst, and the start's message
// for a user folder the program cannot write (ShowUserFolderUnwritable).
class ExeIsRun : public MessageNotice
{
    Q_OBJECT

public:
    explicit ExeIsRun(QWidget *parent = nullptr);
    ~ExeIsRun() override;

    // The label shows the macro page's message (empty when the file had none).
    void ShowSelectMacroFirst();
    void ShowStopRecordFirst();
    void ShowUserFolderUnwritable();

public slots:
    // Takes the texts of the language file of index (0..2); another index, a
    // file that cannot be read or is not JSON change nothing. Only texts of
    // the file's "mouse" part count, and an empty text leaves the old one.
    void SlotChangeLanguage(int index);

private:
    std::unique_ptr<Ui::ExeIsRun> ui;
    QString selectMacroFirstText;
    QString stopRecordFirstText;
    QString userFolderUnwritableText;
    // The notice's own reader: its mouse-or-keyboard choice and its section
    // carry over from one file to the next, as the program's tables' do.
    LanguageTables fileTexts;
    LanguageFileWalker reader;
};
