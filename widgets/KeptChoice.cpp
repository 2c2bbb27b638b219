/*
 * Brings a box back in line with what was really stored: the box is reset under a signal blocker
 * first, then the notice runs.
 */
#include "widgets/KeptChoice.h"

#include "widgets/FileNotice.h"

#include "core/language/LanguageText.h"
#include "core/files/MacroIniStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

bool KeepLanguageChoice(QComboBox *box, int index, QWidget *over, const QPoint &offset)
{
    if (!MacroIniStore::GetInstance()->SetLanguageIndex(index)) {
        // The program keeps the language Macro.ini still holds.
        {
            // Without the blocker, setting the index back would emit as if the user had chosen
            // again. It ends with this block, before the notice runs.
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(languageIndex);
        }
        FileNotice::ShowOver(over, FileNotice::Failure::LanguageNotSaved, offset);
        return false;
    }
    // Changed only after the store took the index, so program and file agree.
    languageIndex = index;
    return true;
}

void ShowSettingNotKept(QCheckBox *box, bool kept, QWidget *over, const QPoint &offset)
{
    {
        const QSignalBlocker quiet(box);
        box->setChecked(kept);
    }
    FileNotice::ShowOver(over, FileNotice::Failure::SettingNotSaved, offset);
}
