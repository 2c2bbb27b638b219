#include "widgets/ModalRunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
ModalRunner::Answerer installedAnswerer;

// Answers for a child process started by a test: reports the dialog to the
// file the test named.
ModalRunner::Answerer EnvironmentAnswerer()
{
    const QString reportPath = qEnvironmentVariable("VELTRANE_MODAL_REPORT");
    if (reportPath.isEmpty())
        return {};
    return [reportPath](QDialog *dialog) {
        const int answer = qEnvironmentVariableIntValue("VELTRANE_MODAL_ANSWER");
        QJsonObject record;
        record.insert(QStringLiteral("dialog"), dialog->objectName());
        record.insert(QStringLiteral("text"), ModalRunner::DialogText(dialog));
        const QString buttonName = qEnvironmentVariable("VELTRANE_MODAL_CLICK");
        if (!buttonName.isEmpty()) {
            if (auto *button = dialog->findChild<QAbstractButton *>(buttonName))
                button->click();
        }
        const bool closedItself = !dialog->isVisible();
        record.insert(QStringLiteral("answer"), closedItself ? dialog->result() : answer);
        record.insert(QStringLiteral("closedItself"), closedItself);
        QFile report(reportPath);
        if (report.open(QIODevice::Append))
            report.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
        return answer;
    };
}
} // namespace

int ModalRunner::Run(QDialog *dialog)
{
    const Answerer answerer = installedAnswerer ? installedAnswerer : EnvironmentAnswerer();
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
