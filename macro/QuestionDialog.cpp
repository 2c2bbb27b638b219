/*
 * Runs a small dialog that asks for a macro name and leaves the answer in enteredName. Text passes
 * three stages: the event filter drops single refused characters, each user edit is cut to the
 * record's byte limit, and OK checks the whole name. A refusal sets nameRefused, which switches
 * the prompt until the next edit.
 */
#include "macro/QuestionDialog.h"

#include "ui_QuestionDialog.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "core/macros/MacroNames.h"
#include "core/product/ThemeColors.h"

namespace {

// Punctuation that a key press or an input method may not put into a name.
const QStringList &RefusedKeyTexts()
{
    // Compared with the whole text of a key press, so keys that produce no text pass.
    static const QStringList texts = {"-", "=", "[", "]", ";", "'", ",", ".", "/", "*", "+", "\\", "`",
                                      QStringLiteral("【"), QStringLiteral("；"), QStringLiteral("’"),
                                      QStringLiteral("，"), QStringLiteral("。")};
    return texts;
}

// Matched against the entire committed string: a mark committed together with other characters
// gets past this list.
const QStringList &RefusedCommitTexts()
{
    static const QStringList texts = {QStringLiteral("【"), QStringLiteral("】"), "-", "=",
                                      QStringLiteral("、"), QStringLiteral("；"), QStringLiteral("’"),
                                      QStringLiteral("‘"), QStringLiteral("，"), QStringLiteral("。"), "/", "*",
                                      QStringLiteral("·")};
    return texts;
}

// The longest prefix of text that fits the record's name bytes.
QString FitNameBytes(const QString &text)
{
    QString fitted = text;
    while (fitted.toUtf8().size() > MacroRecord::nameBytes) {
        fitted.chop(1);
        // Removing the low half of a surrogate pair leaves its high half last, which must go too.
        // With a limit of 30, 28 ASCII letters and an emoji make 32 bytes and are cut back to 28.
        if (!fitted.isEmpty() && fitted.at(fitted.size() - 1).isHighSurrogate())
            fitted.chop(1);
    }
    return fitted;
}

} // namespace

QuestionDialog::QuestionDialog(QWidget *parent) : NoticeDialog(parent), ui(new Ui::QuestionDialog)
{
    // Also connects the on_ slots by object name, so a widget and its slot must be renamed
    // together.
    ui->setupUi(this);
    ApplyWindowFlags();
    setFixedSize(size());
    connect(ui->NewHong_2, &QToolButton::clicked, this, &QuestionDialog::WindowClosedLan);
    NoticeLook look(QStringLiteral("Question"), {QStringLiteral("NewHong"), QStringLiteral("NewHong_2")});
    ApplyLook(this, look);
    ui->lineEdit->setStyleSheet(QStringLiteral("QLineEdit{color: ") + ThemeColors::Style(QStringLiteral("LinEditColor"))
                                + QStringLiteral(";}"));
    ui->lineEdit->setFocus();
    ui->lineEdit->installEventFilter(this);
    FollowAllLanguage(&QuestionDialog::SlotAllLanguage);
    // The field keeps the size it was drawn with.
    const QFont fieldFont = ui->lineEdit->font();
    ScaleFonts();
    ui->lineEdit->setFont(fieldFont);
}

QuestionDialog::~QuestionDialog() = default;

void QuestionDialog::SlotAllLanguage(int index)
{
    inputMacroNameText = LanguageText(macroTexts, index, QStringLiteral("DialogInputMacroName"));
    refusedNameText = LanguageText(macroTexts, index, QStringLiteral("DialogMacroNameRefused"));
    // Goes through nameRefused, so a language change keeps a refusal on display.
    ShowPrompt();
    ui->NewHong_2->setText(LanguageText(commonTexts, index, QStringLiteral("Cancel")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}

void QuestionDialog::WindowClosedLan()
{
    enteredName.clear();
    close();
}

void QuestionDialog::on_CloseButton_clicked()
{
    enteredName.clear();
    close();
}

void QuestionDialog::on_NewHong_clicked()
{
    const QString text = ui->lineEdit->text();
    // Pasted text passes the typing filter: a name that could not be a
    // macro's file keeps the dialog open, saying why.
    if (!text.isEmpty() && !MacroNames::IsValid(text)) {
        nameRefused = true;
        ShowPrompt();
        return;
    }
    // Empty text gets here as well and reads as a cancel to the opener.
    enteredName = text;
    close();
}

void QuestionDialog::ShowPrompt()
{
    ui->label->setText(nameRefused ? refusedNameText : inputMacroNameText);
}

void QuestionDialog::on_lineEdit_textEdited(const QString &text)
{
    nameRefused = false;
    ShowPrompt();
    QString cleaned = text;
    // A space at the end takes out every space: "a b " becomes "ab".
    if (cleaned.endsWith(QLatin1Char(' ')))
        cleaned.remove(QLatin1Char(' '));
    // setText does not emit textEdited, so this slot is not entered again.
    ui->lineEdit->setText(FitNameBytes(cleaned));
}

bool QuestionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lineEdit) {
        // Returning true consumes the event before the field sees it.
        if (event->type() == QEvent::KeyPress
            && RefusedKeyTexts().contains(static_cast<QKeyEvent *>(event)->text()))
            return true;
        if (event->type() == QEvent::InputMethod
            && RefusedCommitTexts().contains(static_cast<QInputMethodEvent *>(event)->commitString()))
            return true;
    }
    return NoticeDialog::eventFilter(watched, event);
}

// Nothing that needs Shift can be typed. Escape and Enter do nothing.
void QuestionDialog::keyPressEvent(QKeyEvent *event)
{
    // Disabling the field also takes its focus. Other keys go straight to QWidget, past any key
    // handling of NoticeDialog.
    if (event->key() == Qt::Key_Shift)
        ui->lineEdit->setEnabled(false);
    else
        QWidget::keyPressEvent(event);
}

void QuestionDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift) {
        // Enabling alone does not bring the focus back, so it is set again for typing to go on.
        ui->lineEdit->setEnabled(true);
        ui->lineEdit->setFocus();
    }
    QWidget::keyReleaseEvent(event);
}
