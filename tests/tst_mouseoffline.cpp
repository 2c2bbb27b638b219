/*
 * Checks the notice shown when the mouse stops answering: its text for each reason and language,
 * and how it closes. Reason and language are shared program state that must be set before the
 * notice is built, because it takes its texts from there; cleanup resets both. Two tests run the
 * notice modally and act from a callback while it is open, one by changing the language, the other
 * by reporting the mouse as back.
 */
#include <QTest>

#include "CoreGlobalsScope.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "core/language/LanguageText.h"
#include "shell/NoticeReasons.h"
#include "core/device/PostMsg.h"
#include "widgets/ContainReset.h"
#include "widgets/ModalRunner.h"
#include "shell/MouseOffLine.h"

#include <QLabel>
#include <QToolButton>

namespace {
QString LabelOf(const QDialog &notice)
{
    return notice.findChild<QLabel *>("label")->text();
}

QString ConfirmOf(const QDialog &notice)
{
    return notice.findChild<QToolButton *>("NewHong")->text();
}

QString ReasonText(int reason, int language)
{
    // Anything but 0 maps to the time-out text, so this serves reasons 0 and 1 only; the test of
    // reason 2 compares with a literal.
    return LanguageText(infoTipsTexts, language, reason == 0 ? "DialogOffline" : "TimeOut");
}
} // namespace

class TestMouseOffLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void cleanup()
    {
        LanguageState::Reset();
        FrameNoticeState::Reset();
    }

    void textOfTheReasonInEachLanguage_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("language");
        for (int reason : {0, 1}) {
            for (int language : {0, 1, 2})
                QTest::addRow("reason %d language %d", reason, language) << reason << language;
        }
    }

    void textOfTheReasonInEachLanguage()
    {
        QFETCH(int, reason);
        QFETCH(int, language);
        LanguageState::Use(language);
        FrameNoticeState::UseOfflineReason(reason);
        MouseOffLine notice;
        // Keeps two empty texts from passing as equal.
        QVERIFY(!ReasonText(reason, language).isEmpty());
        QCOMPARE(LabelOf(notice), ReasonText(reason, language));
        QCOMPARE(ConfirmOf(notice), LanguageText(commonTexts, language, "OK"));
    }

    void unknownReasonKeepsTheFormText()
    {
        FrameNoticeState::UseOfflineReason(2);
        MouseOffLine notice;
        // No text belongs to reason 2, so the label keeps what the form gave it, leading spaces
        // included, while the button is still translated.
        QCOMPARE(LabelOf(notice), QString("   The mouse is offline. Please move first"));
        QCOMPARE(ConfirmOf(notice), LanguageText(commonTexts, 0, "OK"));
    }

    // A language change while the notice is up gives the same reason's text
    // in the new language.
    void followsALanguageChangeWhileOpen()
    {
        FrameNoticeState::UseOfflineReason(1);
        MouseOffLine notice;
        QString shownAfterChange;
        ModalAnswerer answerer([&](QDialog *dialog) {
            PostMsg::GetInstance()->EmitSigAllLanguage(2);
            // Read before the click, while the notice is still open.
            shownAfterChange = LabelOf(*dialog);
            return ModalAnswerer::Click("NewHong")(dialog);
        });
        ModalRunner::Run(&notice);
        QCOMPARE(shownAfterChange, ReasonText(1, 2));
        QCOMPARE(ConfirmOf(notice), LanguageText(commonTexts, 2, "OK"));
        QVERIFY(answerer.Records().first().closedItself);
    }

    // A second offline report opens a second notice on top of the first;
    // the mouse answering again closes both, and no other notice.
    void mouseBackClosesEveryOpenOfflineNotice()
    {
        MouseOffLine first;
        MouseOffLine second;
        // A different dialog, open throughout, that shows the signal closes offline notices only.
        ContainReset question;
        question.show();
        // Called once per dialog: for the first it runs the second inside itself, and for the
        // second it sends the signal, which has to end both loops without a click.
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog == &first)
                return ModalRunner::Run(&second);
            PostMsg::GetInstance()->EmitSigCloseOffOnline();
            return ModalAnswerer::stayedOpen;
        });
        ModalRunner::Run(&first);

        // The inner dialog finishes first, so its record comes first.
        QCOMPARE(answerer.Records().size(), 2);
        QCOMPARE(answerer.Records().at(0).dialog, QString("MouseOffLine"));
        QVERIFY(answerer.Records().at(0).closedItself); // the second
        QVERIFY(answerer.Records().at(1).closedItself); // the first
        QVERIFY(!first.isVisible());
        QVERIFY(!second.isVisible());
        QVERIFY(question.isVisible());
    }
};

QTEST_MAIN(TestMouseOffLine)
#include "tst_mouseoffline.moc"
