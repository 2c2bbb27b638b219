#pragma once

#include <QString>
#include <QWidget>

// Paints a picture stretched over the whole widget and its visible direct
// children, all turned by a whole number of degrees about the centre.
class RotatableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RotatableWidget(QWidget *parent = nullptr);
    ~RotatableWidget() override;

    // The file is read at each paint; a missing one draws nothing.
    void setPixmapPath(const QString &path);
    // Any whole number of degrees, kept as 0..359 (-30 becomes 330).
    void setAngle(int degrees);
    int angle() const { return turn; }

    // The base hint's bounding box once turned.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int turn = 0;
    QString pixmapPath;
};
