#pragma once

#include "sensor/DpiColorDialog.h"

#include "core/protocol/FlashDataMap.h"

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSignalBlocker>
#include <QString>
#include <QVector>
#include <memory>

struct DpiRange;
class QButtonGroup;
class QToolButton;

namespace Ui {
class SensorDPI;
}

// The DPI panel of the sensor page: the image's DPI levels (DpiLevelSlots)
// as a row of level buttons (each button's text is the level's DPI), a
// colour bar under each, a marker under the current level that can be
// dragged to another level, a slider and a read-only spin box for the
// current level's DPI, a box for the number of active levels and two buttons
// stepping the DPI down and up.
//
// Levels are 0..7 (shown 1..8) in every operation unless it says otherwise.
// The sensor page fills the editor through the accessors, which never write
// to the mouse; the editor's own handlers write every change through the
// one-field writers and put their widgets back when a write is refused.
class SensorDPI : public QFrame
{
    Q_OBJECT

public:
    explicit SensorDPI(QWidget *parent = nullptr);
    ~SensorDPI() override;

    // --- accessors of the sensor page

    bool BlockLevelCountSignals(bool block);
    // The level-count box's signals blocked while the blocker lives.
    QSignalBlocker HoldLevelCountSignals();
    void ClearLevelCountItems();
    void InsertLevelCountItem(int index, const QString &text);
    // levelCountIndex, then the box's index with its signals open: the
    // level-count handler runs when the index changes.
    void SetLevelCountIndex(int index);
    void SetLevelCount(int count);
    void SetCurrentLevel(int level);
    bool BlockSliderSignals(bool block);
    // The slider's signals blocked while the blocker lives (or until it is
    // unblocked).
    QSignalBlocker HoldSliderSignals();
    void SetSliderEnabled(bool enabled);
    // Enabled and with its signals open again (after an offline commit).
    void EnableSlider();
    void SetSliderMaximum(int value);
    void SetSliderMinimum(int value);
    void SetSliderValue(int value);
    void SetDpiSpinValue(int value);
    void SetLevelButtonText(int level, const QString &text);
    // A colour "#rrggbb" (either case) as the level's colour; no redraw.
    void SetLevelColor(int level, const QString &hexColor);
    void SetTitleText(const QString &text);
    // Levels 0..index shown, the others hidden.
    void ShowLevelCount(int index);
    // 1-based: currentLevel = level - 1; the marker moves for 1..8 only.
    void MoveMarkerToLevel(int level);
    // A level shown as current without writing to the mouse.
    void SelectLevelButton(int level);
    void UpdateColorBars(int level);
    // The opened model's DPIColor and DPIGrade.
    void LoadDefaultColors();

    // --- the strip

    // Every widget of the strip, the slider and the marker drawn for one
    // current level, with no handler running.
    void HighlightLevel(int level);
    // Every colour bar but the level's drawn as not current.
    void ResetOtherColorBars(int level);
    // Redraws one bar in its colour, current when checked; size unchanged.
    void RefreshColorBar(int level);
    void RefreshBlueButtonA() { RefreshColorBar(0); }
    void RefreshBrightRedButtonA() { RefreshColorBar(1); }
    void RefreshRedButtonA() { RefreshColorBar(2); }
    void RefreshYellowButtonA() { RefreshColorBar(3); }
    void RefreshGreenButtonA() { RefreshColorBar(4); }
    void RefreshPurpleButtonA() { RefreshColorBar(5); }
    void RefreshLightBlueButtonA() { RefreshColorBar(6); }
    void RefreshLightYellowButtonA() { RefreshColorBar(7); }

    // --- state, as the handlers left it

    int CurrentLevel() const { return currentLevel; }
    int PreviousLevel() const { return previousLevel; }
    int LevelCount() const { return levelCount; }
    int LevelCountIndex() const { return levelCountIndex; }
    // The level button's text as its DPI.
    int LevelDpi(int level) const;
    bool SliderArmed() const { return sliderArmed; }
    // "r,g,b"; empty outside 0..7.
    QString LevelColor(int level) const;
    QColorDialog *ColorDialog() const { return colorDialog; }

public slots:
    void SetColor(const QColor &color);

    void on_horizontalSliderC_valueChanged(int value);
    void on_horizontalSliderC_sliderMoved(int value);
    void on_AddLevelA_clicked();
    void on_ReduceLevelA_clicked();
    void on_ChooseEvent_currentIndexChanged(int index);

