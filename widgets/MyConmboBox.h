#pragma once

#include <QComboBox>

#include <functional>
#include <memory>

class QAbstractItemView;

// A combo box that draws its current item like a push-button label (centred),
// opens its list at least as wide as the list's longest item, and remembers
// which item it showed when it was last pressed, so that an owner can put the
// box back when the choice the user then makes is refused.
class MyConmboBox : public QComboBox
{
public:
    explicit MyConmboBox(QWidget *parent = nullptr);
    ~MyConmboBox() override;

    // currentIndex() at the last press; 0 until the first.
    int pressIndex = 0;

    // The box takes this view just before its first popup (every road to
    // the popup passes showPopup), then styleListFrame is given the window
    // that holds the list.
    void SetViewAtFirstPopup(std::unique_ptr<QAbstractItemView> view, std::function<void(QWidget *)> styleListFrame);

    void showPopup() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QAbstractItemView> viewAtFirstPopup;
    std::function<void(QWidget *)> styleListFrameAtFirstPopup;
};
