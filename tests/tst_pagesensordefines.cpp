// The button page's own reading of driver_sensor.h: which line shapes give a
// name and a value, which are dropped, and that the shipped file gives the
// page the same sensor codes as the sensor page's reader.

#include "ProgramFolder.h"

#include "buttons/PageSensorDefines.h"
#include "core/product/SensorHeader.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Pairs = QVector<QPair<QString, qint32>>;

// Joins the two parallel lists by index. A name that has no value at its index gets -1, which no
// row expects, so lists out of step show up in the comparison.
Pairs PairsOf(const PageSensorDefines &defines)
{
    Pairs pairs;
    for (int i = 0; i < defines.names.size(); ++i)
        pairs.append({defines.names.at(i), defines.values.value(i, -1)});
    return pairs;
}

} // namespace

// The alias is needed here as well as convenient: written out, the type holds a comma, which the
// macro would take as the start of a second argument.
Q_DECLARE_METATYPE(Pairs)

class TestPageSensorDefines : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Pairs>("expected");
        const Pairs none;
        // 0x1A is 1 * 16 + 10 = 26, the same value as in the decimal row that follows.
        QTest::newRow("tab, hexadecimal") << QByteArray("#define SENSOR_A_DPI_1\t0x1A\n") << Pairs{{"SENSOR_A_DPI_1", 26}};
        QTest::newRow("tab, decimal") << QByteArray("#define SENSOR_A_DPI_1\t26\n") << Pairs{{"SENSOR_A_DPI_1", 26}};
        // A value that cannot be read as a number does not drop the line: the name is kept with
        // the value 0.
        QTest::newRow("upper-case X is no number") << QByteArray("#define N\t0X1A\n") << Pairs{{"N", 0}};
        QTest::newRow("not a number") << QByteArray("#define N\tabc\n") << Pairs{{"N", 0}};
        QTest::newRow("space, decimal") << QByteArray("#define N 12\n") << Pairs{{"N", 12}};
        QTest::newRow("space, hexadecimal") << QByteArray("#define N 0x0C\n") << Pairs{{"N", 12}};
        // With a comment behind it the value is read as decimal only, so "0x10" gives 0 and not
        // 16.
        QTest::newRow("tab and comment: decimal only") << QByteArray("#define N\t0x10 //note\n") << Pairs{{"N", 0}};
        QTest::newRow("spaced comment: four parts") << QByteArray("#define N\t5 // a note\n") << none;
        QTest::newRow("tabs only") << QByteArray("#define\tN\t5\n") << none;
        QTest::newRow("other first word") << QByteArray("#undef N\t5\n") << none;
        // The same text followed by a line break gives 12 in the spaced decimal row, so here the
        // break decides whether the line counts, not the number of parts.
        QTest::newRow("three parts without comment or break") << QByteArray("#define N 5") << none;
        QTest::newRow("last line without break, tab") << QByteArray("#define N\t5") << none;
        // A comment as the third part makes the line count even without a break at its end.
        QTest::newRow("last line without break, comment") << QByteArray("#define N\t7 //x") << Pairs{{"N", 7}};
        QTest::newRow("feature line") << QByteArray("#define SUPPORT_RIPPLE\t3395,3950\n") << none;
        QTest::newRow("feature line, spaced list") << QByteArray("#define SUPPORT_LOD_CAL\t3395, 3950\n") << none;
        QTest::newRow("every feature") << QByteArray("#define SUPPORT_SENSOR_MODE_SEL\t1\n#define SUPPORT_FIXLINE\t1\n"
                                                     "#define SUPPORT_MOTION_SYNC\t1\n#define SUPPORT_MOUSEPAD_CAL\t1\n"
                                                     "#define SUPPORT_LOD_07MM\t1\n")
                                       << none;
        // A name without a value is skipped, so the names keep their values.
        QTest::newRow("name without value") << QByteArray("#define LONELY\n#define N\t5\n") << Pairs{{"N", 5}};
        // The blank line and the comment between the two definitions yield nothing, and B stays
        // before A: the order is that of the file, not of the alphabet.
        QTest::newRow("in file order") << QByteArray("#define B\t2\n\n/* a longer note here */\n#define A 1\n")
                                      << Pairs{{"B", 2}, {"A", 1}};
    }

    void lines()
    {
        QFETCH(QByteArray, file);
        QFETCH(Pairs, expected);
        QTemporaryDir dir;
        QFile header(dir.filePath("driver_sensor.h"));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write(file);
        // Closing writes out the buffered bytes; Read() opens the file anew by its name and might
        // otherwise find it empty.
        header.close();

        const PageSensorDefines defines = PageSensorDefines::Read(header.fileName());
        // PairsOf walks the names only, so a surplus value at the end would go unnoticed without
        // this check.
        QCOMPARE(defines.names.size(), defines.values.size());
        QCOMPARE(PairsOf(defines), expected);
    }

    void noFileReadsEmpty()
    {
        const PageSensorDefines defines = PageSensorDefines::Read(QStringLiteral("/nonexistent/driver_sensor.h"));
        QVERIFY(defines.names.isEmpty());
        QVERIFY(defines.values.isEmpty());
    }

    // Both readers of the shipped file agree on every sensor code.
    void shippedFileReadsAsTheSensorPageReadsIt()
    {
        ProgramFolder::UseBuilt();
        // The sensor page's reader leaves its result in global lists, which are emptied first so
        // that only this reading is compared.
        ClearSensorDefines();
        SensorSupportTexts supportTexts;
        ParseSensorHeader(supportTexts);
        Pairs sensorPage;
        for (int i = 0; i < sensorDefineNames.size(); ++i) {
            // Only the SENSOR_ names are compared; other names are left out on both sides, as the
            // two readers need not agree on them.
            if (sensorDefineNames.at(i).startsWith(QLatin1String("SENSOR_")))
                sensorPage.append({sensorDefineNames.at(i), sensorDefineValues.at(i)});
        }
        // Without this, two readers that found nothing would count as agreeing.
        QVERIFY(!sensorPage.isEmpty());

        Pairs buttonPage;
        for (const auto &pair : PairsOf(PageSensorDefines::Read(SensorHeaderPath()))) {
            if (pair.first.startsWith(QLatin1String("SENSOR_")))
                buttonPage.append(pair);
        }
        // Compares names, values and order at once, so the same codes in a different order would
        // fail too.
        QCOMPARE(buttonPage, sensorPage);
    }
};

QTEST_MAIN(TestPageSensorDefines)
#include "tst_pagesensordefines.moc"
