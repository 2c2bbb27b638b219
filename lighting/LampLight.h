#pragma once

#include "core/FlashDataMap.h"

#include <QWidget>

// The lighting page (stack index 4 of the device frame). For now only what
// the frame and the wait notice need of it: it acknowledges each full image
// the device link hands it, and an image shown from elsewhere (an import,
// the cache) takes the acknowledgement back.
class LampLight : public QWidget
{
    Q_OBJECT

public:
    explicit LampLight(QWidget *parent = nullptr);

public slots:
    void SlotUpDataLightUILight(const FlashDataMap &image);
    void SlotUpDataLightUIA(const FlashDataMap &image);
};
