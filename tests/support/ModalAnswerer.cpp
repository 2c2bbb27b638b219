#include "ModalAnswerer.h"

#include "shell/ModalRunner.h"

#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

ModalAnswerer::ModalAnswerer(int answer)
    : ModalAnswerer([answer](QDialog *) { return answer; })
{
}

ModalAnswerer::ModalAnswerer(Action action)
{
    ModalRunner::SetAnswerer([this, action](QDialog *dialog) {
        ModalRecord record;
        record.dialog = dialog->objectName();
        record.text = ModalRunner::DialogText(dialog);
        record.answer = action(dialog);
        records.append(record);
        return record.answer;
    });
}

ModalAnswerer::~ModalAnswerer()
{
    ModalRunner::SetAnswerer({});
}

QVector<ModalRecord> ModalAnswerer::ReadReport(const QString &reportPath)
{
    QVector<ModalRecord> found;
    QFile report(reportPath);
    if (!report.open(QIODevice::ReadOnly))
        return found;
    const QList<QByteArray> lines = report.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        found.append({object.value(QStringLiteral("dialog")).toString(),
                      object.value(QStringLiteral("text")).toString(),
                      object.value(QStringLiteral("answer")).toInt()});
    }
    return found;
}
