/*
 * Checks the language files in the source tree by loading them once and reading the result from
 * many sides. initTestCase points the program directory at the source data and fills one shared
 * set of tables, which the tests then read without changing. Several tests flatten a language into
 * a map from place to text, so that two languages, or two ways of loading one, can be compared
 * directly. Others open the JSON again and set it against the tables, so the program directory has
 * to stay in place until the last test has run.
 */
#include <QTest>

#include "ProgramFolder.h"
#include "core/files/AppPaths.h"
#include "core/language/LanguageFileWalker.h"
#include "core/language/LanguageLoader.h"
#include "core/language/LanguageTables.h"
#include "core/language/LanguageText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// The shipped language files of data/Language: complete, translated, and laid
// out the way the walkers read them.
class TestLanguageFiles : public QObject
{
    Q_OBJECT

private:
    LanguageTables tables;
    CompanyInfo company;

    // Serves layoutMatchesTheWalker twice: as the sections a mode may hold, and as names that no
    // text key may take. A new section in the files has to be added here, or that test fails.
    static QStringList SectionNames()
    {
        return {QStringLiteral("AdvancedSettings"), QStringLiteral("Settings"), QStringLiteral("common"),
                QStringLiteral("home"), QStringLiteral("infoTips"), QStringLiteral("key"),
                QStringLiteral("light"), QStringLiteral("macro"), QStringLiteral("pair"),
                QStringLiteral("sensor"), QStringLiteral("update")};
    }

    // "home" under "mouse" is homeTexts, "update" under "keyboard" keyboardUpdateTexts.
    static QString TextTableName(const QString &mode, const QString &section)
    {
        if (mode == QLatin1String("keyboard"))
            return mode + section.left(1).toUpper() + section.mid(1) + QStringLiteral("Texts");
        // Lowering the first letter matters for the capitalised sections: "AdvancedSettings" gives
        // advancedSettingsTexts, while "home" is unchanged.
        return section.left(1).toLower() + section.mid(1) + QStringLiteral("Texts");
    }

    // Every text of the tables with where it stands, one language.
    static QMap<QString, QString> Texts(const LanguageTables &from, int index)
    {
        // The position is part of the map key, as in "homeTexts Exit 0". Several texts under one
        // key thus stay apart, and a language with fewer of them shows up as a difference in the
        // keys alone.
        QMap<QString, QString> texts;
        for (const QString &name : from.TableNames()) {
            // The names come from the same object, so FindTable has a table for each. An index
            // past the loaded languages gives an empty map here, not a failed access.
            const LanguageMap entry = from.FindTable(name)->value(index);
            for (const QString &key : entry.uniqueKeys()) {
                const QStringList labels = entry.values(key);
                for (int position = 0; position < labels.size(); ++position)
                    texts.insert(name + QLatin1Char(' ') + key + QLatin1Char(' ') + QString::number(position),
                                 labels.at(position));
            }
        }
        // These texts are a list of pairs, not a keyed map, so they are walked apart. Each pair
        // adds two entries: three pairs give six, numbered 0 to 2 under "option" and "info".
        const LanguagePairList pairs = from.receiverStatusTexts.value(index);
        for (int position = 0; position < pairs.size(); ++position) {
            texts.insert(QStringLiteral("receiverStatusTexts option ") + QString::number(position), pairs.at(position).first);
            texts.insert(QStringLiteral("receiverStatusTexts info ") + QString::number(position), pairs.at(position).second);
        }
        return texts;
    }

    // Letters that stay Latin in every language: names, units and tags.
    static bool HasWords(QString english)
    {
        // Tags go first, since the letters of a tag name would otherwise count as words. "<b>800
        // DPI</b>" becomes "800 DPI", then "800 ", and has no words; "DPI stage" keeps "stage" and
        // has some.
        english.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        english.remove(QRegularExpression(QStringLiteral("\\b(DPI|LOD|LP|HP|Corded|20K)\\b")));
        return english.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
    }

private slots:
    // The directory must be set before the load, which finds its files through it. When this check
    // fails, Qt Test runs none of the test functions, so they can rely on filled tables.
    void initTestCase()
    {
        AppPaths::SetProgramDir(ProgramFolder::SourceData());
        QVERIFY(LanguageLoader(tables, company).LoadLanguageData());
    }

    void cleanupTestCase() { AppPaths::SetProgramDir(QString()); }

