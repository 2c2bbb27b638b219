// The macro sync record as the macro file writers keep it: only a write
// from a record of the mouse leaves a file counted as the program's copy,
// every other road that writes a file makes it the user's, and a write cut
// short at any point by a kill never turns one into the other.

#include "EventWait.h"
#include "FileBytes.h"
#include "KilledRemovalSteps.h"
#include "SandboxHome.h"
#include "SaveFault.h"
#include "StoreReadAnew.h"

#include "core/files/FileSave.h"
#include "core/files/MacroIniStore.h"
#include "core/files/UserFolderTree.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <functional>

#include <unistd.h>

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

// What the mouse's buttons hold where none but the one compared holds a
// macro.
const FlashDataMap noOtherMacro{};

// The mouse's buttons with button holding a macro of name that plays lines,
// as a read brings them.
FlashDataMap Holding(int button, const QString &name, const QStringList &lines)
{
    QBuffer buffer;
    buffer.setData((lines.join('\n') + '\n').toUtf8());
    if (!buffer.open(QIODevice::ReadOnly | QIODevice::Text))
        return noOtherMacro;
    const MacroFileRead file = MacroFileOfLines(name, MacroFileLines(buffer));
    FlashDataMap image{};
    image.macroRecords[button] = file.record;
    image.buttonBindings[button] = ButtonBinding{FunctionMacro, uint8_t(button), uint8_t(file.cycle)};
    return image;
}

// The writers driven under kills: a child process (this executable again,
// started with killedWriterVariable naming the writer's row and
// killStepVariable the step it dies at) runs one writer over the home the
// test prepared; each write to a file, sync, rename and removal is a step it
// may die before, counted by this executable's own stand-ins for the C
// library's.
const char *const killedWriterVariable = "MACROSYNC_KILLED_WRITER";
const char *const killStepVariable = "MACROSYNC_KILL_STEP";
// The child's exit where a step changed a macro file the record did not
// note the change of.
constexpr int unnotedExit = 3;
// Steps past this many mean the writer never finishes.
constexpr int stepLimit = 200;

using KilledWriterSteps::killAtStep;

// The button whose macro the writers change, and what it plays.
constexpr int heldButton = 4;
const QStringList heldLines = Lines(3, "0x04");
// Another macro, for a record or a save.
const QStringList newerLines = Lines(5, "0x05");

// How a writer keeps the record around its change of "Mine".
enum class Note { FromRecord, Users, Rename, Removal };

// A writer of MacroFileWriters.h as the kill test runs it, over the
// program's copy of heldLines in "Mine", which heldButton holds: a write of
// another record, the user's writes (of other lines, and of lines that play
// as the program's copy does, which must count as the user's all the same),
// a rename to "Yours", a removal. A copy's target is "Mine", removed behind
// the program's back first, as a user may.
struct KilledWriter
{
    const char *row;
    const char *function; // as MacroFileWriters.h declares it
    Note note;
    QStringList lines; // what the write leaves in "Mine"
    std::function<bool()> prepare; // in the test, before the child starts
    std::function<bool()> run;
};

const QVector<KilledWriter> &KilledWriters()
{
    static const QVector<KilledWriter> writers{
        {"record", "WriteMacroFileFromRecord", Note::FromRecord, newerLines, {},
         [] { return WriteMacroFileFromRecord("Mine", newerLines); }},
        {"save", "WriteMacroFile", Note::Users, newerLines, {}, [] { return WriteMacroFile("Mine", newerLines); }},
        {"save alike", "WriteMacroFile", Note::Users, heldLines + QStringList{QString()}, {},
         [] { return WriteMacroFile("Mine", heldLines + QStringList{QString()}); }},
        {"one line alike", "WriteMacroFileLine", Note::Users, heldLines, {},
         [] { return WriteMacroFileLine("Mine", heldLines.join('\n')); }},
        {"copy alike", "CopyMacroFile", Note::Users, heldLines,
         [] { return QFile::remove(MacroNames::FilePath("Mine")) && WriteMacroFile("Other", heldLines); },
         [] { return CopyMacroFile("Other", "Mine"); }},
        {"rename", "RenameMacroFile", Note::Rename, {}, {},
         [] { return RenameMacroFile("Mine", "Yours") == FileChange::Done; }},
        {"remove", "RemoveMacroFile", Note::Removal, {}, {}, [] { return RemoveMacroFile("Mine") == FileChange::Done; }},
    };
    return writers;
}

