#pragma once

#include <QString>

#include <functional>

class QDialog;
class QObject;

// The one way the program runs a modal dialog. Every notice and dialog that
// is shown with exec() goes through Run, so that tests can answer it instead
// of a user, with SetAnswerer: in the test's own process, or in the test
// build of the program that process tests start. The shipped program
// installs no answerer.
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

    // Runs action (on context's thread, the GUI thread) once no modal dialog
    // runs: at once, or when the one running now has ended. A notice of what
    // a wait brought then follows that wait rather than cutting into it.
    static void WhenNoneRuns(QObject *context, std::function<void()> action);

    // The texts of the dialog's labels that are shown, in child order, one
    // per line: what the user reads.
    static QString DialogText(const QDialog *dialog);
};
