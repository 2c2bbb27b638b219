// The firmware warning notice: every way out closes it alike, its button
// follows the language while the caller's message stays, and it wears the
// notice look.

#include <QRegularExpression>
#include <QTest>

#include "CoreGlobalsScope.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "widgets/ModalRunner.h"
#include "settings/UpDateWarning.h"

#include <QLabel>
#include <QToolButton>

// Shows the real dialog and answers it as a user would: a ModalAnswerer is set up first,
// ModalRunner::Run then shows the notice, and the answerer's records tell how it closed and what
// it displayed. The tests of the button's text and of the look never run the dialog; they build it
// and read its child widgets by object name. The language is program-wide state, so cleanup resets
// it after each test function and data row.
class TestUpDateWarning : public QObject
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
    }

    void everyWayOutCloses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("confirm") << "NewHong" << 0;
        QTest::newRow("close") << "CloseButton" << 0;
        // An empty button name makes everyWayOutCloses send the key instead of clicking; in the
        // rows above, the key 0 is never used.
        QTest::newRow("Return") << QString() << int(Qt::Key_Return);
    }

    void everyWayOutCloses()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        UpDateWarning notice;
        notice.SetMessage("No mouse to upgrade was found.");
        ModalAnswerer answerer(button.isEmpty() ? ModalAnswerer::Key(key) : ModalAnswerer::Click(button));
        const int result = ModalRunner::Run(&notice);

        QCOMPARE(answerer.Records().size(), 1);
        QVERIFY(answerer.Records().first().closedItself);
        QCOMPARE(answerer.Records().first().text, QString("No mouse to upgrade was found."));
        // Callers cannot tell the ways apart.
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(notice.isHidden());
    }

    void theKeypadEnterIsNotBound()
    {
        UpDateWarning notice;
        ModalAnswerer answerer(ModalAnswerer::Key(Qt::Key_Enter));
        ModalRunner::Run(&notice);
        // Run returns here too, so the record has to tell whether the dialog closed by its own
        // doing.
        QVERIFY(!answerer.Records().first().closedItself);
    }

    void buttonFollowsTheLanguageMessageStays_data()
    {
        QTest::addColumn<int>("language");
        for (int language : {0, 1, 2})
            QTest::addRow("language %d", language) << language;
    }

    void buttonFollowsTheLanguageMessageStays()
    {
        QFETCH(int, language);
        LanguageState::Use(language);
        UpDateWarning notice;
        auto *confirm = notice.findChild<QToolButton *>("NewHong");
        auto *label = notice.findChild<QLabel *>("label");
        const QString message = LanguageText(homeTexts, language, "WiredMode");
        QVERIFY(!message.isEmpty());
        notice.SetMessage(message);
        QCOMPARE(confirm->text(), LanguageText(commonTexts, language, "OK"));

        // The remainder keeps the index within the three languages and always picks a different
        // one: 0 gives 1, 2 gives 0.
        const int other = (language + 1) % 3;
        PostMsg::GetInstance()->EmitSigAllLanguage(other);
        QCOMPARE(confirm->text(), LanguageText(commonTexts, other, "OK"));
        // Two languages with the same OK text would let a button that never changed pass the line
        // before.
        QVERIFY(confirm->text() != LanguageText(commonTexts, language, "OK"));
        QCOMPARE(label->text(), message);
    }

    void lookOfANotice()
    {
        UpDateWarning notice;
        QCOMPARE(notice.size(), QSize(300, 140));
        QVERIFY(notice.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(notice.windowFlags().testFlag(Qt::BypassWindowManagerHint));
        QVERIFY(notice.findChild<QWidget *>("WarningFrame")->styleSheet().contains("BackGround.png"));
        QVERIFY(notice.findChild<QWidget *>("NewHong")->styleSheet().contains("Confirm.png"));
        QVERIFY(notice.findChild<QWidget *>("CloseButton")->styleSheet().contains("CloseHover.png"));
        // A long message wraps inside the label.
        auto *label = notice.findChild<QLabel *>("label");
        QVERIFY(label->wordWrap());
        // Word wrap needs places to break, so a space follows each run of nine letters: 200
        // letters make 22 such runs and two left over.
        label->setText(QString(200, 'w').replace(QRegularExpression("(w{9})"), "\\1 "));
        QVERIFY(label->heightForWidth(label->width()) > label->fontMetrics().height());
    }
};

// The dialog is a widget, so this main has to create a full QApplication.
QTEST_MAIN(TestUpDateWarning)
#include "tst_updatewarning.moc"
