// The button page: its construction and styles, the page model, the labels
// of stored functions, key combinations and consumer keys, and the DPI-lock
// codes; the rest of the page lies in the other buttons/Button*.cpp files.

#include "buttons/Buttoninterface.h"

#include "ui_Buttoninterface.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

#include "buttons/PageSensorDefines.h"
#include "core/files/AppPaths.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/macros/ConsumerUsages.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceSession.h"
#include "core/device/DeviceWriters.h"
#include "core/product/DpiLockCodes.h"
#include "core/device/HubConnect.h"
#include "core/device/ImageLock.h"
#include "core/macros/KeySequences.h"
#include "core/macros/KeyTable.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"
#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "core/product/SensorHeader.h"
#include "core/product/ThemeColors.h"
#include "core/link/Worker.h"
#include "core/device/WorkerStart.h"
#include "widgets/ButtonGroupChoice.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/DialogPlacement.h"
#include "widgets/FactoryReset.h"
#include "widgets/ModalRunner.h"
#include "widgets/ThemeStyles.h"

namespace {

// Only picturePath is built from this constant. The style functions and combo box calls below
// spell the folder name out themselves, so a renamed folder needs a change in each of them as
// well.
const QString buttonPictureFolder = QStringLiteral("Buttoninterface");
// Both debounce lists drop down at most this many rows and scroll for the rest.
constexpr int debounceVisibleItems = 5;
constexpr int macroContainerWidth = 205;
constexpr int macroContainerHeight = 220;

// Hands out one static string by reference, so a caller may keep the reference beyond its own
// statement, as the panel list in ApplyStyles does.
const QString &TransparentStyle()
{
    static const QString style = QStringLiteral("background-color:transparent;border:none;");
    return style;
}

// Second-level pages: the look of their choices.
QString SubListStyle(const QString &buttonColor)
{
    // The rules name QToolButton by type, so a sheet set on a page reaches the tool buttons inside
    // it. border-image stretches the picture to the button's size, where background-image would
    // draw it at its own size.
    return QStringLiteral("QToolButton{color: ") + buttonColor + QStringLiteral(";border-image: ")
           + Pictures::Url("Buttoninterface", "CMenuTitle.png") + QStringLiteral(";}QToolButton:checked{color: ")
           + buttonColor + QStringLiteral(";border-image: ") + Pictures::Url("Buttoninterface", "CMenuTitleChecked.png")
           + QStringLiteral(";}");
}

// The selector list: selectors and their row numbers.
QString SelectorListStyle(const QString &buttonColor)
{
    // The container is named by its object name, so the transparent rule stops at it, while the
    // QToolButton and QLabel rules reach its children. A renamed scrollAreaWidgetContents_11 would
    // lose its transparency without any error.
    return QStringLiteral("#scrollAreaWidgetContents_11{background-color:transparent;border:none;}"
                          "QToolButton{border:0px;background-position:center;background-repeat:no-repeat;color: ")
           + buttonColor + QStringLiteral(";background-image: ") + Pictures::Url("Buttoninterface", "AMenuTitle.png")
           + QStringLiteral(";}QToolButton:checked{background-image: ")
           + Pictures::Url("Buttoninterface", "AMenuTitleChecked.png")
           + QStringLiteral(";}QToolButton:unchecked{background-image: ")
           + Pictures::Url("Buttoninterface", "AMenuTitle.png")
           + QStringLiteral(";}QLabel{color: rgb(255, 255, 255);border:0px;background-position:center;"
                            "background-repeat:no-repeat;background-image: ")
           + Pictures::Url("Buttoninterface", "LabelNumber.png") + QStringLiteral(";}");
}

// The order of the rules matters: a button held down with the mouse is normally hovered too, both
// rules weigh the same, and the later one wins. With pressed ahead of hover the click picture
// would not show under the pointer.
QString FileButtonStyle(const QString &buttonColor)
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;color: ")
           + buttonColor + QStringLiteral(";border-image: ") + Pictures::Url("Buttoninterface", "Reset.png")
           + QStringLiteral(";}QToolButton:hover{border-image: ") + Pictures::Url("Buttoninterface", "ResetHover.png")
           + QStringLiteral(";}QToolButton:pressed{border-image: ") + Pictures::Url("Buttoninterface", "ResetClick.png")
           + QStringLiteral(";}");
}

