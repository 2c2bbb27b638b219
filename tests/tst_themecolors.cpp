/*
 * Looks up colours by key in a fixture product directory and compares them with expected numbers,
 * first as a ready style string, then as separate channels read from a chosen offset. The program
 * directory is set once, before the first row runs. Each data function feeds its rows to the test
 * slot it shares a name with.
 */
#include <QTest>

#include "ProgramFolder.h"
#include "core/files/AppPaths.h"
#include "core/product/ThemeColors.h"

// Theme colours read from hand-edited product data: every reader gets three
// numbers, a missing or unreadable item counting as 0.
class TestThemeColors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppPaths::SetProgramDir(ProgramFolder::Fixtures() + "/themecolors");
    }

    void optionColours_data()
    {
        // Column names and types must match the QFETCH calls in the test slot, or the row aborts
        // at run time.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("style");
        QTest::newRow("three numbers") << "LabelColor" << "rgb(10,20,30)";
        QTest::newRow("two numbers") << "ButtonColor" << "rgb(200,100,0)";
        QTest::newRow("one number") << "SingleItem" << "rgb(7,0,0)";
        QTest::newRow("empty") << "EmptyColor" << "rgb(0,0,0)";
        QTest::newRow("missing") << "NoSuchColor" << "rgb(0,0,0)";
        QTest::newRow("blanks around items") << "Spaced" << "rgb(1,2,3)";
        QTest::newRow("not numbers") << "Words" << "rgb(0,0,0)";
        // Items after the third are ignored, not treated as an error.
        QTest::newRow("more than three") << "Longer" << "rgb(1,2,3)";
    }

    void optionColours()
    {
        QFETCH(QString, key);
        QFETCH(QString, style);
        QCOMPARE(ThemeColors::Style(key), style);
    }

    // A list of several colours, read three items from a given one.
    void colourInsideALongerList_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("first colour") << 0 << 255 << 0 << 0;
        // The offset counts single numbers, not colours: the third colour starts at 2 * 3 = 6.
        QTest::newRow("third colour") << 6 << 0 << 0 << 255;
        // Item 9 is the last in the list, so red is read and green and blue fall back to 0.
        QTest::newRow("cut short") << 9 << 9 << 0 << 0;
        QTest::newRow("past the end") << 12 << 0 << 0 << 0;
    }

    void colourInsideALongerList()
    {
        QFETCH(int, first);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const ThemeColors::Rgb colour = ThemeColors::Read("Drive1", "DPIColor", first);
        // A failed comparison leaves the slot at once, so later channels of that row go unchecked.
        QCOMPARE(colour.red, red);
        QCOMPARE(colour.green, green);
        QCOMPARE(colour.blue, blue);
    }
};

// Runs on a QCoreApplication, so the colour reader must work without a display.
QTEST_GUILESS_MAIN(TestThemeColors)
#include "tst_themecolors.moc"
