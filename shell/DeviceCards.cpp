#include "shell/DeviceCards.h"

#include "shell/DeviceListValues.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"
#include "shell/QuestiondialogB.h"
#include "widgets/mytoolButtonEnter.h"

#include "core/link/DeviceCardCheck.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/product/Pictures.h"
#include "core/product/ProductModels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>

QList<mytoolButtonEnter *> deviceCardButtons;
QList<QLabel *> offlineIcons;
QList<QLabel *> linkIcons;
QList<QLabel *> rateBadges;

namespace {
constexpr int cardsPerPage = 3;
const QSize cardSize(284, 360);
const QSize iconSize(32, 32);
const QSize badgeSize(42, 26);

// Where a card and its icons sit on its page.
struct CardPlace
{
    QPoint card;
    QPoint icons;
    QPoint badge;
};

// Position k on a page holding cardsOnPage cards; only the last page holds
// fewer than three, and those are spread over the page's middle.
CardPlace PlaceOnPage(int k, int cardsOnPage)
{
    if (cardsOnPage == 1)
        return {{305, 0}, {530, 20}, {312, 10}};
    if (cardsOnPage == 2)
        return {{135 + 310 * k, 0}, {360 + 305 * k, 20}, {142 + 310 * k, 10}};
    return {{300 * k, 0}, {225 + 300 * k, 20}, {7 + 300 * k, 10}};
}

QString CardStyle(const QString &picture)
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;"
                          "background-image: url(")
           + picture + QStringLiteral(");color: rgb(255, 255, 255);}");
}

QString IconStyle(const QString &picture)
{
    return QStringLiteral("QLabel{border:0px;background-position:center;background-repeat:no-repeat;"
                          "background-image: url(")
           + picture + QStringLiteral(");color: rgb(255, 255, 255);}");
}

bool IsUnrecognised(const DeviceAllInfo &entry)
{
    return entry.driveIndex == deviceListModelCount;
}

int PictureIndex(const DeviceAllInfo &entry)
{
    return ProductModels::PictureSetOfMid(entry.mid);
}

QString OnlinePicture(const DeviceAllInfo &entry)
{
    const QString name = QStringLiteral("OnLine") + QString::number(PictureIndex(entry)) + ".png";
    return Pictures::Path("DialogChange", name);
}

// The file name is spelled without its final e.
QString OfflinePicture(const DeviceAllInfo &entry)
{
    const QString name = QStringLiteral("DisOnlin") + QString::number(PictureIndex(entry)) + ".png";
    return Pictures::Path("DialogChange", name);
}

// A receiver shows its fastest rate, and so does the 8K mouse on its cable;
// empty for any other kind.
QString BadgePicture(quint8 kind)
{
    if (!IsReceiverKind(kind) && kind != Cable8KKind)
        return QString();
    switch (FastestRateOfKind(kind)) {
    case 1000: return Pictures::Path("DialogChange", "1KHz.png");
    case 2000: return Pictures::Path("DialogChange", "2KHz.png");
    case 4000: return Pictures::Path("DialogChange", "4KHz.png");
    case 8000: return Pictures::Path("DialogChange", "8KHz.png");
    default: return QString();
    }
}

QLabel *MakeIcon(QWidget *page, const QString &objectName, const QString &picture)
{
    auto *icon = new QLabel(page);
    icon->setObjectName(objectName);
    icon->setFixedSize(iconSize);
    icon->setFocusPolicy(Qt::NoFocus);
    icon->hide();
    icon->setStyleSheet(IconStyle(picture));
    return icon;
}