// Hot spots: white numbers on the picture's dark part, black beyond it.
QString NumberStyle(const QString &textColor)
{
    // Pressed stands after hover here as well, so that it wins while both states hold. The text
    // colour comes from the first rule alone and stays the same in all three states.
    return QStringLiteral("QToolButton{color: ") + textColor
           + QStringLiteral(";border:0px;background-position:center;background-repeat:no-repeat;background-image: ")
           + Pictures::Url("Buttoninterface", "NumberOrigin.png")
           + QStringLiteral(";}QToolButton:hover{background-image: ")
           + Pictures::Url("Buttoninterface", "NumberHover.png")
           + QStringLiteral(";}QToolButton:pressed{padding-left: 0px;background-image: ")
           + Pictures::Url("Buttoninterface", "NumberClick.png") + QStringLiteral(";}");
}

// Takes finished picture references, already in the form a style sheet expects, because the plain
// buttons and the openers differ in nothing but their two pictures.
QString FunctionButtonStyle(const QString &pictureUrl, const QString &checkedPictureUrl)
{
    return QStringLiteral("QToolButton{border:0px;color: rgb(255,255,255);background-position:center;"
                          "background-repeat:no-repeat;background-image: ")
           + pictureUrl + QStringLiteral(";}QToolButton:checked{color: rgb(255,255,255);background-image: ")
           + checkedPictureUrl + QStringLiteral(";}");
}

QString TitleStyle()
{
    return QStringLiteral("#label{border:0px;color: rgb(255, 255, 255);background-position:center;"
                          "background-repeat:no-repeat;background-image: ")
           + Pictures::Url("Buttoninterface", "Config.png") + QStringLiteral(";}");
}

// For groupBox_4 this gives "#groupBox_4{border: 0;}". Naming the one object keeps the rule from
// spreading to the widgets inside the frame; the object therefore needs a name.
QString BorderlessStyle(const QString &objectName)
{
    return QLatin1Char('#') + objectName + QStringLiteral("{border: 0;}");
}

} // namespace

