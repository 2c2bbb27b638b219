/*
 * Checks that modal dialogs and file-name questions can be answered without a user. Dialogs go
 * through ModalRunner::Run and file names through FileNameRunner; an answerer created beforehand
 * replies while the question is up and records what was asked and how it ended. The environment
 * tests take the answer from variables and read the records back from a report file. The start
 * path tests first answer one question to set the last chosen folder, then look at where the next
 * one begins.
 */
#include <QTest>

#include "tests/program/EnvironmentAnswerer.h"
#include "FileNameAnswerer.h"
#include "widgets/FileNameRunner.h"
#include "ModalAnswerer.h"
#include "widgets/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// A notice with a message, a hidden label and an OK button.
struct Notice
{
    // The dialog owns the widgets through their parent, so the plain pointers are valid as long as
    // the Notice lives.
    Notice()
    {
        dialog.setObjectName("TestNotice");
        message = new QLabel("The mouse is offline.", &dialog);
        hidden = new QLabel("never shown", &dialog);
        // Hidden explicitly, so showing the dialog does not bring it up. Its text must therefore
        // be missing from the recorded text, which joins the two visible labels with a line break.
        hidden->hide();
        second = new QLabel("Connect it again.", &dialog);
        ok = new QPushButton("OK", &dialog);
        ok->setObjectName("ok");
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        inert = new QPushButton("Nothing", &dialog);
        inert->setObjectName("inert");
        // Keeps Return for the OK button; push buttons in a dialog are otherwise candidates for
        // the default button.
        inert->setAutoDefault(false);
    }

    QDialog dialog;
    QLabel *message;
    QLabel *hidden;
    QLabel *second;
    QPushButton *ok;
    QPushButton *inert;
};

// The test build's answerer, installed while the object lives.
struct EnvironmentAnswers
{
    EnvironmentAnswers() { ModalRunner::SetAnswerer(EnvironmentAnswerer()); }
    // An empty answerer removes the installed one, so later dialogs are not answered from the
    // environment.
    ~EnvironmentAnswers() { ModalRunner::SetAnswerer({}); }
};
} // namespace

