#pragma once

#include <functional>

#include <QToolButton>

// A device card button: when the pointer enters it, the device list refreshes
// the card whose number the button's object name carries ("btn" + number).
class mytoolButtonEnter : public QToolButton
{
    Q_OBJECT

public:
    // What an entered card calls with its number; the device list installs
    // its card refresh. Without one, entering does nothing.
    using CardRefresher = std::function<bool(int card)>;
    static void SetCardRefresher(CardRefresher refresher);

    explicit mytoolButtonEnter(QWidget *parent = nullptr);
    ~mytoolButtonEnter() override;

    // The object name without every "btn", as a decimal number; 0 when the
    // rest is not a number.
    int CardNumber() const;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
