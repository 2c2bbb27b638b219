#include "widgets/ModalRunner.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
ModalRunner::Answerer installedAnswerer;
} // namespace

int ModalRunner::Run(QDialog *dialog)
{
    const Answerer answerer = installedAnswerer;
    if (answerer) {
        QPointer<QDialog> guarded(dialog);
        QTimer::singleShot(0, dialog, [guarded, answerer] {
            const int result = answerer(guarded.data());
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
