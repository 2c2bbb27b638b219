#include <QTest>

#include "ProgramFolder.h"
#include "core/files/AppPaths.h"
#include "core/language/LanguageLoader.h"
#include "core/language/LanguageTables.h"
#include "core/language/LanguageText.h"

// How the language files are walked into the tables, shown on small files
// under fixtures/language/walker/<case>/Language/.
class TestLanguageWalker : public QObject
{
    Q_OBJECT

private:
    LanguageTables tables;
    CompanyInfo company;

    void Load(const QString &fixtureCase)
    {
        AppPaths::SetProgramDir(ProgramFolder::Fixtures() + QStringLiteral("/language/walker/") + fixtureCase);
        // Some cases leave a file out on purpose; each test checks the tables.
        (void)LanguageLoader(tables, company).LoadLanguageData();
    }

    // Every text of every table for one language, to show what was stored nowhere.
    QStringList AllTexts(int index) const
    {
        QStringList texts;
        for (const QString &name : tables.TableNames())
            texts += tables.FindTable(name)->value(index).values();
        for (const LanguagePair &pair : tables.receiverStatusTexts.value(index))
            texts << pair.first << pair.second;
        return texts;
    }

private slots:
    void cleanup() { AppPaths::SetProgramDir(QString()); }

    void sectionAndModeCarryIntoTheNextFile()
    {
        Load(QStringLiteral("carry"));
        QCOMPARE(LanguageText(tables.homeTexts, 0, QStringLiteral("Exit")), QStringLiteral("Exit"));
        // zh-CN.json names neither mode nor section: "mouse" and "home" of en.json hold.
        QCOMPARE(LanguageText(tables.homeTexts, 1, QStringLiteral("Exit")), QStringLiteral("退出"));
        // ru.json's "keyboard" and "update" (sorted before "newTips") hold for its top-level text.
        QCOMPARE(LanguageText(tables.keyboardUpdateTexts, 2, QStringLiteral("newTips")),
                 QStringLiteral("Прошивка актуальна"));
    }

    void keyboardIsVisitedBeforeMouse()
    {
        Load(QStringLiteral("sorted"));
        // The file lists "mouse" first; "keyboard" is walked first all the same,
        // and keyboard mode has no home table.
        QCOMPARE(tables.homeTexts.at(0).values(QStringLiteral("Exit")), QStringList{QStringLiteral("E")});
        QVERIFY(!AllTexts(0).contains(QStringLiteral("K")));
    }

    void sectionKeysSwitchAtAnyDepth()
    {
        Load(QStringLiteral("sections"));
        const LanguageMap home = {{QStringLiteral("About"), QStringLiteral("A")},
                                  {QStringLiteral("Exit"), QStringLiteral("second")},
                                  {QStringLiteral("Zoo"), QStringLiteral("Z")}};
        // "Zoo" sorts before "key" (upper case first); "key" and the members after it land in keyTexts.
        QCOMPARE(tables.homeTexts.at(0), home);
        const LanguageMap key = {{QStringLiteral("key"), QStringLiteral("K")}, {QStringLiteral("later"), QStringLiteral("L")}};
        QCOMPARE(tables.keyTexts.at(0), key);
        // "macro" deep inside "light" switches the section, and the switch outlives the object holding it.
        const LanguageMap macro = {{QStringLiteral("inner"), QStringLiteral("I")},
                                   {QStringLiteral("zeta"), QStringLiteral("after the group")}};
        QCOMPARE(tables.macroTexts.at(0), macro);
        QVERIFY(tables.lightTexts.at(0).isEmpty());
        // Before any section nothing is stored; an empty string is not stored.
        QVERIFY(!AllTexts(0).contains(QStringLiteral("no section yet")));
        QVERIFY(!tables.homeTexts.at(0).contains(QStringLiteral("Blank")));
    }