// The order of the steps matters: the form comes first because all the rest uses its widgets, the
// groups exist before they are filled, and the button colour is read before ApplyStyles puts it
// into the style sheets.
Buttoninterface::Buttoninterface(QWidget *parent) : QWidget(parent), ui(new Ui::Buttoninterface)
{
    // Besides making the widgets, setupUi connects the on_<object>_<signal> slots by name.
    // Renaming a widget or a slot on one side only still compiles, but the click then goes
    // nowhere.
    ui->setupUi(this);
    // BackMusic is entry 5 of Selector(). Hiding it takes the row out of sight but not out of the
    // numbering, so the buttons after it keep their indexes.
    ui->ButtonLabel6->hide();
    ui->BackMusic->hide();
    ui->Number6->hide();
    ConnectHub(&PostMsg::SigMouseIndex, this, &Buttoninterface::SlotMouseIndex);

    picturePath = AppPaths::PictureDir(buttonPictureFolder);
    // A folder that cannot be made is met by its later readers.
    QDir().mkpath(AppPaths::UserDir() + QStringLiteral("/usersetting/MainPage"));

    // The three groups are children of the page and go with it. They are separate so that a
    // selector, a first-level function and a second-level choice can be checked at the same time.
    selectorGroup = new QButtonGroup(this);
    functionGroup = new QButtonGroup(this);
    subFunctionGroup = new QButtonGroup(this);
    FillButtonGroups();
    ui->DPI_6->installEventFilter(this);
    ui->DPI_8->installEventFilter(this);

    buttonColorText = ThemeColors::Style(QStringLiteral("ButtonColor"));
    BuildMacroButtons();
    // Hidden buttons stay in functionGroup and keep their captions: ChoiceOf still returns DPI_3
    // for kind 9, so a mouse button holding that function gets its label all the same.
    ui->DPI_3->hide();
    ui->DPI_9->hide();
    ui->scrollArea_11->setFrameShape(QFrame::NoFrame);
    ApplyComboBoxStyle(ui->ProjectChoose, QStringLiteral("Buttoninterface"));

    // Names and values come from one reading and go to DpiLockCodes together, so they must be
    // replaced together.
    const PageSensorDefines defines = PageSensorDefines::Read(SensorHeaderPath());
    defineNames = defines.names;
    defineValues = defines.values;

    ApplyStyles();

    ConnectHub(&PostMsg::SigUpDataLightUIButton, this, &Buttoninterface::SlotUpDataButtonUIButton);
    ConnectHub(&PostMsg::SigUpDataConfigUI, this, &Buttoninterface::SlotUpDataConfigUI);
    ConnectHub(&PostMsg::SigUpDataButtonUIC, this, &Buttoninterface::SlotUpDataButtonUIB);
    ConnectHub(&PostMsg::SigAddMacroButton, this, &Buttoninterface::SlotAddMacroButton);
    ConnectHub(&PostMsg::SigDeleteMacroButton, this, &Buttoninterface::SlotDeleteMacroButton);
    ConnectHub(&PostMsg::SigUpDataMacro, this, &Buttoninterface::SlotUpDataMacro);
    ConnectHub(&PostMsg::SigMacroRename, this, &Buttoninterface::SlotMacroRename);
    ConnectHub(&PostMsg::SigFormReset, this, &Buttoninterface::SlotFormResetButton);

    // workerThread holds a single pointer, and the destructor stops whatever it finds there. A
    // second page alive at the same time would overwrite it, and the first worker would no longer
    // be reached.
    workerThread = new Worker(this);

    ui->stackedWidget->setCurrentWidget(ui->page);
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
    ConnectHub(&PostMsg::SigAllLanguage, this, &Buttoninterface::SlotAllLanguage);

    ui->groupBox->setStyleSheet(QStringLiteral("#groupBox {border: 0;background-image: ")
                                + Pictures::Url("Buttoninterface", "TiltleBack.png") + QStringLiteral(";}"));
    // These frames lose their border one by one, each through its own object name, so a new frame
    // without a border has to be entered here.
    const QList<QWidget *> frames = {ui->groupBox_4,  ui->groupBox_2,   ui->scrollArea_4, ui->scrollArea_3,
                                     ui->scrollArea_7, ui->scrollArea_8, ui->scrollArea_10, ui->scrollArea_6,
                                     ui->scrollArea_9, ui->scrollArea_12};
    for (QWidget *frame : frames)
        frame->setStyleSheet(BorderlessStyle(frame->objectName()));
}

// Has to be defined in this file: ui is a unique_ptr to a class the header only forward-declares,
// and deleting it needs the full type from ui_Buttoninterface.h.
Buttoninterface::~Buttoninterface()
{
    // The global is read once into a local, so the three calls go to the same worker. When it is
    // null only the hot-plug watch is left to stop.
    if (Worker *worker = workerThread.load()) {
        worker->Stop();
        // Deletion is only posted here, not carried out in this call; the worker goes when the
        // event loop of its thread handles the request.
        worker->deleteLater();
        worker->WaitForHandshake();
    }
    StopHotPlugWatch();
}

