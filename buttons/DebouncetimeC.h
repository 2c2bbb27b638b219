#pragma once

#include <QFrame>
#include <QString>

#include <memory>

namespace Ui {
class DebouncetimeC;
}

// A third layout of the button debounce choice: a read-only number between
// a minus and a plus button, 1 to 20 by the buttons. A step the mouse
// refuses is taken back. No page builds it.
class DebouncetimeC : public QFrame
{
    Q_OBJECT

public:
    static constexpr int highest = 20;
    static constexpr int lowest = 1;

    explicit DebouncetimeC(QWidget *parent = nullptr);
    ~DebouncetimeC() override;

    // The number, without a write.
    void SetValue(int value);
    void SetSuffix(const QString &suffix);

public slots:
    void on_AddLevelA_clicked();
    void on_ReduceLevelA_clicked();

private:
    void Step(int by);

    std::unique_ptr<Ui::DebouncetimeC> ui;
    QString picturePath;
};
