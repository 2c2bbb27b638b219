#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "core/FlashDataMap.h"
#include "core/ProgramElapsedTimer.h"

namespace Ui {
class Macro;
}

class QButtonGroup;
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
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetupButtonGroups();
    void CycleModeToggled(int id, bool checked);
    // Fills the macro list from the macro folder.
    void LoadMacroList();
    void ApplyStyles();
    // Save enabled with the active look, or disabled and grey.
    void SetSaveActive(bool active);
    // The widgets a recording disables.
    void SetRecordingWidgetsEnabled(bool enabled);

    std::unique_ptr<Ui::Macro> ui;
    QString macroFolder;
    QString currentMacroFile;
    QButtonGroup *delayModeGroup = nullptr;
    QButtonGroup *cycleModeGroup = nullptr;
    int lastRecordedKey = 0;
    ProgramElapsedTimer recordTimer;
    bool recordFirstEvent = false;
    int recordedEventCount = 0;
    bool eventsChanged = false;
    bool cycleModeChanged = false;
    QString exportMenuText;
    QString renameMenuText;
    QString deleteMenuText;
    QString newMenuText;
    QString importMenuText;
    QString macroLabelPrefix;
};
