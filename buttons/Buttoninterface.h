#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/protocol/FlashDataMap.h"

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QMouseEvent;
class QToolButton;
class QVBoxLayout;

namespace Ui {
class Buttoninterface;
}

// The button page of the device frame: one selector per mouse button, the
// two-level function lists, the debounce choice and the profile choice. Its
// constructor creates the program's one Worker (workerThread); the page
// answers the device link's signals and restores the mouse's defaults.
//
// The page model (buttonKinds, buttonValues, buttonExtras) holds kind, value
// and extra of each button as the page last read or wrote them; the device
// image stays the stored truth.
class Buttoninterface : public QWidget
{
    Q_OBJECT

public:
    explicit Buttoninterface(QWidget *parent = nullptr);
    // Runs when the main window lets the device frame go: stops the Worker
    // and the hot-plug watch.
    ~Buttoninterface() override;

    // Builds the wait notice that imports the configuration file at path:
    // without parent, its wait timer started, in import mode. Without a
    // maker the import shows nothing and changes nothing.
    using ImportNoticeMaker = std::function<QDialog *(const QString &path)>;
    static void SetImportNoticeMaker(ImportNoticeMaker maker);

    // Writes the exported configuration file (core/config/ConfigExportFile) with
    // the opened model's sensor name. Replaces an earlier file only when the
    // whole file was written; whether it was.
    [[nodiscard]] bool ExportConfigFile(const QString &fileName, const FlashDataMap &image) const;

    // The offset of the page's notices from its centre.
    static constexpr int noticeOffsetX = -75;
    static constexpr int noticeOffsetY = -65;
    // The function dialogs and the macro-first notice stand this far from
    // the page's centre.
    static constexpr QPoint functionDialogOffset{-50, -70};

    // Entry index of the page model becomes (kind, value, extra), as the
    // mouse took it; an index outside the model changes nothing. Another
    // function than a macro ends what MacroSync knew of the button's macro.
    void SetButtonModel(int index, int kind, int value, int extra);
    // Takes the check mark off every second-level choice and macro button;
    // selectors and first-level buttons keep theirs.
    void ClearFunctionChoice();

    // Key sequences of function kind 5, over the key vocabulary of core. The
    // button index of ParseKeyCombination has no effect.
    KeySequence ParseKeyCombination(int button, const QString &text) const;
    KeySequence KeyLabelToEvent(const QString &label, int position, int count, const KeySequence &record) const;
    QString KeyCodeToLabel(int codeByte, int kind) const;
    // Gives button index (0..15) the key combination text and, when the mouse
    // took it, the model entry and the text as its label; a text of more than
    // three keys writes nothing. Either way the function list shows, on its
    // debounce page, with nothing checked.
    void AssignKeyCombination(int index, const QString &text);
    // Gives button index the consumer usage of that low byte (a full usage
    // above 0xFF matches none) and, when the mouse took it, the model entry
    // and the usage's function button's text as its label.
    void AssignConsumerKey(int index, int lowByte);
    // DPI lock: the sensor's code of a DPI value and back (DpiLockCodes).
    int DpiValueToCode(int dpi) const;
    int DpiCodeToValue(int code) const;
    // Sets the selector text of button index from its stored function and
    // the image's records, reading the choices' captions now. A button that
    // holds a macro also has the macro page rewrite its macro file from the
    // mouse (SigButtonToMacro), unless its name is no safe file name, which
    // only labels it.
    void ShowButtonLabel(int index, int kind, int value, int extra, const FlashDataMap &image);
    // Replaces the macro's file by the one line text.
    [[nodiscard]] bool WriteMacroFileLine(const QString &name, const QString &text) const;