// A QButtonGroup is exclusive unless told otherwise and does not own its buttons. That gives one
// check mark among widgets that lie on different pages, while the form still deletes them.
void Buttoninterface::FillButtonGroups()
{
    // StartPause is added ahead of TopMusic, the order of the rows, whereas Selector() has
    // TopMusic at 3 and StartPause at 4. A position in this group is therefore not a button index.
    for (QAbstractButton *button :
         {ui->FireKey, ui->RightKey, ui->BackKey, ui->StartPause, ui->TopMusic, ui->BackMusic, ui->Button7, ui->Button8,
          ui->Button9, ui->Button10, ui->Button11, ui->Button12, ui->Button13, ui->Button14, ui->Button15, ui->Button16})
        selectorGroup->addButton(button);
    // The list type is written out because the form's buttons are not all of one class, and a bare
    // braced list needs a single element type.
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{ui->LeftKey_3, ui->RightKey_3, ui->MidKey, ui->BackKey_2,
                                                  ui->ForWardKey, ui->DPI_2, ui->DPI_3, ui->DPI_4, ui->DPI_5, ui->DPI_6,
                                                  ui->DPI_7, ui->DPI_8, ui->DPI_9, ui->DPI_10, ui->DPI_11, ui->DPI_12,
                                                  ui->DPI_13})
        functionGroup->addButton(button);
    // The choices of all second-level pages share this one group. A new choice must be added here
    // too, or ClearFunctionChoice, which works through the group, would leave it checked.
    for (QAbstractButton *button :
         {ui->Player,        ui->StartPause_2,  ui->BackMusic_2,   ui->TopMusic_2,    ui->Mute,
          ui->VolumeUp,      ui->VolumeDown,    ui->VolumeDown_3,  ui->VolumeDown_4,  ui->VolumeDown_5,
          ui->VolumeDown_6,  ui->VolumeDown_7,  ui->VolumeDown_8,  ui->VolumeDown_9,  ui->VolumeDown_10,
          ui->VolumeDown_11, ui->VolumeDown_12, ui->VolumeDown_13, ui->VolumeUp_4,    ui->VolumeUp_5,
          ui->VolumeUp_6,    ui->VolumeUp_7,    ui->VolumeUp_11,   ui->VolumeUp_12,   ui->VolumeUp_13,
          ui->VolumeUp_15,   ui->VolumeUp_16,   ui->VolumeUp_18,   ui->VolumeUp_19,   ui->VolumeUp_20,
          ui->VolumeUp_21,   ui->VolumeUp_22,   ui->VolumeUp_23,   ui->VolumeUp_24,   ui->VolumeDown_2,
          ui->VolumeUp_2,    ui->VolumeUp_10,   ui->VolumeUp_8,    ui->VolumeUp_9,    ui->VolumeUp_14,
          ui->VolumeDown_14})
        subFunctionGroup->addButton(button);
}

void Buttoninterface::BuildMacroButtons()
{
    // Made without a parent; setWidget() below hands it to scrollArea_7, which then owns and
    // deletes it.
    macroButtonContainer = new QWidget;
    macroButtonContainer->setFixedSize(macroContainerWidth, macroContainerHeight);
    macroButtonContainer->setStyleSheet(TransparentStyle());
    // The layout has to be on the container before setWidget() is called; QScrollArea asks for
    // this order, and a layout added later may leave the container invisible.
    macroButtonLayout = new QVBoxLayout(macroButtonContainer);
    // With this constraint the layout fixes the container to its own size hint once it is active.
    // The container so grows with the number of macro buttons, and the scroll area scrolls over
    // it, whatever size was set above.
    macroButtonLayout->setSizeConstraint(QLayout::SetFixedSize);
    // The form's own contents go with the swap.
    ui->scrollArea_7->setWidget(macroButtonContainer);
    // A rename or removal of a macro file that a kill cut short is finished
    // before the buttons list the files or a read meets the record.
    MacroSync::FinishInterrupted();
    // The start-up font pass scales these with the page.
    MakeMacroButtons(1.0);
}

