#include "ModalAnswerer.h"

#include "FocusedKey.h"

#include "widgets/ModalRunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QtTest>

namespace {
// A button clicked by a shortcut fires after a short animation, so a dialog
// is given this long to close itself.
const int closeWaitMs = 2000;

bool WaitUntilClosed(QDialog *dialog)
{
    QPointer<QDialog> guarded(dialog);
    return QTest::qWaitFor([&guarded] { return !guarded || !guarded->isVisible(); }, closeWaitMs);
}
} // namespace

ModalAnswerer::ModalAnswerer(int answer)
    : ModalAnswerer([answer](QDialog *) { return answer; })
{
}

ModalAnswerer::ModalAnswerer(Action action)
{
    ModalRunner::SetAnswerer([this, action](QDialog *dialog) {
        QPointer<QDialog> guarded(dialog);
        ModalRecord record;
        record.dialog = dialog->objectName();
        record.text = ModalRunner::DialogText(dialog);
        const int result = action(dialog);
        record.closedItself = !guarded || !guarded->isVisible();
        record.answer = record.closedItself && guarded ? guarded->result() : result;
        records.append(record);
        return result;
    });
}

QStringList ModalAnswerer::Dialogs() const
{
    QStringList names;
    for (const ModalRecord &record : records)
        names << record.dialog;
    return names;
}

ModalAnswerer::~ModalAnswerer()
{
    ModalRunner::SetAnswerer({});
}

ModalAnswerer::Action ModalAnswerer::Click(const QString &buttonName)
{
    return [buttonName](QDialog *dialog) {
        auto *button = dialog->findChild<QAbstractButton *>(buttonName);
        if (!button || !button->isVisibleTo(dialog) || !button->isEnabled()) {
            QTest::qFail(qPrintable(QStringLiteral("%1 has no button %2 to click")
                                        .arg(dialog->objectName(), buttonName)),
                         __FILE__, __LINE__);
            return stayedOpen;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        WaitUntilClosed(dialog);
        return stayedOpen;
    };
}

ModalAnswerer::Action ModalAnswerer::Key(int key)
{
    return [key](QDialog *dialog) {
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            QTest::qFail(qPrintable(dialog->objectName() + QStringLiteral(" never became active")), __FILE__,
                         __LINE__);
            return stayedOpen;
        }
        ClickFocusedKey(Qt::Key(key));
        WaitUntilClosed(dialog);
        return stayedOpen;
    };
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
                      object.value(QStringLiteral("answer")).toInt(),
                      object.value(QStringLiteral("closedItself")).toBool()});
    }
    return found;
}
