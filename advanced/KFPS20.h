#pragma once

#include <QFrame>

#include <memory>

namespace Ui {
class KFPS20;
}

// The 20K frame-rate switch, writing FlashDataMap::kfps20Mode.
class KFPS20 : public QFrame
{
    Q_OBJECT

public:
    explicit KFPS20(QWidget *parent = nullptr);
    ~KFPS20() override;

    // Sets the switch without writing (the write follows clicks only).
    void SetSwitchChecked(bool on);
    void MoveTipsIcon(int x, int y);

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_KFPS_clicked(bool checked);

private:
    std::unique_ptr<Ui::KFPS20> ui;
};