// One card with its icons and badge on page, card number `number`.
void MakeCard(QWidget *page, int number, const CardPlace &place, bool iconsShareTip, const QFont &tipFont)
{
    const DeviceAllInfo &entry = cardDevices.at(number);
    const QString tip = offlineTipText + QLatin1Char('\n') + pairTipText;

    auto *card = new mytoolButtonEnter(page);
    card->setObjectName(QStringLiteral("btn") + QString::number(number));
    card->setFixedSize(cardSize);
    card->setFocusPolicy(Qt::NoFocus);
    // Its picture comes with the refresh every new card gets at once.
    card->move(place.card);

    QLabel *offline = MakeIcon(page, QStringLiteral("label") + QString::number(number),
                               Pictures::Path("DialogChange", "DisOnline.png"));
    offline->setToolTip(tip);
    offline->setFont(tipFont);
    offline->move(place.icons);

    QLabel *link = MakeIcon(page, QStringLiteral("UsbWifi") + QString::number(number),
                            entry.wired ? Pictures::Path("DialogChange", "OnLineUsb.png")
                                        : Pictures::Path("DialogChange", "OnLineWifi.png"));
    if (iconsShareTip) {
        link->setToolTip(tip);
        link->setFont(tipFont);
    }
    link->move(place.icons);

    deviceCardButtons.append(card);
    offlineIcons.append(offline);
    linkIcons.append(link);

    const QString badgePicture = BadgePicture(entry.deviceKind);
    if (badgePicture.isEmpty())
        return;
    auto *badge = new QLabel(page);
    badge->setFixedSize(badgeSize);
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setStyleSheet(QStringLiteral("QLabel{background-image: url(") + badgePicture + QStringLiteral(");}"));
    badge->move(place.badge);
    rateBadges.append(badge);
}

// The old pages leave the stack and the page's children at once (so that no
// search by object name finds an old card), and are deleted later.
void RetireCards(QStackedWidget *stack)
{
    ForgetDeviceCards();
    while (stack->count() > 0) {
        QWidget *page = stack->widget(0);
        stack->removeWidget(page);
        page->hide();
        page->setParent(nullptr);
        page->deleteLater();
    }
}

// Tells the user to unplug one of two identical devices, centred on the list,
// or on the screen while the list is not shown yet (the scan at start-up).
void RefuseIdenticalDevices(QWidget *listPage)
{
    QuestiondialogB notice;
    if (listPage->isVisible())
        CentreOn(&notice, listPage);
    else
        CentreOnScreen(&notice);
    ModalRunner::Run(&notice);
}

void ShowPromptOnly(const DeviceCardsView &view)
{
    view.prompt->show();
    view.pageHint->hide();
    view.nextButton->hide();
    view.previousButton->hide();
}
} // namespace

void RebuildDeviceCards(const DeviceCardsView &view)
{
    RetireCards(view.stack);

    if (cardDevices.isEmpty()) {
        // Both arrows go too: no page is left behind either of them.
        ShowPromptOnly(view);
        return;
    }

    if (CheckCardDevices()) {
        ShowPromptOnly(view);
        RefuseIdenticalDevices(view.page);
        return;
    }

    view.prompt->hide();
    view.pageHint->show();
    const int total = cardDevices.size();
    for (int first = 0; first < total; first += cardsPerPage) {
        const int onPage = qMin(cardsPerPage, total - first);
        auto *page = new QWidget;
        for (int k = 0; k < onPage; ++k)
            MakeCard(page, first + k, PlaceOnPage(k, onPage), onPage == 1, view.tipFont);
        view.stack->addWidget(page);
    }

    view.stack->setCurrentIndex(0);
    view.nextButton->setVisible(total > cardsPerPage);
    view.previousButton->hide();

    // Copied: a refresh never rebuilds, but the list is global.
    const QList<mytoolButtonEnter *> cards = deviceCardButtons;
    for (mytoolButtonEnter *card : cards) {
        RefreshDeviceCard(card->CardNumber());
        view.connectCard(card);
    }
}

bool RefreshDeviceCard(int index)
{
    if (cardDevices.isEmpty())
        return true;
    if (index < 0 || index >= cardDevices.size() || index >= deviceCardButtons.size())
        return true;

    ReidentifyCardEntry(index);
    const DeviceAllInfo &entry = cardDevices.at(index);
    mytoolButtonEnter *card = deviceCardButtons.at(index);
    QLabel *offline = offlineIcons.at(index);
    QLabel *link = linkIcons.at(index);
    if (IsUnrecognised(entry)) {
        link->show();
        card->setStyleSheet(CardStyle(Pictures::Path("DialogChange", "Unknow.png")));
    } else if (entry.online) {
        link->show();
        offline->hide();
        card->setStyleSheet(CardStyle(OnlinePicture(entry)));
    } else {
        card->setStyleSheet(CardStyle(OfflinePicture(entry)));
        offline->show();
        link->hide();
    }
    return true;
}

void ForgetDeviceCards()
{
    deviceCardButtons.clear();
    offlineIcons.clear();
    linkIcons.clear();
    rateBadges.clear();
}
