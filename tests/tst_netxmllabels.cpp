/*
 * Runs NetXmlLabelsReader over one fixture file per data row and compares the records it fills in
 * as well as its error text. Each row gets a new reader and an empty CompanyInfo, so no row sees
 * what another one read. An error does not mean an empty result: records finished before the fault
 * are still expected.
 */
#include <QTest>

#include "ProgramFolder.h"
#include "core/language/NetXmlLabelsReader.h"

// Lets addColumn and QFETCH carry CompanyInfo in a QVariant; the macro has to stand at global
// scope, ahead of both uses.
Q_DECLARE_METATYPE(CompanyInfo)

// The company records of Net.xml, on the files of fixtures/language/netxml/.
class TestNetXmlLabels : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<CompanyInfo>("expected");
        QTest::addColumn<QString>("error");

        const QStringList first = {QStringLiteral("Name"), QStringLiteral("名称"), QStringLiteral("https://cn.example"),
                                   QStringLiteral("https://en.example")};
        const QStringList second = {QStringLiteral("Second"), QStringLiteral("第二"), QStringLiteral("https://cn2.example"),
                                    QStringLiteral("https://en2.example")};

        QTest::newRow("no English section") << "no_english.xml" << CompanyInfo() << QString();
        QTest::newRow("two English sections") << "two_english.xml" << CompanyInfo{first, second} << QString();
        QTest::newRow("nested dialog section passed over")
            << "nested_skip.xml" << CompanyInfo{first} << QString();
        // The broken record is not kept, and nothing after it is read.
        QTest::newRow("element text holding an element")
            << "child_in_text.xml" << CompanyInfo{first} << "Expected character data.";
        QTest::newRow("wrong root") << "wrong_root.xml" << CompanyInfo() << "Not a labels file";
        // A record is taken when CompanyWeben is read, with what was read before it.
        QTest::newRow("incomplete sections")
            << "incomplete.xml"
            << CompanyInfo{{QStringLiteral("Name"), QStringLiteral("https://en.example")}} << QString();
        // A missing file is no error for the reader: records and error text are both empty,
        // exactly as in the row without an English section.
        QTest::newRow("missing file") << "no_such_file.xml" << CompanyInfo() << QString();
    }

    void read()
    {
        QFETCH(QString, file);
        QFETCH(CompanyInfo, expected);
        QFETCH(QString, error);

        CompanyInfo records;
        NetXmlLabelsReader reader;
        reader.Read(ProgramFolder::Fixtures() + QStringLiteral("/language/netxml/") + file, records);
        QCOMPARE(records, expected);
        QCOMPARE(reader.ErrorString(), error);
    }
};

QTEST_GUILESS_MAIN(TestNetXmlLabels)
#include "tst_netxmllabels.moc"
