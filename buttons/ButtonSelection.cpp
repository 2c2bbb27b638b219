// Selecting a button on the button page: the selector's click, or its hot
// spot's on the mouse picture, shows the function the page model holds for
// its button, checked in the function panel and scrolled into view; a press
// on the page closes the panel or clears the selection.

#include "buttons/Buttoninterface.h"

#include "ui_Buttoninterface.h"

#include <QButtonGroup>
#include <QLayout>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

#include <iterator>

#include "buttons/LeftButtonOnly.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/macros/ConsumerUsages.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "widgets/ButtonGroupChoice.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"

namespace {

// One selector of the list, top to bottom.
struct SelectorRow
{
    int button;         // index in the page model and the image's records
    int scrollBarWidth; // of the selector list while the panel is open
    // Multimedia list rows shown for the browser's back and forward keys,
    // which stand in the list in the opposite order of their usages.
    int backRow;
    int forwardRow;
    int hotSpotScroll; // where the row's hot spot scrolls the selector list
};

constexpr SelectorRow selectorRows[] = {
    {0, 10, 13, 14, 0},   // FireKey
    {1, 0, 14, 13, 20},   // RightKey
    {2, 0, 13, 14, 40},   // BackKey
    {4, 0, 13, 14, 60},   // StartPause
    {3, 0, 13, 14, 80},   // TopMusic
    {5, 0, 13, 14, 100},  // BackMusic
    {6, 0, 13, 14, 120},  {7, 0, 13, 14, 140},  {8, 0, 13, 14, 160},  {9, 0, 13, 14, 180},
    {10, 0, 13, 14, 200}, {11, 0, 13, 14, 220}, {12, 0, 13, 14, 260}, {13, 0, 13, 14, 280},
    {14, 0, 13, 14, 320}, {15, 0, 13, 14, 360}, // Button7 to Button16
};
static_assert(std::size(selectorRows) == ButtonSlots, "one row per selector");

// The lists scroll by rows of this many pixels.
constexpr int listRowHeight = 15;
constexpr int consumerBack = 0x0224;
constexpr int consumerForward = 0x0225;
// Presses below the selector list are compared with the function list as if
// they lay this much higher.
constexpr int panelLift = 340;
const QPoint leftClickNoticeOffset(-50, -70);

// The first-level rows of the function buttons (hidden ones keep a row).
enum FunctionRow {
    RowLeftClick = 0,
    RowReportRate = 5,
    RowProfile = 6,
    RowFireKey = 7,
    RowCombination = 8,
    RowDisabled = 9,
    RowScroll = 10,
    RowLights = 12,
    RowDpiSwitch = 13,
    RowMacroOrLock = 15,
    RowMultimedia = 16,
};

// The mouse-button values of kind 1, in the rows of their function buttons.
constexpr int mouseButtonValues[] = {1, 2, 4, 8, 16};

// The DPI-lock choices: the DPI of row d is 100 x (d + 1).
constexpr int lockDpiStep = 100;

QString ScrollBarStyle(int width)
{
    return QStringLiteral("QScrollBar {width:%1px;}").arg(width);
}

int MultimediaRow(const ConsumerUsage &usage, const SelectorRow &row)
{
    if (usage.usage == consumerBack)
        return row.backRow;
    if (usage.usage == consumerForward)
        return row.forwardRow;
    return int(&usage - consumerUsages);
}

// What the function panel shows for a button's function: the sub-page (none:
// both stacks stay as they are), the first-level function and second-level
// choice checked, and the rows the function list and the second list
// scroll to.
struct FunctionView
{
    QWidget *subPage = nullptr;
    QAbstractButton *function = nullptr;
    QAbstractButton *choice = nullptr;
    int functionRow = 0;
    QScrollBar *secondList = nullptr;
    int secondRow = 0;
};

using Form = Ui::Buttoninterface;

// Opens a list at a scroll position, moved up to the top of the item under
// it: the first row the list shows is never cut.
void ScrollListTo(QScrollArea *list, int position)
{
    QScrollBar *bar = list->verticalScrollBar();
    QWidget *content = list->widget();
    // Laid out now: a list just shown has not been yet.
    if (content->layout())
        content->layout()->activate();
    const int wanted = qBound(bar->minimum(), position, bar->maximum());
    int top = 0;
    for (const QWidget *item : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (item->isVisibleTo(content) && item->y() <= wanted)
            top = qMax(top, item->y());
    }
    bar->setSliderPosition(top);
}

// A kind whose function button and row do not depend on the value.
struct FixedFunction
{
    int kind;
    QWidget *subPage;
    QAbstractButton *function;
    int functionRow;
    bool choiceShown; // the choice the value names is checked too
};

// The kind's entry; one with no sub-page and no function for the other kinds.
FixedFunction FixedFunctionOf(const Form &form, int kind)
{
    const FixedFunction fixedFunctions[] = {
        {FunctionDisabled, form.page_9, form.DPI_5, RowDisabled, false},
        {FunctionDpiSwitch, form.page_7, form.DPI_7, RowDpiSwitch, true},
        {FunctionHorizontalScroll, form.page_4, form.DPI_11, RowScroll, true},
        {FunctionFireKey, form.page_9, form.DPI_6, RowFireKey, false},
        {FunctionMacro, form.page_5, form.DPI_10, RowMacroOrLock, false},
        {FunctionReportRateSwitch, form.page_9, form.DPI_2, RowReportRate, false},
        {FunctionLights, form.page_6, form.DPI_9, RowLights, true},
        {FunctionProfileSwitch, form.page_9, form.DPI_3, RowProfile, false},
        {FunctionVerticalScroll, form.page_10, form.DPI_13, RowScroll, true},
    };
    for (const FixedFunction &fixed : fixedFunctions) {
        if (fixed.kind == kind)
            return fixed;
    }
    return {kind, nullptr, nullptr, 0, false};
}

int MouseButtonRow(int value)
{
    for (int i = 0; i < int(std::size(mouseButtonValues)); ++i) {
        if (mouseButtonValues[i] == value)
            return RowLeftClick + i;
    }
    return 0;
}

// A key sequence that starts with a listed consumer usage shows as that
// multimedia key, any other as a key combination.
FunctionView KeySequenceView(const Form &form, const QWidget &page, const SelectorRow &entry)
{
    FunctionView view;
    view.secondList = form.scrollArea_3->verticalScrollBar();
    const MacroEvent first = DeviceImageCopy().keySequences[entry.button].events[0];
    const ConsumerUsage *usage = first.kind == EventConsumerUsage ? ConsumerUsageOfLowByte(first.code & 0xFF) : nullptr;
    if (usage) {
        view.subPage = form.page_3;
        view.function = form.DPI_12;
        view.choice = page.findChild<QAbstractButton *>(QLatin1String(usage->functionButton));
        view.functionRow = RowMultimedia;
        view.secondRow = MultimediaRow(*usage, entry);
    } else {
        view.subPage = form.page_9;
        view.function = form.DPI_8;
        view.functionRow = RowCombination;
    }
    return view;
}

// A locked DPI has its choice only where it is one of the list's steps.
FunctionView DpiLockView(const Form &form, int dpi)
{
    FunctionView view;
    view.secondList = form.scrollArea_10->verticalScrollBar();
    view.subPage = form.page_8;
    view.function = form.DPI_4;
    view.functionRow = RowMacroOrLock;
    QAbstractButton *const locks[] = {form.VolumeUp_11, form.VolumeUp_12, form.VolumeUp_13, form.VolumeUp_16,
                                      form.VolumeUp_15, form.VolumeUp_19, form.VolumeUp_20, form.VolumeUp_22,
                                      form.VolumeUp_18, form.VolumeUp_24, form.VolumeUp_23, form.VolumeUp_21};
    const int lockRow = dpi / lockDpiStep - 1;
    if (dpi % lockDpiStep == 0 && lockRow >= 0 && lockRow < int(std::size(locks))) {
        view.choice = locks[lockRow];
        view.secondRow = lockRow;
    }
    return view;
}

} // namespace

