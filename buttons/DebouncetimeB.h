#pragma once

#include <QFrame>
#include <QString>

#include <memory>

namespace Ui {
class DebouncetimeB;
}

// A second layout of the button debounce choice: a slider of 1 to 20 with a
// read-only number beside it. No page builds it.
class DebouncetimeB : public QFrame
{
    Q_OBJECT

public:
    explicit DebouncetimeB(QWidget *parent = nullptr);
    ~DebouncetimeB() override;

    // Slider and number, without a write.
    void SetValue(int value);
    void SetSuffix(const QString &suffix);

public slots:
    void on_Debunce_sliderMoved(int value);
    void on_Debunce_valueChanged(int value);

private:
    std::unique_ptr<Ui::DebouncetimeB> ui;
    QString picturePath;
};
