#pragma once

// The device list's cards: one picture button per entry of cardDevices,
// three to a page of the list's stackedWidget, each with an offline icon, a
// connection icon and, for a known kind of receiver or a fast cable, a
// report-rate badge. The widgets are found by object name: "btn" + N,
// "label" + N, "UsbWifi" + N, N the card number (index in cardDevices).

#include <QFont>
#include <QList>

#include <functional>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QWidget;
class mytoolButtonEnter;

// What the cards need of the list page.
struct DeviceCardsView {
    QWidget *page = nullptr;            // notices are centred on it
    QStackedWidget *stack = nullptr;    // one widget per page of cards
    QWidget *prompt = nullptr;          // shown when no card is (label_2)
    QWidget *pageHint = nullptr;        // shown with the cards (label_3)
    QWidget *nextButton = nullptr;      // RightButton
    QWidget *previousButton = nullptr;  // LeftButton
    QFont tipFont;
    // Connects a new card's clicks to the page.
    std::function<void(QAbstractButton *)> connectCard;
};

// The card widgets of the last rebuild, by card number (rateBadges in the
// order made: a card may have none). Owned by the card pages.
extern QList<mytoolButtonEnter *> deviceCardButtons;
extern QList<QLabel *> offlineIcons;
extern QList<QLabel *> linkIcons;
extern QList<QLabel *> rateBadges;

// Rebuilds every card of the device list page from cardDevices, after the
// checks for identical devices (refused with a notice, no cards) and for
// receiver twins of a cabled model. Old cards go later, not at once: a
// card's own click may be what is running.
void RebuildDeviceCards(const DeviceCardsView &view);

// Identifies card index again and shows its state: unrecognised, online or
// offline. A number with no card is ignored. Always true.
bool RefreshDeviceCard(int index);

// Drops the lists without touching the widgets (their page is going).
void ForgetDeviceCards();
