// Selecting a button on the button page: the selector's click shows the
// function the page model holds for its button, checked in the function
// panel and scrolled into view; a press on the page closes the panel or
// clears the selection.

#include "buttons/Buttoninterface.h"

#include "ui_Buttoninterface.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QScrollBar>

#include <iterator>

#include "buttons/LeftButtonOnly.h"
#include "core/ButtonFunctionKinds.h"
#include "core/ConsumerUsages.h"
#include "core/ImageLock.h"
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
};

constexpr SelectorRow selectorRows[] = {
    {0, 10, 13, 14}, // FireKey
    {1, 0, 14, 13},  // RightKey
    {2, 0, 13, 14},  // BackKey
    {4, 0, 13, 14},  // StartPause
    {3, 0, 13, 14},  // TopMusic
    {5, 0, 13, 14},  // BackMusic
    {6, 0, 13, 14},  {7, 0, 13, 14},  {8, 0, 13, 14},  {9, 0, 13, 14},  {10, 0, 13, 14},
    {11, 0, 13, 14}, {12, 0, 13, 14}, {13, 0, 13, 14}, {14, 0, 13, 14}, {15, 0, 13, 14}, // Button7 to Button16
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
    ui->scrollArea_11->verticalScrollBar()->setStyleSheet(ScrollBarStyle(entry.scrollBarWidth));
    // A button the opened model has no record of shows no function.
    const bool known = entry.button < buttonKinds.size() && entry.button < buttonValues.size();
    ShowFunction(row, known ? buttonKinds.at(entry.button) : -1, known ? buttonValues.at(entry.button) : 0);
}

void Buttoninterface::ShowFunction(int row, int kind, int value)
{
    const SelectorRow &entry = selectorRows[row];
    QWidget *subPage = nullptr;
    QAbstractButton *function = nullptr;
    QAbstractButton *choice = nullptr;
    int functionRow = 0;
    QScrollBar *secondList = ui->scrollArea_10->verticalScrollBar();
    int secondRow = 0;

    switch (kind) {
    case FunctionDisabled:
        subPage = ui->page_9;
        function = ui->DPI_5;
        functionRow = RowDisabled;
        break;
    case FunctionMouseButton:
        subPage = ui->page_9;
        function = ChoiceOf(kind, value);
        for (int i = 0; i < int(std::size(mouseButtonValues)); ++i) {
            if (mouseButtonValues[i] == value)
                functionRow = RowLeftClick + i;
        }
        break;
    case FunctionDpiSwitch:
        subPage = ui->page_7;
        function = ui->DPI_7;
        choice = ChoiceOf(kind, value);
        functionRow = RowDpiSwitch;
        break;
    case FunctionHorizontalScroll:
        subPage = ui->page_4;
        function = ui->DPI_11;
        choice = ChoiceOf(kind, value);
        functionRow = RowScroll;
        break;
    case FunctionFireKey:
        subPage = ui->page_9;
        function = ui->DPI_6;
        functionRow = RowFireKey;
        break;
    case FunctionKeySequence: {
        secondList = ui->scrollArea_3->verticalScrollBar();
        const MacroEvent first = DeviceImageCopy().keySequences[entry.button].events[0];
        const ConsumerUsage *usage =
            first.kind == EventConsumerUsage ? ConsumerUsageOfLowByte(first.code & 0xFF) : nullptr;
        if (usage) {
            subPage = ui->page_3;
            function = ui->DPI_12;
            choice = findChild<QAbstractButton *>(QLatin1String(usage->functionButton));
            functionRow = RowMultimedia;
            secondRow = MultimediaRow(*usage, entry);
        } else {
            subPage = ui->page_9;
            function = ui->DPI_8;
            functionRow = RowCombination;
        }
        break;
    }
    case FunctionMacro:
        subPage = ui->page_5;
        function = ui->DPI_10;
        functionRow = RowMacroOrLock;
        CheckMacroButtons(Selector(entry.button)->text());
        break;
    case FunctionReportRateSwitch:
        subPage = ui->page_9;
        function = ui->DPI_2;
        functionRow = RowReportRate;
        break;
    case FunctionLights:
        subPage = ui->page_6;
        function = ui->DPI_9;
        choice = ChoiceOf(kind, value);
        functionRow = RowLights;
        break;
    case FunctionProfileSwitch:
        subPage = ui->page_9;
        function = ui->DPI_3;
        functionRow = RowProfile;
        break;
    case FunctionDpiLock: {
        subPage = ui->page_8;
        function = ui->DPI_4;
        functionRow = RowMacroOrLock;
        QAbstractButton *const locks[] = {ui->VolumeUp_11, ui->VolumeUp_12, ui->VolumeUp_13, ui->VolumeUp_16,
                                          ui->VolumeUp_15, ui->VolumeUp_19, ui->VolumeUp_20, ui->VolumeUp_22,
                                          ui->VolumeUp_18, ui->VolumeUp_24, ui->VolumeUp_23, ui->VolumeUp_21};
        const int dpi = DpiCodeToValue(value);
        const int lockRow = dpi / lockDpiStep - 1;
        if (dpi % lockDpiStep == 0 && lockRow >= 0 && lockRow < int(std::size(locks))) {
            choice = locks[lockRow];
            secondRow = lockRow;
        }
        break;
    }
    case FunctionVerticalScroll:
        subPage = ui->page_10;
        function = ui->DPI_13;
        choice = ChoiceOf(kind, value);
        functionRow = RowScroll;
        break;
    default:
        break;
    }

    if (subPage) {
        ui->stackedWidget->setCurrentWidget(ui->page_2);
        ui->stackedWidget_2->setCurrentWidget(subPage);
    }
    // setChecked emits no click: no assignment runs.
    if (function)
        function->setChecked(true);
    if (choice)
        choice->setChecked(true);
    secondList->setSliderPosition(listRowHeight * secondRow);
    ui->scrollArea_4->verticalScrollBar()->setSliderPosition(listRowHeight * functionRow);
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
    // An exclusive group keeps its checked button checked.
    selectorGroup->setExclusive(false);
    for (const SelectorRow &entry : selectorRows)
        Selector(entry.button)->setChecked(false);
    selectorGroup->setExclusive(true);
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
