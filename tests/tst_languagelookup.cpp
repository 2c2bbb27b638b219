/*
 * Exercises the lookup functions on small tables built in the tests, away from any language file.
 * Some tests pass a table of their own, while others fill the program-wide tables that the lookups
 * read by themselves. The latter must add empty languages before writing to an entry, since the
 * tables start without any. The cleanup after each test empties the shared state again, so no test
 * depends on what another one stored.
 */
#include "CoreGlobalsScope.h"
#include "LanguageMisses.h"
#include "ScopedFlag.h"

#include <QTest>

#include "core/language/LanguageTables.h"
#include "core/language/LanguageText.h"

// Reading the tables: language index bounds, missing keys and positions,
// the lookups of a key a loaded language lacks, the company texts and the
// mouse-button names.
class TestLanguageLookup : public QObject
{
    Q_OBJECT

private:
    // One key with a different text in each language, so the text that comes back tells which
    // language was read.
    static LanguageTable ThreeLanguages()
    {
        LanguageTable table(languageCount);
        table[0].insert(QStringLiteral("OK"), QStringLiteral("OK"));
        table[1].insert(QStringLiteral("OK"), QStringLiteral("确定"));
        // These are Cyrillic letters. They look like the English text but compare unequal to it,
        // which keeps the Russian and English results apart.
        table[2].insert(QStringLiteral("OK"), QStringLiteral("ОК"));
        return table;
    }

private slots:
    // Qt Test calls this after each data row as well as after each plain test. The language index
    // and the tables are program-wide, so a row that used index 57 would otherwise leave it to the
    // next test.
    void cleanup()
    {
        LanguageState::Reset();
        LanguageState::ClearTables();
    }