void Buttoninterface::ApplyStyles()
{
    const QString subList = SubListStyle(buttonColorText);
    // The pairs hold their styles by reference. subList is a named local for that reason: a string
    // made inside the list would be destroyed at the end of this declaration, before the loop
    // reads it.
    const std::pair<QWidget *, const QString &> panels[] = {
        {ui->scrollAreaWidgetContents_3, TransparentStyle()},  {ui->page_3, subList},
        {ui->scrollAreaWidgetContents_4, TransparentStyle()},  {ui->page_9, subList},
        {ui->scrollAreaWidgetContents_6, TransparentStyle()},  {ui->page_4, subList},
        {ui->scrollAreaWidgetContents_8, TransparentStyle()},  {ui->page_6, subList},
        {ui->scrollAreaWidgetContents_9, TransparentStyle()},  {ui->page_7, subList},
        {ui->scrollAreaWidgetContents_12, TransparentStyle()}, {ui->page_10, subList},
        {ui->scrollAreaWidgetContents_10, TransparentStyle()}, {ui->page_8, subList}};
    for (const auto &panel : panels)
        panel.first->setStyleSheet(panel.second);
    ui->scrollAreaWidgetContents_11->setStyleSheet(SelectorListStyle(buttonColorText));

    const QString labelStyle = LabelStyle();
    for (QLabel *label : {ui->label_3, ui->label_4, ui->label_5, ui->label_6})
        label->setStyleSheet(labelStyle);
    const QString checkBoxStyle = CheckBoxStyle(Pictures::Url("Buttoninterface", "CheckBoxChecked.png"),
                                                Pictures::Url("Buttoninterface", "CheckBox.png"));
    ui->KeyDebunce->setStyleSheet(checkBoxStyle);
    ui->WheelDebunce_2->setStyleSheet(checkBoxStyle);
    // The casts bring the two boxes to one pointer type, which the braced list needs.
    for (QComboBox *box : {static_cast<QComboBox *>(ui->DebunceRelease), static_cast<QComboBox *>(ui->WheelDebunce)}) {
        ApplyComboBoxStyle(box, QStringLiteral("Buttoninterface"));
        box->setMaxVisibleItems(debounceVisibleItems);
    }

    ui->ImportData->setStyleSheet(FileButtonStyle(buttonColorText));
    ui->OutputData->setStyleSheet(FileButtonStyle(buttonColorText));
    const QString whiteNumber = NumberStyle(QStringLiteral("rgb(255, 255, 255)"));
    const QString blackNumber = NumberStyle(QStringLiteral("rgb(0, 0, 0)"));
    // Only direct children of the picture widget are taken; a tool button nested deeper keeps its
    // own look.
    const QList<QToolButton *> numbers = ui->widget->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    // The caption decides the colour: "5" gives white numbers and "6" black ones. A caption that
    // is no number converts to 0 and so counts as white; the hot spots must keep plain digits as
    // their text.
    for (QToolButton *number : numbers)
        number->setStyleSheet(number->text().toInt() <= 5 ? whiteNumber : blackNumber);

    const QString plain = FunctionButtonStyle(Pictures::Url("Buttoninterface", "BMenuTitle.png"),
                                              Pictures::Url("Buttoninterface", "BMenuTitleChecked.png"));
    // This list and the openers below it together cover every button of functionGroup. A new
    // first-level button needs an entry in one of the two as well as in FillButtonGroups.
    for (QToolButton *button : {ui->LeftKey_3, ui->RightKey_3, ui->MidKey, ui->BackKey_2, ui->ForWardKey, ui->DPI_2,
                                ui->DPI_3, static_cast<QToolButton *>(ui->DPI_6),
                                static_cast<QToolButton *>(ui->DPI_8), ui->DPI_5})
        button->setStyleSheet(plain);
    const QString opener = FunctionButtonStyle(Pictures::Url("Buttoninterface", "BMenuTitleB.png"),
                                               Pictures::Url("Buttoninterface", "BMenuTitleCheckedB.png"));
    for (QToolButton *button : {ui->DPI_13, ui->DPI_11, ui->DPI_10, ui->DPI_9, ui->DPI_7, ui->DPI_12, ui->DPI_4})
        button->setStyleSheet(opener);
    ui->label->setStyleSheet(TitleStyle());
}

void Buttoninterface::SetButtonModel(int index, int kind, int value, int extra)
{
    // Only the size of buttonKinds is tested, so the three vectors must always be resized
    // together. While the model is still empty, every index is refused here.
    if (index < 0 || index >= buttonKinds.size())
        return;
    buttonKinds[index] = kind;
    buttonValues[index] = value;
    buttonExtras[index] = extra;
    // The mouse took another function: the macro the button held is gone
    // from it.
    if (kind != FunctionMacro)
        MacroSync::ButtonHoldsNoMacro(index);
}

void Buttoninterface::ClearFunctionChoice()
{
    // An exclusive group refuses setChecked(false) on its checked button, so the mark cannot
    // simply be taken off the button itself; CheckOnly with nullptr leaves none checked.
    CheckOnly(subFunctionGroup, nullptr);
}

void Buttoninterface::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange) {
        QWidget::changeEvent(event);
        return;
    }
    // Read before retranslateUi, which sets the form's texts again, and put back after it.
    const int profile = ui->ProjectChoose->currentIndex();
    // Holds until the end of the method and so covers the setCurrentIndex call too. It silences
    // ProjectChoose alone; signals of the other widgets still go out while their texts change.
    const QSignalBlocker blocker(ui->ProjectChoose);
    ui->retranslateUi(this);
    ui->ProjectChoose->setCurrentIndex(profile);
}

// --- hub slots (the refresh and language slots: ButtonRefresh.cpp)


// --- hot spots (ButtonSelection.cpp)