    // Makes one row per line of the fixture, written as a table, a key and an optional count. A
    // line "homeTexts Exit" asks for at least one text; a third field of 3 would ask for three.
    void usedKeysHaveTexts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");

        QFile list(ProgramFolder::Fixtures() + QStringLiteral("/language/used_keys.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        int lineNumber = 0;
        while (!list.atEnd()) {
            const QString line = QString::fromUtf8(list.readLine()).trimmed();
            // Counted before blank lines and # lines are skipped, so the number in a failure
            // message is the line's true place in the list.
            ++lineNumber;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(fields.size() == 2 || fields.size() == 3, qPrintable(QStringLiteral("line %1").arg(lineNumber)));
            QTest::addRow("%s %s", qPrintable(fields.at(0)), qPrintable(fields.at(1)))
                << fields.at(0) << fields.at(1) << fields.value(2, QStringLiteral("1")).toInt();
        }
    }

    void usedKeysHaveTexts()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(int, count);

        for (int index = 0; index < languageCount; ++index) {
            QStringList texts;
            if (table == QLatin1String("receiverStatusTexts")) {
                // For this table the key is a position in the list: "2" means the third pair. A
                // position past the end gives an empty pair, which adds no text and so fails the
                // count.
                const LanguagePair pair = tables.receiverStatusTexts.at(index).value(key.toInt());
                if (!pair.first.isEmpty() && !pair.second.isEmpty())
                    texts << pair.first;
            } else {
                const LanguageTable *found = tables.FindTable(table);
                QVERIFY2(found, "no such table");
                texts = found->at(index).values(key);
                // Blank texts are dropped before counting, so a key with three entries, one of
                // them empty, counts as two.
                texts.removeAll(QString());
            }
            QVERIFY2(texts.size() >= count,
                     qPrintable(QStringLiteral("%1 text(s) in %2").arg(texts.size()).arg(LanguageLoader::LanguageFilePath(index))));
        }
    }

    void noTextIsEmptyAndEveryLanguageHasTheSameKeys()
    {
        const QMap<QString, QString> english = Texts(tables, 0);
        // Without this, empty tables would pass: all the key lists would be equal and the inner
        // loop would have nothing to check.
        QVERIFY(!english.isEmpty());
        // English is compared with itself too, because the check for empty texts must cover it as
        // well.
        for (int index = 0; index < languageCount; ++index) {
            const QMap<QString, QString> texts = Texts(tables, index);
            QCOMPARE(texts.keys(), english.keys());
            for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
                QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        }
    }

    void translationsUseTheirScript_data()
    {
        // English has no row because it is the reference: its texts decide which translations are
        // checked.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("letters");
        QTest::newRow("Russian") << 2 << "\\p{Cyrillic}";
        QTest::newRow("Simplified Chinese") << 1 << "\\p{Han}";
    }