    const QVector<int> &ButtonKinds() const { return buttonKinds; }
    const QVector<int> &ButtonValues() const { return buttonValues; }
    const QVector<int> &ButtonExtras() const { return buttonExtras; }
    // The page's own reading of driver_sensor.h.
    const QStringList &DefineNames() const { return defineNames; }
    const QVector<qint32> &DefineValues() const { return defineValues; }

public slots:
    void SlotMouseIndex(int index);
    void SlotUpDataButtonUIButton(const FlashDataMap &image);
    void SlotUpDataConfigUI(int kind, int profile, bool valid);
    void SlotUpDataButtonUIB(const FlashDataMap &image);
    void SlotAddMacroButton();
    void SlotDeleteMacroButton(const QString &label);
    void SlotUpDataMacro(const QString &name, int what);
    void SlotMacroRename(const QString &oldName, const QString &newName);
    void SlotFormResetButton();
    void SlotAllLanguage(int index);

protected:
    // A language change retranslates the form, keeping the profile choice
    // without reporting it as a change.
    void changeEvent(QEvent *event) override;
    // A left press outside the lists closes the function panel and, by where
    // it lands, clears the selection.
    void mousePressEvent(QMouseEvent *event) override;
    // Notes the function checked before a press on a dialog's opener (the
    // press checks the opener before its dialog runs).
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // A macro button's click gives the selected button that macro.
    void slotButtonClicked(bool checked);
    // Selectors, one per mouse button (the form's row order).
    void on_FireKey_clicked();
    void on_RightKey_clicked();
    void on_BackKey_clicked();
    void on_StartPause_clicked();
    void on_TopMusic_clicked();
    void on_BackMusic_clicked();
    void on_Button7_clicked();
    void on_Button8_clicked();
    void on_Button9_clicked();
    void on_Button10_clicked();
    void on_Button11_clicked();
    void on_Button12_clicked();
    void on_Button13_clicked();
    void on_Button14_clicked();
    void on_Button15_clicked();
    void on_Button16_clicked();

    // Hot spots on the mouse picture: check their row's selector.
    void on_Number1_clicked();
    void on_Number2_clicked();
    void on_Number3_clicked();
    void on_Number4_clicked();
    void on_Number5_clicked();
    void on_Number6_clicked();
    void on_Number7_clicked();
    void on_Number8_clicked();
    void on_Number9_clicked();
    void on_Number10_clicked();
    void on_Number11_clicked();
    void on_Number12_clicked();
    void on_Number13_clicked();
    void on_Number14_clicked();
    void on_Number15_clicked();
    void on_Number16_clicked();

    // First-level functions. Where a button has two overloads, both run on
    // one click, in the order declared here.
    void on_LeftKey_3_clicked(bool checked);
    void on_RightKey_3_clicked(bool checked);
    void on_MidKey_clicked(bool checked);
    void on_BackKey_2_clicked(bool checked);
    void on_ForWardKey_clicked(bool checked);
    void on_DPI_2_clicked(bool checked);
    void on_DPI_3_clicked(bool checked);
    void on_DPI_5_clicked(bool checked);
    void on_DPI_6_clicked(bool checked);
    void on_DPI_6_clicked();
    void on_DPI_8_clicked();
    void on_DPI_10_clicked();

    // Openers of the second-level pages.
    void on_DPI_4_clicked();
    void on_DPI_4_clicked(bool checked);
    void on_DPI_7_clicked();
    void on_DPI_9_clicked();
    void on_DPI_11_clicked();
    void on_DPI_12_clicked();
    void on_DPI_13_clicked();
    // No widget of the form has these names.
    void on_DPI_clicked();
    void on_LeftKey_clicked();
    void on_RightKey_2_clicked();
    void on_MultiMedia_clicked();
    void on_checkBox_clicked();
    void on_Advance_clicked();
    void on_Back_clicked();

    // Multimedia keys.
    void on_Player_clicked(bool checked);
    void on_StartPause_2_clicked(bool checked);
    void on_BackMusic_2_clicked(bool checked);
    void on_TopMusic_2_clicked(bool checked);
    void on_Mute_clicked(bool checked);
    void on_VolumeUp_clicked(bool checked);
    void on_VolumeDown_clicked(bool checked);
    void on_VolumeDown_3_clicked(bool checked);
    void on_VolumeDown_4_clicked(bool checked);
    void on_VolumeDown_5_clicked(bool checked);
    void on_VolumeDown_6_clicked(bool checked);
    void on_VolumeDown_7_clicked(bool checked);
    void on_VolumeDown_8_clicked(bool checked);
    void on_VolumeDown_9_clicked(bool checked);
    void on_VolumeDown_10_clicked(bool checked);
    void on_VolumeDown_11_clicked(bool checked);
    void on_VolumeDown_12_clicked(bool checked);
    void on_VolumeDown_13_clicked(bool checked);

