#pragma once

#include <QFrame>

#include <memory>

namespace Ui {
class LongMode;
}

// The receiver's long-range switch; the mode goes to the receiver by its own
// library call, not through the device image.
class LongMode : public QFrame
{
    Q_OBJECT

public:
    explicit LongMode(QWidget *parent = nullptr);
    ~LongMode() override;

    // Sets the box with its signals on: a changed state is sent back to the
    // receiver (while writes are enabled).
    void SetChecked(bool on);
    // Unchecks the box without sending anything to the receiver.
    void ShowOff();
    bool Checked() const;

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_checkBox_toggled(bool on);

private:
    std::unique_ptr<Ui::LongMode> ui;
};