    void translationsUseTheirScript()
    {
        QFETCH(int, index);
        QFETCH(QString, letters);
        const QRegularExpression script(letters);
        const QMap<QString, QString> english = Texts(tables, 0);
        const QMap<QString, QString> translated = Texts(tables, index);
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            // One letter of the script is enough, so a translation may keep Latin names beside it.
            // A key the translation lacks reads as empty, matches nothing and fails.
            if (HasWords(it.value()))
                QVERIFY2(translated.value(it.key()).contains(script),
                         qPrintable(it.key() + QStringLiteral(": ") + translated.value(it.key())));
        }
    }

    // The running-instance notice reads each file on its own, so no file may
    // lean on the mode or section that the file before it left.
    void filesStandOnTheirOwn()
    {
        for (int index = 0; index < languageCount; ++index) {
            LanguageTables alone;
            // The entry for the one language is added before the walker runs, and it becomes index
            // 0. That is why the comparison below sets index 0 of these tables against the file's
            // own index in the shared ones.
            alone.AddLanguage();
            LanguageFileWalker walker(alone);
            QVERIFY(walker.ReadLanguageJson(LanguageLoader::LanguageFilePath(index)));
            QCOMPARE(Texts(alone, 0), Texts(tables, index));
        }
    }

    // Modes hold sections, sections hold texts and option lists, and no text
    // key is a mode or section name, so every text lands in its section's table.
    void layoutMatchesTheWalker()
    {
        const QStringList sections = SectionNames();
        for (int index = 0; index < languageCount; ++index) {
            const QString path = LanguageLoader::LanguageFilePath(index);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
            // Invalid JSON gives an empty object here, which the comparison of the mode names then
            // turns down.
            const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
            // QJsonObject returns its keys sorted, so this order holds however the file lists its
            // modes.
            QCOMPARE(root.keys(), (QStringList{QStringLiteral("keyboard"), QStringLiteral("mouse")}));
            for (const QString &mode : root.keys()) {
                const QJsonObject modeObject = root.value(mode).toObject();
                for (const QString &section : modeObject.keys()) {
                    QVERIFY2(sections.contains(section), qPrintable(path + QLatin1Char(' ') + section));
                    const LanguageTable *table = tables.FindTable(TextTableName(mode, section));
                    QVERIFY2(table, qPrintable(mode + QLatin1Char('/') + section));
                    const QJsonObject sectionObject = modeObject.value(section).toObject();
                    for (const QString &key : sectionObject.keys()) {
                        const QString where = path + QLatin1Char(' ') + mode + QLatin1Char('/') + section + QLatin1Char('/') + key;
                        const QJsonValue value = sectionObject.value(key);
                        QVERIFY2(value.isString() || value.isArray(), qPrintable(where));
                        if (!value.isString())
                            continue;
                        // The walker takes such a key as a switch of section or mode wherever it
                        // stands. A text named "light" inside "home" would send itself and the
                        // members after it to another table.
                        QVERIFY2(!sections.contains(key) && key != QLatin1String("keyboard") && key != QLatin1String("mouse"),
                                 qPrintable(where));
                        // Reading the text back through the lookup shows both that it was stored
                        // in this table and that no later text replaced it under the same key.
                        QCOMPARE(LanguageText(*table, index, key), value.toString());
                    }
                }
            }
        }
    }

    // Macro events are told from delays by "ms" and named by these texts.
    void mouseButtonNamesAreDistinctEventNames()
    {
        for (int index = 0; index < languageCount; ++index) {
            QStringList names;
            for (int key = 2; key <= 6; ++key)
                names << LanguageText(tables.insertEventOptions, index, QString::number(key));
            // removeDuplicates returns how many entries it took out, so 0 means that all five
            // differ. Two missing names would both read empty and be caught here as well.
            QCOMPARE(names.removeDuplicates(), 0);
            for (const QString &name : names)
                QVERIFY2(!name.contains(QLatin1String("ms")), qPrintable(name));
        }
    }

    // The time lists (sensor performance, advanced sleep time) store codes in
    // tens of seconds: each item's text names exactly its code's duration.
    void timeOptionsNameTheirDuration_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("English") << 0 << "s" << "min";
        QTest::newRow("Simplified Chinese") << 1 << "秒" << "分钟";
        QTest::newRow("Russian") << 2 << "с" << "мин";
    }

    void timeOptionsNameTheirDuration()
    {
        QFETCH(int, index);
        QFETCH(QString, seconds);
        QFETCH(QString, minutes);
        // A number, at most one space, then a unit without spaces. A bare "30" still matches, as 3
        // with the unit "0", and is turned down by the unit check below.
        const QRegularExpression duration(QStringLiteral("^(\\d+) ?(\\S+)$"));
        const LanguageMap &options = tables.performanceOptions.at(index);
        const QStringList codes = {"1", "3", "6", "12", "18", "30", "60", "90"};
        for (const QString &code : codes) {
            // A code without an option reads as empty text, which the pattern does not match, so a
            // missing item fails too.
            const QString text = options.value(code);
            const QRegularExpressionMatch match = duration.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(code + QStringLiteral(": ") + text));
            const QString unit = match.captured(2);
            QVERIFY2(unit == seconds || unit == minutes, qPrintable(code + QStringLiteral(": ") + text));
            // Both sides are brought to seconds. Code 6 stands for 60, so "1 min" passes as 1 *
            // 60; code 90 stands for 900, which is "15 min".
            const int shown = match.captured(1).toInt() * (unit == minutes ? 60 : 1);
            QVERIFY2(shown == code.toInt() * 10, qPrintable(code + QStringLiteral(": ") + text));
        }
    }

    void companyRecordIsComplete()
    {
        // The sizes are checked in this order because at(0) needs a record to exist, and a failed
        // QCOMPARE leaves the test at once.
        QCOMPARE(company.size(), 1);
        QCOMPARE(company.at(0).size(), 4);
        for (const QString &text : company.at(0))
            QVERIFY(!text.isEmpty());
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
