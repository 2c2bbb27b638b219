/*
 * Drives MacroIniStore against real files in temporary places and checks both what the store
 * answers and what text lands on disk. The tests that use GetInstance build a SandboxHome and the
 * user folder tree first, since the shared instance works on the Macro.ini below that home. The
 * others construct a store directly on a path in a folder of their own. What was written or
 * removed is confirmed through the file's text or a second store on the same path, not through the
 * store that made the change.
 */
#include <QRegularExpression>
#include <QTest>

#include "SandboxHome.h"
#include "core/files/MacroIniStore.h"
#include "core/files/UserFolderTree.h"

namespace {
QString FileText(const QString &path)
{
    // A file that does not open gives a null string, in which no pattern is found, so the checks
    // fail. Text mode turns CRLF into a bare line feed, which the patterns with \n rely on.
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestMacroIniStore : public QObject
{
    Q_OBJECT

private slots:
    // The file start-up creates: English, autostart off.
    void emptyFileReadsAsDefaults()
    {
        SandboxHome home;
        UserFolderTree::Create();
        MacroIniStore *store = MacroIniStore::GetInstance();
        QCOMPARE(store->FilePath(), home.UserDir() + "/Macro.ini");
        // QCOMPARE takes a null and an empty string as equal, so this does not tell a key without
        // a value from a missing one.
        QCOMPARE(store->ReadValue("Language", "Language"), QString());
        // toInt() gives 0 for text that is no number, which is how a missing entry becomes index
        // 0.
        QCOMPARE(store->ReadValue("Language", "Language").toInt(), 0);
        QCOMPARE(store->ReadValue("AutoStart", "Enable").toInt(), 0);
        QCOMPARE(store->ReadValueList("FindNew", "IsShow"), QStringList());
    }

    void missingFileReadsEmpty()
    {
        QTemporaryDir folder;
        const MacroIniStore store(folder.filePath("Macro.ini"));
        QCOMPARE(store.ReadValue("Language", "Language"), QString());
        // Reading must not create the file.
        QVERIFY(!QFileInfo::exists(folder.filePath("Macro.ini")));
    }

    // A value written is in the file at once and a later run reads it back.
    void roundTripThroughTheFile()
    {
        SandboxHome home;
        UserFolderTree::Create();
        MacroIniStore *store = MacroIniStore::GetInstance();
        QVERIFY(store->WriteValue("Language", "Language", "2"));
        QVERIFY(store->WriteValue("AutoStart", "Enable", "1"));
        QVERIFY(store->WriteValue("FindNew", "IsShow", "1"));

        // The store is still alive here, so the text cannot depend on a write in its destructor.
        const QString text = FileText(home.UserDir() + "/Macro.ini");
        QVERIFY(text.contains("[Language]\nLanguage=2\n"));
        QVERIFY(text.contains("[AutoStart]\nEnable=1\n"));
        QVERIFY(text.contains("[FindNew]\nIsShow=1\n"));

        const MacroIniStore nextRun(home.UserDir() + "/Macro.ini");
        QCOMPARE(nextRun.ReadValue("Language", "Language"), QString("2"));
        QCOMPARE(nextRun.ReadValue("AutoStart", "Enable"), QString("1"));

        // Only the named key may go: Language must still read as 2 from a fresh store.
        QVERIFY(store->RemoveKey("AutoStart", "Enable"));
        const MacroIniStore afterRemoval(home.UserDir() + "/Macro.ini");
        QCOMPARE(afterRemoval.ReadValue("AutoStart", "Enable"), QString());
        QCOMPARE(afterRemoval.ReadValue("Language", "Language"), QString("2"));
    }

    // The language index as the file holds it: a number is taken as it
    // stands (the readers bound it), anything else reads as 0.
    void languageIndexAsStored_data()
    {
        QTest::addColumn<QString>("stored"); // null: no line
        QTest::addColumn<int>("index");
        QTest::newRow("no line") << QString() << 0;
        QTest::newRow("Russian") << "2" << 2;
        QTest::newRow("past the languages") << "7" << 7;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("no number") << "ru" << 0;
    }

    void languageIndexAsStored()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QTemporaryDir folder;
        MacroIniStore store(folder.filePath("Macro.ini"));
        // The null row skips the write, so that store has no file at all.
        if (!stored.isNull())
            QVERIFY(store.WriteValue("Language", "Language", stored));
        QCOMPARE(store.LanguageIndex(), index);
    }

    void languageIndexWritten()
    {
        QTemporaryDir folder;
        MacroIniStore store(folder.filePath("Macro.ini"));
        QVERIFY(store.SetLanguageIndex(1));
        QVERIFY(FileText(folder.filePath("Macro.ini")).contains("[Language]\nLanguage=1\n"));
        QCOMPARE(MacroIniStore(folder.filePath("Macro.ini")).LanguageIndex(), 1);
    }

    // A file that cannot be written says so: the caller must not take the
    // change as stored.
    void unwritableFileRefusesTheChange()
    {
        QTemporaryDir folder;
        // A plain file stands where the path needs a folder, so opening fails whatever rights the
        // user has.
        QFile blocker(folder.filePath("NotAFolder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MacroIniStore store(folder.filePath("NotAFolder/Macro.ini"));
        // Each call covers one message and fails the test if it never comes, hence the repeat
        // before every change.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write"));
        QVERIFY(!store.WriteValue("Language", "Language", "2"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write"));
        QVERIFY(!store.RemoveKey("Language", "Language"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write"));
        QVERIFY(!store.SetLanguageIndex(2));
    }
};

QTEST_GUILESS_MAIN(TestMacroIniStore)
#include "tst_macroinistore.moc"