void Buttoninterface::on_FireKey_clicked() { SelectRow(0); }
void Buttoninterface::on_RightKey_clicked() { SelectRow(1); }
void Buttoninterface::on_BackKey_clicked() { SelectRow(2); }
void Buttoninterface::on_StartPause_clicked() { SelectRow(3); }
void Buttoninterface::on_TopMusic_clicked() { SelectRow(4); }
void Buttoninterface::on_BackMusic_clicked() { SelectRow(5); }
void Buttoninterface::on_Button7_clicked() { SelectRow(6); }
void Buttoninterface::on_Button8_clicked() { SelectRow(7); }
void Buttoninterface::on_Button9_clicked() { SelectRow(8); }
void Buttoninterface::on_Button10_clicked() { SelectRow(9); }
void Buttoninterface::on_Button11_clicked() { SelectRow(10); }
void Buttoninterface::on_Button12_clicked() { SelectRow(11); }
void Buttoninterface::on_Button13_clicked() { SelectRow(12); }
void Buttoninterface::on_Button14_clicked() { SelectRow(13); }
void Buttoninterface::on_Button15_clicked() { SelectRow(14); }
void Buttoninterface::on_Button16_clicked() { SelectRow(15); }

bool Buttoninterface::HoldsOnlyLeftClick(const QAbstractButton *selector) const
{
    const QString leftClick = ui->LeftKey_3->text();
    if (selector->text() != leftClick)
        return false;
    int holders = 0;
    for (int i = 0; i < ButtonSlots; ++i)
        holders += Selector(i)->text() == leftClick ? 1 : 0;
    return holders == 1;
}

