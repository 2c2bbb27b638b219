/*
 * Checks a notice dialog's layout, its texts in one language and the way it closes. Texts builds
 * its own two dialogs through the maker, while Form and EndedBy work on the caller's. The Qt Test
 * macros return only from the function or lambda they stand in, so a failure in a helper has to be
 * asked for with currentTestFailed().
 */
#include "NoticeChecks.h"

#include "CoreGlobalsScope.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"

#include "core/device/PostMsg.h"
#include "widgets/ModalRunner.h"
#include "widgets/NoticeDialog.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace NoticeChecks {

void Form(const QDialog *dialog, const QString &notice, const QString &frame, const QRect &label,
          const QStringList &children)
{
    QCOMPARE(dialog->objectName(), notice);
    QCOMPARE(dialog->size(), QSize(300, 140));
    // Qt adds the Window bit to a top-level widget by itself, so it is masked out of the dialog's
    // flags; the other bits must match exactly.
    QCOMPARE(dialog->windowFlags() & ~Qt::WindowFlags(Qt::Window), NoticeDialog::WindowFlags());
    auto *background = FindNamed<QFrame>(dialog, qPrintable(frame));
    QVERIFY(background);
    QCOMPARE(background->geometry(), QRect(0, 0, 300, 140));
    QVERIFY(background->styleSheet().contains("WarningDialog/BackGround.png"));
    QStringList names;
    for (QWidget *child : background->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        names << child->objectName();
    QCOMPARE(names, children);
    QCOMPARE(FindNamed<QLabel>(dialog, "label")->geometry(), label);
    QCOMPARE(FindNamed<QWidget>(dialog, "CloseButton")->geometry(), QRect(275, 5, 20, 20));
    if (auto *confirm = dialog->findChild<QToolButton *>("NewHong")) {
        QCOMPARE(confirm->geometry(), QRect(100, 110, 90, 24));
        QVERIFY(confirm->styleSheet().contains("WarningDialog/Confirm.png"));
    }
}

void Texts(Maker make, const QString &notice, int language, const QString &message, const QString &confirm)
{
    QVERIFY(!message.isEmpty());
    const auto textsAre = [&message, &confirm](const QDialog *dialog) {
        QCOMPARE(FindNamed<QLabel>(dialog, "label")->text(), message);
        if (!confirm.isEmpty())
            QCOMPARE(FindNamed<QToolButton>(dialog, "NewHong")->text(), confirm);
    };
    LanguageState::Use(language);
    const std::unique_ptr<QDialog> dialog = make(notice);
    textsAre(dialog.get());
    // A failed compare left only the lambda; without this check the second half would run on after
    // a failure.
    if (QTest::currentTestFailed())
        return;

    LanguageState::Use(0);
    // Built under language 0 and then told of the switch by the signal, so a notice that sets its
    // texts only at construction fails here, unless language is 0 too.
    const std::unique_ptr<QDialog> english = make(notice);
    PostMsg::GetInstance()->EmitSigAllLanguage(language);
    textsAre(english.get());
}

void EndedBy(QDialog *dialog, const QString &button)
{
    ModalAnswerer answerer(button.isEmpty() ? ModalAnswerer::Key(Qt::Key_Escape) : ModalAnswerer::Click(button));
    ModalRunner::Run(dialog);
    // A second dialog run through ModalRunner meanwhile would add its own record and fail this.
    QCOMPARE(answerer.Records().size(), 1);
    QVERIFY(answerer.Records().constFirst().closedItself);
    QVERIFY(!dialog->isVisible());
}

} // namespace NoticeChecks
