/*
 * Builds four notice dialogs in the languages numbered 0 to 2 and compares what their widgets show
 * with the language tables. Kind pairs a dialog factory with the expected lookups, so one test
 * body serves three of the notices; the import failure notice and the caller's message have tests
 * of their own. The current language and the import result are process-wide state, set before a
 * dialog is built and reset in cleanup. Language changes for an open dialog are sent through the
 * PostMsg singleton.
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
#include "shell/InportFail.h"
#include "widgets/ModalRunner.h"
#include "shell/QuestiondialogB.h"
#include "shell/RePair.h"

#include <QLabel>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {
QString TextOf(const QDialog &notice, const QString &name)
{
    // The name must belong to a QLabel or a QToolButton of the notice, because the fallback below
    // dereferences what findChild returns and that is null for an unknown name.
    if (auto *label = notice.findChild<QLabel *>(name))
        return label->text();
    return notice.findChild<QToolButton *>(name)->text();
}

// A widget's text and the table entry it must show.
struct Lookup
{
    QString widget;
    const LanguageTable *table;
    QString key;
};

struct QuestionKind
{
    // A factory and not a finished dialog, so that the test can select the language before the
    // constructor runs. The caller owns the result.
    std::function<QDialog *()> make;
    QVector<Lookup> lookups;
};

QuestionKind Kind(const QString &notice)
{
    if (notice == "ContainReset")
        return {[] { return new ContainReset; },
                {{"label", &settingsTexts, "DialogRestore"}, {"OK", &commonTexts, "OK"}, {"Cancel", &commonTexts, "Cancel"}}};
    if (notice == "RePair")
        return {[] { return new RePair; },
                {{"label", &homeTexts, "Repair"}, {"OK", &commonTexts, "OK"}, {"Cancel", &commonTexts, "Cancel"}}};
    // Any other name ends here, so a misspelt notice would be tested as QuestiondialogB.
    return {[] { return new QuestiondialogB; }, {{"label", &homeTexts, "ErrorDevice"}}};
}
} // namespace

// ContainReset, RePair, QuestiondialogB and InportFail: their texts, and
// what the reset question does with a caller's message and with Return.
class TestConfirmNotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void cleanup()
    {
        // Runs after each data row as well, so no row inherits the language or import result of
        // the one before.
        LanguageState::Reset();
        FrameNoticeState::Reset();
    }

    void textsOfEachLanguage_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("language");
        for (const char *notice : {"ContainReset", "RePair", "QuestiondialogB"}) {
            for (int language : {0, 1, 2})
                QTest::addRow("%s %d", notice, language) << QString(notice) << language;
        }
    }

    void textsOfEachLanguage()
    {
        QFETCH(QString, notice);
        QFETCH(int, language);
        LanguageState::Use(language);
        const QuestionKind kind = Kind(notice);
        std::unique_ptr<QDialog> dialog(kind.make());
        for (const Lookup &lookup : kind.lookups) {
            const QString expected = LanguageText(*lookup.table, language, lookup.key);
            // Without this check, a missing table entry and a blank widget would compare as equal.
            QVERIFY(!expected.isEmpty());
            QCOMPARE(TextOf(*dialog, lookup.widget), expected);
        }
        // And again, in English, after a language change.
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
        // The dialog is the same object, so it has to react to the signal. Rows that start in
        // language 0 expect the same text twice; rows 1 and 2 show the switch.
        for (const Lookup &lookup : kind.lookups)
            QCOMPARE(TextOf(*dialog, lookup.widget), LanguageText(*lookup.table, 0, lookup.key));
    }

    void importFailureTextOfTheResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("language");
        for (int result : {0, 1, 2}) {
            for (int language : {0, 1, 2})
                QTest::addRow("result %d language %d", result, language) << result << language;
        }
    }

    void importFailureTextOfTheResult()
    {
        QFETCH(int, result);
        QFETCH(int, language);
        LanguageState::Use(language);
        // The notice takes no constructor argument, so the result is put in the shared state
        // first.
        FrameNoticeState::UseImportResult(result);
        InportFail notice;
        // Indexed by the result number: 1 gives DialogConfigError, 2 gives DialogEConfigMismatch.
        // Slot 0 just keeps the numbering aligned, since result 0 expects a fixed sentence in all
        // three languages.
        const QStringList keys = {QString(), "DialogConfigError", "DialogEConfigMismatch"};
        const QString expected = result == 0 ? QString("Config does not match the device")
                                             : LanguageText(keyTexts, language, keys.at(result));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(TextOf(notice, "label"), expected);
        QCOMPARE(TextOf(notice, "NewHong"), LanguageText(commonTexts, language, "OK"));
    }

    // The caller's message stays until the language changes; the question
    // then reads the reset text of the new language. Return still confirms.
    void messageStaysUntilTheLanguageChanges()
    {
        ContainReset notice;
        const QString message = "A newer receiver firmware is ready. Install it?";
        notice.SetMessage(message);
        QString shown;
        QString afterChange;
        // Installed before Run, so that it is in place when the dialog opens. It fills the two
        // strings by reference, and they are compared after Run has returned.
        ModalAnswerer answerer([&](QDialog *dialog) {
            shown = TextOf(*dialog, "label");
            PostMsg::GetInstance()->EmitSigAllLanguage(1);
            afterChange = TextOf(*dialog, "label");
            return ModalAnswerer::Key(Qt::Key_Return)(dialog);
        });
        ModalRunner::Run(&notice);

        QCOMPARE(shown, message);
        QCOMPARE(afterChange, LanguageText(settingsTexts, 1, "DialogRestore"));
        QVERIFY(answerer.Records().first().closedItself);
        QVERIFY(notice.answer);
    }
};

QTEST_MAIN(TestConfirmNotices)
#include "tst_confirmnotices.moc"