const KilledWriter *KilledWriterOf(const QString &row)
{
    for (const KilledWriter &writer : KilledWriters()) {
        if (row == QLatin1String(writer.row))
            return &writer;
    }
    return nullptr;
}

bool RunKilledWriter(const QString &row)
{
    const KilledWriter *writer = KilledWriterOf(row);
    return writer && writer->run();
}

QString Spelt(const QString &name)
{
    return QString::fromLatin1(name.toUtf8().toHex());
}

// The contents the record counts as the program's copies in the file of name.
QStringList ProgramsCopies(const QString &name)
{
    return MacroIniStore::GetInstance()->ReadValue("MacroSync", "File-" + Spelt(name)).split(' ');
}

// Why the record does not note the change the writer is about to make of
// the macro file of name; empty where it does.
QString Unnoted(const KilledWriter &writer, const QString &name)
{
    const QString pending = MacroIniStore::GetInstance()->ReadValue("MacroSync", "Pending");
    const bool inRecord = ProgramsCopies(name).contains(QString::fromLatin1(Content(writer.lines)));
    switch (writer.note) {
    case Note::FromRecord:
        return name != "Mine" ? "it is no file of the writer's"
               : inRecord     ? QString()
                              : "the record does not count what it writes as the program's copy";
    case Note::Users:
        return name != "Mine" ? "it is no file of the writer's"
               : inRecord     ? "the record still counts what it writes as the program's copy"
                              : QString();
    case Note::Rename:
        return name != "Mine" && name != "Yours" ? "it is no file of the writer's"
               : pending.startsWith("rename " + Spelt("Mine") + ' ' + Spelt("Yours") + ' ')
                   ? QString()
                   : "the record notes no rename of it";
    case Note::Removal:
        return name != "Mine"                                   ? "it is no file of the writer's"
               : pending.startsWith("remove " + Spelt("Mine") + ' ') ? QString()
                                                                : "the record notes no removal of it";
    }
    return QString();
}

// The child's row and its macro folder, for the watch of its steps.
const KilledWriter *childWriter = nullptr;
QString childMacroFolder;

// Before each step of the child: a step that changes a macro file (or its
// save's temporary) finds the record noting that change, or the child ends
// saying so.
void WatchStep(const char *path)
{
    const QFileInfo changed(QString::fromLocal8Bit(path));
    if (changed.absolutePath() != childMacroFolder)
        return;
    QString fileName = changed.fileName();
    const int temporary = fileName.indexOf(QLatin1String(FileSave::temporaryMarker));
    if (temporary > 0)
        fileName.truncate(temporary);
    if (!fileName.endsWith(QLatin1String(".ini")))
        return;
    const QString why = Unnoted(*childWriter, fileName.chopped(4));
    if (why.isEmpty())
        return;
    KilledWriterSteps::watchStep = nullptr;
    std::fprintf(stderr, "%s changed %s while %s\n", childWriter->function, qPrintable(fileName), qPrintable(why));
    ::_exit(unnotedExit);
}

