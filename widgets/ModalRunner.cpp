/*
 * Runs modal dialogs through one gate: Run either waits for the user or lets an installed answerer
 * close the dialog from inside exec(). WhenNoneRuns holds an action back by listening for the end
 * of the active modal dialog and then checking afresh.
 */
#include "widgets/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <memory>

namespace {
ModalRunner::Answerer installedAnswerer;
} // namespace

int ModalRunner::Run(QDialog *dialog)
{
    const Answerer answerer = installedAnswerer;
    if (answerer) {
        QPointer<QDialog> guarded(dialog);
        // The zero timer fires only once exec() turns the event loop, so the answerer meets a
        // shown dialog.
        QTimer::singleShot(0, dialog, [guarded, answerer] {
            const int result = answerer(guarded.data());
            // The answerer may have closed or deleted the dialog itself; then that outcome stands.
            if (guarded && guarded->isVisible())
                guarded->done(result);
        });
    }
    return dialog->exec();
}

void ModalRunner::SetAnswerer(Answerer answerer)
{
    installedAnswerer = std::move(answerer);
}

void ModalRunner::WhenNoneRuns(QObject *context, std::function<void()> action)
{
    auto *running = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!running) {
        action();
        return;
    }
    // The dialog ends by its result, or goes: whichever comes first asks
    // again, since another may run by then.
    auto ended = std::make_shared<QVector<QMetaObject::Connection>>();
    // Both connections sit in the shared list, so the first signal removes the other and the
    // action cannot run twice.
    const auto askAgain = [context, action, ended] {
        for (const QMetaObject::Connection &connection : qAsConst(*ended))
            QObject::disconnect(connection);
        // Queued, so the new check runs after the ended dialog's signal has returned; it is
        // dropped if context goes first.
        QMetaObject::invokeMethod(
            context, [context, action] { WhenNoneRuns(context, action); }, Qt::QueuedConnection);
    };
    ended->append(QObject::connect(running, &QDialog::finished, context, askAgain));
    ended->append(QObject::connect(running, &QObject::destroyed, context, askAgain));
}

QString ModalRunner::DialogText(const QDialog *dialog)
{
    QStringList texts;
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->isVisibleTo(dialog) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}
