#pragma once

#include <QFrame>
#include <QString>

#include <memory>

namespace Ui {
class DebouncetimeB;
}

// A second layout of the button debounce choice: a slider of 1 to 20 with a
// read-only number beside it. A value the mouse refuses goes back to the one
// set last or taken. No page builds it.
class DebouncetimeB : public QFrame
{
    Q_OBJECT

public:
    explicit DebouncetimeB(QWidget *parent = nullptr);
    ~DebouncetimeB() override;

    // Slider and number, without a write; kept as the value a refused one
    // goes back to.
    void SetValue(int value);
    void SetSuffix(const QString &suffix);

public slots:
    void on_Debunce_sliderMoved(int value);
    void on_Debunce_valueChanged(int value);

private:
    std::unique_ptr<Ui::DebouncetimeB> ui;
    QString picturePath;
    int keptValue = 0;
};