    void optionKeysAndInsertion()
    {
        Load(QStringLiteral("options"));
        const LanguageMap rates = tables.reportRateOptions.at(0);
        // The number 8 gives the key "8"; the string "8" and a missing field give "0".
        QCOMPARE(rates.values(QStringLiteral("8")), (QStringList{QStringLiteral("second eight"), QStringLiteral("number")}));
        QCOMPARE(rates.values(QStringLiteral("0")), (QStringList{QStringLiteral("missing"), QStringLiteral("string")}));
        QCOMPARE(LanguageText(tables.reportRateOptions, 0, QStringLiteral("8")), QStringLiteral("second eight"));
        // Children nest to any depth; elements that are not objects are skipped.
        QCOMPARE(rates.value(QStringLiteral("16")), QStringLiteral("nested"));
        QCOMPARE(rates.value(QStringLiteral("32")), QStringLiteral("child"));
        QCOMPARE(rates.value(QStringLiteral("64")), QStringLiteral("grandchild"));
        QCOMPARE(rates.size(), 7);
        // A walk meets the entry read last first among equal keys.
        QCOMPARE(rates.constBegin().value(), QStringLiteral("missing"));

        QCOMPARE(tables.lightModeOptions.at(0).values(QStringLiteral("1")), QStringList{QStringLiteral("second")});

        QCOMPARE(LanguageLabels(tables.keyOptions, 0, QStringLiteral("0x0100")),
                 (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
        // A text key that is a JSON number reads as the empty text.
        QCOMPARE(LanguageText(tables.keyOptions, 0, QString()), QStringLiteral("numeric"));
        QVERIFY(!tables.keyOptions.at(0).contains(QStringLiteral("256")));

        const LanguagePairList pairs = {{QStringLiteral("O1"), QStringLiteral("I1")},
                                        {QStringLiteral("O2"), QStringLiteral("I2")},
                                        {QStringLiteral("O3"), QStringLiteral("I3")}};
        QCOMPARE(tables.receiverStatusTexts.at(0), pairs);
    }

    void optionTablesFollowNameAndMode()
    {
        Load(QStringLiteral("options"));
        const auto &functions = tables.keyboardKeyFunctionOptions;
        QCOMPARE(LanguageText(functions[0], 0, QStringLiteral("A")), QStringLiteral("type 0x00"));
        QCOMPARE(LanguageText(functions[4], 0, QStringLiteral("B")), QStringLiteral("type 0x05"));
        QCOMPARE(LanguageText(functions[7], 0, QStringLiteral("C")), QStringLiteral("type 0x0A"));
        int stored = 0;
        for (const LanguageTable &table : functions)
            stored += table.at(0).size();
        QCOMPARE(stored, 3);

        QCOMPARE(LanguageText(tables.keyboardReportRateOptions, 0, QStringLiteral("1")), QStringLiteral("keyboard rate"));
        const QStringList all = AllTexts(0);
        QVERIFY(!all.contains(QStringLiteral("type 0x04")));
        QVERIFY(!all.contains(QStringLiteral("wrong mode")));
        QVERIFY(!all.contains(QStringLiteral("wrong mode child")));
        QVERIFY(!all.contains(QStringLiteral("unknown")));
        QVERIFY(!all.contains(QStringLiteral("unknown child")));
    }

    void unreadableFileKeepsItsEmptyEntry()
    {
        // en.json is missing, zh-CN.json is not valid JSON, ru.json is fine.
        Load(QStringLiteral("missing"));
        for (const QString &name : tables.TableNames())
            QCOMPARE(tables.FindTable(name)->size(), languageCount);
        QCOMPARE(tables.receiverStatusTexts.size(), languageCount);
        QVERIFY(tables.homeTexts.at(0).isEmpty());
        QVERIFY(tables.homeTexts.at(1).isEmpty());
        QCOMPARE(LanguageText(tables.homeTexts, 2, QStringLiteral("Exit")), QStringLiteral("Выход"));
        // No fallback to another language.
        QCOMPARE(LanguageText(tables.homeTexts, 0, QStringLiteral("Exit")), QString());
    }

    void loadingAgainReplacesTheTables()
    {
        Load(QStringLiteral("carry"));
        Load(QStringLiteral("carry"));
        QCOMPARE(tables.homeTexts.size(), languageCount);
        QCOMPARE(LanguageText(tables.homeTexts, 1, QStringLiteral("Exit")), QStringLiteral("退出"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageWalker)
#include "tst_languagewalker.moc"
