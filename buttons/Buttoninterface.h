#pragma once

#include <QWidget>

#include <functional>

#include "core/FlashDataMap.h"

class QDialog;

// The button page. Its constructor creates the program's one Worker
// (workerThread); the page answers the device link's signals and restores
// the mouse's defaults.
class Buttoninterface : public QWidget
{
    Q_OBJECT

public:
    explicit Buttoninterface(QWidget *parent = nullptr);
    // Never runs in the program (the main window is not deleted at exit).
    ~Buttoninterface() override;

    // Builds the wait notice a reset runs while the mouse reloads: without
    // parent, its wait timer started, in reset mode. Without a maker the
    // reset shows no wait notice.
    using ResetWaitNoticeMaker = std::function<QDialog *()>;
    static void SetResetWaitNoticeMaker(ResetWaitNoticeMaker maker);

    // The offset of the page's notices from its centre.
    static constexpr int noticeOffsetX = -75;
    static constexpr int noticeOffsetY = -65;

public slots:
    void SlotUpDataButtonUIButton(const FlashDataMap &image);
    void SlotFormResetButton();
    void SlotUpDataConfigUI(int kind, int profile, bool valid);

private slots:
    // Reset to defaults; no widget of the page triggers it.
    void on_Reset_clicked();

private:
    void PlaceNotice(QDialog *notice) const;
};