    void indexOutsideTheLanguagesReadsEnglish_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << 0 << "OK";
        QTest::newRow("Chinese") << 1 << "确定";
        QTest::newRow("Russian") << 2 << "ОК";
        QTest::newRow("one past the end") << 3 << "OK";
        QTest::newRow("hand-edited index") << 57 << "OK";
        QTest::newRow("negative") << -1 << "OK";
    }

    void indexOutsideTheLanguagesReadsEnglish()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        const LanguageTable table = ThreeLanguages();
        QCOMPARE(LanguageText(table, index, QStringLiteral("OK")), expected);
        // The overload without an index takes the language chosen here. The index is stored
        // unchanged, so the fall back to English has to happen at each lookup and not when the
        // language is set.
        LanguageState::Use(index);
        QCOMPARE(LanguageText(table, QStringLiteral("OK")), expected);
        QCOMPARE(languageIndex, index); // kept as given
    }

    void missingEntriesReadEmpty()
    {
        const LanguageTable table = ThreeLanguages();
        QCOMPARE(LanguageText(table, 1, QStringLiteral("Cancel")), QString());
        // Before anything is loaded the tables have no entries at all.
        QCOMPARE(LanguageText(LanguageTable(), 2, QStringLiteral("OK")), QString());
        // homeTexts is the program's own table, still without entries at this point because
        // cleanup clears it after each test.
        QCOMPARE(LanguageText(homeTexts, QStringLiteral("OK")), QString());
        QCOMPARE(ReceiverStatusText(0, 0), LanguagePair());
    }

    // A lookup of a key that a loaded language lacks is told, whichever
    // reading makes it; it still reads empty. A language not loaded, a key
    // the language holds and a position past its texts are no such lookup.
    void lookupsOfALackedKeyAreTold_data()
    {
        QTest::addColumn<QString>("table"); // "own" or "homeTexts"
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reading"); // "text", "labels" (joined), "label 1"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("told");
        // A table that is not one of the program's has no name to report, so the report shows this
        // phrase in place of one.
        const QStringList cancel{QStringLiteral("(a table of its own) Cancel")};
        QTest::newRow("text") << "own" << 1 << "Cancel" << "text" << "" << cancel;
        QTest::newRow("labels") << "own" << 2 << "Cancel" << "labels" << "" << cancel;
        QTest::newRow("label") << "own" << 0 << "Cancel" << "label 1" << "" << cancel;
        // Index 9 is read as English, and the English entry holds only "OK". The lookup therefore
        // counts as a miss of a loaded language, not as one of an unknown language.
        QTest::newRow("index read as English") << "own" << 9 << "Cancel" << "text" << "" << cancel;
        QTest::newRow("program table by name") << "homeTexts" << 0 << "Cancle" << "text" << ""
                                               << QStringList{QStringLiteral("homeTexts Cancle")};
        QTest::newRow("held key") << "own" << 1 << "OK" << "text" << "确定" << QStringList();
        QTest::newRow("position past the texts") << "own" << 1 << "OK" << "label 1" << "" << QStringList();
        // homeTexts has an entry for language 1, but the test puts a text into language 0 alone.
        // The empty entry counts as not loaded, so nothing is told.
        QTest::newRow("language not loaded") << "homeTexts" << 1 << "Cancel" << "text" << "" << QStringList();
    }

    void lookupsOfALackedKeyAreTold()
    {
        QFETCH(QString, table);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, reading);
        QFETCH(QString, text);
        QFETCH(QStringList, told);
        const LanguageTable own = ThreeLanguages();
        // The entries must exist before homeTexts[0] is written, as indexing does not create them.
        // Only English then gets a text, which makes it the one loaded language of homeTexts.
        LanguageState::AddEmptyLanguages(languageCount);
        homeTexts[0].insert(QStringLiteral("OK"), QStringLiteral("OK"));
        const LanguageTable &read = table == QLatin1String("own") ? own : homeTexts;

        // Created after the tables are filled and just before the reading, so that the keys
        // compared below come from that one lookup.
        const LanguageMisses::Expected misses;
        QString readText;
        if (reading == QLatin1String("text"))
            readText = LanguageText(read, index, key);
        else if (reading == QLatin1String("labels"))
            readText = LanguageLabels(read, index, key).join(QLatin1Char('|'));
        else
            readText = LanguageLabel(read, index, key, 1);
        QCOMPARE(readText, text);
        QCOMPARE(misses.Keys(), told);
    }

    // Equal keys are held with the newest first, so position 0 is the text inserted last and
    // position 2 the one inserted first. With three texts, 3 and -1 lie just outside the range and
    // read empty.
    void labelsByPosition()
    {
        LanguageTable table(1);
        table[0].insert(QStringLiteral("0x0100"), QStringLiteral("first read"));
        table[0].insert(QStringLiteral("0x0100"), QStringLiteral("second read"));
        table[0].insert(QStringLiteral("0x0100"), QStringLiteral("last read"));
        QCOMPARE(LanguageText(table, 0, QStringLiteral("0x0100")), QStringLiteral("last read"));
        QCOMPARE(LanguageLabel(table, 0, QStringLiteral("0x0100"), 0), QStringLiteral("last read"));
        QCOMPARE(LanguageLabel(table, 0, QStringLiteral("0x0100"), 2), QStringLiteral("first read"));
        QCOMPARE(LanguageLabel(table, 0, QStringLiteral("0x0100"), 3), QString());
        QCOMPARE(LanguageLabel(table, 0, QStringLiteral("0x0100"), -1), QString());
    }

    void receiverStatusByPosition()
    {
        // Two languages are added although the program knows more. That separates two cases below:
        // index 9 is no language and reads English, while index 2 is a language without an entry
        // and reads an empty pair.
        LanguageState::AddEmptyLanguages(2);
        receiverStatusTexts[0] = {{QStringLiteral("Mode 1: "), QStringLiteral("one")}};
        receiverStatusTexts[1] = {{QStringLiteral("模式1："), QStringLiteral("一")}};
        QCOMPARE(ReceiverStatusText(1, 0), LanguagePair(QStringLiteral("模式1："), QStringLiteral("一")));
        QCOMPARE(ReceiverStatusText(9, 0), LanguagePair(QStringLiteral("Mode 1: "), QStringLiteral("one")));
        QCOMPARE(ReceiverStatusText(0, 2), LanguagePair());
        QCOMPARE(ReceiverStatusText(2, 0), LanguagePair()); // no third entry loaded
    }

    void companyTextsWithoutEnglishSection()
    {
        // Net.xml without an English section: every item reads empty.
        for (int item = 0; item < 4; ++item)
            QCOMPARE(CompanyInfoText(item), QString());
        // The lookup reads the first record alone. Item 1 is its second text, item 2 lies past its
        // end, and "Unused" in the second record is not used to fill the gap.
        const ScopedValue company(companyInfo,
                                  CompanyInfo{{QStringLiteral("Name"), QStringLiteral("名称")}, {QStringLiteral("Unused")}});
        QCOMPARE(CompanyInfoText(1), QStringLiteral("名称"));
        QCOMPARE(CompanyInfoText(2), QString());
        QCOMPARE(companyTexts.size(), 2); // the same records under the settings page's name
    }

    void mouseButtonNamesFollowTheLanguage()
    {
        LanguageState::AddEmptyLanguages(2);
        const QStringList chinese = {QStringLiteral("左键"), QStringLiteral("右键"), QStringLiteral("中键"),
                                     QStringLiteral("前进键"), QStringLiteral("后退键")};
        // The keys start at 2, so the list runs from left at "2" through right, middle and forward
        // to back at "6".
        for (int i = 0; i < chinese.size(); ++i)
            insertEventOptions[1].insert(QString::number(i + 2), chinese.at(i));

        SetMouseButtonNames(1);
        QCOMPARE((QStringList{leftButtonName, rightButtonName, middleButtonName, forwardButtonName, backButtonName}),
                 chinese);
        // English has an entry here but no texts. The name must become empty, which shows that a
        // switch overwrites the earlier Chinese name and does not keep it.
        SetMouseButtonNames(0);
        QCOMPARE(leftButtonName, QString());
    }
};

QTEST_GUILESS_MAIN(TestLanguageLookup)
#include "tst_languagelookup.moc"
