#pragma once

#include "sensor/DpiColorDialog.h"

#include "core/protocol/FlashDataMap.h"

#include <QFrame>
#include <QString>

#include <memory>

class ChoiceBoxGroup;
class QCheckBox;
class QColor;
class QSpinBox;
class QToolButton;
class MySlider;

namespace Ui {
class SensorDPIB;
}

// The DPI editor laid out one row per level: a check box that makes the level
// current, a slider with a read-only spin box for its DPI, and a colour
// button; above the rows, the box for the number of active levels.
//
// Levels are 0..7 (shown as "DPI1".."DPI8"); an operation given another level
// does nothing. The editor changes the mouse only through the one-field
// writers and EncodeLevelDpi; what an owner sets through the operations below
// never writes by itself, except where the slots it sets off do. A change the
// mouse refuses, or that finds it offline, is put back on screen: the level
// box, the level count with its rows, a slider's value, a colour.
class SensorDPIB : public QFrame
{
    Q_OBJECT

public:
    explicit SensorDPIB(QWidget *parent = nullptr);
    ~SensorDPIB() override;

    // --- operations of an owner

    // Returns the previous blocking state.
    bool BlockLevelCountSignals(bool block);
    void ClearLevelCountItems();
    void InsertLevelCountItem(int index, const QString &text);
    // With the box's signals open: the level-count slot runs on a change.
    void SetLevelCountIndex(int index);
    void SetLevelCount(int count);
    // Any value; the level-count slot leaves rows and records alone for one
    // outside 0..7.
    void SetCurrentLevel(int level);
    void BlockSliderSignals(bool block);
    void SetSliderEnabled(bool enabled);
    void SetSliderMinimum(int value);
    void SetSliderMaximum(int value);
    // With the slider's signals open: its slot runs when the value changes.
    void SetSliderValue(int value, int level);
    void SetDpiSpinValue(int value, int level);
    // The decimal text into the level's slider (its slot runs), then the
    // unsnapped value into its spin box.
    void SetLevelValue(int level, const QString &text);
    // Stored as given; the button is painted by UpdateColorButtons.
    void SetLevelColor(int level, const QString &color);
    void UpdateColorButtons();
    // Fixed colours on the buttons; the level colours stay.
    void ApplyFixedColors();
    // Checks the level's box; its slot makes the level current.
    void SelectLevelButton(int level);
    // The same after an online check, with the next slider change only shown;
    // for a level outside 0..7 only the check and the disarming.
    void SelectLevel(int level);
    // Rows 0..index shown, the others hidden.
    void ShowLevelCount(int index);
    void SetTitleText(const QString &text);

    // --- state, as the slots left it

    int CurrentLevel() const { return currentLevel; }
    int PreviousLevel() const { return previousLevel; }
    int LevelCount() const { return levelCount; }
    int ColorTargetLevel() const { return colorTargetLevel; }
    bool ValueChangeArmed() const { return valueChangeArmed; }
    // "#rrggbb" as stored; empty outside 0..7.
    QString LevelColor(int level) const;
    QColorDialog *ColorDialog() const { return colorDialog; }

public slots:
    void SetColor(const QColor &color);

    void on_ChooseEvent_currentIndexChanged(int index);

    void on_horizontalSliderA_valueChanged(int value) { SliderChanged(0, value); }
    void on_horizontalSliderB_valueChanged(int value) { SliderChanged(1, value); }
    void on_horizontalSliderC_valueChanged(int value) { SliderChanged(2, value); }
    void on_horizontalSliderD_valueChanged(int value) { SliderChanged(3, value); }
    void on_horizontalSliderE_valueChanged(int value) { SliderChanged(4, value); }
    void on_horizontalSliderF_valueChanged(int value) { SliderChanged(5, value); }
    void on_horizontalSliderG_valueChanged(int value) { SliderChanged(6, value); }
    void on_horizontalSliderH_valueChanged(int value) { SliderChanged(7, value); }

    void on_MA_toggled(bool checked) { LevelBoxToggled(0, checked); }
    void on_MB_toggled(bool checked) { LevelBoxToggled(1, checked); }
    void on_MC_toggled(bool checked) { LevelBoxToggled(2, checked); }
    void on_MD_toggled(bool checked) { LevelBoxToggled(3, checked); }
    void on_ME_toggled(bool checked) { LevelBoxToggled(4, checked); }
    void on_MF_toggled(bool checked) { LevelBoxToggled(5, checked); }
    void on_MG_toggled(bool checked) { LevelBoxToggled(6, checked); }
    void on_MH_toggled(bool checked) { LevelBoxToggled(7, checked); }

    void on_BlueButtonA_clicked() { EditColor(0); }
    void on_BrightRedButtonA_clicked() { EditColor(1); }
    void on_RedButtonA_clicked() { EditColor(2); }
    void on_YellowButtonA_clicked() { EditColor(3); }
    void on_GreenButtonA_clicked() { EditColor(4); }
    void on_PurpleButtonA_clicked() { EditColor(5); }
    void on_LightBlueButtonA_clicked() { EditColor(6); }
    void on_LightYellowButtonA_clicked() { EditColor(7); }

private:
    void SetStyles();
    void SliderChanged(int level, int value);
    void LevelBoxToggled(int level, bool checked);
    void EditColor(int level);
    void UpdateColorButton(int level);
    void PaintColorButton(int level, const QString &color);
    // Rows first and second trade colour and value on screen.
    void ExchangeRows(int first, int second);
    // The rows traded, last checked and made current: whether the mouse took
    // the level (or nothing was written) and then the exchanged records.
    enum class Trade { Taken, LevelRefused, RecordsRefused };
    Trade TradeRows(int current, int last);
    // A count the mouse refused: the screen as it was before the change to
    // index; the image too when the mouse took the level of the trade.
    void PutCountBack(int index, int keptLevel, bool traded, bool mouseChanged, const FlashDataMap &imageBefore);
    static bool IsLevel(int level) { return level >= 0 && level < DpiLevelSlots; }

    std::unique_ptr<Ui::SensorDPIB> ui;
    DpiColorDialog *colorDialog = nullptr;
    ChoiceBoxGroup *levelGroup = nullptr;
    int currentLevel = 1;
    // The count box's index as the owner filled it or the mouse last took it.
    int keptCountIndex = -1;
    int levelCount = 1;
    QString levelColors[DpiLevelSlots];
    bool valueChangeArmed = false;
    int previousLevel = 0;
    int colorTargetLevel = 0;

    QCheckBox *levelBoxes[DpiLevelSlots] = {};
    MySlider *sliders[DpiLevelSlots] = {};
    QSpinBox *spinBoxes[DpiLevelSlots] = {};
    QToolButton *colorButtons[DpiLevelSlots] = {};
};
