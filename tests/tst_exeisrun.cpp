#include <QTest>

#include "LanguageMisses.h"
#include "ProgramFolder.h"
#include "SandboxHome.h"
#include "core/files/AppPaths.h"
#include "core/language/LanguageLoader.h"
#include "core/files/MacroIniStore.h"
#include "core/device/PostMsg.h"
#include "widgets/ExeIsRun.h"

#include <QLabel>
#include <QToolButton>

namespace {
const QString formLabel = "Confirm Delete";
const QString formButton = "确定";

QString LabelOf(const ExeIsRun &notice)
{
    return notice.findChild<QLabel *>("label")->text();
}

QString ButtonOf(const ExeIsRun &notice)
{
    return notice.findChild<QToolButton *>("NewHong")->text();
}

// The language in Macro.ini of the sandbox; an empty text leaves none.
void StoreLanguage(const SandboxHome &home, const QString &language)
{
    QVERIFY(QDir().mkpath(home.UserDir()));
    if (!language.isEmpty())
        QVERIFY(MacroIniStore::GetInstance()->WriteValue("Language", "Language", language));
}
} // namespace

// The running-copy notice reads Macro.ini and the language file itself: it is
// shown before the program's language tables exist.
class TestExeIsRun : public QObject
{
    Q_OBJECT

    // The program's own tables, loaded here only to compare with.
    LanguageTables tables;
    CompanyInfo company;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
        QVERIFY(LanguageLoader(tables, company).LoadLanguageData());
    }

    void cleanup()
    {
        ProgramFolder::UseBuilt();
    }

    void textsOfTheLanguageInMacroIni_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("language"); // -1: the form's texts
        QTest::newRow("English") << "0" << 0;
        QTest::newRow("Simplified Chinese") << "1" << 1;
        QTest::newRow("Russian") << "2" << 2;
        QTest::newRow("none stored") << "" << 0;
        QTest::newRow("not a number") << "two" << 0;
        QTest::newRow("no such language") << "5" << -1;
        QTest::newRow("negative") << "-1" << -1;
    }

    void textsOfTheLanguageInMacroIni()
    {
        QFETCH(QString, stored);
        QFETCH(int, language);
        SandboxHome home;
        StoreLanguage(home, stored);
        ExeIsRun notice;

        if (language < 0) {
            QCOMPARE(LabelOf(notice), formLabel);
            QCOMPARE(ButtonOf(notice), formButton);
            notice.ShowStopRecordFirst();
            QCOMPARE(LabelOf(notice), QString());
            return;
        }
        const QString onRun = LanguageText(tables.homeTexts, language, "OnRun");
        QVERIFY(!onRun.isEmpty());
        QCOMPARE(LabelOf(notice), onRun);
        QCOMPARE(ButtonOf(notice), LanguageText(tables.commonTexts, language, "OK"));

        notice.ShowSelectMacroFirst();
        QCOMPARE(LabelOf(notice), LanguageText(tables.macroTexts, language, "DialogSelectMacroFirst"));
        notice.ShowStopRecordFirst();
        QCOMPARE(LabelOf(notice), LanguageText(tables.macroTexts, language, "DialogStopRecordFirst"));
        QVERIFY(!LabelOf(notice).isEmpty());
    }

    // The reader's rules, on small language files: only the "mouse" part,
    // the last section name met at any depth, keys in sorted order, empty
    // texts skipped; a file that is missing, broken or an array gives nothing.
    void readerRules_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("selectMacroFirst");
        QTest::addColumn<QString>("stopRecordFirst");
        QTest::newRow("keyboard part never read")
            << "keyboard_only" << formLabel << formButton << QString() << QString();
        QTest::newRow("keyboard met inside the mouse part")
            << "keyboard_inside_mouse" << formLabel << formButton << QString() << QString();
        QTest::newRow("section met deeper holds")
            << "section_at_depth" << "Running, found under bbb" << "Fine" << "Pick a macro" << "Stop the recording";
        QTest::newRow("sorted keys, last wins") << "sorted_keys" << "Running, from zeta" << formButton << QString()
                                                << QString();
        QTest::newRow("empty text") << "empty_onrun" << formLabel << "Fine" << QString() << QString();
        QTest::newRow("missing file") << "missing" << formLabel << formButton << QString() << QString();
        QTest::newRow("broken file") << "broken" << formLabel << formButton << QString() << QString();
        QTest::newRow("array document") << "root_array" << formLabel << formButton << QString() << QString();
    }

    void readerRules()
    {
        QFETCH(QString, folder);
        QFETCH(QString, label);
        QFETCH(QString, button);
        QFETCH(QString, selectMacroFirst);
        QFETCH(QString, stopRecordFirst);
        SandboxHome home;
        StoreLanguage(home, "0");
        AppPaths::SetProgramDir(ProgramFolder::Fixtures() + "/exeisrun/" + folder);
        // The folders' language files hold only some of the notice's keys.
        const LanguageMisses::Expected partialFiles;
        ExeIsRun notice;

        QCOMPARE(LabelOf(notice), label);
        QCOMPARE(ButtonOf(notice), button);
        notice.ShowSelectMacroFirst();
        QCOMPARE(LabelOf(notice), selectMacroFirst);
        notice.ShowStopRecordFirst();
        QCOMPARE(LabelOf(notice), stopRecordFirst);
    }

    // The program's language change does not reach this notice; only its own
    // signal, which nothing in the program emits, does.
    void followsOnlyItsOwnLanguageSignal()
    {
        SandboxHome home;
        StoreLanguage(home, "0");
        ExeIsRun notice;
        PostMsg::GetInstance()->EmitSigAllLanguage(2);
        QCOMPARE(LabelOf(notice), LanguageText(tables.homeTexts, 0, "OnRun"));
        PostMsg::GetInstance()->EmitSigChangeLanguage(2);
        QCOMPARE(LabelOf(notice), LanguageText(tables.homeTexts, 2, "OnRun"));
        QCOMPARE(ButtonOf(notice), LanguageText(tables.commonTexts, 2, "OK"));
    }
};

QTEST_MAIN(TestExeIsRun)
#include "tst_exeisrun.moc"
