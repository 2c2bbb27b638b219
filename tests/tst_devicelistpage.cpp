// The device list page against the simulated library: its form and texts,
// the repair offer, the cards on their pages with their pictures, icons and
// badges, paging, and the rebuild on every hot-plug call; its window
// buttons, language box, Enter key and new-firmware notice.

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceListFixtures.h"
#include "EventWait.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "SimWorldScope.h"
#include "StyleSheetPicture.h"
#include "WatchedWorldFile.h"

#include "core/files/ConfigIniStore.h"
#include "core/device/DeviceListGlobals.h"
#include "core/language/LanguageText.h"
#include "core/files/MacroIniStore.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UiState.h"
#include "core/files/UserRegistry.h"
#include "shell/DeviceCards.h"
#include "shell/DeviceListUsbChanged.h"
#include "shell/DeviceListValues.h"
#include "shell/DialogChange.h"
#include "settings/UpDateRepair.h"
#include "widgets/mytoolButtonEnter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace {
// A world, then the page built on it (the first scan runs in its constructor).
struct ListPage
{
    // beforePage runs in the world's sandboxed HOME, before the page exists.
    explicit ListPage(const QByteArray &world = QByteArray(), const QStringList &unplugged = {},
                      const std::function<void()> &beforePage = {})
        : scope(world)
    {
        // The scope member has already loaded the world by now, so the devices named here are gone
        // before the first scan. With Seven.json and three ids given, the page's constructor finds
        // four devices.
        for (const QString &id : unplugged)
            HidSim_SetPlugged(qPrintable(id), false);
        if (beforePage)
            beforePage();
        // The page is built here and not in the initialiser list, because its constructor scans at
        // once: the unplugging and whatever beforePage writes must come first to be seen by that
        // scan.
        page.reset(new DialogChange);
    }
    ~ListPage()
    {
        // The page goes first, by hand, so that the list's shared state is reset with no page left
        // using it, and while the simulated world still exists. The scope member ends only after
        // this body.
        page.reset();
        DeviceListState::Reset();
    }

    // Looks through the whole tree below the page by object name and type. It gives null when
    // either does not match, and most callers use the result directly, so a mistyped name crashes
    // the test instead of failing a check.
    template <typename T = QWidget>
    T *Find(const QString &name) const
    {
        return page->findChild<T *>(name);
    }
    QStackedWidget *Stack() const { return Find<QStackedWidget>("stackedWidget"); }
    // Cards are numbered through all pages from 0, not per page: the first card of the second page
    // is btn3.
    mytoolButtonEnter *Card(int n) const { return Find<mytoolButtonEnter>("btn" + QString::number(n)); }
    // The offline icon of card 2 is "label2", without an underscore; "label_2" is the form's
    // prompt. The two names must not be mixed up.
    QLabel *OfflineIcon(int n) const { return Find<QLabel>("label" + QString::number(n)); }
    QLabel *LinkIcon(int n) const { return Find<QLabel>("UsbWifi" + QString::number(n)); }
    int CardCount() const { return page->findChildren<mytoolButtonEnter *>().size(); }
    // Asks isHidden and not isVisible, because many tests never show the page, and a child of an
    // unshown window counts as not visible. It tells whether the widget itself was hidden, not
    // whether it can be seen on the current stack page.
    bool Shown(const QString &name) const { return !Find(name)->isHidden(); }

    // The order of these two members matters: the scope is constructed before the page exists and
    // destroyed after it, so the page's scans and cleanup always have a world to talk to.
    SimWorldScope scope;
    std::unique_ptr<DialogChange> page;
};

// The badge of a card: the label 7 px right of and 10 px below its corner.
QLabel *Badge(const QWidget *card)
{
    // Comparing positions alone is not enough, since cards on different pages can sit at the same
    // place: with seven devices, cards 0 and 3 are both at (0, 0). The shared parent tells them
    // apart. A card at (300, 0) has its badge at (307, 10).
    for (QLabel *badge : qAsConst(rateBadges)) {
        if (badge->parentWidget() == card->parentWidget() && badge->pos() == card->pos() + QPoint(7, 10))
            return badge;
    }
    // A card without a badge is a normal case, such as the kind-2 cable in cardsShowTheirDevice,
    // so callers must be ready for null.
    return nullptr;
}

// Turns a device id of the world into the number that Card, OfflineIcon and LinkIcon take, by
// matching device paths in cardDevices, whose order is that of the cards. It gives -1 for a device
// that has no card, which callers check before using the number.
int CardNumberOf(const char *deviceId)
{
    const QString path = QString::fromLatin1(SimWorldScope::Path(deviceId));
    for (int i = 0; i < cardDevices.size(); ++i) {
        if (cardDevices.at(i).path == path)
            return i;
    }
    return -1;
}

// The event is delivered directly, so the card's reaction is complete when this returns. Neither a
// real pointer nor a visible window is needed.
void SendEnter(QWidget *widget)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
}

// The index is the language: 0 English, 1 Simplified Chinese, 2 Russian, in the order of the
// language box's items.
QString HomeText(int index, const char *key)
{
    return LanguageText(homeTexts, index, QLatin1String(key));
}

// A value of Macro.ini as the file holds it.
QString MacroIniValue(const QString &key)
{
    // The key is written as section/name, for example Language/Language. A key that is missing
    // reads as an empty string, and several tests rely on that to show that nothing was stored.
    return QSettings(MacroIniStore::GetInstance()->FilePath(), QSettings::IniFormat).value(key).toString();
}

// Leaves the record of an unfinished upgrade that makes the page offer a repair. It has to run
// inside a world's sandbox and before the page exists, so it is passed as ListPage's beforePage. A
// QVERIFY that fails here marks the test as failed but returns only from this function.
void RecordUpdateFailure()
{
    QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, Registry::updateFailInfoValue,
                                                QStringList{"211", "4", "7", "25"}));
}

using Places = QVector<QPoint>; // per card: x, y of its card button on its page
} // namespace

