#pragma once

#include "core/FlashDataMap.h"

#include <QWidget>

// The sensor page (stack index 2 of the device frame). For now only what the
// frame and the wait notice need of it: it acknowledges each full image the
// device link hands it, so that the wait notice can close.
class Sensor : public QWidget
{
    Q_OBJECT

public:
    explicit Sensor(QWidget *parent = nullptr);

public slots:
    void SlotUpDataSenSorUISensor(const FlashDataMap &image);
};
