#pragma once

#include "widgets/MessageNotice.h"

#include <QPoint>

#include <memory>

namespace Ui {
class FileNotice;
}

// A file the user's action was to write, rename or remove (or read, for an
// import) did not come about: which one, and that what was there before is
// still there. It only tells.
class FileNotice : public MessageNotice
{
    Q_OBJECT

public:
    enum class Failure {
        MacroNotSaved,          // Save on the macro page
        MacroNotCreated,        // New on the macro page
        MacroNotImported,       // an import whose macro file could not be written
        MacroFileDamaged,       // an import of a file that holds no whole macro
        MacroNotExported,       // the macro export
        MacroFromMouseNotSaved, // a macro read from the mouse got no file
        MacroNotRenamed,        // Rename on the macro page
        MacroNotDeleted,        // Delete on the macro page
        MacroRecordNotKept,     // Rename or Delete, refused as Macro.ini did not take its note
        ConfigNotExported,      // the configuration export of the button page
        LanguageNotSaved,       // a language choice Macro.ini did not take
        SettingNotSaved,        // another choice Macro.ini or the system did not take
        DeviceCacheNotSaved,    // the opened mouse's image, kept for use offline
    };

    explicit FileNotice(Failure failure, QWidget *parent = nullptr);
    ~FileNotice() override;

    // Builds the notice without parent, centres it on page moved by offset
    // and runs it.
    static void ShowOver(QWidget *page, Failure failure, const QPoint &offset = QPoint());

    Failure Shown() const { return failure; }

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::FileNotice> ui;
    const Failure failure;
};
