// The button page as its constructor leaves it: the form's name-based
// connections, what can be seen, the button groups, the second-level pages
// and which list lies on top, the hot spots (also with the mouse offline, in
// the main window), the theme colours, the language-change event and the
// device link's full image reaching the page.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "PictureProbe.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "ScratchProgramFolder.h"
#include "SimWorldScope.h"

#include "buttons/Buttoninterface.h"
#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/PostMsg.h"
#include "core/files/UserFolderTree.h"
#include "shell/Dialog.h"
#include "shell/DialogMain.h"
#include "tools/picgen/PicturePainter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

QStringList Names(const char *prefix, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString::fromLatin1(prefix) + QString::number(i);
    return names;
}

const QStringList selectorNames = QStringList{"FireKey", "RightKey", "BackKey", "StartPause", "TopMusic", "BackMusic"}
                                  + Names("Button", 7, 16);
const QStringList firstLevelNames = {"LeftKey_3", "RightKey_3", "MidKey", "BackKey_2", "ForWardKey", "DPI_2",
                                     "DPI_3",     "DPI_4",      "DPI_5",  "DPI_6",     "DPI_7",      "DPI_8",
                                     "DPI_9",     "DPI_10",     "DPI_11", "DPI_12",    "DPI_13"};
const QStringList multimediaNames = QStringList{"Player", "StartPause_2", "BackMusic_2", "TopMusic_2",
                                                "Mute",   "VolumeUp",     "VolumeDown"}
                                    + Names("VolumeDown_", 3, 13);
const QStringList dpiLockNames = {"VolumeUp_11", "VolumeUp_12", "VolumeUp_13", "VolumeUp_15",
                                  "VolumeUp_16", "VolumeUp_18", "VolumeUp_19", "VolumeUp_20",
                                  "VolumeUp_21", "VolumeUp_22", "VolumeUp_23", "VolumeUp_24"};
const QStringList secondLevelNames = multimediaNames + Names("VolumeUp_", 4, 7) + dpiLockNames
                                     + QStringList{"VolumeDown_2", "VolumeUp_2",  "VolumeUp_10", "VolumeUp_8",
                                                   "VolumeUp_9",   "VolumeUp_14", "VolumeDown_14"};

// The slots the form connects by name, as "<object> <slot signature>".
QStringList ConnectedSlots()
{
    QStringList rows;
    const auto add = [&rows](const QStringList &objects, const char *signal) {
        for (const QString &object : objects)
            rows << object + " on_" + object + "_" + signal;
    };
    add(selectorNames + Names("Number", 1, 16), "clicked()");
    add({"LeftKey_3", "RightKey_3", "MidKey", "ForWardKey", "DPI_2", "DPI_3", "DPI_5", "BackKey_2", "DPI_6", "DPI_4"},
        "clicked(bool)");
    add({"DPI_6", "DPI_8", "DPI_4", "DPI_7", "DPI_9", "DPI_11", "DPI_12", "DPI_13", "DPI_10", "ImportData", "OutputData"},
        "clicked()");
    add(secondLevelNames, "clicked(bool)");
    add({"ProjectChoose"}, "activated(int)");
    add({"ProjectChoose", "DebunceRelease", "WheelDebunce"}, "currentIndexChanged(int)");
    add({"stackedWidget", "stackedWidget_2"}, "currentChanged(int)");
    return rows;
}

// Declared for widgets the form does not have.
const QStringList unconnectedSlots = {"on_DPI_clicked()",     "on_LeftKey_clicked()", "on_RightKey_2_clicked()",
                                      "on_MultiMedia_clicked()", "on_checkBox_clicked()", "on_Reset_clicked()",
                                      "on_pushButton_clicked()", "on_Advance_clicked()", "on_Back_clicked()"};

int MethodIndex(const char *signature)
{
    return Buttoninterface::staticMetaObject.indexOfMethod(signature);
}

} // namespace

class TestButtonPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SimWorldScope> world;
    std::unique_ptr<Buttoninterface> page;

    template <typename T = QWidget>
    T *Find(const QString &name) const
    {
        return FindNamed<T>(page.get(), qPrintable(name));
    }
    QStackedWidget *Functions() const { return Find<QStackedWidget>("stackedWidget"); }
    QStackedWidget *SubFunctions() const { return Find<QStackedWidget>("stackedWidget_2"); }

    // Which of the two overlapping lists lies above the other.
    bool SelectorsOnTop() const
    {
        const QObjectList siblings = Find("groupBox")->children();
        return siblings.indexOf(Find("scrollArea_11")) > siblings.indexOf(Functions());
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void init()
    {
        world = std::make_unique<SimWorldScope>();
        DeviceLinkState::Reset();
        page = std::make_unique<Buttoninterface>();
    }

    void cleanup()
    {
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DeviceLinkState::Reset();
        ProgramFolder::UseBuilt();
        world.reset();
    }

    void nameBasedConnections()
    {
        const QStringList connected = ConnectedSlots();
        // Every on_ slot of the page is accounted for.
        const QMetaObject &meta = Buttoninterface::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QString slot = QString::fromLatin1(meta.method(i).methodSignature());
            if (!slot.startsWith("on_"))
                continue;
            const bool listed = unconnectedSlots.contains(slot)
                                || std::any_of(connected.begin(), connected.end(),
                                               [&](const QString &row) { return row.endsWith(" " + slot); });
            QVERIFY2(listed, qPrintable(slot));
        }
        for (const QString &row : connected) {
            const QString object = row.section(' ', 0, 0);
            const QString slot = row.section(' ', 1);
            const QString signal = slot.mid(QString("on_" + object + "_").size());
            QObject *sender = Find<QObject>(object);
            QVERIFY2(sender, qPrintable(object));
            const bool wasConnected = QObject::disconnect(sender, qPrintable("2" + signal), page.get(),
                                                          qPrintable("1" + slot));
            QVERIFY2(wasConnected, qPrintable(row));
        }
        for (const QString &slot : unconnectedSlots) {
            const QString object = slot.mid(3, slot.lastIndexOf('_') - 3);
            QVERIFY2(!page->findChild<QObject *>(object), qPrintable(object));
        }
        // Both overloads of a button run on one click, in declaration order.
        QVERIFY(MethodIndex("on_DPI_6_clicked(bool)") < MethodIndex("on_DPI_6_clicked()"));
        QVERIFY(MethodIndex("on_DPI_4_clicked()") < MethodIndex("on_DPI_4_clicked(bool)"));
    }

    // What the user can see: the rows and hot spots 1 to 5, fifteen first-
    // level buttons, the debounce choice alone on its page.
    void visibleParts()
    {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get(), eventWaitLimitMs));
        const QStringList hidden = {"BackMusic", "ButtonLabel6", "Number6", "DPI_3", "DPI_9"};
        for (const QString &name : selectorNames + Names("ButtonLabel", 1, 16) + Names("Number", 1, 16)
                                       + firstLevelNames)
            QVERIFY2(Find(name)->isHidden() == hidden.contains(name), qPrintable(name));

        QWidget *picture = Find("widget");
        for (int n = 1; n <= 16; ++n) {
            QWidget *spot = Find("Number" + QString::number(n));
            QCOMPARE(picture->rect().intersects(spot->geometry()), n <= 6);
        }
        QWidget *contents = Find("scrollAreaWidgetContents_11");
        QCOMPARE(contents->height(), 212);
        for (int row = 0; row < selectorNames.size(); ++row) {
            QWidget *selector = Find(selectorNames.at(row));
            QCOMPARE(contents->rect().intersects(selector->geometry()), row < 6);
        }
        QCOMPARE(Find<QScrollArea>("scrollArea_11")->verticalScrollBar()->maximum(), 0);

        // The hidden first-level buttons take no place in the list.
        Functions()->setCurrentWidget(Find("page_2"));
        int shown = 0;
        for (const QString &name : firstLevelNames)
            shown += Find(name)->isVisible() ? 1 : 0;
        QCOMPARE(shown, 15);
        const int step = Find("RightKey_3")->y() - Find("LeftKey_3")->y();
        // The layout spreads its spare height: steps differ by a pixel at most.
        QVERIFY(qAbs(Find("DPI_6")->y() - Find("DPI_2")->y() - step) <= 1);
        QVERIFY(qAbs(Find("DPI_7")->y() - Find("DPI_4")->y() - step) <= 1);

        QWidget *debounceGroup = Find("groupBox_2");
        QStringList seen;
        for (QWidget *child : debounceGroup->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(page.get()) && debounceGroup->rect().intersects(child->geometry()))
                seen << child->objectName();
        }
        QCOMPARE(seen, (QStringList{"label_3", "DebunceButton"}));
    }

    // The page's start: idle page, debounce page, selector list on top.
    void startsIdleWithTheSelectorsOnTop()
    {
        QCOMPARE(Functions()->currentWidget(), Find("page"));
        QCOMPARE(SubFunctions()->currentWidget(), Find("page_9"));
        QVERIFY(SelectorsOnTop());
        for (const QString &name : selectorNames + firstLevelNames + secondLevelNames)
            QVERIFY2(!Find<QAbstractButton>(name)->isChecked(), qPrintable(name));

        Functions()->setCurrentWidget(Find("page_2"));
        QVERIFY(!SelectorsOnTop());
        SubFunctions()->setCurrentWidget(Find("page_3"));
        QVERIFY(!SelectorsOnTop());
        Functions()->setCurrentWidget(Find("page"));
        QVERIFY(SelectorsOnTop());
    }

    void languageChangeKeepsTheItems()
    {
        auto *profile = Find<QComboBox>("ProjectChoose");
        profile->addItems({"one", "two", "three"});
        profile->setCurrentIndex(2);
        QSignalSpy profileChanges(profile, QOverload<int>::of(&QComboBox::currentIndexChanged));
        for (int run = 0; run < 2; ++run) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(page.get(), &change);
        }
        QCOMPARE(Find<QComboBox>("DebunceRelease")->count(), 31);
        QCOMPARE(Find<QComboBox>("DebunceRelease")->itemText(30), QStringLiteral("30"));
        QCOMPARE(Find<QComboBox>("WheelDebunce")->count(), 10);
        QCOMPARE(Find<QComboBox>("WheelDebunce")->itemText(9), QStringLiteral("100"));
        QCOMPARE(profile->currentIndex(), 2);
        QVERIFY(profileChanges.isEmpty());
    }

    void groups_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("selectors") << selectorNames << "FireKey" << "RightKey";
        QTest::newRow("first level") << firstLevelNames << "LeftKey_3" << "DPI_2";
        QTest::newRow("second level") << secondLevelNames << "Player" << "VolumeUp_12";
    }

    // Each list has one exclusive group, in the table's order.
    void groups()
    {
        QFETCH(QStringList, members);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QButtonGroup *group = Find<QAbstractButton>(members.constFirst())->group();
        QVERIFY(group && group->exclusive());
        QStringList inGroup;
        for (QAbstractButton *button : group->buttons())
            inGroup << button->objectName();
        QCOMPARE(inGroup, members);

        // FireKey alone holds the form's left click: its notice is answered.
        ModalAnswerer answerer;
        Find<QAbstractButton>(first)->click();
        Find<QAbstractButton>(second)->click();
        QVERIFY(!Find<QAbstractButton>(first)->isChecked());
        QVERIFY(Find<QAbstractButton>(second)->isChecked());
    }

    // The choices lose their check mark; the selected button and the
    // first-level choice keep theirs.
    void clearFunctionChoice_data()
    {
        QTest::addColumn<QString>("choice");
        for (const char *name : {"VolumeUp_12", "Player", "VolumeUp_8", "VolumeUp_2", "VolumeUp_14", "VolumeDown_14"})
            QTest::newRow(name) << QString(name);
    }

    void clearFunctionChoice()
    {
        QFETCH(QString, choice);
        Find<QAbstractButton>("StartPause")->setChecked(true);
        Find<QAbstractButton>("DPI_4")->setChecked(true);
        Find<QAbstractButton>(choice)->setChecked(true);
        QSignalSpy clicks(Find<QAbstractButton>(choice), &QAbstractButton::clicked);

        page->ClearFunctionChoice();

        QVERIFY(!Find<QAbstractButton>(choice)->isChecked());
        QVERIFY(Find<QAbstractButton>("StartPause")->isChecked());
        QVERIFY(Find<QAbstractButton>("DPI_4")->isChecked());
        QVERIFY(clicks.isEmpty());
        // Still exclusive afterwards.
        Find<QAbstractButton>("Player")->click();
        Find<QAbstractButton>("Mute")->click();
        QVERIFY(!Find<QAbstractButton>("Player")->isChecked());
    }

    // The model is empty until an image or the defaults fill it.
    void modelIgnoresIndexesOutsideIt()
    {
        page->SetButtonModel(0, 1, 1, 0);
        QVERIFY(page->ButtonKinds().isEmpty());
        QVERIFY(page->ButtonValues().isEmpty());
        QVERIFY(page->ButtonExtras().isEmpty());
    }

    void openersShowTheirPage_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("shown");
        QTest::newRow("DPI lock") << "DPI_4" << "page_8";
        QTest::newRow("multimedia") << "DPI_12" << "page_3";
        QTest::newRow("horizontal scroll") << "DPI_11" << "page_4";
        QTest::newRow("vertical scroll") << "DPI_13" << "page_10";
        QTest::newRow("DPI switch") << "DPI_7" << "page_7";
        QTest::newRow("lights") << "DPI_9" << "page_6";
    }

    void openersShowTheirPage()
    {
        QFETCH(QString, opener);
        QFETCH(QString, shown);
        Find<QAbstractButton>("VolumeUp_12")->setChecked(true);
        Find<QAbstractButton>("FireKey")->setChecked(true);
        Find<QAbstractButton>(opener)->click();
        QCOMPARE(SubFunctions()->currentWidget(), Find(shown));
        QCOMPARE(Functions()->currentWidget(), Find("page"));
        QVERIFY(Find<QAbstractButton>(opener)->isChecked());
        QVERIFY(Find<QAbstractButton>("VolumeUp_12")->isChecked());
        QVERIFY(Find<QAbstractButton>("FireKey")->isChecked());
    }

    // The openers of the second-level lists carry an arrow in their
    // pictures: it stands clear of the caption, centred in the button, in
    // every language and in both states. The arrow is what the opener's
    // picture draws beyond the plain function button's picture.
    void openerArrowsStandClearOfTheirCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void openerArrowsStandClearOfTheirCaptions()
    {
        QFETCH(int, language);
        page->SlotAllLanguage(language);
        const std::pair<const char *, const char *> pictures[] = {{"BMenuTitleB.png", "BMenuTitle.png"},
                                                                  {"BMenuTitleCheckedB.png", "BMenuTitleChecked.png"}};
        for (const auto &picture : pictures) {
            const QImage opener = PictureProbe::Generated("Buttoninterface", picture.first);
            const QImage plain = PictureProbe::Generated("Buttoninterface", picture.second);
            QVERIFY(!opener.isNull() && opener.size() == plain.size());
            QVector<QPoint> arrow;
            for (int y = 0; y < opener.height(); ++y) {
                for (int x = 0; x < opener.width(); ++x) {
                    if (qAlpha(opener.pixel(x, y)) > 64 && opener.pixel(x, y) != plain.pixel(x, y))
                        arrow.append(QPoint(x, y));
                }
            }
            QVERIFY2(arrow.size() > 10, picture.first);
            for (const char *name : {"DPI_13", "DPI_11", "DPI_4", "DPI_9", "DPI_7", "DPI_12", "DPI_10"}) {
                const auto *button = Find<QAbstractButton>(name);
                QCOMPARE(button->size(), opener.size()); // the picture is centred, pixel for pixel
                const QFontMetrics metrics(button->font());
                const QSize caption(metrics.horizontalAdvance(button->text()), metrics.height());
                const QRect captionBox = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, caption, button->rect())
                                             .adjusted(-2, 0, 2, 0);
                for (const QPoint &at : arrow)
                    QVERIFY2(!captionBox.contains(at),
                             qPrintable(QStringLiteral("%1 on %2 \"%3\": arrow at %4,%5")
                                            .arg(picture.first, name, button->text())
                                            .arg(at.x())
                                            .arg(at.y())));
            }
        }
    }

    // The device link's full image, from its own thread: the page has
    // acknowledged it and shows its debounce time when the emit returns.
    void fullImageHasBeenAppliedWhenTheEmitReturns()
    {
        const ScopedFlag notRefreshed(buttonPageRefreshed, false);
        FlashDataMap image;
        image.debounceTime = 9;
        bool refreshedAtReturn = false;
        DeviceLinkState::OffGuiThread([&] {
            PostMsg::GetInstance()->EmitSigUpDataLightUIButton(image);
            refreshedAtReturn = buttonPageRefreshed;
        });
        QVERIFY(refreshedAtReturn);
        QCOMPARE(Find<QComboBox>("Debunce")->currentIndex(), 9);
        QVERIFY(!buttonPageUpdating);
    }

    // The theme's colours reach the widgets as valid colours; a short list
    // reads its missing items as 0.
    void themeColoursReachTheLists()
    {
        page.reset();
        ScratchProgramFolder folder;
        QVERIFY(QFile::remove(folder.Path() + "/usersetting/Config.ini"));
        QVERIFY(QFile::copy(ProgramFolder::Fixtures() + "/themecolors/usersetting/Config.ini",
                            folder.Path() + "/usersetting/Config.ini"));
        page = std::make_unique<Buttoninterface>();
        // No driver_sensor.h in this folder: the page builds with no codes.
        QVERIFY(page->DefineNames().isEmpty());
        QVERIFY(page->DefineValues().isEmpty());

        for (const char *name : {"Player", "FireKey"}) {
            QWidget *button = Find(name);
            button->ensurePolished();
            QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(200, 100, 0));
        }
        QWidget *label = Find("label_3");
        label->ensurePolished();
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(10, 20, 30));
        page.reset();
    }

    // The hot spots, in the main window: with the mouse offline, its offline
    // notice first; then the row's selector is checked without its own slot.
    void hotSpot_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("selector");
        QTest::newRow("offline, 2") << false << "Number2" << "RightKey";
        QTest::newRow("offline, 4") << false << "Number4" << "StartPause";
        QTest::newRow("online, 5") << true << "Number5" << "TopMusic";
    }

    void hotSpot()
    {
        QFETCH(bool, online);
        QFETCH(QString, spot);
        QFETCH(QString, selector);
        page.reset();
        UserFolderTree::Create();
        // The frame a road builds while the list stays shown is released a
        // few seconds later by the program's clock, which stands still here:
        // however slow the machine, the page outlives the row.
        ManualTime time;
        auto window = std::make_unique<DialogMain>();
        auto *page = window->DeviceFrame()->findChild<Buttoninterface *>();
        QVERIFY(page);
        if (online)
            DeviceLinkState::UsePath(QByteArray(SimWorldScope::Path("receiver4k")));
        auto *first = FindNamed<QAbstractButton>(page, "FireKey");
        auto *chosen = FindNamed<QAbstractButton>(page, qPrintable(selector));
        first->setChecked(true);
        QSignalSpy selectorClicks(chosen, &QAbstractButton::clicked);
        bool checkedDuringNotice = true;
        ModalAnswerer answerer([&](QDialog *) {
            checkedDuringNotice = chosen->isChecked();
            return 0;
        });

        FindNamed<QAbstractButton>(page, qPrintable(spot))->click();

        QCOMPARE(answerer.Dialogs(), online ? QStringList() : QStringList{"MouseOffLine"});
        if (!online)
            QVERIFY(!checkedDuringNotice);
        QVERIFY(chosen->isChecked());
        QVERIFY(!first->isChecked());
        QVERIFY(selectorClicks.isEmpty());
        QCOMPARE(FindNamed<QScrollArea>(page, "scrollArea_11")->verticalScrollBar()->value(), 0);
        QCOMPARE(FindNamed<QStackedWidget>(page, "stackedWidget")->currentWidget()->objectName(), QString("page"));
        QCOMPARE(FindNamed<QStackedWidget>(page, "stackedWidget_2")->currentWidget()->objectName(),
                 QString("page_9"));

        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DeviceLinkState::UsePath(QByteArray());
    }

    // The numbered markers sit on the buttons of the mouse picture: 1 and 2
    // on the main buttons, 3 on the wheel, 4 and 5 on the front and rear
    // side buttons, each centred in its button's region of the drawn mouse,
    // on its body.
    void markersOnTheirButtons_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("model 21") << "mouse0.png";
        QTest::newRow("model 25") << "mouse1.png";
    }

    void markersOnTheirButtons()
    {
        QFETCH(QString, picture);
        QWidget *area = Find("widget");
        const QImage drawn = PictureProbe::Generated("Buttoninterface", qPrintable(picture));
        QCOMPARE(drawn.size(), area->size()); // drawn centred: its pixels are the area's
        const MouseButtonAreas buttons = MouseButtonAreasOf(QSizeF(drawn.size()));
        const QRectF regions[] = {buttons.left, buttons.right, buttons.wheel, buttons.forward, buttons.back};
        for (int number = 1; number <= 5; ++number) {
            QWidget *marker = Find(qPrintable(QStringLiteral("Number%1").arg(number)));
            QCOMPARE(marker->parentWidget(), area);
            const QPointF centre = QRectF(marker->geometry()).center();
            QVERIFY2(regions[number - 1].contains(centre),
                     qPrintable(QStringLiteral("marker %1 at (%2, %3)").arg(number).arg(centre.x()).arg(centre.y())));
            QCOMPARE(qAlpha(drawn.pixel(centre.toPoint())), 255);
        }
    }
};

QTEST_MAIN(TestButtonPage)
#include "tst_buttonpage.moc"
