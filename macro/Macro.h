#pragma once

#include <QHash>
#include <QIcon>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/protocol/FlashDataMap.h"
#include "core/macros/MacroEncoding.h"
#include "core/base/ProgramElapsedTimer.h"
#include "platform/KeyboardHook.h"
#include "macro/MacroKept.h"
#include "widgets/FileNotice.h"

namespace Ui {
class Macro;
}

class QButtonGroup;
class QDialog;
class QListWidgetItem;

// The macro page (stack index 3 of the device frame): the macros of the
// per-user macro folder, one text file each, the events of the selected
// macro, the recording buttons, the delay and cycle-mode options, the event
// insertion and Save. Built once with the frame; runs on the GUI thread.
class Macro : public QWidget
{
    Q_OBJECT

public:
    explicit Macro(QWidget *parent = nullptr);
    ~Macro() override;

public slots:
    void SlotButtonToMacro(const FlashDataMap &image, int button);
    void SlotMacroDownLoadData(const QString &name, int button);
    // Leaving the device: any recording ends, the page is idle and Save off.
    void SlotSetMacroPage();

private slots:
    void on_NewHong_clicked();
    void on_DeleteHong_clicked();
    void on_Amend_clicked();
    void on_NumberEdit_editingFinished();
    void on_ReUntilLoose_released();
    void on_ReUntilClick_released();
    void on_ReNumber_released();
    void on_InsertEvent_released();
    void on_AutoInsertDelay_released();
    void on_ChooseEvent_activated(int index);
    void on_DeleteKey_clicked();
    void on_StartRecord_clicked();
    void on_StopRecord_clicked();
    void on_Save_clicked();
    void UpdateCapslockTip(int virtualKey, bool down, bool repeat);
    void SlotAllLanguage(int index);
    void on_listWidgetKey_itemChanged(QListWidgetItem *item);
    void on_NumberEdit_valueChanged(int value);
    void on_listWidgetHong_clicked(const QModelIndex &index);
    void on_listWidgetHong_customContextMenuRequested(const QPoint &position);
    void ExPortMacro();
    void RenameMacro();
    void DeleteMacro();
    void CreateMewMacro();
    void InPortMacro();
    void on_DelayTime_valueChanged(int value);
    void on_pushButton_clicked();

protected:
    // The macro list's viewport: a right press opens the menu without
    // moving the list's choice.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Item types of key rows; a delay row is known by its text.
    static constexpr int pressItemType = 0;
    static constexpr int releaseItemType = 1;
    // The repeat count a new macro starts with.
    static constexpr int newMacroCount = MacroEncoding::newMacroRepeatCount;

    void SetupButtonGroups();
    // The recording's delay as the user last chose it, on any macro page.
    void TakeDelayChoice();
    void KeepDelayChoice();
    void CycleModeToggled(int id, bool checked);
    // Fills the macro list from the macro folder.
    void LoadMacroList();
    void ApplyStyles();
    // Save enabled with the active look, or disabled and grey.
    void SetSaveActive(bool active);
    // What a recording disables: the delay and cycle-mode boxes, the event
    // drop-down, and the two values and the macro list.
    QList<QWidget *> OptionBoxes() const;
    QList<QWidget *> ValueWidgets() const;
    static void SetEnabled(const QList<QWidget *> &widgets, bool enabled);

    // Notices, placed over the page.
    void ShowStopRecordFirst();
    void ShowSelectMacroFirst();
    int RunPlaced(QDialog *dialog, const QPoint &offset);

    // Macro files (MacroFiles.cpp).
    // Whether a macro is on display: Save, recording and the event edits
    // act on it.
    bool MacroShown() const { return !shownMacro.isEmpty(); }
    // The macro a menu action works on: the entry the menu was opened on,
    // else the one on display.
    QString MenuMacro() const;
    void RunForMenuEntry(const QString &name, void (Macro::*action)());
    // The user made another entry current (keys, a drag): it is shown.
    void CurrentEntryChanged(QListWidgetItem *current);
    // The entry on display stays chosen: Ctrl+Space or a Ctrl+click would
    // take the choice off the macro that Save, recording and Delete act on.
    void KeepShownEntrySelected();
    // The current entry's file shown, as a click shows it.
    void ShowCurrentEntry();
    // The current entry's file into the event list and the cycle-mode boxes.
    void LoadMacroFile();
    // The macro's file into the event list and the cycle-mode boxes, which
    // do not take it as a change of the user's.
    void ShowMacroFile(const QString &name);
    // The macro's file as the page reads it: the cycle mode of its first
    // line (none for an empty file) and its event rows, as the mouse's
    // record reads them (MacroEncoding::RowsOfFileLines); false when it is
    // missing or unreadable.
    bool ReadMacroFileRows(const QString &name, std::optional<int> &mode, MacroRowList &rows) const;
    // The boxes checked for a cycle-mode value.
    void ApplyCycleMode(int value);
    // The cycle-mode line: 254, 255, 253 or the repeat count.
    int CycleModeValue() const;
    // The event list's rows, and the same as lines of the macro file.
    MacroRowList EventRows() const;
    QStringList EventLines() const;
    void DeleteNamedMacro(const QString &name);
    // Replaces the macro's file whole.
    [[nodiscard]] bool SaveMacroFile(const QString &name, const QStringList &lines);
    // Creates the macro's file empty; false when anything stands at its
    // name already or the folder did not take it.
    [[nodiscard]] bool CreateEmptyMacroFile(const QString &name);
    // The notice of a file that did not come about, placed over the list.
    void ShowFileFailure(FileNotice::Failure failure);
    // A macro of the mouse got no file: told once the current work is done.
    void ReportMouseMacroNotSaved();

