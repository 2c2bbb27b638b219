// Editing the event list by hand: inserting through the event drop-down,
// changing and deleting rows, the repeat count and the default delay.

#include "macro/Macro.h"
#include "macro/MacroPlacement.h"
#include "macro/MacroRecordingFlag.h"

#include "ui_Macro.h"

#include "core/language/LanguageText.h"
#include "macro/AddDelayTime.h"
#include "widgets/addKey.h"

namespace {

// The drop-down's entries.
enum InsertEvent { NoEvent = 0, KeyPressEvent, KeyReleaseEvent, DelayEvent, FirstMouseButtonEvent };
constexpr double insertedDelayMs = 10;
constexpr int largestDelayMs = 65535;
// Up to this many rows, a delete clears the whole list.
constexpr int smallListRows = 3;

// Rows past the end append.
void InsertAt(QListWidget *list, int row, QListWidgetItem *item)
{
    list->insertItem(qMin(row, list->count()), item);
}

} // namespace

// The direction lives in the item's type, which Qt fixes at construction; the icon merely shows
// it. The item belongs to no list yet, so the caller must insert or delete it.
QListWidgetItem *Macro::NewKeyItem(const QString &name, bool press) const
{
    auto *item = new QListWidgetItem(name, nullptr, press ? pressItemType : releaseItemType);
    item->setIcon(press ? pressRowIcon : releaseRowIcon);
    return item;
}

QListWidgetItem *Macro::NewDelayItem(double milliseconds) const
{
    // Rounded to whole milliseconds and never in exponent form. A delay has the type of a press,
    // so the text alone tells the two apart.
    auto *item = new QListWidgetItem(QString::number(milliseconds, 'f', 0) + QStringLiteral("ms"), nullptr,
                                     pressItemType);
    item->setIcon(delayRowIcon);
    return item;
}

QListWidgetItem *Macro::NewRowItem(const MacroRow &row) const
{
    if (!MacroEncoding::IsDelayText(row.text))
        return NewKeyItem(row.text, row.type != releaseItemType);
    QListWidgetItem *item = NewDelayItem(0);
    // The text goes in as the row holds it, not parsed and formatted again; the zero delay lent
    // just its icon and type.
    item->setText(row.text);
    return item;
}

bool Macro::IsDelayItem(const QListWidgetItem *item)
{
    return item->text().contains(QLatin1String("ms"));
}

void Macro::AppendKeyItem(const QString &name, bool press)
{
    if (!MacroShown())
        return;
    ui->listWidgetKey->addItem(NewKeyItem(name, press));
    ui->listWidgetKey->setCurrentRow(ui->listWidgetKey->count() - 1);
}

void Macro::AppendDelayItem(double milliseconds)
{
    if (!MacroShown())
        return;
    ui->listWidgetKey->addItem(NewDelayItem(milliseconds));
    // Selects the row above the new delay, the event it follows: with 5 rows after the append, row
    // 3. A delay alone in the list gives -1, no selection.
    ui->listWidgetKey->setCurrentRow(ui->listWidgetKey->count() - 2);
}

// Keeps events and delays alternating by choosing the place and the order of the pair. With A
// press, 10ms, A release, 20ms, B press and row 2 selected, the key goes to row 4, past the 20ms,
// and its delay to row 5, ahead of B press.
void Macro::InsertKeyItem(const QString &name, bool press)
{
    QListWidget *list = ui->listWidgetKey;
    const int n = list->count();
    const int c = list->currentRow();
    QListWidgetItem *key = NewKeyItem(name, press);
    QListWidgetItem *delay = NewDelayItem(insertedDelayMs);
    // Tested before the last-row case, since a single row is both: InsertAt then pulls rows 2 and
    // 3 back to 1 and 2.
    if (c == 0) {
        InsertAt(list, 2, key);
        InsertAt(list, 3, delay);
    } else if (c == -1) {
        InsertAt(list, n, key);
        InsertAt(list, n + 1, delay);
    } else if (c == n - 1) {
        InsertAt(list, n, delay);
        InsertAt(list, n + 1, key);
    } else if (IsDelayItem(list->item(c))) {
        InsertAt(list, c + 1, key);
        InsertAt(list, c + 2, delay);
    } else {
        InsertAt(list, c + 2, key);
        InsertAt(list, c + 3, delay);
    }
    // The pair went in below row c, so the number still means the same row.
    list->setCurrentRow(c);
}

// Inserts a whole click. The outer delay leads when an event stands above the click and trails
// when a delay does; an empty list needs none. After an event in mid-list the click goes in
// directly, so the delay that followed the event now follows the release.
void Macro::InsertMouseClick(const QString &buttonName)
{
    QListWidget *list = ui->listWidgetKey;
    const int n = list->count();
    const int c = list->currentRow();
    QListWidgetItem *press = NewKeyItem(buttonName, true);
    QListWidgetItem *release = NewKeyItem(buttonName, false);
    QList<QListWidgetItem *> rows;
    int first = 0;
    if (c == 0) {
        first = 2;
        rows = {press, NewDelayItem(insertedDelayMs), release, NewDelayItem(insertedDelayMs)};
    } else if (c == -1 && n == 0) {
        rows = {press, NewDelayItem(insertedDelayMs), release};
    } else if (c == -1 || c == n - 1) {
        first = n;
        rows = {NewDelayItem(insertedDelayMs), press, NewDelayItem(insertedDelayMs), release};
    } else if (IsDelayItem(list->item(c))) {
        first = c + 1;
        rows = {press, NewDelayItem(insertedDelayMs), release, NewDelayItem(insertedDelayMs)};
    } else {
        first = c + 1;
        rows = {NewDelayItem(insertedDelayMs), press, NewDelayItem(insertedDelayMs), release};
    }
    for (int i = 0; i < rows.size(); ++i)
        InsertAt(list, first + i, rows.at(i));
    list->setCurrentRow(c);
}

