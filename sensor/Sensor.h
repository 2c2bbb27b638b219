#pragma once

#include "core/protocol/FlashDataMap.h"
#include "core/product/SensorHeader.h"

#include <QString>
#include <QWidget>
#include <memory>

class QListView;
class QToolButton;

namespace Ui {
class Sensor;
}

// The sensor page of the device frame (stack index 2): the DPI editor, the
// report rate, lift-off distance and switch frames, and the page's own
// sensor mode, performance mode and performance time.
//
// It shows the mouse's image from the device link (acknowledging each full
// image for the wait notice), the defaults when no image exists, and the
// DPI level and report rate the mouse changes by itself. Its own settings go
// to the mouse through the one-field writers; a refused write puts the box
// back. While it fills its widgets, sensorPageUpdating keeps every handler
// from writing.
class Sensor : public QWidget
{
    Q_OBJECT

public:
    explicit Sensor(QWidget *parent = nullptr);
    ~Sensor() override;

    // First line of <sensorPageFolder>/Level.ini: 1 when empty or missing,
    // 0 when not a number.
    int ReadLevelIni() const;
    QString SensorPageFolder() const { return sensorPageFolder; }

public slots:
    void SlotUpDataSenSorUISensor(const FlashDataMap &image);
    void SlotUpDataSenSorUIB(const FlashDataMap &image);
    void SlotFormReset();
    void SlotUpDataReportRate(int code);
    void SlotUpDataDPI(int level);
    void SlotHideModel(int flag);
    void SlotAllLanguage(int index);

    void on_ModelChoose_currentIndexChanged(int index);
    void on_PerformanceOpen_currentIndexChanged(int index);
    void on_Performance_clicked(bool checked);
    void on_Performance_toggled(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void SetStyles();
    // Steps common to the two refresh slots; full: the acknowledgement too.
    void Refresh(const FlashDataMap &image, bool full);
    // The image's DPI levels as the refresh shows them.
    struct ImageLevels
    {
        int current = 0;
        bool currentValid = false;
        int count = 0;
        bool countValid = false;
        int offered = 1; // the model's choices in the level count box
        int shown = 1;   // the levels on the strip
    };
    static ImageLevels LevelsOf(const FlashDataMap &image);
    // The refresh's steps, in the order it takes them.
    void ShowReportRate(int code, quint8 kind);
    // Sensor, mode, lift-off distance, performance and the switch frames.
    void ShowSensorSettings(const FlashDataMap &image, quint8 kind);
    void ShowLevelColors(const FlashDataMap &image, const ImageLevels &levels);
    // The compact layout shows the DPI editor alone.
    void ShowLayoutVariant();
    // The DPI range, each level's DPI, the level count and the current level.
    void ShowLevelDpis(const FlashDataMap &image, const ImageLevels &levels);
    // The rates the connection offers and the sensor's features.
    void ShowModelFeatures(quint8 kind);
    bool HasFeature(const char *key) const;
    // The opened model's sensor for the conversion, and the lift-off list
    // with its 0.7 mm choice where the sensor offers it.
    void TakeModelSensor();
    // Sensor mode shown from the image byte, enabled, "Corded" not offered.
    void ShowImageSensorMode(int mode);
    // "Corded" shown and the box disabled.
    void ShowCordedMode();

    std::unique_ptr<Ui::Sensor> ui;
    QString sensorPageFolder;
    QString dpiMinText;
    QString dpiMaxText;
    QListView *modeListView = nullptr;
    SensorSupportTexts supportTexts;
    int sensorModeIndex = 0;
    int performanceTimeIndex = 0;
};
