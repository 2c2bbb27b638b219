#pragma once

#include "sensor/GrowingTitle.h"

#include <QFrame>
#include <memory>

class QCheckBox;
class ChoiceBoxGroup;

namespace Ui {
class SensorLODB;
}

// The second layout of the lift-off distance frame: the title and a row of
// exclusive check boxes, 0.7 mm (only for the sensor that has it), 1 mm and
// 2 mm. A click writes FlashDataMap::liftOffDistance (code 3, 1 or 2); a
// refused one puts the row back on the distance last shown or written. It
// announces nothing.
class SensorLODB : public QFrame
{
    Q_OBJECT

public:
    explicit SensorLODB(QWidget *parent = nullptr);
    ~SensorLODB() override;

    // The boxes right of the title move along when it grows.
    void SetTitle(const QString &text);
    // On the title: the frame has no tips icon.
    void SetTips(const QString &text);
    // The 0.7 mm box shown first in the row, or hidden with the other two
    // moved up to its place.
    void ShowLod07();
    void HideLod07();
    // The 1 mm and 2 mm boxes only.
    void SetLodEnabled(bool enabled);
    // Checks LOD index 0 (1 mm), 1 (2 mm) or, while its box is shown, 2
    // (0.7 mm); any other index changes nothing. Nothing is written.
    void SetLod(int index);

private slots:
    void on_MM0_clicked();
    void on_MM1_clicked();
    void on_MM2_clicked();

private:
    void BoxClicked(QCheckBox *box, int code);
    void PlaceBoxes(bool lod07Shown);

    std::unique_ptr<Ui::SensorLODB> ui;
    ChoiceBoxGroup *group;
    GrowingTitle title;
};