// --- first-level functions (the assignments: ButtonAssignment.cpp)


// --- openers of the second-level pages: they show a page and nothing else

void Buttoninterface::on_DPI_4_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_8); }
// Runs on the same click as the overload without an argument, and leaves the page switch to that
// one.
void Buttoninterface::on_DPI_4_clicked(bool) {}
void Buttoninterface::on_DPI_7_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_7); }
void Buttoninterface::on_DPI_9_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_6); }
void Buttoninterface::on_DPI_11_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_4); }
void Buttoninterface::on_DPI_12_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_3); }
void Buttoninterface::on_DPI_13_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_10); }
void Buttoninterface::on_DPI_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_4); }
void Buttoninterface::on_LeftKey_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_4); }
void Buttoninterface::on_RightKey_2_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_4); }
void Buttoninterface::on_MultiMedia_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_3); }
void Buttoninterface::on_checkBox_clicked() {}
void Buttoninterface::on_Advance_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_4); }
void Buttoninterface::on_Back_clicked() { ui->stackedWidget_2->setCurrentWidget(ui->page_4); }

// --- files, profile, release and wheel debounce: ButtonProfile.cpp

// The profile goes to the mouse on activated() alone.
void Buttoninterface::on_ProjectChoose_currentIndexChanged(int) {}

void Buttoninterface::on_Reset_clicked()
{
    RunFactoryReset(this, QPoint(noticeOffsetX, noticeOffsetY));
}

void Buttoninterface::on_stackedWidget_currentChanged(int index)
{
    // The index is the page's place in the form, so moving pages there changes which list comes to
    // the front. raise() alters only the stacking order among siblings: the other list stays
    // visible wherever the two do not overlap.
    if (index == 0)
        ui->scrollArea_11->raise();
    else
        ui->stackedWidget->raise();
}

void Buttoninterface::on_stackedWidget_2_currentChanged(int) {}

void Buttoninterface::PlaceNotice(QDialog *notice) const
{
    CentreOn(notice, this, QPoint(noticeOffsetX, noticeOffsetY));
}

// --- key sequences, consumer keys, DPI lock and labels

QToolButton *Buttoninterface::Selector(int index) const
{
    // The order is that of the records in the device image, which ShowButtonLabel reads with the
    // same index: index 3 is TopMusic and index 4 StartPause, the reverse of their rows on the
    // page.
    QToolButton *const selectors[] = {ui->FireKey,   ui->RightKey,  ui->BackKey,   ui->TopMusic,
                                      ui->StartPause, ui->BackMusic, ui->Button7,   ui->Button8,
                                      ui->Button9,   ui->Button10,  ui->Button11,  ui->Button12,
                                      ui->Button13,  ui->Button14,  ui->Button15,  ui->Button16};
    // Stops the build when ButtonSlots and this table no longer match, since the range test below
    // trusts ButtonSlots and not the table's own length.
    static_assert(std::size(selectors) == ButtonSlots, "a selector per button");
    // An index such as -1, the result when no selector is checked, gives nullptr; callers test for
    // that before they write to the mouse.
    return index >= 0 && index < ButtonSlots ? selectors[index] : nullptr;
}

KeySequence Buttoninterface::ParseKeyCombination(int, const QString &text) const
{
    return ::ParseKeyCombination(text);
}

KeySequence Buttoninterface::KeyLabelToEvent(const QString &label, int position, int count,
                                             const KeySequence &record) const
{
    // The leading :: reaches core's function of the same name. Without it the method would call
    // itself without end.
    return ::KeyLabelToEvent(label, position, count, record);
}

QString Buttoninterface::KeyCodeToLabel(int codeByte, int kind) const
{
    return KeyTable::CodeToLabel(codeByte, kind);
}

void Buttoninterface::AssignKeyCombination(int index, const QString &text)
{
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
    ClearFunctionChoice();
    QToolButton *selector = Selector(index);
    // The tests run from left to right and stop at the first failure, so the write to the mouse
    // comes last: a bad index or a text with too many keys is turned away before anything is sent.
    if (selector && CombinationPartCount(text) <= maxCombinationKeys
        && SetButtonKeySequence(index, keySequenceBinding, ParseKeyCombination(index, text))) {
        // Key combinations and consumer keys all put this same binding into the model. What a
        // button really plays stands only in its key sequence record, so the model alone cannot
        // tell two of them apart.
        SetButtonModel(index, keySequenceBinding.kind, keySequenceBinding.value, keySequenceBinding.extra);
        selector->setText(text);
    }
    // From here on the steps run after a refusal too; the selector's unchanged text is then the
    // only sign on this page that nothing was assigned.
    ui->stackedWidget->setCurrentWidget(ui->page_2);
    ui->scrollArea_11->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar {width:10px;}"));
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
}