bool Buttoninterface::RefusedAsLastLeftClick(int button)
{
    const QToolButton *selector = Selector(button);
    if (!selector || !HoldsOnlyLeftClick(selector))
        return false;
    // The mouse would be left without a left click.
    ui->stackedWidget->setCurrentWidget(ui->page);
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
    UncheckSelectors();
    LeftButtonOnly notice(nullptr);
    CentreOn(&notice, this, leftClickNoticeOffset);
    ModalRunner::Run(&notice);
    return true;
}

void Buttoninterface::SelectRow(int row)
{
    const SelectorRow &entry = selectorRows[row];
    if (RefusedAsLastLeftClick(entry.button))
        return;
    OpenRow(row);
}

void Buttoninterface::OpenRow(int row)
{
    ui->scrollArea_11->verticalScrollBar()->setStyleSheet(ScrollBarStyle(selectorRows[row].scrollBarWidth));
    ShowFunctionOfRow(row);
}

void Buttoninterface::SelectFromHotSpot(int row)
{
    const SelectorRow &entry = selectorRows[row];
    // Offline, the check shows the main window's notice and the hot spot
    // still selects: nothing is written here.
    static_cast<void>(CheckDeviceOnline());
    Selector(entry.button)->setChecked(true);
    OpenRow(row);
    ui->scrollArea_11->verticalScrollBar()->setSliderPosition(entry.hotSpotScroll);
}

void Buttoninterface::on_Number1_clicked() { SelectFromHotSpot(0); }
void Buttoninterface::on_Number2_clicked() { SelectFromHotSpot(1); }
void Buttoninterface::on_Number3_clicked() { SelectFromHotSpot(2); }
void Buttoninterface::on_Number4_clicked() { SelectFromHotSpot(3); }
void Buttoninterface::on_Number5_clicked() { SelectFromHotSpot(4); }
void Buttoninterface::on_Number6_clicked() { SelectFromHotSpot(5); }
void Buttoninterface::on_Number7_clicked() { SelectFromHotSpot(6); }
void Buttoninterface::on_Number8_clicked() { SelectFromHotSpot(7); }
void Buttoninterface::on_Number9_clicked() { SelectFromHotSpot(8); }
void Buttoninterface::on_Number10_clicked() { SelectFromHotSpot(9); }
void Buttoninterface::on_Number11_clicked() { SelectFromHotSpot(10); }
void Buttoninterface::on_Number12_clicked() { SelectFromHotSpot(11); }
void Buttoninterface::on_Number13_clicked() { SelectFromHotSpot(12); }
void Buttoninterface::on_Number14_clicked() { SelectFromHotSpot(13); }
void Buttoninterface::on_Number15_clicked() { SelectFromHotSpot(14); }
void Buttoninterface::on_Number16_clicked() { SelectFromHotSpot(15); }

void Buttoninterface::ShowFunctionOfRow(int row)
{
    const int button = selectorRows[row].button;
    // A button the opened model has no record of shows no function.
    const bool known = button < buttonKinds.size() && button < buttonValues.size();
    ShowFunction(row, known ? buttonKinds.at(button) : -1, known ? buttonValues.at(button) : 0);
}