class TestModalRunner : public QObject
{
    Q_OBJECT

private slots:
    void answersCloseTheDialogAndAreRecorded_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("closed") << int(QDialog::Rejected);
        QTest::newRow("confirmed") << int(QDialog::Accepted);
    }

    void answersCloseTheDialogAndAreRecorded()
    {
        QFETCH(int, answer);
        Notice notice;
        ModalAnswerer answerer(answer);
        QCOMPARE(ModalRunner::Run(&notice.dialog), answer);
        QVERIFY(!notice.dialog.isVisible());
        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().first().dialog, QString("TestNotice"));
        QCOMPARE(answerer.Records().first().text, QString("The mouse is offline.\nConnect it again."));
    }

    // The answer runs while the dialog is up, so it can use the dialog's own
    // buttons; the dialog's own result then stands.
    void answerCanDriveTheDialog()
    {
        Notice notice;
        bool wasVisible = false;
        ModalAnswerer answerer([&](QDialog *dialog) {
            wasVisible = dialog->isVisible();
            notice.ok->click();
            // Has no effect, because the OK click has already accepted the dialog; Run returns
            // Accepted and not this value.
            return int(QDialog::Rejected);
        });
        QCOMPARE(ModalRunner::Run(&notice.dialog), int(QDialog::Accepted));
        QVERIFY(wasVisible);
    }

    void nestedDialogsAreAnsweredToo()
    {
        Notice outer;
        Notice inner;
        inner.dialog.setObjectName("Inner");
        int innerResult = -1;
        ModalAnswerer answerer([&](QDialog *dialog) {
            // Opens the inner dialog from within the outer one's answer. The same lambda then runs
            // for the inner dialog, where the comparison is false, so the nesting stops at one
            // level.
            if (dialog == &outer.dialog)
                innerResult = ModalRunner::Run(&inner.dialog);
            return int(QDialog::Accepted);
        });
        QCOMPARE(ModalRunner::Run(&outer.dialog), int(QDialog::Accepted));
        QCOMPARE(innerResult, int(QDialog::Accepted));
        QCOMPARE(answerer.Records().size(), 2);
        // The inner dialog ends while the outer is still being answered, so it is recorded first.
        QCOMPARE(answerer.Records().at(0).dialog, QString("Inner"));
        QCOMPARE(answerer.Records().at(1).dialog, QString("TestNotice"));
    }

    // Answers given as a user would, through the dialog's own widgets; one
    // the dialog does not react to leaves it to the seam, which says so.
    void answersThroughTheWidgets_data()
    {
        QTest::addColumn<QString>("button"); // empty: the key
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closedItself");
        QTest::addColumn<int>("result");
        QTest::newRow("click OK") << "ok" << 0 << true << int(QDialog::Accepted);
        QTest::newRow("click a button that does nothing") << "inert" << 0 << false << ModalAnswerer::stayedOpen;
        QTest::newRow("Escape") << QString() << int(Qt::Key_Escape) << true << int(QDialog::Rejected);
        QTest::newRow("Return presses the default button") << QString() << int(Qt::Key_Return) << true
                                                            << int(QDialog::Accepted);
        QTest::newRow("a key nothing takes") << QString() << int(Qt::Key_A) << false << ModalAnswerer::stayedOpen;
    }

    void answersThroughTheWidgets()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, closedItself);
        QFETCH(int, result);
        Notice notice;
        ModalAnswerer answerer(button.isEmpty() ? ModalAnswerer::Key(key) : ModalAnswerer::Click(button));
        QCOMPARE(ModalRunner::Run(&notice.dialog), result);
        // Holds for the stayedOpen rows too: a dialog that ignored its answer is still closed by
        // the time Run returns.
        QVERIFY(!notice.dialog.isVisible());
        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().first().closedItself, closedItself);
        QCOMPARE(answerer.Records().first().answer, result);
    }

    // The way the test build of the program is answered.
    void environmentAnswerReportsToTheFile()
    {
        QTemporaryDir folder;
        const QString report = folder.filePath("report.jsonl");
        // The variables are set before the answerer is made and stay set until both dialogs have
        // run.
        qputenv("VELTRANE_MODAL_REPORT", QFile::encodeName(report));
        qputenv("VELTRANE_MODAL_ANSWER", "1");
        const EnvironmentAnswers answers;
        Notice first;
        Notice second;
        // The quotation marks have to survive being written to the report and read back.
        second.message->setText("Second \"quoted\" text");
        QCOMPARE(ModalRunner::Run(&first.dialog), 1);
        QCOMPARE(ModalRunner::Run(&second.dialog), 1);
        qunsetenv("VELTRANE_MODAL_REPORT");
        qunsetenv("VELTRANE_MODAL_ANSWER");

        const QVector<ModalRecord> records = ModalAnswerer::ReadReport(report);
        // Both runs are in the one file, so the second adds its record and does not replace the
        // first.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).text, QString("The mouse is offline.\nConnect it again."));
        QCOMPARE(records.at(1).text, QString("Second \"quoted\" text\nConnect it again."));
        QCOMPARE(records.at(1).answer, 1);
        QVERIFY(!records.at(1).closedItself);
    }

    // A child can end its dialogs through a button of theirs.
    void environmentClickUsesTheDialogsButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closedItself");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << "ok" << true << int(QDialog::Accepted);
        // 5 is the answer set in the environment, used when the click does not close the dialog.
        // It is neither Rejected (0) nor Accepted (1), so it shows which way the dialog ended.
        QTest::newRow("a button that does nothing") << "inert" << false << 5;
        QTest::newRow("no such button") << "missing" << false << 5;
    }

    void environmentClickUsesTheDialogsButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, closedItself);
        QFETCH(int, answer);
        QTemporaryDir folder;
        const QString report = folder.filePath("report.jsonl");
        qputenv("VELTRANE_MODAL_REPORT", QFile::encodeName(report));
        qputenv("VELTRANE_MODAL_ANSWER", "5");
        qputenv("VELTRANE_MODAL_CLICK", button.toUtf8());
        const EnvironmentAnswers answers;
        Notice notice;
        const int result = ModalRunner::Run(&notice.dialog);
        // Cleared before the first check, because a failing QCOMPARE leaves the function at once
        // and would carry the variables into later tests.
        qunsetenv("VELTRANE_MODAL_REPORT");
        qunsetenv("VELTRANE_MODAL_ANSWER");
        qunsetenv("VELTRANE_MODAL_CLICK");

        QCOMPARE(result, answer);
        const QVector<ModalRecord> records = ModalAnswerer::ReadReport(report);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().closedItself, closedItself);
        QCOMPARE(records.first().answer, answer);
    }

    // File-name questions: answered with a path or a cancel, each recorded
    // with what it asked.
    void fileNameQuestionsAreAnswered()
    {
        QWidget parent;
        {
            // The inner block ends this answerer before the cancelling one is created.
            FileNameAnswerer answerer("/tmp/chosen.bin");
            QCOMPARE(FileNameRunner::SaveFileName(&parent, "FileSave", "G:", "File(*.bin)"),
                     QString("/tmp/chosen.bin"));
            QCOMPARE(answerer.Requests().size(), 1);
            const FileNameRunner::Request &asked = answerer.Requests().first();
            QVERIFY(asked.purpose == FileNameRunner::Purpose::Save);
            QCOMPARE(asked.parent.data(), &parent);
            QCOMPARE(asked.caption, QString("FileSave"));
            QCOMPARE(asked.folder, QString("G:"));
            QCOMPARE(asked.filter, QString("File(*.bin)"));
        }
        // Without a path the answerer cancels, which the caller sees as an empty file name.
        FileNameAnswerer cancel;
        QVERIFY(FileNameRunner::OpenFileName(nullptr, "SelectFile", "G:", "File(*.bin)").isEmpty());
        QVERIFY(cancel.Requests().first().purpose == FileNameRunner::Purpose::Open);
        QVERIFY(!cancel.Requests().first().parent);
    }

    // A start folder written for Windows names no folder here: the dialogs
    // start in the home folder, or in that of the file last chosen while it
    // is still there, and a file name after the drive stays without it.
    void startPathsOfThisPlatform_data()
    {
        // The fileName column has three meanings: null keeps the path as given, empty stands for
        // the folder alone, and a name is appended to the folder. So "g:/Config.bin" becomes
        // Config.bin in the start folder, while "/tmp/exports" stays unchanged.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("fileName"); // null: the path stays as given
        QTest::newRow("drive alone") << "G:" << "";
        QTest::newRow("drive and name") << "G:\\exports\\mouse.bin" << "mouse.bin";
        QTest::newRow("small letter, slashes") << "g:/Config.bin" << "Config.bin";
        QTest::newRow("drive and folder") << "C:\\Users\\" << "";
        QTest::newRow("folder of this platform") << "/tmp/exports" << QString();
        QTest::newRow("bare name") << "mouse.bin" << QString();
        QTest::newRow("none") << "" << QString();
    }

    void startPathsOfThisPlatform()
    {
        QFETCH(QString, given);
        QFETCH(QString, fileName);
        const auto expected = [&](const QString &folder) {
            return fileName.isNull() ? given : fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
        };
        QTemporaryDir chosenIn;
        {
            // Answering with a path makes its folder the last one chosen. The file itself is never
            // created; the folder's existence is enough.
            FileNameAnswerer answerer(chosenIn.filePath("chosen.bin"));
            QVERIFY(!FileNameRunner::OpenFileName(nullptr, "SelectFile", given, "File(*.bin)").isEmpty());
            // The request keeps the folder exactly as the caller gave it; the converted form is in
            // startPath.
            QCOMPARE(answerer.Requests().first().folder, given);
        }
        FileNameAnswerer answerer;
        (void)FileNameRunner::SaveFileName(nullptr, "FileSave", given, "File(*.bin)");
        QCOMPARE(answerer.Requests().first().startPath, expected(chosenIn.path()));
        // The question just before was cancelled, and the last chosen folder still applies.
        QCOMPARE(FileNameRunner::StartPath(given), expected(chosenIn.path()));
        // With the folder gone, the start path falls back to the home folder.
        chosenIn.remove();
        QCOMPARE(FileNameRunner::StartPath(given), expected(QDir::homePath()));
    }

    // The dialogs themselves open there: in the folder of the file chosen
    // last, with the name alone in the file name field.
    void dialogsOpenAtTheStartPath_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("save, drive alone") << true << "G:" << "";
        QTest::newRow("save, drive and name") << true << "G:\\mouse.bin" << "mouse.bin";
        QTest::newRow("open, drive alone") << false << "G:" << "";
    }

    void dialogsOpenAtTheStartPath()
    {
        QFETCH(bool, save);
        QFETCH(QString, given);
        QFETCH(QString, fileName);
        QTemporaryDir chosenIn;
        {
            // Used only to set the last chosen folder. It is gone after this block, so the
            // question below opens a real file dialog.
            FileNameAnswerer answerer(chosenIn.filePath("chosen.bin"));
            QVERIFY(!FileNameRunner::SaveFileName(nullptr, "FileSave", "G:", "File(*.bin)").isEmpty());
        }
        QString folderShown;
        QString nameShown;
        QTimer look;
        // The static-style call below blocks while its dialog is open, so a timer looks for the
        // dialog every 10 ms from within that event loop. Until it is up there is no active modal
        // QFileDialog, and the timer simply tries again.
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            look.stop();
            folderShown = dialog->directory().absolutePath();
            if (auto *field = dialog->findChild<QLineEdit *>("fileNameEdit"))
                nameShown = field->text();
            // Ends the blocking call as a cancel, which is why the returned name must be empty.
            dialog->reject();
        });
        look.start(10);
        const QString chosen = save ? FileNameRunner::SaveFileName(nullptr, "FileSave", given, "File(*.bin)")
                                    : FileNameRunner::OpenFileName(nullptr, "SelectFile", given, "File(*.bin)");
        QVERIFY(chosen.isEmpty());
        QCOMPARE(folderShown, QDir(chosenIn.path()).absolutePath());
        QCOMPARE(nameShown, fileName);
    }
};

QTEST_MAIN(TestModalRunner)
#include "tst_modalrunner.moc"
