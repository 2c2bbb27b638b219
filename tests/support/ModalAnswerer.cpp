/*
 * Answers modal dialogs in place of a user: the constructor hands ModalRunner one callback, which
 * notes a dialog's name and text, runs the action and appends a record of the outcome. Click and
 * Key actions send the dialog synthetic input, wait for it to close or settle, and return
 * stayedOpen either way, so the record reads from the dialog itself whether it reacted. The
 * callback holds this object's address, so the object must outlive the dialogs it answers; the
 * destructor clears the callback.
 */
#include "ModalAnswerer.h"

#include "EventWait.h"
#include "FocusedKey.h"

#include "widgets/ModalRunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QtTest>

#include <algorithm>

ModalAnswerer::ModalAnswerer(int answer)
    : ModalAnswerer([answer](QDialog *) { return answer; })
{
}

ModalAnswerer::ModalAnswerer(Action action)
{
    ModalRunner::SetAnswerer([this, action](QDialog *dialog) {
        // The action may end in the dialog's deletion; the guard turns null then, so the lines
        // after the action touch no dead object. Name and text are read beforehand for the same
        // reason.
        QPointer<QDialog> guarded(dialog);
        ModalRecord record;
        record.dialog = dialog->objectName();
        record.text = ModalRunner::DialogText(dialog);
        const int result = action(dialog);
        record.closedItself = !guarded || !guarded->isVisible();
        // A dialog that closed itself and still exists gives its own result: Click returns -1000,
        // yet a dialog its button accepted is recorded with 1.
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
        (void)WaitUntilClosed(dialog); // the record tells
        return stayedOpen;
    };
}

ModalAnswerer::Action ModalAnswerer::Key(int key)
{
    return [key](QDialog *dialog) {
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog, eventWaitLimitMs)) {
            QTest::qFail(qPrintable(dialog->objectName() + QStringLiteral(" never became active")), __FILE__,
                         __LINE__);
            return stayedOpen;
        }
        ClickFocusedKey(Qt::Key(key));
        (void)WaitUntilClosed(dialog); // the record tells
        return stayedOpen;
    };
}

bool ModalAnswerer::WaitUntilClosed(QDialog *dialog)
{
    QPointer<QDialog> guarded(dialog);
    const auto closed = [&guarded] { return !guarded || !guarded->isVisible(); };
    // Uses the guarded pointer unchecked, so it may run only once closed() has returned false, as
    // the order in the wait's condition ensures.
    const auto pressed = [&guarded] {
        const QList<QAbstractButton *> buttons = guarded->findChildren<QAbstractButton *>();
        return std::any_of(buttons.cbegin(), buttons.cend(),
                           [](const QAbstractButton *button) { return button->isDown(); });
    };
    // A queued event may itself press a button. Delivered first, that press is seen by the wait;
    // otherwise no button would be down yet and the wait would end at once.
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([&] { return closed() || !pressed(); }, eventWaitLimitMs))
        return false;
    // The click a press ends in, and what it posted.
    QCoreApplication::processEvents();
    return closed();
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
        // A line that does not parse gives an empty object and still adds a record: empty strings,
        // answer 0, closedItself false.
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        found.append({object.value(QStringLiteral("dialog")).toString(),
                      object.value(QStringLiteral("text")).toString(),
                      object.value(QStringLiteral("answer")).toInt(),
                      object.value(QStringLiteral("closedItself")).toBool()});
    }
    return found;
}