    // The mouse's macros (MacroDevice.cpp).
    enum class FileSend {
        Sent,
        NotSent,  // no file, or device writes not enabled
        TooLong,  // more events than a record holds
        Offline,  // the writer has told the user
        Refused,  // the mouse answers but did not take it
    };
    // The saved file of name to the button, with its cycle value.
    FileSend SendFileToButton(const QString &name, int button);
    // A file saved since the button took the macro, sent after a read; the
    // mouse refusing it, its record takes the name and the file is kept.
    void SendSavedMacro(const QString &name, int button);
    enum class UsersFile { None, Keep };
    // The record the button holds written into the macro's file; with Keep,
    // the file there is first kept under a name of its own.
    void TakeMouseMacro(const QString &name, int button, const MacroRecord &record, int cycle,
                        UsersFile usersFile);
    // A button's record arrives: notes where one read of the mouse starts.
    void StartArrival(int button);
    // The button's record of a name whose file another button of the same
    // read has given another macro: kept in a file of its own.
    void KeepRecordBeside(const QString &name, int button, const MacroRecord &record, int cycle);
    // The lines made of a record into the macro's file: the program's copy.
    [[nodiscard]] bool WriteMouseMacroFile(const QString &name, const QStringList &lines);
    // The first copy's name of the macro that no entry and no file takes.
    QString FreeCopyName(const QString &name) const;
    // A macro of the mouse joins the list below the macro on display (or
    // last); the new entry, or null when the list has it.
    QListWidgetItem *AddMouseMacroEntry(const QString &name);
    // The macro on display shown again from its file, when the file changed
    // under it.
    void ShowFileAgain(const QString &name);
    // A macro kept under copyName for cause: told once the read is over.
    void ReportKeptMacro(const QString &copyName, MacroKept::Cause cause);
    // A copy that stood before the read and serves it again: told only
    // while no notice has named it yet (a kill came before its notice).
    void ReportCopyIfUntold(const QString &copyName, MacroKept::Cause cause);
    // The copies an earlier run kept and never named: told as a read's.
    void ReportCopiesNeverTold();
    // The answer of the name question: empty when cancelled.
    QString AskMacroName();
    bool HasEntry(const QString &name) const;
    // The list's entry of that name; null when there is none.
    QListWidgetItem *EntryNamed(const QString &name) const;

    // The event list (MacroEditing.cpp).
    QListWidgetItem *NewKeyItem(const QString &name, bool press) const;
    QListWidgetItem *NewDelayItem(double milliseconds) const;
    // A row of a file or record as an item of the event list.
    QListWidgetItem *NewRowItem(const MacroRow &row) const;
    static bool IsDelayItem(const QListWidgetItem *item);
    void AppendKeyItem(const QString &name, bool press);
    void AppendDelayItem(double milliseconds);
    void InsertKeyItem(const QString &name, bool press);
    void InsertMouseClick(const QString &buttonName);
    void SetDelayItem(double milliseconds);
    // Whether SetDelayItem would put a delay into the list: a macro shown
    // with rows, the first row not chosen. With no row chosen the delay goes
    // last, as the other insertions put theirs.
    bool DelayHasAPlace() const;
    // The delay of the delay dialog; false when cancelled.
    bool AskDelay(int &milliseconds);
    // The key of the key dialog; false when cancelled.
    bool AskKey(QString &name);

    std::unique_ptr<Ui::Macro> ui;
    // The event rows' pictures, loaded once: a long macro shares them.
    const QIcon pressRowIcon;
    const QIcon releaseRowIcon;
    const QIcon delayRowIcon;
    QString macroFolder;
    QString currentMacroFile;
    // The macro whose file the event list and the cycle-mode boxes show;
    // empty when none is.
    QString shownMacro;
    // The entry the running menu action works on.
    QString menuMacro;
    // The recorder's own copy, installed only while a recording runs.
    KeyboardHook keyboardHook{KeyboardHook::SystemKeys::Follow};
    QButtonGroup *delayModeGroup = nullptr;
    QButtonGroup *cycleModeGroup = nullptr;
    int lastRecordedKey = 0;
    ProgramElapsedTimer recordTimer;
    bool recordFirstEvent = false;
    int recordedEventCount = 0;
    bool eventsChanged = false;
    bool cycleModeChanged = false;
    bool mouseMacroNoticePending = false;
    // Kept copies the next notice names, each with its cause; those the
    // notice on screen names.
    QStringList keptMacroCopies;
    QHash<QString, MacroKept::Cause> keptCopyCauses;
    QStringList copiesInNotice;
    // The running read of the mouse: the names whose files it has settled,
    // with the content each file then plays; the last button it gave.
    QHash<QString, QByteArray> namesSettledByRead;
    int lastButtonOfRead = -1;
    bool readEndQueued = false;
    QString exportMenuText;
    QString renameMenuText;
    QString deleteMenuText;
    QString newMenuText;
    QString importMenuText;
    QString macroLabelPrefix;
};
