// The macro page's dialogs and notices: the notices' forms, texts and
// answers, the name dialog's typing rules and its refusal of names that
// cannot be macro files, and the delay dialog's answers.

#include "CoreGlobalsScope.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "NoticeChecks.h"
#include "ProgramFolder.h"

#include "buttons/MakeMacro.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "macro/AddDelayTime.h"
#include "macro/DeleteConfirm.h"
#include "widgets/KeyNumberLimit.h"
#include "macro/QuestionDialog.h"
#include "macro/SameMacro.h"
#include "widgets/ModalRunner.h"
#include "widgets/NoticeDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Builds a fresh notice for a data row's name, and the caller owns it. SameMacro, KeyNumberLimit
// and DeleteConfirm are matched by name and every other string yields a MakeMacro, so a new notice
// needs its own branch above the last return. The signature matters too: noticeTexts hands this
// function on as a pointer.
std::unique_ptr<QDialog> MakeNotice(const QString &notice)
{
    if (notice == QLatin1String("SameMacro"))
        return std::make_unique<SameMacro>();
    if (notice == QLatin1String("KeyNumberLimit"))
        return std::make_unique<KeyNumberLimit>();
    if (notice == QLatin1String("DeleteConfirm"))
        return std::make_unique<DeleteConfirm>();
    return std::make_unique<MakeMacro>();
}

// Runs a name dialog whose field the action fills, then presses OK.
struct NameAnswer
{
    // Copied from the dialog after its run has ended; empty both for a refused name and for an
    // empty field.
    QString enteredName;
    // Tells those two cases apart: true for an accepted name or an empty field, false when OK left
    // the dialog open.
    bool closedItself = false;
    QString prompt; // after OK
};

// The answerer has to exist before Run, because its callback is what fills the field and presses
// OK while the dialog is running. The callback holds references to fill and prompt, which both
// outlive the run.
NameAnswer AskName(const std::function<void(QLineEdit *)> &fill)
{
    QString prompt;
    ModalAnswerer answerer([&fill, &prompt](QDialog *dialog) {
        fill(FindNamed<QLineEdit>(dialog, "lineEdit"));
        QTest::mouseClick(FindNamed<QToolButton>(dialog, "NewHong"), Qt::LeftButton);
        // Read straight after the click, so a refusal shows up here as the refusal text.
        prompt = FindNamed<QLabel>(dialog, "label")->text();
        return ModalAnswerer::stayedOpen;
    });
    QuestionDialog dialog;
    ModalRunner::Run(&dialog);
    return NameAnswer{dialog.enteredName, answerer.Records().value(0).closedItself, prompt};
}