// Test data columns travel as QVariant, so the type has to be known to Qt's meta-type system for
// addColumn and QFETCH. The macro specialises a Qt template and therefore stands outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Places)

class TestDeviceListPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, so the program folder is chosen before any page looks for
    // its pictures or language texts.
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    // Qt Test calls this before each test function and again before each data row. Tests depend on
    // that fresh start: identicalDevicesAreRefused expects English texts without choosing a
    // language.
    void init() { ProgramGlobalsScope::Reset(); }

    void formStartsInTheCurrentLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Simplified Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void formStartsInTheCurrentLanguage()
    {
        QFETCH(int, language);
        // The language is set before the page is built because the constructor fills the labels
        // from it. No language signal is sent in this test.
        LanguageState::Use(language);
        ListPage list(DeviceListFixtures::World("Empty.json"));
        DialogChange &page = *list.page;

        // Equal minimum and maximum sizes fix the window at 1020 x 700. Other tests count on these
        // numbers, such as the centring of the repair dialog.
        QCOMPARE(page.size(), QSize(1020, 700));
        QCOMPARE(page.minimumSize(), QSize(1020, 700));
        QCOMPARE(page.maximumSize(), QSize(1020, 700));
        QCOMPARE(page.windowTitle(), QString("Dialog"));
        auto *box = list.Find<QComboBox>("comboBox");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QCOMPARE(items, (QStringList{"English", "简体中文", "Russian"}));
        QCOMPARE(box->maxVisibleItems(), 5);

        QCOMPARE(list.Find<QLabel>("label_2")->text(), HomeText(language, "PleaseEnter"));
        QCOMPARE(list.Find<QLabel>("label_3")->text(), HomeText(language, "ClickIn"));
        QCOMPARE(list.Find<QLabel>("FindVerlaebl")->text(), HomeText(language, "UpgradeTips"));
        QCOMPARE(list.Find<QAbstractButton>("NewHong")->text(), LanguageText(commonTexts, language, "OK"));
        QCOMPARE(list.Find<QAbstractButton>("NoApear")->text(), HomeText(language, "NoApear"));
        // The comparisons above would also pass if the language files were not found and both
        // sides were empty. This line rules that out for the prompt.
        QVERIFY(!list.Find<QLabel>("label_2")->text().isEmpty());
        // The page also keeps these texts in globals, apart from its labels. The cards' icon tips
        // are made of two of them: cardsFillPagesOfThree expects offlineTipText and pairTipText
        // joined by a line break.
        QCOMPARE(connectPromptText, HomeText(language, "PleaseEnter"));
        QCOMPARE(repairNoticeText, HomeText(language, "RepairDevice"));
        QCOMPARE(offlineTipText, HomeText(language, "DialogOffline"));
        QCOMPARE(pairTipText, HomeText(language, "PairTips_z"));
        QCOMPARE(newFirmwareTipText, HomeText(language, "NewVerTips"));

        QVERIFY(list.Shown("label_2"));
        QVERIFY(!list.Shown("label_3"));
        QVERIFY(!list.Shown("Repair"));
        QVERIFY(!list.Shown("FindVer"));
        QVERIFY(!list.Shown("LeftButton"));
        QVERIFY(!list.Shown("RightButton"));
        const ConfigIniStore productData(ProgramFolder::Built() + "/usersetting/Config.ini");
        // A missing DeviceTotal would read as 0, so the comparison that follows could pass as 0 ==
        // 0. Requiring a positive count first keeps it meaningful.
        QVERIFY(deviceListModelCount > 0);
        QCOMPARE(deviceListModelCount, productData.ReadValue("Option", "DeviceTotal").toInt());
        QCOMPARE(deviceListPictureDir, ProgramFolder::Built() + "/Picture/DialogChange/");
    }

    void formIsStyledWithItsPictures_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("picture");
        QTest::newRow("background") << "frameChange" << "DialogChange/MainBack.png";
        QTest::newRow("close") << "CloseButton" << "DialogChange/Close.png";
        QTest::newRow("minimise") << "MinButton" << "DialogChange/Min.png";
        QTest::newRow("repair") << "Repair" << "DialogChange/Repair.png";
        QTest::newRow("left") << "LeftButton" << "DialogChange/Left.png";
        QTest::newRow("right") << "RightButton" << "DialogChange/Right.png";
        QTest::newRow("language box") << "comboBox" << "DialogChange/ComboboxBack.png";
        QTest::newRow("notice frame") << "FindVer" << "WarningDialog/BackGround.png";
        QTest::newRow("notice OK") << "NewHong" << "WarningDialog/Confirm.png";
        QTest::newRow("notice close") << "CloseButton_2" << "WarningDialog/Close.png";
        QTest::newRow("do not show again") << "NoApear" << "WarningDialog/CheckBoxCheck.png";
    }

    // Each widget's first picture exists in the program folder.
    void formIsStyledWithItsPictures()
    {
        QFETCH(QString, widget);
        QFETCH(QString, picture);
        ListPage list(DeviceListFixtures::World("Empty.json"));
        const QString style = list.Find(widget)->styleSheet();
        const QString path = ProgramFolder::Built() + "/Picture/" + picture;
        // The closing bracket is part of the searched text, so the whole path has to match and not
        // just the start of a longer one.
        QVERIFY2(style.contains("url(" + path + ")"), qPrintable(style));
        // Qt accepts a style sheet whose picture is missing and simply draws none, so the file has
        // to be checked on its own.
        QVERIFY(QFileInfo(path).isFile());
    }

    // The offer shows while an unfinished upgrade is recorded, and is asked
    // again at every scan.
    void repairOfferFollowsTheRegistry()
    {
        // Starting in Russian and switching to Chinese further down gives label_2 a different text
        // at each stage, so a label that was not renewed is noticed.
        LanguageState::Use(2);
        ListPage list(QByteArray(), {}, [] {
            QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, Registry::updateFailInfoValue,
                                                        QStringList{"211", "4", "7", "25"}));
        });
        Registry &registry = UserRegistry::Instance();
        QVERIFY(list.Shown("Repair"));
        QVERIFY(list.Shown("label_3"));
        // While the offer stands, label_2 carries the repair text instead of the connect prompt.
        // It shares the page with label_3, which is shown because the default world has a card.
        QCOMPARE(list.Find<QLabel>("label_2")->text(), HomeText(2, "RepairDevice"));

        // No scan is needed for this: the language signal alone relabels the page, and it has to
        // keep the repair wording because the offer is still open.
        PostMsg::GetInstance()->EmitSigAllLanguage(1);
        QCOMPARE(list.Find<QLabel>("label_2")->text(), HomeText(1, "RepairDevice"));

        // Removing the record does not by itself tell the page anything. Unplugging the receiver
        // causes the scan that asks the registry again, and since that call arrives through the
        // event loop, the check waits for it.
        QVERIFY(registry.RemoveValue(Registry::driveTestKey, Registry::updateFailInfoValue));
        QVERIFY(HidSim_SetPlugged("receiver4k", false));
        QTRY_VERIFY_WITH_TIMEOUT(!list.Shown("Repair"), eventWaitLimitMs);
        QCOMPARE(list.Find<QLabel>("label_2")->text(), HomeText(1, "PleaseEnter"));

        // This time the record is one string with commas and not a string list as above; the offer
        // has to appear for either form.
        QVERIFY(registry.WriteValue(Registry::driveTestKey, Registry::updateFailInfoValue, "211,4,7,25"));
        QVERIFY(HidSim_SetPlugged("receiver4k", true));
        QTRY_VERIFY_WITH_TIMEOUT(list.Shown("Repair"), eventWaitLimitMs);
        QCOMPARE(list.Find<QLabel>("label_2")->text(), HomeText(1, "RepairDevice"));
        QCOMPARE(list.CardCount(), 1);
    }

    // With the offer hidden a language change puts the connect prompt in
    // label_2 even while cards hide it; the offline icons take the new tip.
    void languageChangeRelabelsThePage()
    {
        ListPage list(DeviceListFixtures::World("Kinds.json"));
        QVERIFY(!list.Shown("label_2"));
        PostMsg::GetInstance()->EmitSigAllLanguage(2);
        QCOMPARE(list.Find<QLabel>("label_2")->text(), HomeText(2, "PleaseEnter"));
        QCOMPARE(list.Find<QLabel>("label_3")->text(), HomeText(2, "ClickIn"));
        QVERIFY(!list.Shown("label_2"));
        // Every one of the six cards has an offline icon, including those of online devices, where
        // it is only hidden. All of them need the new tip, since a refresh may show the icon later
        // without building the card anew.
        QCOMPARE(offlineIcons.size(), 6);
        for (QLabel *icon : qAsConst(offlineIcons)) {
            QCOMPARE(icon->toolTip(), HomeText(2, "DialogOffline") + '\n' + HomeText(2, "PairTips_z"));
            QCOMPARE(icon->font(), list.Find("NoApear")->font());
        }
    }

    void cardsFillPagesOfThree_data()
    {
        QTest::addColumn<QString>("world");
        QTest::addColumn<QStringList>("unplugged");
        QTest::addColumn<int>("pages");
        QTest::addColumn<Places>("places"); // card button x, y per card, on page card / 3
        QTest::addColumn<Places>("icons");
        QTest::addColumn<bool>("rightArrow");

        // The ids stand in scan order, and mid(n) yields those from position n on. Unplugging
        // seven.mid(3) takes away four receivers and leaves the first three, which make up one
        // full page.
        const QStringList seven = {"rx21k0", "rx25k0", "rx21k4", "rx25k4", "rx21k1", "rx25k1", "rx21k5"};
        // Full pages place cards 300 px apart. With a card width of 284 px this leaves a gap of 16
        // px.
        const Places fullPage = {{0, 0}, {300, 0}, {600, 0}};
        const Places fullIcons = {{225, 20}, {525, 20}, {825, 20}};
        QTest::newRow("0 devices") << "Empty.json" << QStringList{} << 0 << Places{} << Places{} << false;
        // An empty world name selects the default world, which has a single device. The lone card
        // stands in the middle at x = 305, not at the left edge as on a full page.
        QTest::newRow("1 device") << "" << QStringList{} << 1 << Places{{305, 0}} << Places{{530, 20}} << false;
        QTest::newRow("3 devices") << "Seven.json" << QStringList(seven.mid(3)) << 1 << fullPage << fullIcons << false;
        QTest::newRow("4 devices") << "Seven.json" << QStringList(seven.mid(4)) << 2 << fullPage + Places{{305, 0}}
                                   << fullIcons + Places{{530, 20}} << true;
        // Two cards on the last page have places of their own, and the icon offset is not the same
        // for both: 360 - 135 is 225, but 665 - 445 is 220. Icon places are therefore listed and
        // not computed from the card.
        QTest::newRow("5 devices") << "Seven.json" << QStringList(seven.mid(5)) << 2 << fullPage + Places{{135, 0}, {445, 0}}
                                   << fullIcons + Places{{360, 20}, {665, 20}} << true;
        // Seven cards split into 3 + 3 + 1. The second page repeats the places of the first, and
        // the last one uses those of a lone card.
        QTest::newRow("7 devices") << "Seven.json" << QStringList{} << 3
                                   << fullPage + fullPage + Places{{305, 0}}
                                   << fullIcons + fullIcons + Places{{530, 20}} << true;
    }

    // Cards follow the scan order across the pages; the first scan ran
    // inside the constructor, without the event loop.
    void cardsFillPagesOfThree()
    {
        QFETCH(QString, world);
        QFETCH(QStringList, unplugged);
        QFETCH(int, pages);
        QFETCH(Places, places);
        QFETCH(Places, icons);
        QFETCH(bool, rightArrow);
        ListPage list(world.isEmpty() ? QByteArray() : DeviceListFixtures::World(world), unplugged);

        QCOMPARE(list.Stack()->count(), pages);
        QCOMPARE(list.CardCount(), places.size());
        // cardDevices, deviceCardButtons and the btn names share one numbering. A click or refresh
        // goes from a card's number to its device, so the lists must have the same length and
        // order.
        QCOMPARE(cardDevices.size(), places.size());
        QCOMPARE(deviceCardButtons.size(), places.size());
        for (int n = 0; n < places.size(); ++n) {
            mytoolButtonEnter *card = list.Card(n);
            QVERIFY(card);
            QCOMPARE(deviceCardButtons.at(n), card);
            // Three cards to a page: cards 0 to 2 give page 0, and card 5 gives 5 / 3 = 1.
            QCOMPARE(list.Stack()->indexOf(card->parentWidget()), n / 3);
            QCOMPARE(card->pos(), places.at(n));
            QCOMPARE(card->size(), QSize(284, 360));
            QCOMPARE(card->focusPolicy(), Qt::NoFocus);
            QCOMPARE(list.OfflineIcon(n)->pos(), icons.at(n));
            // Both icons occupy the same spot, which works because a card shows one or the other
            // depending on whether its device is online.
            QCOMPARE(list.LinkIcon(n)->pos(), icons.at(n));
            QCOMPARE(list.OfflineIcon(n)->parentWidget(), card->parentWidget());
            QCOMPARE(list.OfflineIcon(n)->size(), QSize(32, 32));
            QVERIFY(Badge(card)); // every device here is a receiver of a known kind
            QCOMPARE(Badge(card)->size(), QSize(42, 26));
            // Only a lone card on the last page gives its link icon the tip.
            const bool lone = places.size() % 3 == 1 && n == places.size() - 1;
            // With 4 devices, 4 % 3 is 1, so card 3 alone has the tip. With 3 or 5 devices the
            // remainder is 0 or 2, and no link icon has one.
            QCOMPARE(list.LinkIcon(n)->toolTip().isEmpty(), !lone);
            QCOMPARE(list.OfflineIcon(n)->toolTip(), offlineTipText + '\n' + pairTipText);
        }
        // Badge returns the first match only, so a second badge on a card, or one left over from
        // elsewhere, would show up only in this total.
        QCOMPARE(rateBadges.size(), places.size());
        // Each card is wired to the page's click slot (undone here to see it).
        for (mytoolButtonEnter *card : qAsConst(deviceCardButtons))
            QVERIFY(QObject::disconnect(card, &QAbstractButton::clicked, list.page.get(),
                                        &DialogChange::slotButtonClicked));
        // An empty QStackedWidget reports -1 as its current index.
        QCOMPARE(list.Stack()->currentIndex(), pages > 0 ? 0 : -1);
        QCOMPARE(list.Shown("RightButton"), rightArrow);
        QVERIFY(!list.Shown("LeftButton"));
        QCOMPARE(list.Shown("label_2"), pages == 0);
        QCOMPARE(list.Shown("label_3"), pages > 0);
    }

    // The arrows change only where the text says: on three pages the left
    // one stays hidden on the middle page when reached from the first.
    void arrowsWalkThreePages()
    {
        ListPage list(DeviceListFixtures::World("Seven.json"));
        auto *left = list.Find<QToolButton>("LeftButton");
        auto *right = list.Find<QToolButton>("RightButton");
        // One click and the state expected right after it: the page reached and which arrows are
        // shown.
        struct Step
        {
            QToolButton *click;
            int page;
            bool left;
            bool right;
        };
        // The middle page is reached from both sides. Coming from the first page it shows only the
        // right arrow, coming back from the last only the left one, so the arrows depend on the
        // way taken and not just on the page number.
        const QVector<Step> walk = {{right, 1, false, true}, {right, 2, true, false},
                                    {left, 1, true, false},  {left, 0, false, true}};
        for (const Step &step : walk) {
            // click() works on a page that was never shown and runs the slot before it returns, so
            // the state can be compared at once.
            step.click->click();
            QCOMPARE(list.Stack()->currentIndex(), step.page);
            QCOMPARE(list.Shown("LeftButton"), step.left);
            QCOMPARE(list.Shown("RightButton"), step.right);
            QVERIFY(!list.Shown("label_2"));
            QVERIFY(list.Shown("label_3"));
        }
    }

    void cardsShowTheirDevice_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("offlineIcon");
        QTest::addColumn<QString>("linkIcon"); // "" hidden
        QTest::addColumn<QString>("badge");    // "" none
        // Kinds 2 and 3 are both cables, but only the faster kind 3 gets a badge. A missing badge
        // is therefore not a sign of a cable in general.
        QTest::newRow("model 25 on a kind-3 cable") << "cable25" << "OnLine1.png" << false << "OnLineUsb.png"
                                                    << "8KHz.png";
        QTest::newRow("model 30 on a kind-2 cable") << "cable30" << "OnLine1.png" << false << "OnLineUsb.png"
                                                    << "";
        QTest::newRow("model 21 online, 1K") << "rx21" << "OnLine0.png" << false << "OnLineWifi.png"
                                             << "1KHz.png";
        // With the mouse off, the link icon gives way to the offline icon, but the badge stays,
        // since the rate shown is that of the receiver, which is still plugged in.
        QTest::newRow("model 21 offline, 2K") << "rx21off" << "DisOnlin0.png" << true << "" << "2KHz.png";
        // A device the program has no picture for, whether its customer or its model does not
        // match, still gets a card with link icon and badge. Only the picture falls back to the
        // unknown one.
        QTest::newRow("another customer, 4K") << "rxOther" << "Unknow.png" << false << "OnLineWifi.png"
                                              << "4KHz.png";
        QTest::newRow("no such model, 8K") << "rxNoModel" << "Unknow.png" << false << "OnLineWifi.png"
                                           << "8KHz.png";
    }

    void cardsShowTheirDevice()
    {
        QFETCH(QString, device);
        QFETCH(QString, picture);
        QFETCH(bool, offlineIcon);
        QFETCH(QString, linkIcon);
        QFETCH(QString, badge);
        ListPage list(DeviceListFixtures::World("Kinds.json"));
        // The card is found by its device and not by a fixed number, so the order of devices in
        // Kinds.json does not matter here.
        const int n = CardNumberOf(qPrintable(device));
        QVERIFY(n >= 0);
        QCOMPARE(StyleSheetPicture(list.Card(n)), picture);
        // The offline icon has its picture even while hidden, so a later refresh only has to show
        // it.
        QCOMPARE(StyleSheetPicture(list.OfflineIcon(n)), QString("DisOnline.png"));
        QCOMPARE(list.OfflineIcon(n)->isHidden(), !offlineIcon);
        QCOMPARE(list.LinkIcon(n)->isHidden(), linkIcon.isEmpty());
        if (!linkIcon.isEmpty())
            QCOMPARE(StyleSheetPicture(list.LinkIcon(n)), linkIcon);
        QLabel *rate = Badge(list.Card(n));
        // A card without a badge compares as an empty name, which is how the data rows write
        // "none".
        QCOMPARE(rate ? StyleSheetPicture(rate) : QString(), badge);
    }

    // Entering a card identifies its device again and shows what it is now.
    void enteringACardRefreshesIt()
    {
        ListPage list(DeviceListFixtures::World("Kinds.json"));
        const int n = CardNumberOf("rx21off");
        QCOMPARE(StyleSheetPicture(list.Card(n)), QString("DisOnlin0.png"));

        // Nothing is waited for between the power change and the check: the card has to be up to
        // date as soon as the Enter event has been handled.
        QVERIFY(HidSim_SetMousePower("mouse21off", true));
        SendEnter(list.Card(n));
        QCOMPARE(StyleSheetPicture(list.Card(n)), QString("OnLine0.png"));
        QVERIFY(list.OfflineIcon(n)->isHidden());
        QVERIFY(!list.LinkIcon(n)->isHidden());
        // The stored device record changes along with the picture, so code that reads cardDevices
        // afterwards sees the same state as the user.
        QVERIFY(cardDevices.at(n).online);

        // The way back is tried on the same card, to show that a refresh can also swap the icons
        // the other way.
        QVERIFY(HidSim_SetMousePower("mouse21off", false));
        SendEnter(list.Card(n));
        QCOMPARE(StyleSheetPicture(list.Card(n)), QString("DisOnlin0.png"));
        QVERIFY(!list.OfflineIcon(n)->isHidden());
        QVERIFY(list.LinkIcon(n)->isHidden());
    }

    // A number without a card (a stray name, a refused list) changes nothing.
    void refreshOfANumberWithoutCardIsIgnored()
    {
        ListPage list(DeviceListFixtures::World("Kinds.json"));
        // The first scan made calls of its own. Clearing them lets the count below show just what
        // the refreshes cause.
        HidSim_ClearCalls();
        // Six cards are numbered 0 to 5, so 6 is the first number past the end and -1 lies before
        // the start. Both are reported as success, because having nothing to refresh is not an
        // error.
        QVERIFY(RefreshDeviceCard(6));
        QVERIFY(RefreshDeviceCard(-1));
        mytoolButtonEnter stray;
        stray.setObjectName("btn42");
        SendEnter(&stray);
        QCOMPARE(HidSim_CallCount(), 0);
        QCOMPARE(cardDevices.size(), 6);
    }

    void identicalDevicesAreRefused_data()
    {
        QTest::addColumn<QString>("world");
        QTest::addColumn<QString>("unplug");
        QTest::newRow("one model through two 4K receivers") << "IdenticalReceivers.json" << "rxB";
        QTest::newRow("two unrecognised cables") << "UnknownCables.json" << "otherB";
    }

    // The notice runs inside the first scan, before the page is shown:
    // centred on the screen. No card is built until one of the two goes.
    void identicalDevicesAreRefused()
    {
        QFETCH(QString, world);
        QFETCH(QString, unplug);
        QPoint placed, centred;
        // This has to exist before the page. The notice is modal and opens inside the page's
        // constructor, which would otherwise wait for an answer that never comes. The positions
        // are noted in the callback because the dialog's place and size are known only while it is
        // open.
        ModalAnswerer answerer([&](QDialog *notice) {
            placed = notice->pos();
            QRect screenCentre(QPoint(), notice->size());
            screenCentre.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
            centred = screenCentre.topLeft();
            return ModalAnswerer::Click("CloseButton")(notice);
        });
        ListPage list(DeviceListFixtures::World(world));

        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().first().dialog, QString("QuestiondialogB"));
        QCOMPARE(answerer.Records().first().text, HomeText(0, "ErrorDevice"));
        QVERIFY(answerer.Records().first().closedItself);
        QCOMPARE(placed, centred);
        QVERIFY(duplicateDevicesFound);
        QCOMPARE(list.CardCount(), 0);
        QCOMPARE(list.Stack()->count(), 0);
        QVERIFY(list.Shown("label_2"));
        QVERIFY(!list.Shown("label_3"));
        QVERIFY(!list.Shown("LeftButton"));
        QVERIFY(!list.Shown("RightButton"));
        // Number 0 would be the first card, but a refused list has none, so the refresh must
        // return without a single call to the library.
        HidSim_ClearCalls();
        QVERIFY(RefreshDeviceCard(0));
        QCOMPARE(HidSim_CallCount(), 0);

        // Once one of the pair is gone, the next scan accepts the other. The record count stays at
        // 1, which shows that this scan raised no second notice.
        QVERIFY(HidSim_SetPlugged(qPrintable(unplug), false));
        QTRY_COMPARE_WITH_TIMEOUT(list.CardCount(), 1, eventWaitLimitMs);
        QCOMPARE(answerer.Records().size(), 1);
        QVERIFY(!list.Shown("label_2"));
        QVERIFY(list.Shown("label_3"));
    }

    // The scan finds both the cabled mouse and a receiver, but they share one card, and it is the
    // cable's. The receiver stays in scannedDevices without a card, so that list can be longer
    // than cardDevices and its positions are not card numbers.
    void cableTwinGetsOneCard()
    {
        ListPage list(DeviceListFixtures::World("CableTwin.json"));
        QCOMPARE(list.CardCount(), 1);
        QCOMPARE(cardDevices.first().path, QString::fromLatin1(SimWorldScope::Path("mouse25")));
        QCOMPARE(StyleSheetPicture(list.Card(0)), QString("OnLine1.png"));
        QCOMPARE(scannedDevices.size(), 2);
        QCOMPARE(scannedDevices.at(1).path, QString::fromLatin1(SimWorldScope::Path("rx25")));
    }

    // Plugging in or out while the list shows rebuilds the cards; the old
    // ones go with the next pass of the event loop, and none of them is
    // found by name meanwhile.
    void hotPlugRebuildsTheCards()
    {
        ListPage list(DeviceListFixtures::World("Seven.json"), {"rx25k1", "rx21k5", "rx25k4"});
        QCOMPARE(list.CardCount(), 4);
        // A QPointer becomes null when its object is deleted, so the old card can be asked about
        // safely after the rebuild.
        QPointer<mytoolButtonEnter> old = list.Card(3);

        QVERIFY(HidSim_SetPlugged("rx25k1", true));
        QTRY_COMPARE_WITH_TIMEOUT(list.CardCount(), 5, eventWaitLimitMs);
        QVERIFY(list.Card(4));
        QVERIFY(list.Card(3) != old);
        // Deletes what was marked with deleteLater right now. Without it the moment of deletion
        // would depend on when the event loop runs next, and the null check could come too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());

        // Taking away the first receiver instead of the last makes the remaining ones move up:
        // four cards are numbered 0 to 3 again, and btn4 no longer exists.
        QVERIFY(HidSim_SetPlugged("rx21k0", false));
        QTRY_COMPARE_WITH_TIMEOUT(list.CardCount(), 4, eventWaitLimitMs);
        QVERIFY(!list.Card(4));
        QCOMPARE(list.Stack()->count(), 2);
        QVERIFY(list.Shown("RightButton"));
    }

    // Hot-plug tried from outside: a receiver added to the watched world file
    // gains a card, taken out of it again loses it.
    void worldFileEditsGainAndLoseACard()
    {
        const QByteArray seven = DeviceListFixtures::World("Seven.json");
        const QByteArray rx21k5 =
            R"({"id": "rx21k5", "kind": 5, "vid": "3A1F", "pid": "0F18", "cid": 7, "mid": 21, "address": "210005"},)";
        // If the fixture were written differently, the replacement would change nothing and both
        // worlds would have seven receivers. The searched text includes the trailing comma, so the
        // JSON stays valid once the entry is cut out.
        QVERIFY(seven.contains(rx21k5));
        const QByteArray six = QByteArray(seven).replace(rx21k5, "");
        // The file is set up before the page, which is given no world of its own. The six cards
        // counted below show that the page took its devices from this file.
        WatchedWorldFile file(six);
        ListPage list;
        QCOMPARE(list.CardCount(), 6);

        QVERIFY(file.Write(seven));
        QTRY_COMPARE_WITH_TIMEOUT(list.CardCount(), 7, eventWaitLimitMs);
        QVERIFY(file.Write(six));
        QTRY_COMPARE_WITH_TIMEOUT(list.CardCount(), 6, eventWaitLimitMs);
    }

    // Once the last device is gone neither arrow is left without a page.
    void emptyListHidesBothArrows()
    {
        const QStringList four = {"rx21k0", "rx25k0", "rx21k4", "rx25k4"};
        ListPage list(DeviceListFixtures::World("Seven.json"), {"rx21k1", "rx25k1", "rx21k5"});
        // Moving to the second page brings up the left arrow, so the rebuild has something to
        // hide. From the first page the left arrow would have been hidden from the start.
        list.Find<QToolButton>("RightButton")->click();
        QVERIFY(list.Shown("LeftButton"));
        for (const QString &id : four)
            QVERIFY(HidSim_SetPlugged(qPrintable(id), false));
        QTRY_COMPARE_WITH_TIMEOUT(list.CardCount(), 0, eventWaitLimitMs);
        QCOMPARE(list.Stack()->count(), 0);
        QVERIFY(!list.Shown("LeftButton"));
        QVERIFY(!list.Shown("RightButton"));
        QVERIFY(list.Shown("label_2"));
        QVERIFY(!list.Shown("label_3"));
    }

    // A hot-plug call that arrives while a card's own click is handled (a
    // dialog's event loop) leaves that card alive until the handler is done.
    void rebuildDuringACardsClickKeepsTheCard()
    {
        ListPage list;
        QPointer<mytoolButtonEnter> card = list.Card(0);
        QString nameAfterRebuild;
        // The rebuild is called straight from the click handler, as if a dialog's event loop had
        // delivered it. Reading the card's name afterwards touches the object, so it must not have
        // been deleted by the rebuild.
        QObject::connect(card, &QAbstractButton::clicked, [&] {
            DeviceListUsbChanged();
            nameAfterRebuild = card->objectName();
        });
        card->click();
        QCOMPARE(nameAfterRebuild, QString("btn0"));
        // The old card still bears the name btn0, yet looking that name up gives the new card.
        QVERIFY(list.Card(0) != card);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(card.isNull());
    }

    void scanAsksAnOpenRepairDialogToLookAgain_data()
    {
        QTest::addColumn<bool>("dialogVisible");
        QTest::addColumn<bool>("repairRunning");
        QTest::addColumn<int>("emitted");
        QTest::newRow("dialog open, idle") << true << false << 1;
        QTest::newRow("dialog open, repair running") << true << true << 0;
        QTest::newRow("dialog closed") << false << false << 0;
    }

    void scanAsksAnOpenRepairDialogToLookAgain()
    {
        QFETCH(bool, dialogVisible);
        QFETCH(bool, repairRunning);
        QFETCH(int, emitted);
        // Both states and the signal spy are in place before the page, because the scan in its
        // constructor already decides whether to ask.
        UpgradeState::ShowRepairDialog(dialogVisible);
        UpgradeState::MarkRepairRunning(repairRunning);
        QSignalSpy asked(PostMsg::GetInstance(), &PostMsg::SigRepairCheckUpdate);
        ListPage list;
        QCOMPARE(asked.size(), emitted);
        DeviceListUsbChanged();
        // One emission can come from the constructor's scan and one from this call, which makes 2
        // for an open, idle dialog and 0 otherwise. A running repair must not be told to look
        // again.
        QCOMPARE(asked.size(), 2 * emitted);
    }

    void windowButtonsAskTheMainWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::newRow("minimise: to the tray") << "MinButton" << 2;
        QTest::newRow("close: shut down") << "CloseButton" << 3;
    }

    void windowButtonsAskTheMainWindow()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        ListPage list(DeviceListFixtures::World("Empty.json"));
        QSignalSpy sizes(PostMsg::GetInstance(), &PostMsg::SigChangeSize);
        list.page->show();
        QTest::mouseClick(list.Find<QAbstractButton>(button), Qt::LeftButton);
        // The page hands the request on through PostMsg, with a number for what is wanted: 2 for
        // the tray, 3 for shutting down.
        QCOMPARE(sizes.size(), 1);
        QCOMPARE(sizes.first().first().toInt(), mode);
    }

    // Choosing a language stores it, relabels the page once and moves the
    // settings page's box; that box's answer moves this one without a
    // second wave.
    void languageBoxChoiceIsStoredAndFollowed_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Simplified Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void languageBoxChoiceIsStoredAndFollowed()
    {
        QFETCH(int, language);
        // The start language always differs from the chosen one: Russian when English is chosen,
        // English otherwise. Each row is thus a real change.
        LanguageState::Use(language == 0 ? 2 : 0);
        // The recorded failure keeps the repair offer open, which is why label_2 is expected to
        // show the repair text below and not the connect prompt.
        ListPage list(DeviceListFixtures::World("Kinds.json"), {}, RecordUpdateFailure);
        auto *box = list.Find<QComboBox>("comboBox");
        QSignalSpy all(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
        QSignalSpy settingsBox(PostMsg::GetInstance(), &PostMsg::SigLanguageSameB);

        // Setting the index from code does not emit activated, which Qt keeps for choices made by
        // the user. The next line therefore sends it by hand to stand for such a choice.
        box->setCurrentIndex(language);
        emit box->activated(language);

        QCOMPARE(MacroIniValue("Language/Language"), QString::number(language));
        QCOMPARE(languageIndex, language);
        // Exactly one wave: a second emission would mean that the page answered its own signal.
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().first().toInt(), language);
        QCOMPARE(settingsBox.size(), 1);
        QCOMPARE(settingsBox.first().first().toInt(), language);
        const QVector<QPair<QString, QString>> labels{{"label_2", HomeText(language, "RepairDevice")},
                                                      {"label_3", HomeText(language, "ClickIn")},
                                                      {"FindVerlaebl", HomeText(language, "UpgradeTips")}};
        for (const auto &label : labels)
            QCOMPARE(list.Find<QLabel>(label.first)->text(), label.second);
        QCOMPARE(list.Find<QAbstractButton>("NewHong")->text(), LanguageText(commonTexts, language, "OK"));
        QCOMPARE(list.Find<QAbstractButton>("NoApear")->text(), HomeText(language, "NoApear"));
        for (QLabel *icon : qAsConst(offlineIcons))
            QCOMPARE(icon->toolTip(), HomeText(language, "DialogOffline") + '\n' + HomeText(language, "PairTips_z"));

        // The settings page's box was changed: this one follows quietly.
        const int other = (language + 1) % 3;
        // The settings page reports its change through this signal. The counts below stay at 1, so
        // the box moves without announcing anything, and without that the two boxes could keep
        // answering each other.
        PostMsg::GetInstance()->EmitSigLanguageSameA(other);
        QCOMPARE(box->currentIndex(), other);
        QCOMPARE(all.size(), 1);
        QCOMPARE(settingsBox.size(), 1);
        // Following the other box stores nothing: the file still has the language chosen above and
        // not the one just followed.
        QCOMPARE(MacroIniValue("Language/Language"), QString::number(language));
    }

    // The box's list is made when it first opens: it is then the plain list
    // view whose rows take the style sheet's item height, and it stays.
    void languageBoxOpensOnItsStyledList()
    {
        ListPage list(DeviceListFixtures::World("Empty.json"));
        list.page->show();
        auto *box = list.Find<QComboBox>("comboBox");

        box->showPopup();
        // The view is taken after the first opening, since asking for it earlier could give one
        // that is replaced when the list opens.
        QAbstractItemView *view = box->view();
        // The class name is compared exactly, because a cast would also accept a subclass, such as
        // the one Qt's combo box uses by default.
        QCOMPARE(QByteArray(view->metaObject()->className()), QByteArray("QListView"));
        QVERIFY(view->isVisible());
        for (int row = 0; row < box->count(); ++row)
            QCOMPARE(view->visualRect(box->model()->index(row, 0)).height(), 25);
        box->hidePopup();

        box->showPopup();
        QCOMPARE(box->view(), view);
        box->hidePopup();
    }

    void repairOutcomeShowsOrHidesTheOffer_data()
    {
        QTest::addColumn<bool>("repaired");
        QTest::newRow("repaired") << true;
        QTest::newRow("repair failed") << false;
    }

    void repairOutcomeShowsOrHidesTheOffer()
    {
        // Each row starts from the opposite of what it expects: the offer is open before a success
        // and hidden before a failure, so the signal has to change something in both.
        QFETCH(bool, repaired);
        LanguageState::Use(1);
        ListPage list(QByteArray(), {}, [repaired] {
            if (!repaired)
                return;
            RecordUpdateFailure();
        });
        // true reports a finished repair. The record written above is not removed by this test, so
        // the page has to follow the signal itself and not a new look at the registry.
        PostMsg::GetInstance()->EmitSigUpDateButton(repaired);
        QCOMPARE(list.Shown("Repair"), !repaired);
        QCOMPARE(list.Find<QLabel>("label_2")->text(), HomeText(1, repaired ? "PleaseEnter" : "RepairDevice"));
    }

    // Enter closes the new-firmware notice first, else offers the repair.
    void enterKeyClosesTheNoticeOrOffersTheRepair_data()
    {
        QTest::addColumn<bool>("noticeShown");
        QTest::addColumn<bool>("repairOffered");
        QTest::addColumn<bool>("repairDialogShown");
        QTest::newRow("notice and offer") << true << true << false;
        QTest::newRow("notice only") << true << false << false;
        QTest::newRow("offer only") << false << true << true;
        QTest::newRow("neither") << false << false << false;
    }

    void enterKeyClosesTheNoticeOrOffersTheRepair()
    {
        QFETCH(bool, noticeShown);
        QFETCH(bool, repairOffered);
        QFETCH(bool, repairDialogShown);
        // No dialog is expected to need an answer here. The answerer only collects any that
        // appear, and the last line checks that there were none.
        ModalAnswerer answerer;
        ListPage list(QByteArray(), {}, [repairOffered] {
            if (repairOffered)
                RecordUpdateFailure();
        });
        // A known place and size make the expected position of the repair dialog computable: for a
        // dialog 500 px wide, the left edge would be (1020 - 500) / 2 = 260 px inside the page.
        list.page->setGeometry(200, 100, 1020, 700);
        list.page->show();
        list.Find("FindVer")->setVisible(noticeShown);
        // The dialog is hidden first so that its visibility later can only come from the Enter
        // key. The spy follows after the page is built, so the first scan cannot add to its count.
        UpDateRepair *repair = updateRepairDialog();
        repair->hide();
        QSignalSpy lookAgain(PostMsg::GetInstance(), &PostMsg::SigRepairCheckUpdate);

        PostMsg::GetInstance()->EmitSigEnterKey();

        // One key press does one thing: with both the notice and the offer present, the notice
        // closes and the dialog stays hidden until Enter is pressed again.
        QVERIFY(!list.Shown("FindVer"));
        QCOMPARE(repair->isVisible(), repairDialogShown);
        QCOMPARE(lookAgain.size(), repairDialogShown ? 1 : 0);
        if (repairDialogShown) {
            QVERIFY(repair->isModal());
            QCOMPARE(repair->pos(), list.page->mapToGlobal(QPoint((1020 - repair->width()) / 2,
                                                                  (700 - repair->height()) / 2)));
            QVERIFY(UiState::Instance().IsRepairDialogVisible());
        }
        repair->hide();
        QVERIFY(answerer.Records().isEmpty());
    }

    void noticeButtonsHideTheNotice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "NewHong";
        QTest::newRow("close") << "CloseButton_2";
    }

    void noticeButtonsHideTheNotice()
    {
        QFETCH(QString, button);
        ListPage list(DeviceListFixtures::World("Empty.json"));
        list.page->show();
        list.Find("FindVer")->show();
        QTest::mouseClick(list.Find<QAbstractButton>(button), Qt::LeftButton);
        QVERIFY(!list.Shown("FindVer"));
        // Closing the notice with either button is not the same as declining it for good: the
        // do-not-show-again value stays absent.
        QVERIFY(MacroIniValue("FindNew/IsShow").isEmpty());
    }

    // The do-not-show-again box records each click, and nothing else.
    void doNotShowAgainIsRecorded()
    {
        ListPage list(DeviceListFixtures::World("Empty.json"));
        list.page->show();
        list.Find("FindVer")->show();
        auto *box = list.Find<QCheckBox>("NoApear");
        QSignalSpy all(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
        // QTest clicks the centre of a widget by default, which on a wide check box can miss the
        // part that reacts. Seven pixels from the left edge, at half height, hits the indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
        QVERIFY(box->isChecked());
        QCOMPARE(MacroIniValue("FindNew/IsShow"), QString("1"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
        // Unticking stores "0" and does not remove the key, so a box that was used can be told
        // from one never touched, which reads as empty.
        QCOMPARE(MacroIniValue("FindNew/IsShow"), QString("0"));
        QVERIFY(list.Shown("FindVer"));
        QVERIFY(MacroIniValue("Language/Language").isEmpty());
        QCOMPARE(all.size(), 0);
    }

    // A translator's language change brings back the form's own texts with
    // English in the box, quietly.
    void languageChangeEventRestoresTheForm()
    {
        LanguageState::Use(2);
        ListPage list(DeviceListFixtures::World("Empty.json"));
        auto *box = list.Find<QComboBox>("comboBox");
        box->setCurrentIndex(2);
        // Both spies are created after the box was set to Russian, so they record only what the
        // event itself causes.
        QSignalSpy all(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
        QSignalSpy activated(box, QOverload<int>::of(&QComboBox::activated));

        QEvent change(QEvent::LanguageChange);
        // The event is sent straight to the page without installing a translator, and it is
        // handled before this returns.
        QCoreApplication::sendEvent(list.page.get(), &change);

        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->itemText(2), QString("Russian"));
        QVERIFY(list.Find<QLabel>("label_3")->text() != HomeText(2, "ClickIn"));
        QCOMPARE(all.size(), 0);
        QCOMPARE(activated.size(), 0);
        QVERIFY(MacroIniValue("Language/Language").isEmpty());
    }

    // A callback that outlives its page finds nothing to rebuild.
    void callbackWithoutPageDoesNothing()
    {
        {
            ListPage list;
        }
        // The page clears this global pointer when it is destroyed. Callbacks check it before they
        // touch the page, so it must never be left pointing to a deleted one.
        QVERIFY(!deviceListPage);
        // The page's own world ended with it, so a new one is needed for the simulated library to
        // count calls in.
        SimWorldScope scope;
        HidSim_ClearCalls();
        DeviceListUsbChanged();
        QCOMPARE(HidSim_CallCount(), 0);
        QVERIFY(RefreshDeviceCard(0));
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests. The guiless
// variant would not do for a page with windows and style sheets.
QTEST_MAIN(TestDeviceListPage)
#include "tst_devicelistpage.moc"
