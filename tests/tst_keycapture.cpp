// The key-capture dialogs and the fire-key dialog: the combination field's
// capture rules and its three-key limit, the single key's name, the fire
// key's boxes; each capture dialog's own hook from construction to its end
// however it ends; and, under a real X server, typed keys reaching a capture
// dialog that runs modally over the program's window.

#include "ChildProcess.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "FocusedKey.h"
#include "TypedKeys.h"

#include "buttons/FireKey.h"
#include "buttons/GroupKey.h"
#include "buttons/GroupMaxThree.h"
#include "widgets/addKey.h"
#include "platform/KeyboardHook.h"
#include "widgets/ModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Virtual-key codes by the names the dialogs show.
int KeyCode(const QString &name)
{
    static const QHash<QString, int> codes = {
        {"A", 0x41},     {"B", 0x42},  {"D", 0x44},   {"E", 0x45},     {"X", 0x58},    {"1", 0x31},
        {"F1", 0x70},    {"Enter", 13}, {"Num+", 0x6B}, {"LShift", 0xA0}, {"RCtrl", 0xA3}, {"LAlt", 0xA4},
        {"Clear", 12},   {"Esc", 27},  {"F12", 0x7B}};
    Q_ASSERT(codes.contains(name));
    return codes.value(name);
}

// Keys as the keyboard sends them: "A" pressed, "^A" released, "+2001" that
// many milliseconds later on the program's clock.
void Play(const QString &script, ManualTime *time = nullptr)
{
    for (const QString &step : script.split(' ', Qt::SkipEmptyParts)) {
        if (step.startsWith('+') && step.size() > 1 && step.at(1).isDigit()) {
            Q_ASSERT(time);
            time->Advance(step.mid(1).toLongLong());
        } else if (step.startsWith('^')) {
            KeyboardHook::Inject(KeyCode(step.mid(1)), KeyboardHook::KeyUpMessage);
        } else {
            KeyboardHook::Inject(KeyCode(step), KeyboardHook::KeyDownMessage);
        }
    }
}

QLineEdit *Field(QDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
}

void Check(QDialog *dialog, const QString &boxes)
{
    for (const QString &box : boxes.split(' ', Qt::SkipEmptyParts))
        dialog->findChild<QCheckBox *>(box)->setChecked(true);
}

const char *const captureMode = "modal-capture-dialog";

// The child under a real X server: the program's window active, then the
// single-key dialog run modally; each key name it takes is one line.
class PrintingAddKey : public addKey
{
public:
    void UpdateCapslockTip(int virtualKey, bool down, bool repeat) override
    {
        addKey::UpdateCapslockTip(virtualKey, down, repeat);
        std::printf("%s %d\n", qPrintable(keyName), int(down));
        std::fflush(stdout);
    }
};

int RunCaptureChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ProgramFolder::UseBuiltWithLanguages();
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    mainWindow.activateWindow();
    PrintingAddKey dialog;
    PrintReadyOnceActive(&dialog);
    ModalRunner::Run(&dialog);
    return 0;
}

} // namespace

class TestKeyCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void cleanup() { QCOMPARE(KeyboardHook::InstalledCopies(), 0); }

    // The combination field: names of key-downs joined by "+", a key
    // already shown adds nothing, three keys are the most, and a capture
    // window closes 2000 ms after its first key.
    void combinationField_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("field");
        QTest::newRow("press and release") << "A ^A" << "A";
        QTest::newRow("three keys") << "A B X" << "A+B+X";
        QTest::newRow("a fourth starts again") << "A B X D" << "D";
        QTest::newRow("the third again starts again") << "A B X X" << "X";
        QTest::newRow("pressed twice") << "A A" << "A";
        QTest::newRow("held") << "A A A A ^A" << "A";
        QTest::newRow("already shown") << "A B A" << "A+B";
        QTest::newRow("2000 ms after the first key") << "A +1000 B +1000 X" << "A+B+X";
        QTest::newRow("later than 2000 ms") << "A +1000 B +1001 X" << "X";
        QTest::newRow("a fresh window from there") << "A +2001 B +1999 X" << "B+X";
        QTest::newRow("1 within F1") << "F1 1" << "F1";
        QTest::newRow("E within Enter") << "Enter E" << "Enter";
        QTest::newRow("Num+ counts twice") << "A Num+ B" << "B";
        QTest::newRow("modifier keys have no name") << "LShift RCtrl LAlt A" << "A";
        QTest::newRow("the clear key has no name") << "A Clear" << "A";
        QTest::newRow("no name after three keys") << "A B X LShift" << "";
        QTest::newRow("releases only") << "^A ^B" << "";
        QTest::newRow("Escape is a key") << "Esc" << "Esc";
    }

    void combinationField()
    {
        QFETCH(QString, keys);
        QFETCH(QString, field);
        ManualTime time;
        GroupKey dialog;
        Play(keys, &time);
        QCOMPARE(Field(&dialog)->text(), field);
    }

    // OK counts the checked modifiers and the field's keys: up to three
    // end the dialog with the text, modifiers first; more show the notice
    // and empty the field, the boxes and the dialog staying.
    void combinationOk_data()
    {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("keyText"); // "!" the notice
        QTest::newRow("Shift Ctrl A") << "Shift Ctrl" << "A" << "Shift+Ctrl+A";
        QTest::newRow("Win A B") << "Win" << "A B" << "Win+A+B";
        QTest::newRow("key alone") << "" << "A" << "A";
        QTest::newRow("modifiers alone") << "Alt Win" << "" << "Alt+Win";
        QTest::newRow("nothing") << "" << "" << "";
        QTest::newRow("four boxes") << "Shift Ctrl Alt Win" << "" << "!";
        QTest::newRow("Shift and three keys") << "Shift" << "A B X" << "!";
        QTest::newRow("Shift and A+Num+") << "Shift" << "A Num+" << "!";
    }

    void combinationOk()
    {
        QFETCH(QString, boxes);
        QFETCH(QString, keys);
        QFETCH(QString, keyText);
        const bool refused = keyText == QLatin1String("!");
        GroupKey dialog;
        Check(&dialog, boxes);
        Play(keys);
        ModalAnswerer answerer(ModalAnswerer::Click(QStringLiteral("NewHong")));
        dialog.show();
        QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("NewHong")), Qt::LeftButton);
        QCOMPARE(answerer.Dialogs(), refused ? QStringList{"GroupMaxThree"} : QStringList());
        QCOMPARE(dialog.confirmed, !refused);
        QCOMPARE(dialog.isVisible(), refused);
        QCOMPARE(KeyboardHook::InstalledCopies(), refused ? 1 : 0);
        if (!refused) {
            QCOMPARE(dialog.keyText, keyText);
            return;
        }
        QCOMPARE(Field(&dialog)->text(), QString());
        const QStringList checked = boxes.split(' ', Qt::SkipEmptyParts);
        for (const char *box : {"Shift", "Ctrl", "Alt", "Win"})
            QCOMPARE(dialog.findChild<QCheckBox *>(box)->isChecked(), checked.contains(QLatin1String(box)));
        // Capturing goes on from an empty field.
        Play("D");
        QCOMPARE(Field(&dialog)->text(), QStringLiteral("D"));
        dialog.close();
    }

    // However the notice is closed, the dialog goes on alike.
    void threeKeyNoticeClosings_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "NewHong";
        QTest::newRow("close button") << "CloseButton";
    }

    void threeKeyNoticeClosings()
    {
        QFETCH(QString, button);
        ModalAnswerer answerer(ModalAnswerer::Click(button));
        GroupKey dialog;
        dialog.show();
        Play("A B X ^X");
        Check(&dialog, "Ctrl");
        QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("NewHong")), Qt::LeftButton);
        QCOMPARE(answerer.Records().size(), 1);
        QVERIFY(answerer.Records().first().closedItself);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Field(&dialog)->text(), QString());
        QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("Ctrl"))->isChecked());
        dialog.close();
    }

    // Cancel and the close button end without an answer and remove the
    // hook; so does a dialog that goes without its buttons. Escape and F12
    // close neither capture dialog.
    void captureDialogEndings_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("button"); // empty: the window system closes it
        QTest::addColumn<int>("result");
        for (bool single : {false, true}) {
            const char *name = single ? "single key" : "combination";
            QTest::addRow("%s, cancel", name) << single << "NewHong_2" << int(QDialog::Rejected);
            QTest::addRow("%s, close button", name) << single << "CloseButton" << int(QDialog::Rejected);
            QTest::addRow("%s, window system", name) << single << "" << int(QDialog::Rejected);
        }
        QTest::addRow("single key, OK") << true << "NewHong" << int(QDialog::Accepted);
    }

    void captureDialogEndings()
    {
        QFETCH(bool, single);
        QFETCH(QString, button);
        QFETCH(int, result);
        std::unique_ptr<QDialog> dialog(single ? static_cast<QDialog *>(new addKey) : new GroupKey);
        QCOMPARE(KeyboardHook::InstalledCopies(), 1);
        int ran = -1;
        ModalAnswerer answerer([&](QDialog *shown) {
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F12}) {
                QTest::keyClick(shown, key);
                if (!shown->isVisible())
                    return ModalAnswerer::stayedOpen;
            }
            Play("A ^A");
            if (button.isEmpty())
                shown->close();
            else
                QTest::mouseClick(shown->findChild<QAbstractButton *>(button), Qt::LeftButton);
            return ModalAnswerer::stayedOpen;
        });
        ran = ModalRunner::Run(dialog.get());
        QVERIFY(answerer.Records().first().closedItself);
        QCOMPARE(ran, result);
        const bool confirmed = single ? static_cast<addKey *>(dialog.get())->confirmed
                                      : static_cast<GroupKey *>(dialog.get())->confirmed;
        QCOMPARE(confirmed, button == QLatin1String("NewHong"));
        QCOMPARE(KeyboardHook::InstalledCopies(), button.isEmpty() ? 1 : 0);
        dialog.reset();
        // Keys after the dialog went reach nothing.
        Play("B ^B");
    }

    // Text pasted into the combination field shows in capitals; typed keys
    // type nothing there, the hook names them.
    void combinationFieldEditing()
    {
        GroupKey dialog;
        dialog.show();
        QLineEdit *field = Field(&dialog);
        QApplication::clipboard()->setText(QStringLiteral("ctrl+a"));
        field->paste();
        QCOMPARE(field->text(), QStringLiteral("CTRL+A"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("ab"));
        QCOMPARE(field->text(), QStringLiteral("A+B"));
        dialog.close();
    }

    // The single key: the name of the last key event, press or release,
    // the side modifiers included; no name empties it.
    void singleKey_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("name");
        QTest::newRow("A") << "A ^A" << "A";
        QTest::newRow("Shift A, A and Shift released") << "LShift A ^A ^LShift" << "LShift";
        QTest::newRow("held, then the other released last") << "A B ^B ^A" << "A";
        QTest::newRow("right Ctrl") << "RCtrl" << "RCtrl";
        QTest::newRow("left Alt released alone") << "^LAlt" << "LAlt";
        QTest::newRow("the clear key") << "A Clear" << "";
        QTest::newRow("Escape") << "Esc" << "Esc";
    }

    void singleKey()
    {
        QFETCH(QString, keys);
        QFETCH(QString, name);
        addKey dialog;
        Play(keys);
        QCOMPARE(Field(&dialog)->text(), name);
        QCOMPARE(dialog.keyName, name);
    }

    // The fire key's boxes keep to their ranges; OK takes them, the other
    // endings leave 10 and 3.
    void fireKeyBoxes_data()
    {
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("ending"); // a button, or "Escape"
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("shots");
        QTest::newRow("in range") << 255 << 0 << "NewHong" << 255 << 0;
        QTest::newRow("below") << 5 << -1 << "NewHong" << 10 << 0;
        QTest::newRow("above") << 300 << 9 << "NewHong" << 255 << 3;
        QTest::newRow("cancel") << 100 << 1 << "NewHong_2" << 10 << 3;
        QTest::newRow("close button") << 100 << 1 << "CloseButton" << 10 << 3;
        QTest::newRow("Escape") << 100 << 1 << "Escape" << 10 << 3;
    }

    void fireKeyBoxes()
    {
        QFETCH(int, time);
        QFETCH(int, count);
        QFETCH(QString, ending);
        QFETCH(int, interval);
        QFETCH(int, shots);
        FireKey dialog;
        QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("Time"))->value(), 10);
        QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("Count"))->value(), 3);
        dialog.SetTime(time);
        dialog.SetCount(count);
        ModalAnswerer answerer(ending == QLatin1String("Escape") ? ModalAnswerer::Key(Qt::Key_Escape)
                                                                 : ModalAnswerer::Click(ending));
        ModalRunner::Run(&dialog);
        QVERIFY(answerer.Records().first().closedItself);
        QCOMPARE(dialog.confirmed, ending == QLatin1String("NewHong"));
        QCOMPARE(dialog.interval, interval);
        QCOMPARE(dialog.count, shots);
    }

    // Under a real X server, with the single-key dialog running modally
    // over the program's active window, typed keys reach its hook.
    void typedKeysReachModalCaptureDialog()
    {
        // 105: the X key code of the right Ctrl key.
        const QByteArray expected = "ready\nB 1\nB 0\nRCtrl 1\nRCtrl 0\nEsc 1\nEsc 0\n";
        const TypedKeys typed = TypedKeys::Run(QLatin1String(captureMode), {"b", "105", "Escape"}, expected.size());
        QVERIFY2(typed.failure.isEmpty(), qPrintable(typed.failure));
        // Escape did not end the dialog.
        QVERIFY(typed.childRunning);
        QCOMPARE(QString::fromUtf8(typed.output), QString::fromUtf8(expected));
    }
};

int main(int argc, char *argv[])
{
    if (ChildProcess::Mode() == QLatin1String(captureMode))
        return RunCaptureChild(argc, argv);
    QApplication app(argc, argv);
    TestKeyCapture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keycapture.moc"