// Key presses with these texts, as a keyboard (or an input method that
// sends keys) types them.
void Type(QWidget *field, const QString &text)
{
    // QTest::keyClicks reduces each character to Latin-1, which would lose the CJK and full-width
    // characters used below, so the events are sent by hand. Key_unknown leaves the text as the
    // only thing the field can judge by. The loop goes by UTF-16 unit, which is one whole
    // character for all the texts used here.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Goes through the clipboard and the field's own paste(), so no key press is involved and rules
// that act on key presses don't apply. The text lands at the cursor, and the previous clipboard
// content is replaced.
void Paste(QLineEdit *field, const QString &text)
{
    QApplication::clipboard()->setText(text);
    field->paste();
}

// Delivers the whole text in a single input method event without any key press, the way a composed
// word arrives.
void Commit(QLineEdit *field, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

} // namespace

// Qt Test runs each test once per row of its _data partner. The language is shared by all tests,
// so a test that needs a certain one sets it before building its dialog.
class TestMacroDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    // Runs after every data row, also after a failed one, so a language chosen by one row doesn't
    // carry over to the next.
    void cleanup() { LanguageState::Reset(); }

    void noticeForms_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<bool>("fixedFrame");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("SameMacro") << "SameMacro" << "SameMacroA" << QRect(0, 10, 301, 91) << true
                                   << QStringList{"CloseButton", "NewHong", "label"};
        QTest::newRow("KeyNumberLimit") << "KeyNumberLimit" << "LimitA" << QRect(0, 30, 301, 71) << true
                                        << QStringList{"NewHong", "label", "CloseButton"};
        QTest::newRow("DeleteConfirm") << "DeleteConfirm" << "DeleteConfirmA" << QRect(5, 30, 291, 71) << false
                                       << QStringList{"CloseButton", "label", "NewHong"};
        QTest::newRow("MakeMacro") << "MakeMacro" << "MakeMacroA" << QRect(6, 29, 291, 71) << true
                                   << QStringList{"CloseButton", "NewHong", "label"};
    }

    void noticeForms()
    {
        QFETCH(QString, notice);
        QFETCH(QString, frame);
        QFETCH(QRect, label);
        QFETCH(bool, fixedFrame);
        QFETCH(QStringList, children);
        std::unique_ptr<QDialog> dialog = MakeNotice(notice);
        NoticeChecks::Form(dialog.get(), notice, frame, label, children);
        // A failed check inside the helper only leaves the helper. Without this return the test
        // would go on and dereference a frame that may not exist.
        if (QTest::currentTestFailed())
            return;
        // Compares two truth values, so the DeleteConfirm row demands that its frame's minimum
        // size is not 300x140; it isn't merely left unchecked.
        QCOMPARE(FindNamed<QFrame>(dialog.get(), qPrintable(frame))->minimumSize() == QSize(300, 140), fixedFrame);
        QVERIFY(FindNamed<QWidget>(dialog.get(), "NewHong"));
    }

    void noticeTexts_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        // Three languages times four notices give twelve rows. The expected texts are looked up
        // with an explicit language number, so they don't depend on the language in use while the
        // rows are built. MakeMacro's message comes from homeTexts, the others from macroTexts.
        for (int language = 0; language < 3; ++language) {
            QTest::addRow("SameMacro %d", language)
                << "SameMacro" << language << LanguageText(macroTexts, language, "DialogSameMacroName");
            QTest::addRow("KeyNumberLimit %d", language)
                << "KeyNumberLimit" << language << LanguageText(macroTexts, language, "DialogMaxMacroKey");
            QTest::addRow("DeleteConfirm %d", language)
                << "DeleteConfirm" << language << LanguageText(macroTexts, language, "DialogDeleteMacro");
            QTest::addRow("MakeMacro %d", language)
                << "MakeMacro" << language << LanguageText(homeTexts, language, "MakeMaro");
        }
    }

    // The texts of the language at construction, and of a later switch.
    void noticeTexts()
    {
        QFETCH(QString, notice);
        QFETCH(int, language);
        QFETCH(QString, message);
        // Passes the factory instead of a finished dialog, so that the helper decides when the
        // notice is built relative to the choice of language.
        NoticeChecks::Texts(&MakeNotice, notice, language, message, LanguageText(commonTexts, language, "OK"));
    }

    // Every way out closes the notice; only the confirm button of the delete
    // question says yes.
    void noticeEndings_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("button"); // empty: Escape
        QTest::addColumn<bool>("confirmed");
        for (const char *notice : {"SameMacro", "KeyNumberLimit", "MakeMacro", "DeleteConfirm"}) {
            // The QByteArray makes this a comparison of contents; two plain char pointers would be
            // compared by address.
            const bool asks = QByteArray(notice) == "DeleteConfirm";
            QTest::addRow("%s OK", notice) << notice << "NewHong" << asks;
            QTest::addRow("%s close", notice) << notice << "CloseButton" << false;
            QTest::addRow("%s Escape", notice) << notice << QString() << false;
        }
    }

    void noticeEndings()
    {
        QFETCH(QString, notice);
        QFETCH(QString, button);
        QFETCH(bool, confirmed);
        std::unique_ptr<QDialog> dialog = MakeNotice(notice);
        NoticeChecks::EndedBy(dialog.get(), button);
        // The cast gives null for the other three notices, which carry no answer to check; for
        // them the test ends with EndedBy. The answer is read after the dialog has closed, so
        // closing must not delete it.
        if (auto *question = qobject_cast<DeleteConfirm *>(dialog.get()))
            QCOMPARE(question->confirmed, confirmed);
    }

    // The dialog asks for a name, for a new macro as for a rename; a name it
    // refuses makes it say why until the name is edited; a language switch
    // follows.
    void nameDialogTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void nameDialogTexts()
    {
        QFETCH(int, language);
        // Must come before the dialog is built, since the first checks expect its texts in this
        // language without any switch.
        LanguageState::Use(language);
        QuestionDialog dialog;
        auto *prompt = FindNamed<QLabel>(&dialog, "label");
        const QString askName = LanguageText(macroTexts, language, "DialogInputMacroName");
        const QString refused = LanguageText(macroTexts, language, "DialogMacroNameRefused");
        // If the text were missing, the comparisons below could pass with an empty prompt.
        QVERIFY(!refused.isEmpty());
        QCOMPARE(prompt->text(), askName);
        QCOMPARE(FindNamed<QToolButton>(&dialog, "NewHong")->text(), LanguageText(commonTexts, language, "OK"));
        QCOMPARE(FindNamed<QToolButton>(&dialog, "NewHong_2")->text(), LanguageText(commonTexts, language, "Cancel"));
        // Qt sets the Window bit on a parentless widget by itself, so it is masked out and only
        // the other bits are compared.
        QCOMPARE(dialog.windowFlags() & ~Qt::WindowFlags(Qt::Window), NoticeDialog::WindowFlags());
        QCOMPARE(dialog.size(), QSize(300, 140));

        auto *edit = FindNamed<QLineEdit>(&dialog, "lineEdit");
        // Plain letters that the field accepts while typing, but a name OK refuses because it
        // contains "xml".
        QTest::keyClicks(edit, "myxml");
        dialog.on_NewHong_clicked();
        QCOMPARE(prompt->text(), refused);
        // Always a different language: 0 goes to 1, 1 to 2 and 2 back to 0.
        const int other = (language + 1) % 3;
        // The switch comes while the refusal is showing, so the dialog has to translate the
        // refusal and not fall back to asking for a name.
        PostMsg::GetInstance()->EmitSigAllLanguage(other);
        QCOMPARE(prompt->text(), LanguageText(macroTexts, other, "DialogMacroNameRefused"));
        // Leaves "myxm". The edit brings the question back, and it must be in the language
        // switched to, not the one at construction.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(prompt->text(), LanguageText(macroTexts, other, "DialogInputMacroName"));
    }

    // What the field holds after typing (key presses), pasting and input
    // methods; the name is at most 30 UTF-8 bytes.
    void nameTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("typedAfterFirst"); // then typed with the cursor after the first character
        QTest::addColumn<QString>("typedAtEnd");      // then typed at the end
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("field");
        const QString cjk = QStringLiteral("宏");
        QTest::newRow("space at the end") << "ab " << "" << "" << "" << "" << "ab";
        QTest::newRow("space between") << "ab" << " " << "" << "" << "" << "a b";
        // "ab" becomes "a b" with the first space; the space typed at the end is then dropped and
        // takes the inner one with it, leaving "ab".
        QTest::newRow("space between, then at the end") << "ab" << " " << " " << "" << "" << "ab";
        // This character takes 3 bytes in UTF-8, so ten of them fill the 30 bytes exactly and an
        // eleventh would make 33.
        QTest::newRow("ten CJK characters fit") << cjk.repeated(10) << "" << "" << "" << "" << cjk.repeated(10);
        QTest::newRow("the eleventh is cut") << cjk.repeated(11) << "" << "" << "" << "" << cjk.repeated(10);
        // Both ASCII and full-width punctuation is dropped key by key, while the letters between
        // them stay.
        QTest::newRow("punctuation keys") << QStringLiteral("a-=[];',./*\\`b；，。【’c") << "" << "" << "" << ""
                                          << "abc";
        // Pasting is held to the same limit: at one byte per letter, 30 of the 40 remain.
        QTest::newRow("40 letters pasted") << "" << "" << "" << QString(40, 'x') << "" << QString(30, 'x');
        QTest::newRow("pasted punctuation stays") << "" << "" << "" << "a;b" << "" << "a;b";
        QTest::newRow("committed full-width semicolon") << "" << "" << "" << "" << QStringLiteral("；") << "";
        QTest::newRow("committed middle dot") << "" << "" << "" << "" << QStringLiteral("·") << "";
        // A commit of one punctuation character is dropped, as in the two rows above, but a longer
        // commit is kept whole, including its punctuation.
        QTest::newRow("several committed characters") << "" << "" << "" << "" << QStringLiteral("宏；")
                                                      << QStringLiteral("宏；");
    }

    void nameTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, typedAfterFirst);
        QFETCH(QString, typedAtEnd);
        QFETCH(QString, pasted);
        QFETCH(QString, committed);
        QFETCH(QString, field);
        QuestionDialog dialog;
        auto *edit = FindNamed<QLineEdit>(&dialog, "lineEdit");
        Type(edit, typed);
        // Puts the cursor between "a" and "b" for the rows that type there; for the others the
        // next call types nothing.
        edit->setCursorPosition(1);
        Type(edit, typedAfterFirst);
        // Without this, the remaining input would go in after the first character. The false keeps
        // the text unselected, so typing adds to it and doesn't replace it.
        edit->end(false);
        Type(edit, typedAtEnd);
        if (!pasted.isEmpty())
            Paste(edit, pasted);
        if (!committed.isEmpty())
            Commit(edit, committed);
        QCOMPARE(edit->text(), field);
    }

    // Nothing that needs Shift can be typed: the field is off while it is
    // held.
    void shiftLocksTheField()
    {
        QuestionDialog dialog;
        auto *edit = FindNamed<QLineEdit>(&dialog, "lineEdit");
        QTest::keyPress(edit, Qt::Key_Shift, Qt::ShiftModifier);
        QVERIFY(!edit->isEnabled());
        // Sent to the dialog because the field is disabled by now and a disabled widget doesn't
        // handle key events.
        QTest::keyRelease(&dialog, Qt::Key_Shift);
        QVERIFY(edit->isEnabled());
    }

    void keypadPlusIsSwallowed()
    {
        QuestionDialog dialog;
        auto *edit = FindNamed<QLineEdit>(&dialog, "lineEdit");
        QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
        // The ordinary key afterwards shows that the field still accepts input and that only the
        // plus was lost.
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QStringLiteral("a"));
    }

    // OK takes only a name that can be a macro's file; a refused name keeps
    // the dialog open with nothing entered.
    void nameAnswers_data()
    {
        // Names with dots or slashes are pasted, since the typing rules would strip those
        // characters before OK could judge them. "myxml" consists of letters only and can be
        // typed.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("enteredName");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a name") << "" << "Copy" << "Copy" << true;
        // Not a refusal: OK closes the dialog and the entered name is simply empty.
        QTest::newRow("empty field") << "" << "" << "" << true;
        QTest::newRow("leaves the folder") << "../x" << "" << "" << false;
        QTest::newRow("a path") << "a/b" << "" << "" << false;
        QTest::newRow("hidden") << ".h" << "" << "" << false;
        QTest::newRow("ini ending") << "a.ini" << "" << "" << false;
        QTest::newRow("xml inside") << "" << "myxml" << "" << false;
    }

    void nameAnswers()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, enteredName);
        QFETCH(bool, closes);
        const NameAnswer answer = AskName([&](QLineEdit *edit) {
            QTest::keyClicks(edit, typed);
            if (!pasted.isEmpty())
                Paste(edit, pasted);
        });
        QCOMPARE(answer.enteredName, enteredName);
        QCOMPARE(answer.closedItself, closes);
        // The prompt matters only after a refusal, and is expected in the language currently in
        // use.
        if (!closes)
            QCOMPARE(answer.prompt, LanguageText(macroTexts, languageIndex, "DialogMacroNameRefused"));
    }

    void nameCancelled_data()
    {
        QTest::addColumn<QString>("button"); // empty: Escape
        QTest::addColumn<bool>("closes");
        QTest::newRow("Cancel") << "NewHong_2" << true;
        QTest::newRow("close") << "CloseButton" << true;
        // Escape doesn't end the name dialog, unlike the delay dialog, where delayAnswers expects
        // every way out to close it.
        QTest::newRow("Escape") << QString() << false;
    }

    void nameCancelled()
    {
        QFETCH(QString, button);
        QFETCH(bool, closes);
        ModalAnswerer answerer([&button](QDialog *dialog) {
            // A valid name is typed first, so an empty enteredName at the end proves that it was
            // discarded and not that there was none.
            QTest::keyClicks(FindNamed<QLineEdit>(dialog, "lineEdit"), "Copy");
            // Key and Click each return a callable, which is invoked here at once on the running
            // dialog; its result becomes the answer.
            return button.isEmpty() ? ModalAnswerer::Key(Qt::Key_Escape)(dialog) : ModalAnswerer::Click(button)(dialog);
        });
        QuestionDialog dialog;
        ModalRunner::Run(&dialog);
        QCOMPARE(answerer.Records().value(0).closedItself, closes);
        QVERIFY(dialog.enteredName.isEmpty());
    }

    void delayAnswers_data()
    {
        QTest::addColumn<QString>("value"); // typed over the field; empty: untouched
        QTest::addColumn<QString>("button"); // empty: Escape
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("delayValue");
        QTest::newRow("OK untouched") << "" << "NewHong" << true << 10;
        QTest::newRow("OK 250") << "250" << "NewHong" << true << 250;
        // The range ends at 65535, so the spin box rejects the fifth 9 as it is typed and the
        // value stays 9999; it isn't raised to the maximum.
        QTest::newRow("OK above the range") << "99999" << "NewHong" << true << 9999;
        // Without OK the result stays 0, although 250 was typed. As 0 lies below the minimum of
        // 10, it can't be mistaken for an accepted delay.
        QTest::newRow("Cancel") << "250" << "NewHong_2" << false << 0;
        QTest::newRow("close") << "250" << "CloseButton" << false << 0;
        QTest::newRow("Escape") << "250" << QString() << false << 0;
    }

    void delayAnswers()
    {
        QFETCH(QString, value);
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        QFETCH(int, delayValue);
        ModalAnswerer answerer([&](QDialog *dialog) {
            auto *spin = FindNamed<QSpinBox>(dialog, "spinBox");
            if (!value.isEmpty()) {
                // Makes the digits replace the initial 10; otherwise they would be added to it.
                spin->selectAll();
                QTest::keyClicks(spin, value);
            }
            return button.isEmpty() ? ModalAnswerer::Key(Qt::Key_Escape)(dialog) : ModalAnswerer::Click(button)(dialog);
        });
        AddDelayTime dialog;
        ModalRunner::Run(&dialog);
        QVERIFY(answerer.Records().value(0).closedItself);
        QCOMPARE(dialog.accepted, accepted);
        QCOMPARE(dialog.delayValue, delayValue);
    }

    void delayRange()
    {
        // Set before the dialog is built, because the label and the Cancel text are checked in
        // language 2 without a switch.
        LanguageState::Use(2);
        AddDelayTime dialog;
        auto *spin = FindNamed<QSpinBox>(&dialog, "spinBox");
        QCOMPARE(spin->minimum(), 10);
        QCOMPARE(spin->maximum(), 65535);
        QCOMPARE(spin->value(), 10);
        QCOMPARE(FindNamed<QLabel>(&dialog, "label")->text(), LanguageText(homeTexts, 2, "EnterDelay"));
        QCOMPARE(FindNamed<QToolButton>(&dialog, "NewHong_2")->text(), LanguageText(commonTexts, 2, "Cancel"));
    }
};

// Supplies a main() with a QApplication, which the widgets and the clipboard need. The moc include
// below it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMacroDialogs)
#include "tst_macrodialogs.moc"
