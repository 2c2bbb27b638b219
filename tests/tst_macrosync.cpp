// The macro sync record as the macro file writers keep it: only a write
// from a record of the mouse leaves a file counted as the program's copy,
// every other road that writes a file makes it the user's, and a write cut
// short at any point by a kill never turns one into the other.

#include "FileBytes.h"
#include "SandboxHome.h"

#include "core/files/MacroIniStore.h"
#include "core/files/UserFolderTree.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"

#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(MacroSync::Arrival)

namespace {

using MacroSync::Arrival;

// The lines of a macro file pressing key (a code text) with cycle.
QStringList Lines(int cycle, const char *key)
{
    return {QString::number(cycle), QString::fromLatin1(key) + QStringLiteral(" 1 0")};
}

QByteArray Content(const QStringList &lines)
{
    return MacroSync::TextContent((lines.join('\n') + '\n').toUtf8());
}

// The content of a record another button of the mouse brings.
const QStringList otherLines = Lines(3, "0x0A");

} // namespace

class TestMacroSync : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SandboxHome> home;

private slots:
    void init()
    {
        home = std::make_unique<SandboxHome>();
        UserFolderTree::Create();
    }

    void cleanup() { home.reset(); }

    // The program's copy of a record ends with any other write of the file,
    // even one that writes the very content the program wrote: the user's
    // file is then kept, never written over, when another record arrives.
    // A write from a record, and that alone, makes a file the program's.
    void everyOtherWriteMakesTheFileTheUsers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("sameContent"); // the write gives the file the program's content again
        QTest::addColumn<Arrival>("arrival");
        for (bool same : {true, false}) {
            const char *what = same ? "the program's content" : "another content";
            QTest::addRow("a save, %s", what) << "save" << same << Arrival::KeepFile;
            QTest::addRow("a one-line save, %s", what) << "line" << same << Arrival::KeepFile;
            QTest::addRow("a copy's target, %s", what) << "copy" << same << Arrival::KeepFile;
            QTest::addRow("a rename's target, %s", what) << "rename" << same << Arrival::KeepFile;
            QTest::addRow("a write from a record, %s", what) << "record" << same << Arrival::Write;
        }
    }

    void everyOtherWriteMakesTheFileTheUsers()
    {
        QFETCH(QString, writer);
        QFETCH(bool, sameContent);
        QFETCH(Arrival, arrival);
        const QStringList programs = Lines(3, "0x04");
        const QStringList written = sameContent ? programs : Lines(5, "0x05");
        QVERIFY(WriteMacroFileFromRecord("Mine", programs));
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines)), Arrival::Write);
        if (writer == "save") {
            QVERIFY(WriteMacroFile("Mine", written));
        } else if (writer == "line") {
            QVERIFY(WriteMacroFileLine("Mine", written.join('\n')));
        } else if (writer == "record") {
            QVERIFY(WriteMacroFileFromRecord("Mine", written));
        } else {
            // The program's file removed behind its back: what it knew of
            // the file stands, and the copy or rename makes a new one there.
            QVERIFY(QFile::remove(MacroNames::FilePath("Mine")));
            QVERIFY(WriteMacroFile("Other", written));
            QVERIFY(writer == "copy" ? CopyMacroFile("Other", "Mine") : RenameMacroFile("Other", "Mine"));
        }
        QCOMPARE(MacroSync::FileContent("Mine"), Content(written));
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines)), arrival);
    }

    // A write from a record stopped by a kill after each of its steps: the
    // file counts as the program's whether it holds the old or the new
    // content. A user's write stopped likewise: the file is the program's
    // while it holds what the program wrote, the user's once it holds what
    // the user wrote, even where the two are alike.
    void killedWrites_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("done"); // 1: begun, 2: the file written, 3: ended
        QTest::addColumn<Arrival>("arrival");
        QTest::newRow("from a record, begun") << "record" << 1 << Arrival::Write;
        QTest::newRow("from a record, written") << "record" << 2 << Arrival::Write;
        QTest::newRow("from a record, ended") << "record" << 3 << Arrival::Write;
        QTest::newRow("the user's, begun") << "user" << 1 << Arrival::Write;
        QTest::newRow("the user's, written") << "user" << 2 << Arrival::KeepFile;
        QTest::newRow("the user's, ended") << "user" << 3 << Arrival::KeepFile;
        QTest::newRow("the user's as the program's, begun") << "user alike" << 1 << Arrival::KeepFile;
        QTest::newRow("the user's as the program's, written") << "user alike" << 2 << Arrival::KeepFile;
    }

    void killedWrites()
    {
        QFETCH(QString, writer);
        QFETCH(int, done);
        QFETCH(Arrival, arrival);
        // The program's file of an older record, then the one written (the
        // user's alike writes the older content again).
        const QStringList older = Lines(3, "0x04");
        const QStringList newer = writer == "user alike" ? older : Lines(5, "0x05");
        QVERIFY(WriteMacroFileFromRecord("Mine", older));
        const QByteArray content = Content(newer);
        if (writer == "record")
            MacroSync::RecordWriteBegins("Mine", content);
        else
            QVERIFY(MacroSync::UsersWriteBegins("Mine", content));
        if (done >= 2)
            QVERIFY(WriteBytes(MacroNames::FilePath("Mine"), (newer.join('\n') + '\n').toUtf8()));
        if (done >= 3) {
            if (writer == "record")
                MacroSync::RecordWriteEnds("Mine", content, true);
            else
                MacroSync::UsersWriteEnds("Mine");
        }
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines)), arrival);
    }

    // The record holds what it needs and no more, so Macro.ini does not
    // grow with writes: after a write from a record the file's entry names
    // that one content, after any other write none.
    void recordHoldsNoStaleContents()
    {
        const auto entry = [] {
            return MacroIniStore::GetInstance()->ReadValue("MacroSync", "File-" + QString::fromLatin1(QByteArray("Mine").toHex()));
        };
        QVERIFY(WriteMacroFileFromRecord("Mine", Lines(3, "0x04")));
        QVERIFY(WriteMacroFileFromRecord("Mine", Lines(5, "0x05")));
        QCOMPARE(entry(), QString::fromLatin1(Content(Lines(5, "0x05"))));
        QVERIFY(WriteMacroFile("Mine", Lines(7, "0x06")));
        QCOMPARE(entry(), QString());
        QVERIFY(WriteMacroFileFromRecord("Mine", Lines(3, "0x04")));
        QVERIFY(QFile::remove(MacroNames::FilePath("Mine")));
        QVERIFY(WriteMacroFile("Other", Lines(5, "0x05")));
        QVERIFY(CopyMacroFile("Other", "Mine"));
        QCOMPARE(entry(), QString());
        QVERIFY(WriteMacroFileFromRecord("Mine", Lines(3, "0x04")));
        QVERIFY(QFile::remove(MacroNames::FilePath("Mine")));
        QVERIFY(RenameMacroFile("Other", "Mine"));
        QCOMPARE(entry(), QString());
    }

    // A write from a record that did not come about leaves the file as it
    // was, and as the program's only where it was.
    void recordWriteThatFailed()
    {
        QVERIFY(WriteMacroFileFromRecord("Mine", Lines(3, "0x04")));
        MacroSync::RecordWriteBegins("Mine", Content(Lines(5, "0x05")));
        MacroSync::RecordWriteEnds("Mine", Content(Lines(5, "0x05")), false);
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines)), Arrival::Write);
        QVERIFY(WriteBytes(MacroNames::FilePath("Mine"), "5\n0x05 1 0\n"));
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines)), Arrival::KeepFile);
    }

    // The copies no notice has named are in the file, follow a rename of
    // their file, and go once told or removed; names differing in letter
    // case alone are two copies.
    void copiesToTell()
    {
        MacroSync::CopyToTell("Mine (2)");
        MacroSync::CopyToTell("KM (2)");
        MacroSync::CopyToTell("km (2)");
        MacroSync::CopyToTell("Mine (2)");
        QCOMPARE(MacroSync::CopiesToTell(), (QStringList{"Mine (2)", "KM (2)", "km (2)"}));
        const MacroIniStore fileAsStored(MacroIniStore::GetInstance()->FilePath());
        QVERIFY(!fileAsStored.ReadValue("MacroSync", "CopiesToTell").isEmpty());

        QVERIFY(WriteMacroFile("Mine (2)", Lines(3, "0x04")));
        QVERIFY(RenameMacroFile("Mine (2)", "Ours"));
        QVERIFY(WriteMacroFile("KM (2)", Lines(3, "0x04")));
        QVERIFY(RemoveMacroFile("KM (2)"));
        QCOMPARE(MacroSync::CopiesToTell(), (QStringList{"Ours", "km (2)"}));

        MacroSync::CopiesTold({"Ours", "km (2)"});
        QCOMPARE(MacroSync::CopiesToTell(), QStringList());
        QCOMPARE(MacroIniStore::GetInstance()->ReadValue("MacroSync", "CopiesToTell"), QString());
    }
};

QTEST_GUILESS_MAIN(TestMacroSync)
#include "tst_macrosync.moc"
