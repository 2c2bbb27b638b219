#pragma once

#include "core/device/DeviceAllInfo.h"
#include "widgets/PalettePicture.h"

#include <QFont>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Advanced;
class Buttoninterface;
class FormSetting;
class LampLight;
class Macro;
class PreVier;
class PageTurnsGiveWay;
class ProgramTimer;
class QButtonGroup;
class Sensor;
class UpDataParam;

namespace Ui {
class Dialog;
}

// The frame of an opened device: page 1 of the main window's stack. Builds
// every device page once, all with itself or (the main window's way) those an
// opening reaches first with itself and the others once the frame has been
// shown, one per turn of the event loop, and switches between them with its
// page buttons; its header shows battery, charge and connection of a mouse
// that answers, the offline state of one found gone, and neither before the
// chosen mouse has told anything. It opens the wait notice when a handshake
// starts, locks the page buttons while a macro is recorded and saves the
// device's image when the device is left or the program closed.
class Dialog : public QWidget
{
    Q_OBJECT

public:
    // RestLater: the summary page and the settings page, which the first
    // signals of an opening reach and which show the versions it brings; the
    // other pages (the button page with the Worker) follow with BuildPages.
    enum class Pages { All, RestLater };

    explicit Dialog(QWidget *parent = nullptr, Pages pages = Pages::All);
    ~Dialog() override;

    UpDataParam *WaitNotice() const { return waitNotice; }
    // The language for the pages that take it only from the hub's signal,
    // for a frame built after the language was sent; before its fonts are
    // scaled (the button page scales its own fonts from its second call on).
    void TakeLanguage(int index);
    bool PagesBuilt() const;
    // Builds the pages a frame made with RestLater lacks, so that they look
    // and act as pages built with the frame: each under the font the frame
    // was built under, with the language, then put in its place and its
    // fonts scaled by fontFactor (0: not scaled, as ScaleWidgetFonts). The
    // button page then gets the model's pictures the hub named meanwhile.
    // Nothing when they are built.
    void BuildPages(int language, double fontFactor);
    // The same, one page per turn of the event loop, so that the frame, once
    // shown, paints and takes input meanwhile; each page takes the language
    // current when it is built. A page button pressed meanwhile builds the
    // rest at once. Until they are built, or the frame is left or let go, the
    // device's read waits for them (HoldDeviceReads).
    void BuildPagesInTurns(double fontFactor);
    // Runs fn once every page is built, in the order asked: now when they
    // are, else right after the last one is, by turns or at once. Leaving
    // the device, closing the program from the frame or showing the device
    // list again drops what still waits.
    void WhenPagesBuilt(std::function<void()> fn);
    // Runs fn once the button page, and so the Worker, is built: now when it
    // is. Dropped as WhenPagesBuilt's are.
    void WhenWorkerMade(std::function<void()> fn);
    // Runs fn once the button page is built (after what WhenWorkerMade keeps)
    // and the program's clock (TimeSource::NowMs) has reached dueMs: a timer
    // waits what is left, the event loop running meanwhile; at once when
    // nothing is left. A later call replaces an fn still waiting. Dropped as
    // WhenPagesBuilt's are.
    void WhenWorkerMadeAt(qint64 dueMs, std::function<void()> fn);

public slots:
    void WindowClosed();
    void WindowMin();

private slots:
    void on_ButtonMain_clicked();
    void on_SensorButton_clicked();
    void on_MacroButton_clicked();
    void on_LightsButton_clicked();
    void on_UpArrow_clicked();
    void on_SetButton_clicked();
    void on_MouseB_clicked();
    void on_MouseC_clicked();
    void SlotSecondDialog();
    void SlotIsUsb(bool usb, bool second);
    void SlotUpDataParam(int mode);
    void SlotStartRecord(int state);
    void SlotBattery(bool charging, int level, bool showPercent);
    // The header without connection and battery: the mouse was found gone.
    void ShowOffline();
    // A device just chosen has told nothing yet: no connection, no battery,
    // no summary values (but those its own mouse gave, chosen again).
    void SlotSelectMouseInfo(const DeviceAllInfo &device);
    void SlotMouseIndex(int index);
    void on_CloseButton_clicked();
    void on_FormSetting_clicked();
    void on_PreButton_clicked();
    void on_stackedWidgetDialog_currentChanged(int index);
    void on_Advanced_clicked();
    // What the hub tells, while the other pages are not built, the button
    // page and its Worker.
    void KeepMouseIndexForPages(int index);
    void SelectDeviceForWorker(const DeviceAllInfo &device);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetStyles();
    // The frame's background for the page at pageIndex: the summary page's
    // own, or the other pages'. Both stay in their palette form while the
    // frame lives (1.4 MB together), so that a switch decodes nothing.
    void ShowBackground(int pageIndex);
    // Puts the pages built and not yet in the stack in their places.
    void PlacePages();
    // Builds the first page not yet built, as BuildPages builds each, or
    // places the button page built last.
    void BuildNextPage(int language);
    // Moves a page built under fontHolder to its place in the stack, then
    // gives it the language and scales its fonts, as for a page built with
    // the frame.
    void PlaceBuiltPage(std::unique_ptr<QWidget> fontHolder, QWidget *page, int language);
    void BuildPageInTurn();
    void RunWhenPagesBuilt();
    void ArmDue();
    void RunDue();
    // Leaving, closing or the list shown again: nothing waits any more.
    void DropWaiting();
    // The wait notice's timer, when it waits for the pages the read waits for.
    void StartNoticeWaitHeldForPages();
    // The pages still to build, at once (a page button was pressed).
    void BuildAllPages();
    // Shows a page other than the summary: every page built first.
    void ShowPage(int index);
    // The header's battery empty and its charge mark hidden.
    void ShowNoBattery();
    // The header before the chosen mouse told anything: neither its
    // connection nor the offline picture.
    void ShowNothingTold();

