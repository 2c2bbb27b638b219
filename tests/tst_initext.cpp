// The INI stores' own writer: the text it saves reads back, through the
// settings layer, as the values it was given, and looks as the layer's own
// save of them would; changes that follow each other at once lose nothing.

#include "FileBytes.h"

#include "core/files/LockedIniFile.h"
#include "platform/IniFileWrite.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestIniText : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void valuesReadBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("readBack");
        QTest::addColumn<bool>("asTheLayerWritesIt");
        const auto text = [](const QString &key, const QString &value, bool asLayer = true) {
            QTest::newRow(qPrintable(key + " = " + value)) << key << QVariant(value) << QVariant(value) << asLayer;
        };
        text("Language/Language", "2");
        text("Software/Veltrane/Veltrane/Mouse Drive Test/UpdateFailInfo", "211,4,7,25");
        text("Software/Microsoft/Windows/CurrentVersion/Run/Veltrane", "C:\\Program Files\\Veltrane\\Veltrane.exe");
        text("General/x", "in a group named General");
        text("plain", "no group");
        text(QString::fromUtf8("组/键"), QString::fromUtf8("中文"));
        text("a/b", "");
        text("a/b", " blanks around ");
        text("a/b", "a;b=c");
        text("a/b", "say \"hi\"");
        text("a/b", "@at");
        text("a/b", "@@twice");
        text("a/b", "line\nbreak\r\tend\a\b\f\v");
        text("a/b", QString("\x01" "F" "\x1f" "9"));
        text("a/b", QString::fromUtf8("\xF0\x9F\x98\x80 outside the basic plane"), false); // the layer writes '?'
        text("a/b", QString("zero") + QChar(0) + "1 inside");
        QTest::newRow("list") << "a/b" << QVariant(QStringList{"x", "y, z"}) << QVariant(QStringList{"x", "y, z"})
                              << true;
        QTest::newRow("empty list") << "a/b" << QVariant(QStringList{}) << QVariant() << true;
        QTest::newRow("number") << "a/b" << QVariant(5) << QVariant(QString("5")) << true;
        const QByteArray bytes("\x00\xff(x)", 5);
        QTest::newRow("bytes") << "a/b" << QVariant(bytes) << QVariant(bytes) << true;
        QTest::newRow("other type") << "a/b" << QVariant(QSize(3, 4)) << QVariant(QSize(3, 4)) << false;
    }

    void valuesReadBack()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, readBack);
        QFETCH(bool, asTheLayerWritesIt);
        const QString path = folder.filePath("values.ini");
        const QByteArray text = IniText({{key, value}, {"z/last", "after"}});
        QVERIFY(WriteBytes(path, text));
        {
            QSettings file(path, QSettings::IniFormat);
            file.setIniCodec("UTF-8");
            QCOMPARE(file.status(), QSettings::NoError);
            QCOMPARE(file.allKeys().size(), 2);
            QCOMPARE(file.value(key), readBack);
            QCOMPARE(file.value("z/last").toString(), QString("after"));
        }
        if (!asTheLayerWritesIt)
            return;
        QVERIFY(QFile::remove(path));
        {
            QSettings file(path, QSettings::IniFormat);
            file.setIniCodec("UTF-8");
            file.setValue(key, value);
            file.setValue("z/last", "after");
        }
        QCOMPARE(text, FileBytes(path));
    }

    // A change keeps every other value, removing a key takes the keys below
    // it too, and lines the layer cannot parse go as they would go through
    // the layer itself.
    void changeKeepsTheRest()
    {
        const QString path = folder.filePath("change.ini");
        QVERIFY(WriteBytes(path, "[Language]\nLanguage=1\n[AutoStart]\nEnable=1\n[Old]\na=1\nb\\c=2\nnot a line\n"));
        const SaveWhole save = [](const QString &file, const QByteArray &bytes, QString *) {
            return WriteBytes(file, bytes);
        };
        QVERIFY(ChangeIniFile(path, [](IniValues &values) { values.insert("Language/Language", "2"); }, save));
        QVERIFY(ChangeIniFile(path, [](IniValues &values) { RemoveIniKey(values, "Old"); }, save));
        QCOMPARE(FileBytes(path), QByteArray("[AutoStart]\nEnable=1\n\n[Language]\nLanguage=2\n"));
    }

    // Changes of the same size one after the other, faster than the clock
    // that stamps files moves: each reads what the one before saved, and so
    // does the settings layer afterwards (it reads a file again only when
    // its size or time has changed).
    void quickChangesOfOneSizeLoseNothing()
    {
        const QString path = folder.filePath("quick.ini");
        const auto set = [&path](const char *key, const char *value) {
            return ChangeIniFile(path, [&](IniValues &values) { values.insert(key, value); }, &SaveIniFile);
        };
        for (int round = 0; round < 20; ++round) {
            QVERIFY(set("a/x", "0") && set("a/y", "0"));
            QVERIFY(set("a/x", "1"));
            QVERIFY(set("a/y", "1"));
            QSettings file(path, QSettings::IniFormat);
            QCOMPARE(file.value("a/x").toString(), QString("1"));
            QCOMPARE(file.value("a/y").toString(), QString("1"));
        }
    }

    // A save that fails is reported and leaves the file to the saver.
    void failedSaveIsReported()
    {
        const QString path = folder.filePath("failed.ini");
        QVERIFY(WriteBytes(path, "[Language]\nLanguage=1\n"));
        QTest::ignoreMessage(QtWarningMsg, "Could not write " + path.toUtf8() + ": disk full");
        QVERIFY(!ChangeIniFile(path, [](IniValues &values) { values.insert("Language/Language", "2"); },
                               [](const QString &, const QByteArray &, QString *reason) {
                                   *reason = "disk full";
                                   return false;
                               }));
        QCOMPARE(FileBytes(path), QByteArray("[Language]\nLanguage=1\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "tst_initext.moc"