    // DPI lock values, DPI switch, scrolling and light toggles.
    void on_VolumeUp_11_clicked(bool checked);
    void on_VolumeUp_12_clicked(bool checked);
    void on_VolumeUp_13_clicked(bool checked);
    void on_VolumeUp_15_clicked(bool checked);
    void on_VolumeUp_16_clicked(bool checked);
    void on_VolumeUp_18_clicked(bool checked);
    void on_VolumeUp_19_clicked(bool checked);
    void on_VolumeUp_20_clicked(bool checked);
    void on_VolumeUp_21_clicked(bool checked);
    void on_VolumeUp_22_clicked(bool checked);
    void on_VolumeUp_23_clicked(bool checked);
    void on_VolumeUp_24_clicked(bool checked);
    void on_VolumeUp_8_clicked(bool checked);
    void on_VolumeUp_9_clicked(bool checked);
    void on_VolumeUp_10_clicked(bool checked);
    void on_VolumeUp_2_clicked(bool checked);
    void on_VolumeDown_2_clicked(bool checked);
    void on_VolumeUp_14_clicked(bool checked);
    void on_VolumeDown_14_clicked(bool checked);
    void on_VolumeUp_4_clicked(bool checked);
    void on_VolumeUp_5_clicked(bool checked);
    void on_VolumeUp_6_clicked(bool checked);
    void on_VolumeUp_7_clicked(bool checked);

    // Files, profile, release and wheel debounce, reset.
    void on_ImportData_clicked();
    void on_OutputData_clicked();
    void on_ProjectChoose_activated(int index);
    void on_ProjectChoose_currentIndexChanged(int index);
    void on_DebunceRelease_currentIndexChanged(int index);
    void on_WheelDebunce_currentIndexChanged(int index);
    // Reset to defaults; no widget of the page triggers it.
    void on_Reset_clicked();
    void on_pushButton_clicked();

    // The selector list lies above the function list while the idle page
    // shows, below it while the function list shows.
    void on_stackedWidget_currentChanged(int index);
    void on_stackedWidget_2_currentChanged(int index);

private:
    void FillButtonGroups();
    // The macro buttons' container in the macro list, with its layout.
    void BuildMacroButtons();
    void ApplyStyles();
    void PlaceNotice(QDialog *notice) const;

    // Giving the selected button a function. A first-level function button
    // stands in the function list, a second-level one on a sub-page.
    enum class FunctionLevel { First, Second };
    // The button of the checked selector, in the list's order; -1 when none.
    int SelectedButton() const;
    // Nothing when unchecked. The mouse's only left click takes no other
    // function (RefusedAsLastLeftClick). A first-level function takes the
    // check mark off the second-level choices first. The selected button
    // gets the binding (with the key sequence, when given); once the mouse
    // took it, its selector shows label and the page model the function (the
    // whole value, where the binding keeps its low byte). The panel closes
    // in every case.
    void AssignToSelected(bool checked, FunctionLevel level, int kind, int value, const QString &label,
                          const KeySequence *sequence = nullptr, int extra = 0);
    void AssignChoice(bool checked, FunctionLevel level, const QAbstractButton *choice, int kind, int value);
    // The consumer usage whose function button choice is.
    void AssignConsumerChoice(bool checked, const QAbstractButton *choice);
    void AssignDpiLock(bool checked, const QAbstractButton *choice, int dpi);
    // The function checked before the press that ran opener's slot, the
    // note taken; opener itself when no press was noted.
    QAbstractButton *TakeFunctionBeforePress(QAbstractButton *opener);
    // The selector of button index 0..15; nullptr outside.
    QToolButton *Selector(int index) const;
    // The choice whose caption labels a button of this kind and value;
    // nullptr when the label stays as it is.
    QAbstractButton *ChoiceOf(int kind, int value) const;
    // The label of the consumer usage of that low byte: its function
    // button's text; empty for none.
    QString ConsumerLabel(int lowByte) const;
    void ShowMacroLabel(int index, const FlashDataMap &image);

    // Refresh from an image: the model and the labels of the opened model's
    // buttons, the debounce time (written back only for the device's own
    // image) and the release and wheel debounce choices.
    void ApplyImage(const FlashDataMap &image);
    // The page model becomes the image's first count records, whose
    // selectors are relabelled. What the buttons are known to hold stays.
    void ReloadButtons(const FlashDataMap &image, int count);
    // The mouse's image (a read, an import): a button of the first count
    // that holds no macro there holds none any more.
    void ForgetMacrosNotHeld(const FlashDataMap &image, int count);
    // The opened model's KeyNumber, kept to the image's ButtonSlots records.
    int ModelButtonCount() const;
    void ApplyLanguageTexts(int index);
    // The profile items again with the current prefix, same count and choice.
    void RenumberProfiles();