    std::unique_ptr<Ui::Dialog> ui;
    QButtonGroup *unusedGroup;
    QButtonGroup *pageButtons;
    PreVier *preVier;
    Advanced *advancedPage = nullptr;
    Buttoninterface *buttonPage = nullptr;
    LampLight *lightPage = nullptr;
    Macro *macroPage = nullptr;
    Sensor *sensorPage = nullptr;
    FormSetting *settingsPage = nullptr;
    UpDataParam *waitNotice;
    QString picturePath;
    PalettePicture summaryBackground;
    PalettePicture pagesBackground;
    // The font the frame was built under, for pages built later, and the
    // factor they are scaled by.
    QFont pageFont;
    double laterFontFactor = 0;
    // The button page, built and not yet placed, under its font holder.
    std::unique_ptr<QWidget> unplacedPageHolder;
    bool turnPending = false;
    // The wait notice is up and its timer waits for the pages to be built.
    bool noticeWaitsForPages = false;
    // The notice lets the input made before it reach the frame first.
    bool noticeOpening = false;
    // How often leaving, closing or the list shown dropped what waited.
    int waitingDrops = 0;
    QVector<std::function<void()>> whenPagesBuilt;
    QVector<std::function<void()>> whenWorkerMade;
    // What WhenWorkerMadeAt keeps, and its timer.
    std::function<void()> dueFn;
    qint64 dueMs = 0;
    bool dueWaitsForWorker = false;
    ProgramTimer *dueTimer;
    // The turns stop for the handshake and its notice.
    PageTurnsGiveWay *turnsGiveWay;
    // The device chosen last, and the one the link found gone last.
    DeviceAllInfo chosenDevice;
    DeviceAllInfo goneDevice;
    QVector<QMetaObject::Connection> keepingForPages;
    // The button page's picture shows only the last index told.
    std::optional<int> keptMouseIndex;
};

// The device frame as a road that needs it gets it: built when it is not yet,
// with the pages asked for.
using DeviceFrameMaker = std::function<Dialog *(Dialog::Pages)>;
