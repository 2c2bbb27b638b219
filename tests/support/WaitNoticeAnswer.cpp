/*
 * Supplies a modal dialog action that keeps events running until the dialog named UpDataParam
 * hides, then returns 0.
 */
#include "WaitNoticeAnswer.h"

#include <QDialog>
#include <QtTest>

ModalAnswerer::Action LetTheWaitNoticeWork()
{
    return [](QDialog *dialog) {
        if (dialog->objectName() == QLatin1String("UpDataParam"))
            if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, eventWaitLimitMs))
                qWarning("the wait notice is still open");
        return 0;
    };
}