void Buttoninterface::AssignConsumerKey(int index, int lowByte)
{
    const ConsumerUsage *usage = ConsumerUsageOfLowByte(lowByte);
    QToolButton *selector = Selector(index);
    // Both are looked up before the write, so an unknown low byte or a bad index leaves mouse,
    // model and label as they were.
    if (!usage || !selector)
        return;
    // The table entry carries the full usage although it was found by its low byte. It goes into
    // the record in two halves: a usage of 0x0192 would be passed as 0x01 and 0x92.
    const KeySequence record = BuildConsumerSequence(uint8_t(usage->usage >> 8), uint8_t(usage->usage & 0xFF));
    if (!SetButtonKeySequence(index, keySequenceBinding, record))
        return;
    SetButtonModel(index, keySequenceBinding.kind, keySequenceBinding.value, keySequenceBinding.extra);
    const QString label = ConsumerLabel(lowByte);
    // The assignment stands even when no label is found; the selector then keeps its earlier text.
    if (!label.isEmpty())
        selector->setText(label);
}

QString Buttoninterface::ConsumerLabel(int lowByte) const
{
    const ConsumerUsage *usage = ConsumerUsageOfLowByte(lowByte);
    // The usage table names the function button by its object name, and findChild searches the
    // whole page for it. Renaming that widget in the form makes the label empty without a build
    // error.
    const auto *button = usage ? findChild<QAbstractButton *>(QLatin1String(usage->functionButton)) : nullptr;
    return button ? button->text() : QString();
}

int Buttoninterface::DpiValueToCode(int dpi) const
{
    // The code depends on sensorName as well as on the DPI value, so a code has to be turned back
    // under the same sensor it was made for.
    return DpiLockCodes::ValueToCode(defineNames, defineValues, sensorName, dpi);
}

int Buttoninterface::DpiCodeToValue(int code) const
{
    return DpiLockCodes::CodeToValue(defineNames, defineValues, sensorName, code);
}

bool Buttoninterface::WriteMacroFileLine(const QString &name, const QString &text) const
{
    // The :: is needed here too, as the member has the same name and parameters as the function it
    // calls.
    return ::WriteMacroFileLine(name, text);
}

QAbstractButton *Buttoninterface::ChoiceOf(int kind, int value) const
{
    // Kinds 5, 6 and 10 are missing because ShowButtonLabel builds their labels from the image or
    // the DPI code. Kinds 0, 4, 7 and 9 have one choice each, whatever the value.
    switch (kind) {
    case 0:
        return ui->DPI_5;
    case 1:
        // The values are single bits, one per mouse button. A combination such as 3 matches no
        // choice and gives nullptr.
        switch (value) {
        case 1: return ui->LeftKey_3;
        case 2: return ui->RightKey_3;
        case 4: return ui->MidKey;
        case 8: return ui->BackKey_2;
        case 16: return ui->ForWardKey;
        }
        // Each inner switch needs this return: without it an unmatched value would run on into the
        // next kind and pick a choice from there.
        return nullptr;
    case 2:
        switch (value) {
        case 1: return ui->VolumeUp_8;
        case 2: return ui->VolumeUp_9;
        case 3: return ui->VolumeUp_10;
        }
        return nullptr;
    case 3:
        return value == 1 ? ui->VolumeUp_2 : value == 2 ? ui->VolumeDown_2 : nullptr;
    case 4:
        return ui->DPI_6;
    case 7:
        return ui->DPI_2;
    case 8:
        // Value 2 has no choice on the page, so a button holding it keeps the text it has.
        switch (value) {
        case 0: return ui->VolumeUp_4;
        case 1: return ui->VolumeUp_5;
        case 3: return ui->VolumeUp_6;
        case 4: return ui->VolumeUp_7;
        }
        return nullptr;
    case 9:
        return ui->DPI_3;
    case 11:
        return value == 1 ? ui->VolumeUp_14 : value == 2 ? ui->VolumeDown_14 : nullptr;
    }
    return nullptr;
}