void Buttoninterface::ShowFunction(int row, int kind, int value)
{
    const SelectorRow &entry = selectorRows[row];
    const FixedFunction fixed = FixedFunctionOf(*ui, kind);
    FunctionView view{fixed.subPage, fixed.function, fixed.choiceShown ? ChoiceOf(kind, value) : nullptr,
                      fixed.functionRow, ui->scrollArea_10->verticalScrollBar(), 0};
    switch (kind) {
    case FunctionMouseButton:
        view.subPage = ui->page_9;
        view.function = ChoiceOf(kind, value);
        view.functionRow = MouseButtonRow(value);
        break;
    case FunctionKeySequence:
        view = KeySequenceView(*ui, *this, entry);
        break;
    case FunctionMacro:
        CheckMacroButtons(Selector(entry.button)->text());
        break;
    case FunctionDpiLock:
        view = DpiLockView(*ui, DpiCodeToValue(value));
        break;
    default:
        break;
    }

    if (view.subPage) {
        ui->stackedWidget->setCurrentWidget(ui->page_2);
        ui->stackedWidget_2->setCurrentWidget(view.subPage);
    }
    // setChecked emits no click: no assignment runs.
    if (view.function)
        view.function->setChecked(true);
    if (view.choice)
        view.choice->setChecked(true);
    view.secondList->setSliderPosition(listRowHeight * view.secondRow);
    ScrollListTo(ui->scrollArea_4, listRowHeight * view.functionRow);
}

void Buttoninterface::ShowSelectedFunction()
{
    if (ui->stackedWidget->currentWidget() != ui->page_2)
        return;
    for (int row = 0; row < int(std::size(selectorRows)); ++row) {
        if (Selector(selectorRows[row].button)->isChecked()) {
            ShowFunctionOfRow(row);
            return;
        }
    }
}

void Buttoninterface::CheckMacroButtons(const QString &selectorText)
{
    // A label from the mouse carries the name field's NUL padding.
    const QString label = QString(selectorText).remove(QChar(0));
    for (int j = 0; j < macroButtons.size(); ++j) {
        if (macroLabelPrefix + macroButtons.at(j)->text() != label)
            continue;
        macroButtons.at(j)->setChecked(true);
        ui->scrollArea_7->verticalScrollBar()->setSliderPosition(listRowHeight * (j + 1));
    }
}

void Buttoninterface::UncheckSelectors()
{
    CheckOnly(selectorGroup, nullptr);
}

void Buttoninterface::ClosePanel()
{
    ui->stackedWidget->setCurrentWidget(ui->page);
    ui->scrollArea_11->verticalScrollBar()->setStyleSheet(ScrollBarStyle(10));
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
}

void Buttoninterface::ClearSelection()
{
    UncheckSelectors();
    ClosePanel();
}

void Buttoninterface::mousePressEvent(QMouseEvent *event)
{
    // A double click reaches here too; it is no press.
    if (event->type() != QEvent::MouseButtonPress || event->button() != Qt::LeftButton)
        return;
    // The rectangles are taken as the form gives them, each relative to its
    // own parent, and compared with the page position unconverted.
    const QPoint at = event->pos();
    const QPoint lifted = at - QPoint(0, panelLift);
    const QRect groupBox = ui->groupBox->geometry();
    const QRect selectorList = ui->scrollArea_11->geometry();
    const QRect functionList = ui->stackedWidget->geometry();
    const QRect subList = ui->stackedWidget_2->geometry();
    const auto panelOpen = [this] { return ui->stackedWidget->currentWidget() == ui->page_2; };
    const auto subListShown = [this] { return ui->stackedWidget_2->currentWidget() != ui->page_9; };

    if (panelOpen()) {
        if (subListShown() ? !groupBox.contains(at)
                           : !selectorList.contains(at) && !functionList.contains(lifted))
            ClosePanel();
    }

    bool clear = false;
    if (!panelOpen())
        clear = !subListShown() && (!selectorList.contains(at) || functionList.contains(lifted));
    else if (!subListShown())
        clear = !groupBox.contains(at);
    else
        clear = !selectorList.contains(at) && !functionList.contains(at) && !subList.contains(at);
    if (clear)
        ClearSelection();

    if (ui->widget->geometry().contains(at))
        ClearSelection();
}
