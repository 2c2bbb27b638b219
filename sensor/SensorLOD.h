#pragma once

#include <QFrame>
#include <memory>

namespace Ui {
class SensorLOD;
}

// The sensor page's lift-off distance list: "1mm", "2mm", and for one sensor
// also "0.7mm" as its first row. A choice goes to FlashDataMap::liftOffDistance
// (code 1, 2 or 3); the LOD index is the code minus 1. Every distance shown by
// SetLod and every one written is announced with SigAddLOD.
class SensorLOD : public QFrame
{
    Q_OBJECT

public:
    explicit SensorLOD(QWidget *parent = nullptr);
    ~SensorLOD() override;

    // The tips icon follows the text.
    void SetTitle(const QString &text);
    void SetTips(const QString &text);
    // Add or remove the "0.7mm" row; the distance shown stays.
    void ShowLod07Item();
    void HideLod07Item();
    void SetLodEnabled(bool enabled);
    // Shows LOD index 0 (1 mm), 1 (2 mm) or 2 (0.7 mm) and announces it. The
    // list's signal is not blocked: the page calls this while it fills.
    void SetLod(int index);

private slots:
    void on_LOD_currentIndexChanged(int row);

private:
    int RowOf(int index) const;

    std::unique_ptr<Ui::SensorLOD> ui;
    // The distance last shown or written: what a refused choice returns to.
    int lodIndex = 0;
};