void Buttoninterface::ShowButtonLabel(int index, int kind, int value, int extra, const FlashDataMap &image)
{
    QToolButton *selector = Selector(index);
    // This test also guards the image: past it the index lies within 0 to 15, and the records
    // below are read without another check.
    if (!selector)
        return;
    switch (kind) {
    case 5: {
        const KeySequence &record = image.keySequences[index];
        // Kind 5 stands for key combinations and consumer keys alike; the kind of the first event
        // tells which of them the record holds.
        if (record.events[0].kind != EventConsumerUsage) {
            selector->setText(CombinationLabel(record));
            return;
        }
        // Undoes the split made in AssignConsumerKey as far as the lookup needs it: a code of
        // 0x0192 is searched as 0x92.
        const QString label = ConsumerLabel(record.events[0].code & 0xFF);
        if (!label.isEmpty())
            selector->setText(label);
        return;
    }
    case 6:
        // The cycle value (extra) reaches the macro page inside image.
        Q_UNUSED(extra)
        ShowMacroLabel(index, image);
        return;
    case 10:
        // The caption of the opener DPI_4, a hyphen and the value: a code that stands for 800
        // gives a label ending in "-800".
        selector->setText(ui->DPI_4->text() + QLatin1Char('-') + QString::number(DpiCodeToValue(value)));
        return;
    default:
        // Without a matching choice the selector keeps its present text and is not emptied.
        if (QAbstractButton *choice = ChoiceOf(kind, value))
            selector->setText(choice->text());
    }
}

// Called after ShowButtonLabel has found a selector for the index, which is why Selector(index) is
// used here without a null test.
void Buttoninterface::ShowMacroLabel(int index, const FlashDataMap &image)
{
    const MacroRecord &record = image.macroRecords[index];
    const QString name = MacroNames::FromRecord(record);
    // The cycle value is not part of the macro record but lies in the button's binding. Both are
    // needed to tell this macro from another of the same name.
    const QByteArray content = MacroSync::ContentOf(record, image.buttonBindings[index].extra);
    // The user deleted the macro while the mouse could not hear it: no file
    // comes back, the button shows the default it will hold, and the reset
    // follows the read (offline, it waits without a word).
    if (MacroSync::ResetWaiting(index, name, content)) {
        Selector(index)->setText(DefaultFunctionLabel(index));
        // The queued call runs only after control is back in the event loop. The lambda holds
        // copies of index and name, as image may be gone by then, and with this as context the
        // call is dropped if the page is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, index, name] { ResetDeletedMacroButton(index, name); }, Qt::QueuedConnection);
        return;
    }
    // Set before the checks that follow, so the button shows the name from the mouse even when one
    // of them ends the method early.
    Selector(index)->setText(macroLabelPrefix + name);
    // Renamed meanwhile: the button shows the new name, which follows the
    // read to the mouse.
    const QString renamed = MacroSync::RenamedSince(index, name, content);
    // An empty result means no rename is pending. Otherwise the method ends inside this block, and
    // the macro page is not asked to write a file under the old name.
    if (!renamed.isEmpty()) {
        Selector(index)->setText(macroLabelPrefix + renamed);
        QMetaObject::invokeMethod(
            this, [this, index, name, renamed] { SendRenamedMacro(index, name, renamed); }, Qt::QueuedConnection);
        return;
    }
    // A name from the mouse becomes a file name: one that could leave the
    // macro folder or hide in it gets no file and no macro entry.
    if (!MacroNames::IsValid(name)) {
        // Reaches the log only; on the page the selector already carries the name as its label.
        qWarning() << "Macro name from the mouse is no file name:" << name;
        return;
    }
    // A file longer than any record was never sent whole (its user was told
    // then): the mouse's shorter record must not replace it.
    if (!ReadMacroFile(name).fitsRecord)
        return;
    // The macro page writes the macro's file once, whole: the cycle value
    // (which the binding in image carries) and the record's events.
    PostMsg::GetInstance()->EmitSigButtonToMacro(image, index);
}