// The writers MacroFileWriters.h declares: each [[nodiscard]] function.
QStringList DeclaredWriters()
{
    QFile header(QStringLiteral(VELTRANE_SOURCE_DIR "/core/macros/MacroFileWriters.h"));
    if (!header.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QRegularExpression declaration(QStringLiteral("^\\[\\[nodiscard\\]\\]\\s+[\\w:<>]+\\s+(\\w+)\\s*\\("),
                                         QRegularExpression::MultilineOption);
    QStringList names;
    for (auto match = declaration.globalMatch(QString::fromUtf8(header.readAll())); match.hasNext();)
        names.append(match.next().captured(1));
    return names;
}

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
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines), noOtherMacro), Arrival::Write);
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
            QVERIFY(writer == "copy" ? CopyMacroFile("Other", "Mine") : RenameMacroFile("Other", "Mine") == FileChange::Done);
        }
        QCOMPARE(MacroSync::FileContent("Mine"), Content(written));
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines), noOtherMacro), arrival);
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
            QVERIFY(MacroSync::RecordWriteBegins("Mine", content));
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
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines), noOtherMacro), arrival);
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
        QVERIFY(RenameMacroFile("Other", "Mine") == FileChange::Done);
        QCOMPARE(entry(), QString());
    }

    // A write from a record that did not come about leaves the file as it
    // was, and as the program's only where it was.
    void recordWriteThatFailed()
    {
        QVERIFY(WriteMacroFileFromRecord("Mine", Lines(3, "0x04")));
        QVERIFY(MacroSync::RecordWriteBegins("Mine", Content(Lines(5, "0x05"))));
        MacroSync::RecordWriteEnds("Mine", Content(Lines(5, "0x05")), false);
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines), noOtherMacro), Arrival::Write);
        QVERIFY(WriteBytes(MacroNames::FilePath("Mine"), "5\n0x05 1 0\n"));
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines), noOtherMacro), Arrival::KeepFile);
    }

    // Every writer MacroFileWriters.h declares is killed below: a writer
    // added there without a row here fails.
    void everyWriterIsKilled()
    {
        const QStringList declared = DeclaredWriters();
        QVERIFY(!declared.isEmpty());
        QStringList killed;
        for (const KilledWriter &writer : KilledWriters())
            killed.append(QString::fromLatin1(writer.function));
        for (const QString &function : declared)
            QVERIFY2(killed.contains(function),
                     qPrintable("MacroFileWriters.h declares " + function + ", which killedWriters never runs"));
        for (const QString &function : killed)
            QVERIFY2(declared.contains(function), qPrintable(function + " is no writer MacroFileWriters.h declares"));
    }

    // Each writer killed before each of its steps in turn, then the program
    // started again: what the record says of the file matches what the
    // kill left of it, and at each step that changes a file the record
    // already noted the change (else the child says which writer changed
    // what, unnoted). A write from a record leaves the program's file,
    // whichever content it holds; a user's write leaves the user's file
    // once it holds the user's lines, and the program's file while it holds
    // what it held unless the record took the write's beginning (for lines
    // alike to the program's, which then count as the user's); a rename
    // leaves the button holding the name that stands, with the rename
    // waiting where the file was renamed; a removal leaves the button's
    // reset waiting where the file is gone, and the macro held where it
    // stands.
    void killedWriters_data()
    {
        QTest::addColumn<QString>("writer");
        for (const KilledWriter &writer : KilledWriters())
            QTest::newRow(writer.row) << QString::fromLatin1(writer.row);
    }

    void killedWriters()
    {
        QFETCH(QString, writer);
        const KilledWriter &killedWriter = *KilledWriterOf(writer);
        const QByteArray held = Content(heldLines);
        QCOMPARE(Content(heldLines + QStringList{QString()}), held);
        int kills = 0;
        for (int step = 1;; ++step) {
            QVERIFY2(step < stepLimit, "the writer never finishes");
            // A home of its own for each kill (the old one goes first: it
            // puts HOME back as it found it).
            home.reset();
            home = std::make_unique<SandboxHome>();
            UserFolderTree::Create();
            QVERIFY(WriteMacroFileFromRecord("Mine", heldLines));
            MacroSync::ButtonHolds(heldButton, "Mine", held);
            if (killedWriter.prepare)
                QVERIFY(killedWriter.prepare());
            const QByteArray mineBefore = FileBytes(MacroNames::FilePath("Mine"));
            const QString storePath = MacroIniStore::GetInstance()->FilePath();
            const QByteArray storeBefore = FileBytes(storePath);

            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(killedWriterVariable), writer);
            environment.insert(QString::fromLatin1(killStepVariable), QString::number(step));
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(child.waitForFinished(eventWaitLimitMs));
            const bool killed = child.exitStatus() == QProcess::CrashExit;
            QVERIFY2(killed || child.exitCode() == 0, child.readAllStandardError().constData());
            // What the record took before the kill, whatever it was.
            const bool recordTook = FileBytes(storePath) != storeBefore;
            ReadStoreAnew();
            MacroSync::FinishInterrupted();
            const QString at = QStringLiteral("killed before step %1").arg(step);

            const bool mineStands = QFileInfo::exists(MacroNames::FilePath("Mine"));
            const bool yoursStands = QFileInfo::exists(MacroNames::FilePath("Yours"));
            const QByteArray mine = FileBytes(MacroNames::FilePath("Mine"));
            const Arrival arrival = MacroSync::Compare(heldButton, "Mine", Content(otherLines), noOtherMacro);
            switch (killedWriter.note) {
            case Note::FromRecord:
                QVERIFY2(mine == mineBefore || MacroSync::FileContent("Mine") == Content(killedWriter.lines),
                         qPrintable(at));
                QVERIFY2(arrival == Arrival::Write, qPrintable(at));
                break;
            case Note::Users: {
                // The user's lines standing are the user's, even where they
                // play as the program's copy did; what stood before stays
                // as it was, but where the record took the write's
                // beginning, which makes the lines the user's already.
                const bool usersStand = mine != mineBefore;
                QVERIFY2(usersStand || killed || mine == (killedWriter.lines.join('\n') + '\n').toUtf8(),
                         qPrintable(at));
                const Arrival expected = !mineStands                   ? Arrival::Write
                                         : usersStand || recordTook ? Arrival::KeepFile
                                                                       : Arrival::Write;
                QVERIFY2(arrival == expected, qPrintable(at));
                break;
            }
            case Note::Rename:
                QVERIFY2(mineStands != yoursStands, qPrintable(at));
                QVERIFY2(killed || yoursStands, qPrintable(at));
                // The mouse still plays "Mine": renamed, the new name waits
                // to go to it; not renamed, the button holds the file still.
                QCOMPARE(MacroSync::RenamedSince(heldButton, "Mine", held), yoursStands ? "Yours" : QString());
                QCOMPARE(MacroSync::Compare(heldButton, "Mine", held, noOtherMacro),
                         mineStands ? Arrival::Same : Arrival::Write);
                break;
            case Note::Removal:
                QVERIFY2(killed || !mineStands, qPrintable(at));
                QVERIFY2(MacroSync::ResetWaiting(heldButton, "Mine", held) == !mineStands, qPrintable(at));
                if (mineStands)
                    QCOMPARE(MacroSync::Compare(heldButton, "Mine", held, noOtherMacro), Arrival::Same);
                break;
            }
            QCOMPARE(MacroIniStore::GetInstance()->ReadValue("MacroSync", "Pending"), QString());
            if (!killed)
                break;
            ++kills;
        }
        qInfo("%s: killed before each of its %d steps, the record matched the file each time", qPrintable(writer),
              kills);
        QVERIFY(kills > 0);
    }

    // A write from a record, a rename and a removal whose record the store
    // refuses do not touch the file: else the record would name another
    // file than the one standing.
    void refusedRecordRefusesTheFile_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char *writer : {"record", "rename", "remove"})
            QTest::newRow(writer) << QString::fromLatin1(writer);
    }

    void refusedRecordRefusesTheFile()
    {
        QFETCH(QString, writer);
        const QByteArray held = Content(heldLines);
        QVERIFY(WriteMacroFileFromRecord("Mine", heldLines));
        MacroSync::ButtonHolds(heldButton, "Mine", held);
        const QByteArray heldBytes = FileBytes(MacroNames::FilePath("Mine"));
        {
            const SaveFault refused(QStringLiteral("Macro.ini"));
            QVERIFY(!RunKilledWriter(writer));
            QVERIFY(refused.Failed() > 0);
        }
        QCOMPARE(FileBytes(MacroNames::FilePath("Mine")), heldBytes);
        QVERIFY(!QFileInfo::exists(MacroNames::FilePath("Yours")));
        QCOMPARE(MacroSync::Compare(heldButton, "Mine", held, noOtherMacro), Arrival::Same);
        QCOMPARE(MacroSync::Compare(heldButton, "Mine", Content(otherLines), noOtherMacro), Arrival::Write);
        QVERIFY(!MacroSync::ResetWaitsFor(heldButton));
        QCOMPARE(MacroSync::RenamedSince(heldButton, "Mine", held), QString());
    }

    // A rename and a removal whose closing note the store refused once: the
    // file changed all the same, and the next start keeps the facts that
    // match it, even once a new file stands under the old name (put there
    // as the user may, without any writer of the program). A later writer
    // finishes the note before it changes a file.
    void refusedCloseFinishedByTheFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("then"); // "start" or "save" (of another macro)
        for (const char *writer : {"rename", "remove"}) {
            QTest::addRow("%s, a new file at the old name, then a start", writer) << writer << "start";
            QTest::addRow("%s, then a save", writer) << writer << "save";
        }
    }

    void refusedCloseFinishedByTheFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, then);
        const QByteArray held = Content(heldLines);
        QVERIFY(WriteMacroFileFromRecord("Mine", heldLines));
        MacroSync::ButtonHolds(heldButton, "Mine", held);
        {
            const SaveFault refused(QStringLiteral("Macro.ini"), 2);
            QVERIFY(RunKilledWriter(writer));
            QCOMPARE(refused.Failed(), 1);
        }
        QVERIFY(!MacroIniStore::GetInstance()->ReadValue("MacroSync", "Pending").isEmpty());
        if (then == "start") {
            QVERIFY(WriteBytes(MacroNames::FilePath("Mine"), (newerLines.join('\n') + '\n').toUtf8()));
            ReadStoreAnew();
            MacroSync::FinishInterrupted();
        } else {
            QVERIFY(WriteMacroFile("Other", newerLines));
        }
        QCOMPARE(MacroIniStore::GetInstance()->ReadValue("MacroSync", "Pending"), QString());
        if (writer == "rename") {
            QCOMPARE(MacroSync::RenamedSince(heldButton, "Mine", held), QStringLiteral("Yours"));
        } else {
            QVERIFY(MacroSync::ResetWaiting(heldButton, "Mine", held));
        }
    }

    // A record arriving for a name whose file another button plays, or is
    // to get (through a rename waiting for the mouse, or as saved since the
    // button took the macro), is kept beside the file. Where the mouse
    // belies what was last known of the other button (it holds another
    // macro or none by now), that button counts for nothing: the arriving
    // record meets the user's file alone.
    void recordForAnotherButtonsFile_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<Arrival>("arrival");
        QTest::newRow("the other button plays the file") << "plays" << Arrival::KeepRecord;
        QTest::newRow("a rename onto the name waits for it") << "renamed" << Arrival::KeepRecord;
        QTest::newRow("the file saved since it took it") << "saved since" << Arrival::KeepRecord;
        QTest::newRow("the other button holds another macro by now") << "another" << Arrival::KeepFile;
        QTest::newRow("the other button holds no macro by now") << "none" << Arrival::KeepFile;
    }

    void recordForAnotherButtonsFile()
    {
        QFETCH(QString, other);
        QFETCH(Arrival, arrival);
        const QString held = other == "renamed" ? "Old" : "Mine";
        QVERIFY(WriteMacroFile(held, heldLines));
        MacroSync::ButtonHolds(heldButton, held, Content(heldLines));
        if (other == "renamed")
            QVERIFY(RenameMacroFile("Old", "Mine") == FileChange::Done);
        if (other == "saved since" || other == "another" || other == "none")
            QVERIFY(WriteMacroFile("Mine", newerLines));
        const FlashDataMap mouse = other == "none"      ? noOtherMacro
                                   : other == "another" ? Holding(heldButton, held, Lines(7, "0x0B"))
                                                        : Holding(heldButton, held, heldLines);
        QCOMPARE(MacroSync::Compare(3, "Mine", Content(otherLines), mouse), arrival);
    }

    // The button's fact names its macro as well as its events: the button's
    // macro renamed elsewhere, with the same events, onto the name of a file
    // of the user's that plays otherwise is no macro the user saved for the
    // button. The user's file is kept, never sent over it.
    void theButtonsFactNamesItsMacro()
    {
        QVERIFY(WriteMacroFile("Mine", heldLines));
        MacroSync::ButtonHolds(heldButton, "Mine", Content(heldLines));
        QVERIFY(WriteMacroFile("Yours", newerLines));
        QCOMPARE(MacroSync::Compare(heldButton, "Yours", Content(heldLines), noOtherMacro), Arrival::KeepFile);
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
        QVERIFY(RenameMacroFile("Mine (2)", "Ours") == FileChange::Done);
        QVERIFY(WriteMacroFile("KM (2)", Lines(3, "0x04")));
        QVERIFY(RemoveMacroFile("KM (2)") == FileChange::Done);
        QCOMPARE(MacroSync::CopiesToTell(), (QStringList{"Ours", "km (2)"}));

        MacroSync::CopiesTold({"Ours", "km (2)"});
        QCOMPARE(MacroSync::CopiesToTell(), QStringList());
        QCOMPARE(MacroIniStore::GetInstance()->ReadValue("MacroSync", "CopiesToTell"), QString());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString writer = qEnvironmentVariable(killedWriterVariable);
    if (!writer.isEmpty()) {
        childWriter = KilledWriterOf(writer);
        if (!childWriter)
            return 1;
        childMacroFolder = QFileInfo(MacroNames::Folder()).canonicalFilePath();
        KilledWriterSteps::watchStep = WatchStep;
        killAtStep = qEnvironmentVariableIntValue(killStepVariable);
        return childWriter->run() ? 0 : 1;
    }
    TestMacroSync test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_macrosync.moc"
