#pragma once

#include <QString>

#include <functional>

class QDialog;

// The one way the program runs a modal dialog. Every notice and dialog that
// is shown with exec() goes through Run, so that tests can answer it instead
// of a user:
// - in the test's own process, with SetAnswerer;
// - in a child process of the real program, with the environment variable
//   VELTRANE_MODAL_REPORT naming a file: each dialog is then answered and
//   one JSON line is appended to the file: {"dialog": <object name>,
//   "text": <DialogText>, "answer": <code>, "closedItself": <bool>}. With
//   VELTRANE_MODAL_CLICK naming a button, that button of the dialog is
//   clicked; a dialog still open afterwards (or without such a button) is
//   closed with VELTRANE_MODAL_ANSWER (0 when unset), the reported answer.
class ModalRunner
{
public:
    // Called on the dialog once it is shown and its event loop runs. It may
    // drive the dialog (its buttons close it as a user's click would); when
    // the dialog is still open afterwards it is closed with the result.
    using Answerer = std::function<int(QDialog *dialog)>;

    // exec() on the dialog, or the installed answer; the dialog's result.
    static int Run(QDialog *dialog);

    // An empty answerer restores normal running.
    static void SetAnswerer(Answerer answerer);

    // The texts of the dialog's labels that are shown, in child order, one
    // per line: what the user reads.
    static QString DialogText(const QDialog *dialog);
};