// Replaces a delay where it finds one, so that two do not pile up: the selected row, or else the
// row above the selected event. With A press, 10ms, A release, row 2 selected and 50 given, row 1
// becomes 50ms and is selected.
void Macro::SetDelayItem(double milliseconds)
{
    QListWidget *list = ui->listWidgetKey;
    const int c = list->currentRow();
    if (c == -1) {
        list->addItem(NewDelayItem(milliseconds));
        return;
    }
    if (c == 0)
        return;
    int row = c;
    if (IsDelayItem(list->item(c))) {
        delete list->takeItem(c);
    } else if (IsDelayItem(list->item(c - 1))) {
        row = c - 1;
        delete list->takeItem(row);
    }
    list->insertItem(row, NewDelayItem(milliseconds));
    list->setCurrentRow(row);
}

bool Macro::DelayHasAPlace() const
{
    // A delay waits after an event: none goes before the first row, nor into
    // an empty list (the record drops a delay before the first key).
    const QListWidget *list = ui->listWidgetKey;
    // No selection (-1) passes: SetDelayItem then appends.
    return MacroShown() && list->count() > 0 && list->currentRow() != 0;
}

// The value is written even when the user cancels, so callers must go by the result.
bool Macro::AskDelay(int &milliseconds)
{
    AddDelayTime question;
    RunPlaced(&question, eventDialogOffset);
    milliseconds = question.delayValue;
    return question.accepted;
}

void Macro::on_ChooseEvent_activated(int index)
{
    if (index == KeyPressEvent || index == KeyReleaseEvent) {
        QString name;
        if (!AskKey(name) || !MacroShown())
            return;
        // Inserting rows does not raise itemChanged, so the flag is set by hand.
        eventsChanged = true;
        InsertKeyItem(name, index == KeyPressEvent);
        SetSaveActive(true);
    } else if (index == DelayEvent) {
        // The value is asked only where a delay can go.
        int milliseconds = 0;
        // Checked again after the dialog, as the list or its selection may have changed meanwhile.
        if (!DelayHasAPlace() || !AskDelay(milliseconds) || !DelayHasAPlace())
            return;
        eventsChanged = true;
        SetDelayItem(milliseconds);
        SetSaveActive(true);
    } else if (index >= FirstMouseButtonEvent && index < ui->ChooseEvent->count()) {
        if (!MacroShown())
            return;
        // In the order of the drop-down's mouse entries: index 4 is the left button, 8 the back
        // button. An entry added there needs its name here.
        const QString names[] = {leftButtonName, rightButtonName, middleButtonName, forwardButtonName,
                                 backButtonName};
        eventsChanged = true;
        InsertMouseClick(names[index - FirstMouseButtonEvent]);
        SetSaveActive(true);
    }
}

void Macro::on_Amend_clicked()
{
    if (macroRecordingActive) {
        ShowStopRecordFirst();
        return;
    }
    QListWidgetItem *item = ui->listWidgetKey->currentItem();
    if (!item)
        return;
    if (IsDelayItem(item)) {
        int milliseconds = 0;
        if (!AskDelay(milliseconds))
            return;
        item->setText(QString::number(milliseconds) + QStringLiteral("ms"));
    } else {
        QString name;
        if (!AskKey(name))
            return;
        // Just the text changes: a press stays a press. The list raises itemChanged for it, and
        // that slot marks the events changed.
        item->setText(name);
    }
    SetSaveActive(true);
}

void Macro::on_DeleteKey_clicked()
{
    if (macroRecordingActive) {
        ShowStopRecordFirst();
        return;
    }
    if (!MacroShown())
        return;
    QListWidget *list = ui->listWidgetKey;
    const int n = list->count();
    if (n <= smallListRows) {
        list->clear();
        // An emptied macro must reach the buttons that play it.
        eventsChanged = true;
        SetSaveActive(true);
        return;
    }
    const int c = list->currentRow();
    if (c < 0)
        return;
    // An event goes with the delay below it, a delay with the event above it, the last row with
    // the row above. In event, delay, event, delay, event, selecting row 2 or row 3 removes both.
    int first = c;
    if (c == n - 1 || IsDelayItem(list->item(c)))
        first = qMax(c - 1, 0);
    // A delay in the first row has no event above and goes alone.
    const int count = (c == 0 && IsDelayItem(list->item(c)) && c != n - 1) ? 1 : 2;
    for (int i = 0; i < count; ++i)
        delete list->takeItem(first);
    eventsChanged = true;
    SetSaveActive(true);
}

void Macro::on_listWidgetKey_itemChanged(QListWidgetItem *)
{
    eventsChanged = true;
}

void Macro::on_NumberEdit_valueChanged(int)
{
    // Setting the box from code raises this too: loading a macro must block its signals, as the
    // import does, or Save would light up.
    cycleModeChanged = true;
    SetSaveActive(true);
}

void Macro::on_DelayTime_valueChanged(int value)
{
    // Setting a larger value back calls this slot again, nested; at the limit itself setValue
    // changes nothing, which ends the recursion.
    if (value >= largestDelayMs)
        ui->DelayTime->setValue(largestDelayMs);
    KeepDelayChoice();
}

bool Macro::AskKey(QString &name)
{
    addKey question;
    const int result = RunPlaced(&question, eventDialogOffset);
    name = question.keyName;
    return result == QDialog::Accepted && question.confirmed;
}
