#pragma once

#include "widgets/MessageNotice.h"

#include <QStringList>

#include <memory>

namespace Ui {
class MacroKept;
}

// An image of the mouse brought macros whose names other macros carry:
// one took each name, the others were kept under new names, which this
// notice names, with how they came to be kept. It only tells.
class MacroKept : public MessageNotice
{
    Q_OBJECT

public:
    // How the kept copies came about: the notice's text says it.
    enum class Cause {
        // The mouse's macros took the names of the user's files, which were
        // kept.
        MouseOverUsers,
        // An imported configuration's macros did.
        ImportOverUsers,
        // Buttons hold different macros of one name: the first took the
        // name, the others were kept.
        MouseHoldsOthers,
        // Copies of more than one cause, or kept by an earlier run that was
        // ended before it told.
        Several,
    };
    // The cause of a notice telling copies of a and of b.
    static Cause Joined(Cause a, Cause b) { return a == b ? a : Cause::Several; }

    MacroKept(Cause cause, const QStringList &keptNames, QWidget *parent = nullptr);
    ~MacroKept() override;

    // The names a notice lists; more are told as "…".
    static constexpr int namesListed = 2;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::MacroKept> ui;
    const Cause cause;
    const QStringList keptNames;
};