    void on_BlueButton_toggled(bool checked) { LevelButtonToggled(0, checked); }
    void on_BrightRedButton_toggled(bool checked) { LevelButtonToggled(1, checked); }
    void on_RedButton_toggled(bool checked) { LevelButtonToggled(2, checked); }
    void on_YellowButton_toggled(bool checked) { LevelButtonToggled(3, checked); }
    void on_GreenButton_toggled(bool checked) { LevelButtonToggled(4, checked); }
    void on_PurpleButton_toggled(bool checked) { LevelButtonToggled(5, checked); }
    void on_LightBlueButton_toggled(bool checked) { LevelButtonToggled(6, checked); }
    void on_LightYellowButton_toggled(bool checked) { LevelButtonToggled(7, checked); }

    void on_BlueButton_clicked() { HighlightLevel(previousLevel); }
    void on_BrightRedButton_clicked() { HighlightLevel(previousLevel); }
    void on_RedButton_clicked() { HighlightLevel(previousLevel); }
    void on_YellowButton_clicked() { HighlightLevel(previousLevel); }
    void on_GreenButton_clicked() { HighlightLevel(previousLevel); }
    void on_PurpleButton_clicked() { HighlightLevel(previousLevel); }
    void on_LightBlueButton_clicked() { HighlightLevel(previousLevel); }
    void on_LightYellowButton_clicked() { HighlightLevel(previousLevel); }

    void on_BlueButtonA_toggled(bool checked) { ColorBarToggled(0, checked); }
    void on_BrightRedButtonA_toggled(bool checked) { ColorBarToggled(1, checked); }
    void on_RedButtonA_toggled(bool checked) { ColorBarToggled(2, checked); }
    void on_YellowButtonA_toggled(bool checked) { ColorBarToggled(3, checked); }
    void on_GreenButtonA_toggled(bool checked) { ColorBarToggled(4, checked); }
    void on_PurpleButtonA_toggled(bool checked) { ColorBarToggled(5, checked); }
    void on_LightBlueButtonA_toggled(bool checked) { ColorBarToggled(6, checked); }
    void on_LightYellowButtonA_toggled(bool checked) { ColorBarToggled(7, checked); }

    void on_BlueButtonA_clicked() { ShowColorDialog(); }
    void on_BrightRedButtonA_clicked() { ShowColorDialog(); }
    void on_RedButtonA_clicked() { ShowColorDialog(); }
    void on_YellowButtonA_clicked() { ShowColorDialog(); }
    void on_GreenButtonA_clicked() { ShowColorDialog(); }
    void on_PurpleButtonA_clicked() { ShowColorDialog(); }
    void on_LightBlueButtonA_clicked() { ShowColorDialog(); }
    void on_LightYellowButtonA_clicked() { ShowColorDialog(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // HighlightLevel's drawing, with the level widgets' signals blocked.
    void ShowHighlight(int level);
    void SetStyles();
    void LevelButtonToggled(int level, bool checked);
    void ColorBarToggled(int level, bool checked);
    void ShowColorDialog();
    // Raise or lower of the shown DPI by one range step.
    void StepLevelDpi(int (*step)(int, const QVector<DpiRange> &));
    void DrawLevelButton(int level, bool current);
    void DrawColorBar(int level, bool current, bool place);
    int CheckedLevel() const;
    // The level shown as current again after a refused write: strip, marker,
    // slider and spin box, with currentLevel and previousLevel.
    void RestoreLevel(int level);
    void ExchangeLevels(int first, int second);
    // The drop of the marker at x, for the release handling.
    void DropMarker(const QPoint &position);
    // Selects the level a drop found; false (and the notice) when the mouse
    // does not answer.
    bool CheckLevelButton(int level);
    QPoint MarkerPosition(int level) const;
    static bool IsLevel(int level) { return level >= 0 && level < DpiLevelSlots; }

    std::unique_ptr<Ui::SensorDPI> ui;
    QToolButton *levelButtons[DpiLevelSlots] = {};
    QToolButton *colorBars[DpiLevelSlots] = {};
    QButtonGroup *levelButtonGroup = nullptr;
    QButtonGroup *colorBarGroup = nullptr;
    DpiColorDialog *colorDialog = nullptr;
    QString buttonColor;
    QRect levelButtonRects[DpiLevelSlots];
    QRect colorBarRects[DpiLevelSlots];
    QPoint markerPositions[DpiLevelSlots];
    QRect dragArea;
    bool dragging = false;
    QPoint dragOffset;
    int currentLevel = 1;
    int levelCount = 1;
    QString levelColors[DpiLevelSlots];
    bool sliderArmed = false;
    int levelCountIndex = 0;
    int previousLevel = 1;
};
