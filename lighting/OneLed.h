#pragma once

#include <QFrame>

#include <memory>

class QButtonGroup;
class QCheckBox;

namespace Ui {
class OneLed;
}

// The 4K receiver's one indicator LED: three indication modes (1, 2, 3), one
// choice box each with its description. Checking a box sends its mode to the
// receiver at once, result not looked at; while the mouse does not answer the
// offline notice comes and the choice goes back to where it was.
class OneLed : public QFrame
{
    Q_OBJECT

public:
    static constexpr int choiceCount = 3;

    explicit OneLed(QWidget *parent = nullptr);
    ~OneLed() override;

    // Choice 0..2 checked with its box's signals blocked: that box sends
    // nothing (the box losing the check still reports). Another index does
    // nothing.
    void SetIndicationModeQuiet(int choice);
    // The same with signals on: the newly checked box sends its mode.
    void SetIndicationMode(int choice);

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_ReUntil_toggled(bool checked) { ChoiceToggled(0, checked); }
    void on_ReUntil_2_toggled(bool checked) { ChoiceToggled(1, checked); }
    void on_ReUntil_3_toggled(bool checked) { ChoiceToggled(2, checked); }

private:
    QCheckBox *Choice(int choice) const;
    void ChoiceToggled(int choice, bool checked);
    // The boxes back to settledChoice, without signals.
    void PutBackChoice();

    std::unique_ptr<Ui::OneLed> ui;
    QButtonGroup *group;
    // The choice checked before the change under way; -1 for none.
    int settledChoice = -1;
};