    // Selection: the selector of list row `row` selected by the user.
    void SelectRow(int row);
    // The selected row's function shown, the panel open beside the list.
    void OpenRow(int row);
    // A hot spot's click: the online check (its notice, if any, first), then
    // row's selector checked, its function shown as the row's own click
    // shows it, and the list scrolled. The left-click guard stays with the
    // assignment (RefusedAsLastLeftClick).
    void SelectFromHotSpot(int row);
    // The selector is the only one that shows the left click's caption.
    bool HoldsOnlyLeftClick(const QAbstractButton *selector) const;
    // Button index holds the mouse's only left click: the selection is
    // cleared, the idle pages show and the LeftButtonOnly notice runs; true.
    // Otherwise nothing happens; false. Selecting that button and giving it
    // another function, by whatever road it was selected, both end here.
    bool RefusedAsLastLeftClick(int button);
    void ShowFunction(int row, int kind, int value);
    // The function of the row's button as the page model holds it.
    void ShowFunctionOfRow(int row);
    // The open panel shows the selected button's function again, as the
    // page model now holds it (after a refresh from an image).
    void ShowSelectedFunction();
    void CheckMacroButtons(const QString &selectorText);
    // One checkable button per macro of the folder, then hidden fillers up to
    // seven rows; fonts scaled by fontFactor.
    void MakeMacroButtons(double fontFactor);
    // The buttons, in the selectors' visiting order, whose label (without
    // its NUL padding) is exactly the text.
    QVector<int> ButtonsLabelled(const QString &label) const;
    // Those that hold the user's macro the label names: not one whose macro
    // a read kept beside the user's file of that name.
    QVector<int> ButtonsOfUsersMacro(const QString &label) const;
    // Those of them whose label is the macro prefix and the name, and no
    // delete's reset waits for.
    QVector<int> ButtonsHoldingMacro(const QString &name) const;
    // The macro buttons a rebuild took out of the list, deleted later.
    void DeleteRetiredMacroButtons();
    // The choice that gives a button with no key-sequence default its
    // default function, and that choice's slot.
    struct DefaultChoice
    {
        QToolButton *choice;
        void (Buttoninterface::*assign)(bool);
    };
    DefaultChoice DefaultChoiceOf(int index) const;
    // The label button index shows once RestoreDefaultFunction has given it
    // its default.
    QString DefaultFunctionLabel(int index) const;
    // Gives button index its default function back, as Drive<N>/KeyParam
    // or the function lists say.
    void RestoreDefaultFunction(int index);
    // The buttons' defaults back, the page idle, the image sent once more.
    void RestoreDefaults(const QVector<int> &buttons);
    // After a read: a deleted macro's button, whose reset the mouse did not
    // take before, gets its default once the mouse answers.
    void ResetDeletedMacroButton(int button, const QString &name);
    // After a read: a button holding heldName, renamed newName while the
    // mouse could not hear it, gets the file of newName once the mouse
    // answers; refused, it keeps heldName, which a macro file shows again.
    void SendRenamedMacro(int button, const QString &heldName, const QString &newName);
    void UncheckSelectors();
    void ClosePanel();
    void ClearSelection();

    std::unique_ptr<Ui::Buttoninterface> ui;
    QVBoxLayout *macroButtonLayout = nullptr;
    QList<QToolButton *> macroButtons;
    // Out of the list, waiting until no macro button's click runs.
    QList<QToolButton *> retiredMacroButtons;
    int macroClicksRunning = 0;
    QButtonGroup *selectorGroup = nullptr;
    QButtonGroup *functionGroup = nullptr;
    QButtonGroup *subFunctionGroup = nullptr;
    QVector<int> buttonKinds;
    QVector<int> buttonValues;
    QVector<int> buttonExtras;
    QString sensorName;
    QStringList defineNames;
    QVector<qint32> defineValues;
    // The fire key's last interval and shot count.
    QString buttonColorText; // "rgb(r,g,b)" of Option/ButtonColor
    QWidget *macroButtonContainer = nullptr;
    // The function checked when a dialog's opener was last pressed.
    QPointer<QAbstractButton> functionBeforeOpenerPress;
    bool openerPressNoted = false;
    QString picturePath;
    QString macroLabelPrefix;
    QString profilePrefix;
    int fontsScaled = 0;
    // The last release and wheel debounce indexes the mouse is known to hold.
    int releaseDebounceIndex = 0;
    int wheelDebounceIndex = 0;
};
