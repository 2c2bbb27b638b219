#pragma once

#include <QFrame>

#include <memory>

namespace Ui {
class AngleMove;
}

// The last angle the mouse accepted: set by the page's fill and reset and by
// each accepted write here; a refused write returns the slider to it.
extern int acceptedAngleAdjust;

// The angle adjustment (-30..30 degrees) with a turning picture, writing
// FlashDataMap::angleAdjust through SetAngleAdjust.
class AngleMove : public QFrame
{
    Q_OBJECT

public:
    explicit AngleMove(QWidget *parent = nullptr);
    ~AngleMove() override;

    // The value followed by "°" (-30°, 0°, 30°).
    static QString AngleText(int degrees);

    void SetSliderValue(int degrees);
    void SetSliderEnabled(bool enabled);
    void SetAngleText(const QString &text);
    void SetPictureAngle(int degrees);
    void MoveTipsIcon(int x, int y);

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_AngleSet_sliderMoved(int value);
    void on_AngleSet_valueChanged(int value);

private:
    void ShowAngle(int degrees);

    std::unique_ptr<Ui::AngleMove> ui;
};
