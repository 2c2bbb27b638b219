#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class PreVier;
}

// The device frame's summary page: a picture of the mouse and the current
// settings as the pages that own them last announced them. It keeps no state
// of its own; every value is shown as it arrives, and a value not yet
// announced is blank.
class PreVier : public QWidget
{
    Q_OBJECT

public:
    explicit PreVier(QWidget *parent = nullptr);
    ~PreVier() override;

    // Every value blank and no update mark: nothing told of the mouse yet.
    void ClearValues();

public slots:
    void SlotAllLanguage(int index);
    void SlotAddSensor(int dpi);
    void SlotAddReport(int rate);
    void SlotAddLOD(const QString &text);
    void SlotAddConfig(const QString &text);
    void SlotAddMotion(int value);
    void SlotAddMouseVer(const QString &text);
    void SlotAddDongleVer(const QString &text);
    void SlotAddBatteryVis(bool shown);
    void SlotDebnunce(const QString &text);
    void SlotAddVer(int which, const QString &text);
    void SlotAddUpdate(int which, bool shown);
    void SlotMouseIndex(int index);
    // Would leave the device like the frame's up arrow; the form has no
    // UpArrow, so nothing calls it.
    void on_UpArrow_clicked();

private:
    std::unique_ptr<Ui::PreVier> ui;
    QString picturePath;
};
