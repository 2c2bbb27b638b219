#pragma once

#include "widgets/MessageNotice.h"

#include <QStringList>

#include <memory>

namespace Ui {
class MacroKept;
}

// A read of the mouse brought macros whose names the user's own, other
// macros carry: the mouse's took the names, the user's were kept under new
// ones, which this notice names. It only tells.
class MacroKept : public MessageNotice
{
    Q_OBJECT

public:
    explicit MacroKept(const QStringList &keptNames, QWidget *parent = nullptr);
    ~MacroKept() override;

    // The names a notice lists; more are told as "…".
    static constexpr int namesListed = 2;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::MacroKept> ui;
    const QStringList keptNames;
};
