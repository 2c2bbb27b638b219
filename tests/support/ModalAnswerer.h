#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QDialog;

// What one modal dialog showed and how it was answered.
struct ModalRecord
{
    QString dialog; // object name
    QString text;   // ModalRunner::DialogText, taken before the answer
    int answer = 0; // the result the run returned
    // The dialog had closed itself when the answer was done (its own button,
    // key or signal closed it); false when the seam had to close it.
    bool closedItself = false;
};

// Answers every modal dialog the program runs (through ModalRunner) while the
// object lives, records what each showed, and puts normal running back when
// it goes. By default each dialog is closed with `answer`; an action may
// drive the dialog itself and return the result for a dialog it leaves open.
//
// To answer as a user would, through the dialog's own widgets:
//     ModalAnswerer answerer(ModalAnswerer::Click("OK"));
//     ModalAnswerer answerer(ModalAnswerer::Key(Qt::Key_Escape));
// then check Records(): closedItself tells whether the dialog reacted.
class ModalAnswerer
{
public:
    using Action = std::function<int(QDialog *dialog)>;

    // The result with which the seam closes a dialog that a Click or Key
    // action left open: no dialog of the program answers with it.
    static constexpr int stayedOpen = -1000;

    explicit ModalAnswerer(int answer = 0);
    explicit ModalAnswerer(Action action);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer &) = delete;
    ModalAnswerer &operator=(const ModalAnswerer &) = delete;

    const QVector<ModalRecord> &Records() const { return records; }
    // The object names of the dialogs answered, in the order they closed.
    QStringList Dialogs() const;

    // A left mouse click on the dialog's visible, enabled button of that
    // object name. A missing button fails the running test.
    static Action Click(const QString &buttonName);

    // The dialog made active, then a key press and release (Qt::Key_Escape,
    // Qt::Key_Return, ...) where the keyboard sends it (FocusedKey.h).
    static Action Key(int key);

    // After a click or key on the dialog: true once it has closed, false once
    // it plainly stays open (what the answer posted delivered, no button of
    // it still pressed: a shortcut's or the Return key's click comes after a
    // short press). Never judged by a clock, which a loaded machine stretches.
    static bool WaitUntilClosed(QDialog *dialog);

    // The dialogs a child process of the program reported into the file named
    // by VELTRANE_MODAL_REPORT (see ChildProcess); empty when there is none.
    static QVector<ModalRecord> ReadReport(const QString &reportPath);

private:
    QVector<ModalRecord> records;
};
