/*
 * Answers dialogs from environment variables and logs each one as a JSON line; the report path is
 * read once, the button name and the answer again for every dialog.
 */
#include "tests/program/EnvironmentAnswerer.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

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
        // A click may have closed the dialog, and then the dialog's own result is recorded instead
        // of the configured code. Without a click it is still visible and the configured code
        // stands in both places.
        const bool closedItself = !dialog->isVisible();
        record.insert(QStringLiteral("answer"), closedItself ? dialog->result() : answer);
        record.insert(QStringLiteral("closedItself"), closedItself);
        QFile report(reportPath);
        if (report.open(QIODevice::Append))
            report.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
        return answer;
    };
}
