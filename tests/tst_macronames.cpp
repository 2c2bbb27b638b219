// Macro names as file names: the one check every name passes before it
// names a file, the name a device record holds, and the file's cycle line.

#include "SandboxHome.h"
#include "ScopedFlag.h"

#include "core/device/DeviceGlobals.h"
#include "core/files/FileSave.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/files/UserFolderTree.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

namespace {
// Copies at most the size of the name field and adds no zero byte, so a 30-byte name fills it. A
// shorter name relies on the bytes of a new MacroRecord being zero: that is what ends Fire after
// its fourth byte. The length byte is left for the test to set.
MacroRecord RecordNamed(const QByteArray &bytes)
{
    MacroRecord record;
    std::memcpy(record.name, bytes.constData(), size_t(qMin(bytes.size(), MacroRecord::nameBytes)));
    return record;
}

// The marker text tells a file that cannot be opened from one that is empty, a difference
// unsafeNamesWriteNothing depends on.
QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestMacroNames : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Fire" << true;
        QTest::newRow("blank inside") << "Fire 2" << true;
        QTest::newRow("30 bytes") << QString(30, 'a') << true;
        // The limit counts UTF-8 bytes, not characters: ten characters of three bytes each make
        // 30. The later row adds one letter, and its 31 bytes are refused.
        QTest::newRow("30 bytes of UTF-8") << QString::fromUtf8("连发连发连发连发连发") << true;
        QTest::newRow("dot inside") << "v1.2" << true;
        QTest::newRow("upper-case XML") << "XMLfire" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("31 bytes") << QString(31, 'a') << false;
        QTest::newRow("31 bytes of UTF-8") << QString::fromUtf8("连发连发连发连发连发a") << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("parent folder") << "../../x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("leading dot") << ".hidden" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("line break") << "a\nb" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("delete") << QString("a") + QChar(0x7F) << false;
        QTest::newRow("C1 control") << QString("a") + QChar(0x85) << false;
        // Adding a QChar keeps the zero as part of the string; inside a plain literal it would end
        // the text and leave the valid name a.
        QTest::newRow("NUL") << QString("a") + QChar(0) << false;
        QTest::newRow("xml") << "myxml" << false;
        QTest::newRow(".ini") << "a.ini" << false;
        // The text .ini is refused anywhere in a name, not only at its end.
        QTest::newRow(".ini inside") << "a.ini.b" << false;
    }

    void check()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(MacroNames::IsValid(name), valid);
        // A refused name gets an empty path, so both functions must agree on every row.
        QCOMPARE(MacroNames::FilePath(name).isEmpty(), !valid);
    }

    void fileOfAName()
    {
        const SandboxHome home;
        QCOMPARE(MacroNames::Folder(), home.UserDir() + "/usersetting/MacroPage");
        // The macro folder has to be among those the tree creates, since a macro written without
        // it fails, as unwritableFolder shows.
        QVERIFY(UserFolderTree::Folders().contains(UserFolderTree::macroFolder));
        QCOMPARE(MacroNames::FilePath("Fire"), home.UserDir() + "/usersetting/MacroPage/Fire.ini");
    }

    // The name ends at the first zero byte; a full name is used whole; the
    // bytes are UTF-8; the length byte is not read.
    void nameOfARecord()
    {
        MacroRecord record = RecordNamed("Fire");
        // Deliberately at odds with the four bytes of Fire: a reader that used the length would
        // return Fi.
        record.nameLength = 2;
        QCOMPARE(MacroNames::FromRecord(record), QString("Fire"));
        // The explicit size of 9 carries the zero byte and the four bytes behind it into the
        // record.
        record = RecordNamed(QByteArray("Fire\0junk", 9));
        QCOMPARE(MacroNames::FromRecord(record), QString("Fire"));
        // No zero byte is left in the field, so the reader has to stop at the field's size.
        record = RecordNamed(QByteArray(30, 'x'));
        QCOMPARE(MacroNames::FromRecord(record), QString(30, 'x'));
        record = RecordNamed(QString::fromUtf8("连发").toUtf8());
        QCOMPARE(MacroNames::FromRecord(record), QString::fromUtf8("连发"));
        QCOMPARE(MacroNames::FromRecord(MacroRecord()), QString());
    }

    // A copy of a macro gets the first free "<name> (n)", cut by whole
    // characters to fit a record.
    void copyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("copy");
        QTest::newRow("free") << "Mine" << QStringList{} << "Mine (2)";
        QTest::newRow("second copy") << "Mine" << QStringList{"Mine (2)"} << "Mine (3)";
        // The suffix takes 4 of the 30 bytes, which leaves 26 for the name.
        QTest::newRow("cut to 30 bytes") << QString(30, 'a') << QStringList{} << QString(26, 'a') + " (2)";
        // Each character takes three bytes. The suffix leaves 26, so eight characters (24 bytes)
        // fit and a ninth would need 27. The copy is 28 bytes long rather than ending in a broken
        // character.
        QTest::newRow("cut before a whole character")
            << QString::fromUtf8("\xe5\xae\x8f").repeated(10) << QStringList{}
            << QString::fromUtf8("\xe5\xae\x8f").repeated(8) + " (2)";
        // With the numbers 2 to 9 taken, the copy gets (10). That suffix is a byte longer, so the
        // name is cut to 25 and no longer to 26: the cut has to be worked out anew for each
        // number.
        QStringList copiesTaken;
        for (int number = 2; number <= 9; ++number)
            copiesTaken << QString(26, 'a') + QStringLiteral(" (%1)").arg(number);
        QTest::newRow("cut, tenth copy") << QString(30, 'a') << copiesTaken << QString(25, 'a') + " (10)";
    }

    void copyName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, copy);
        // The callback alone says which names are taken, so this test needs no folder or files.
        const QString made =
            MacroNames::CopyName(name, [&taken](const QString &candidate) { return taken.contains(candidate); });
        QCOMPARE(made, copy);
        QVERIFY(MacroNames::IsValid(made));
    }

    // The copies of a macro the folder holds, as CopyName names them, are
    // found by what they hold; other names alike are no copies.
    void existingCopy()
    {
        const SandboxHome home;
        UserFolderTree::Create();
        // The name CopyName gives the first copy of a name of 30 letters a.
        const QString cut = QString(26, 'a') + " (2)";
        // All of these hold the same line, so a looser match on the name could return one of the
        // wrong ones. Copy numbers start at 2, which rules out (1); Minefield only shares its
        // beginning with Mine.
        for (const QString &name : {QString("Mine 2"), QString("Mine (1)"), QString("Mine (x)"),
                                    QString("Minefield (2)"), QString("Mine (3)"), QString("Mine (4)"), cut})
            QVERIFY(WriteMacroFileLine(name, "3"));
        // Gives one copy other content, so the search for 4 has to pass over Mine (3) and go on.
        QVERIFY(WriteMacroFileLine("Mine (4)", "4"));
        // Builds the test ExistingCopy applies to each copy: the file must read and hold exactly
        // this one line. The lines come with their line feed, so it is added before comparing.
        const auto holding = [](const char *line) {
            return [line](const QString &copy) {
                QStringList lines;
                return ReadMacroFileLines(copy, lines) && lines == QStringList{QString(line) + '\n'};
            };
        };
        QCOMPARE(MacroNames::ExistingCopy("Mine", holding("3")), QString("Mine (3)"));
        QCOMPARE(MacroNames::ExistingCopy("Mine", holding("4")), QString("Mine (4)"));
        // No copy with this content gives an empty name.
        QCOMPARE(MacroNames::ExistingCopy("Mine", holding("5")), QString());
        // Names of 30 and of 26 letters share this copy: the first is cut to 26 for the suffix,
        // the second fits as it is.
        QCOMPARE(MacroNames::ExistingCopy(QString(30, 'a'), holding("3")), cut);
        QCOMPARE(MacroNames::ExistingCopy(QString(26, 'a'), holding("3")), cut);
    }

    void cycleLine()
    {
        const SandboxHome home;
        UserFolderTree::Create();
        const QString path = MacroNames::FilePath("Fire");
        QFile old(path);
        // Longer content than the new line, so a write that did not replace the whole file would
        // leave old events behind it.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("3\n0x04 1 0\n10ms\n0x04 1 1\n");
        old.close();

        QVERIFY(WriteMacroFileLine("Fire", "255"));
        QCOMPARE(Content(path), QByteArray("255\n"));
        // The second write must not append.
        QVERIFY(WriteMacroFileLine("Fire", "255"));
        QCOMPARE(Content(path), QByteArray("255\n"));
        QVERIFY(WriteMacroFileLine(QString::fromUtf8("连发"), "2"));
        QCOMPARE(Content(MacroNames::Folder() + QString::fromUtf8("/连发.ini")), QByteArray("2\n"));
    }

    // A name the check refuses writes nothing anywhere.
    void unsafeNamesWriteNothing()
    {
        const SandboxHome home;
        UserFolderTree::Create();
        // With the first name, a path put together unchecked would leave the macro folder and end
        // at usersetting/Macro.ini, which is looked at below.
        for (const char *name : {"../Macro", "", "a.ini", "notes.xml", "..", "a/b"})
            QVERIFY2(!WriteMacroFileLine(QString::fromLatin1(name), "255"), name);
        // Hidden files are included because an empty name would give a file called .ini, which a
        // plain listing leaves out.
        QCOMPARE(QDir(MacroNames::Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(Content(home.UserDir() + "/usersetting/Macro.ini"), QByteArray("<missing>"));
        // This file exists and is empty once the tree is created; the marker for a missing file
        // would fail here.
        QCOMPARE(Content(home.UserDir() + "/Macro.ini"), QByteArray());
    }

    // Regular files "<valid name>.ini" only, sorted ignoring case: no save
    // temporary, no other ending, no name the macro page would refuse.
    void listing()
    {
        const SandboxHome home;
        UserFolderTree::Create();
        const QString folder = MacroNames::Folder();
        // Only b.ini and A.ini qualify. a.ini.ini would be the macro a.ini and Fxml.ini the macro
        // Fxml, both refused by the name check, and the ending of e.INI is not in lower case.
        const QStringList files{"b.ini",    "A.ini",    "c.xml",
                                "d.txt",    "a.ini.ini", ".hidden.ini",
                                "Fxml.ini", "b.ini" + QString(FileSave::temporaryMarker) + "Ab12Cd", "e.INI"};
        for (const QString &file : files) {
            QFile touch(folder + "/" + file);
            QVERIFY(touch.open(QIODevice::WriteOnly));
        }
        // The folder and the link have well-formed names, so only their type can keep them out of
        // the list.
        QVERIFY(QDir(folder).mkdir("folder.ini"));
        QVERIFY(QFile::link(folder + "/b.ini", folder + "/link.ini"));
        QCOMPARE(MacroNames::List(), (QStringList{"A", "b"}));
    }

    void unwritableFolder()
    {
        const SandboxHome home; // no per-user tree: the folder is missing
        // The warning is required as well: the test fails if the write is refused silently.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
        QVERIFY(!WriteMacroFileLine("Fire", "255"));
    }

    // A macro file that is a link, to a file outside the folder or to none,
    // is no macro: it is neither read nor written, and what it leads to
    // stays as it was.
    void linkIsNoMacro()
    {
        const SandboxHome home;
        UserFolderTree::Create();
        const QString outside = home.Home() + "/outside.txt";
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("3\n0x04 1 0\n");
        target.close();
        QVERIFY(QFile::link(outside, MacroNames::Folder() + "/Fire.ini"));
        // Leads to no file. QFile::exists() follows links and reports false for this one, so the
        // link itself has to be noticed; a write through it would create nowhere.txt.
        QVERIFY(QFile::link(home.Home() + "/nowhere.txt", MacroNames::Folder() + "/Ice.ini"));

        {
            const ScopedFlag writes(deviceWritesEnabled); // the record is read only then
            for (const char *name : {"Fire", "Ice"}) {
                QVERIFY2(MacroNames::FilePath(name).isEmpty(), name);
                QVERIFY2(!WriteMacroFileLine(name, "255"), name);
                QVERIFY2(!ReadMacroFile(name).found, name);
            }
        }
        // The file behind the link starts with 3, so a read that followed it would return 3 and
        // not 0.
        QCOMPARE(ReadMacroCycle("Fire"), 0);
        QCOMPARE(Content(outside), QByteArray("3\n0x04 1 0\n"));
        // Shows that the refused write to Ice did not create the link's target.
        QVERIFY(!QFile::exists(home.Home() + "/nowhere.txt"));
        QVERIFY(MacroNames::List().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMacroNames)
#include "tst_macronames.moc"
