// Giving the selected button a function on the button page, against the
// simulated mouse: every function button's binding (and key record) at the
// selected button's index, its label and model entry, the idle view; no
// write when unchecked or without a selection, the offline notice instead
// of a change; the DPI lock by the sensor's codes; the fire-key and
// combination dialogs' roads; a function chosen, the page reopened.

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "ScratchProgramFolder.h"
#include "TestBytes.h"

#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "platform/KeyboardHook.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

constexpr int bindingsOffset = 0x6B;
constexpr int keySequencesOffset = 0x9C;
constexpr int modelButtons = 6; // KeyNumber of the default mouse's model
const QString barClosed = QStringLiteral("QScrollBar {width:10px;}");
const QString barOpen = QStringLiteral("QScrollBar {width:0px;}");

// One press and one release of a consumer usage, as the mouse stores it.
QByteArray ConsumerRecord(int usage)
{
    QByteArray record(52, '\0');
    for (int event = 0; event < 2; ++event) {
        const int at = 4 + 8 * event;
        record[at] = char(event);
        record[at + 1] = 2;
        record[at + 2] = char(usage & 0xFF);
        record[at + 3] = char(usage >> 8);
        record[at + 4] = 10;
    }
    record[0] = 2;
    return record;
}

QByteArray Flash()
{
    return OpenedMouseScope::FlashBytes(0, int(sizeof(FlashDataMap)));
}

struct Function
{
    const char *choice;
    int kind;
    int value;
    int usage; // consumer usage of a multimedia key; 0 otherwise
};

const Function firstLevel[] = {{"LeftKey_3", 1, 1, 0}, {"RightKey_3", 1, 2, 0}, {"MidKey", 1, 4, 0},
                               {"BackKey_2", 1, 8, 0}, {"ForWardKey", 1, 16, 0}, {"DPI_2", 7, 0, 0},
                               {"DPI_3", 9, 0, 0},     {"DPI_5", 0, 0, 0}};
const Function secondLevel[] = {
    {"Player", 5, 0, 0x0183},        {"StartPause_2", 5, 0, 0x00CD},  {"BackMusic_2", 5, 0, 0x00B5},
    {"TopMusic_2", 5, 0, 0x00B6},    {"Mute", 5, 0, 0x00B7},          {"VolumeUp", 5, 0, 0x00E2},
    {"VolumeDown", 5, 0, 0x00E9},    {"VolumeDown_4", 5, 0, 0x00EA},  {"VolumeDown_5", 5, 0, 0x018A},
    {"VolumeDown_6", 5, 0, 0x0192},  {"VolumeDown_3", 5, 0, 0x0194},  {"VolumeDown_8", 5, 0, 0x0223},
    {"VolumeDown_9", 5, 0, 0x0221},  {"VolumeDown_7", 5, 0, 0x0225},  {"VolumeDown_10", 5, 0, 0x0224},
    {"VolumeDown_12", 5, 0, 0x0226}, {"VolumeDown_13", 5, 0, 0x0227}, {"VolumeDown_11", 5, 0, 0x022A},
    {"VolumeUp_8", 2, 1, 0},         {"VolumeUp_9", 2, 2, 0},         {"VolumeUp_10", 2, 3, 0},
    {"VolumeUp_2", 3, 1, 0},         {"VolumeDown_2", 3, 2, 0},       {"VolumeUp_14", 11, 1, 0},
    {"VolumeDown_14", 11, 2, 0},     {"VolumeUp_4", 8, 0, 0},         {"VolumeUp_5", 8, 1, 0},
    {"VolumeUp_6", 8, 3, 0},         {"VolumeUp_7", 8, 4, 0}};
// DPI lock: value button and DPI; the names do not follow the DPI order.
const QPair<const char *, int> dpiLocks[] = {
    {"VolumeUp_11", 100}, {"VolumeUp_12", 200}, {"VolumeUp_13", 300}, {"VolumeUp_16", 400},
    {"VolumeUp_15", 500}, {"VolumeUp_19", 600}, {"VolumeUp_20", 700}, {"VolumeUp_22", 800},
    {"VolumeUp_18", 900}, {"VolumeUp_24", 1000}, {"VolumeUp_23", 1100}, {"VolumeUp_21", 1200}};

} // namespace

class TestButtonAssignment : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OpenedButtonPage> opened;
    Buttoninterface *page = nullptr;

    template <typename T = QAbstractButton>
    T *Find(const QString &name) const
    {
        return opened->Find<T>(name);
    }
    QAbstractButton *Selector(int index) const { return opened->Selector(index); }
    QString Current(const char *stack) const { return Find<QStackedWidget>(stack)->currentWidget()->objectName(); }
    QString Bar() const { return Find<QScrollArea>("scrollArea_11")->verticalScrollBar()->styleSheet(); }

    void MakePage(const DeviceAllInfo &device = DeviceLinkState::Record())
    {
        opened->Rebuild();
        page = opened->Page();
        DeviceLinkState::Select(device);
        page->SlotAllLanguage(0);
        // The model of the opened model's buttons, as the mouse holds them.
        page->SlotUpDataButtonUIButton(DeviceImageCopy());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page, eventWaitLimitMs));
    }

    void Invoke(const QByteArray &slot, bool checked)
    {
        QVERIFY(QMetaObject::invokeMethod(page, slot.constData(), Qt::DirectConnection, Q_ARG(bool, checked)));
    }

    // The panel open on a sub-page, as a click on a first-level opener leaves it.
    void OpenPanel()
    {
        Find<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
        Find<QStackedWidget>("stackedWidget_2")->setCurrentWidget(Find<QWidget>("page_7"));
        Find<QScrollArea>("scrollArea_11")->verticalScrollBar()->setStyleSheet(barOpen);
    }

    void VerifyIdle()
    {
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page"));
        QCOMPARE(Current("stackedWidget_2"), QStringLiteral("page_9"));
        QCOMPARE(Bar(), barClosed);
    }

    void UncheckSelectors()
    {
        QButtonGroup *group = Selector(0)->group();
        group->setExclusive(false);
        for (QAbstractButton *selector : group->buttons())
            selector->setChecked(false);
        group->setExclusive(true);
    }

    QVector<int> Model(int index) const
    {
        if (index >= page->ButtonKinds().size())
            return {};
        return {page->ButtonKinds().at(index), page->ButtonValues().at(index), page->ButtonExtras().at(index)};
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void init()
    {
        ProgramFolder::UseBuilt();
        LanguageState::Reset();
        opened = std::make_unique<OpenedButtonPage>();
        QVERIFY(opened->Started());
        MakePage();
    }

    void cleanup()
    {
        opened.reset();
        page = nullptr;
        QCOMPARE(KeyboardHook::InstalledCopies(), 0);
    }

    // Every function button, each on a selector of its own turn: unchecked
    // it does nothing; without a selection it writes nothing and closes the
    // panel; online it writes the binding (a multimedia key also its whole
    // key record) at the selected button's index and nothing else, labels
    // the selector and sets the model entry (a button the model has no
    // entry for leaves the model); offline it reports once and keeps label
    // and model. The panel closes in every case.
    void everyFunctionButton_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("firstLevel");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("dpiLock");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("index");
        int row = 0;
        auto add = [&row](const QString &choice, bool first, int kind, int value, int extra, int usage, bool lock) {
            const auto &selector = buttonSelectorRows.at(row++ % buttonSelectorRows.size());
            QTest::addRow("%s on %s", qPrintable(choice), qPrintable(selector.first))
                << QByteArray("on_" + choice.toLatin1() + "_clicked") << choice << first << kind << value << extra
                << usage << lock << selector.first << selector.second;
        };
        for (const Function &function : firstLevel)
            add(function.choice, true, function.kind, function.value, 0, 0, false);
        add("DPI_6", true, 4, 10, 3, 0, false); // the fire key's first numbers
        for (const Function &function : secondLevel)
            add(function.choice, false, function.kind, function.value, 0, function.usage, false);
        // The default mouse's sensor has no codes of its own: DPI / 50 - 1.
        for (const auto &lock : dpiLocks)
            add(lock.first, false, 10, lock.second / 50 - 1, 0, 0, true);
    }

    void everyFunctionButton()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QString, choice);
        QFETCH(bool, firstLevel);
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(int, extra);
        QFETCH(int, usage);
        QFETCH(bool, dpiLock);
        QFETCH(QString, selector);
        QFETCH(int, index);

        // A longer combination before: the multimedia record replaces it whole.
        if (usage)
            page->AssignKeyCombination(index, QStringLiteral("Shift+Ctrl+A"));
        QAbstractButton *selectorButton = Find(selector);
        QAbstractButton *subChoice = Find(choice == QLatin1String("Player") ? "Mute" : "Player");
        Find(choice)->setText(choice + " now");
        const QString label = dpiLock ? Find("DPI_4")->text() + "-" + choice + " now" : choice + " now";
        selectorButton->setText(QStringLiteral("before"));
        const QVector<int> modelBefore = Model(index);
        const QByteArray flashBefore = Flash();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        // Unchecked: nothing.
        selectorButton->setChecked(true);
        subChoice->setChecked(true);
        OpenPanel();
        Invoke(slot, false);
        QCOMPARE(Flash(), flashBefore);
        QCOMPARE(selectorButton->text(), QStringLiteral("before"));
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page_2"));
        const QString subPage = choice == QLatin1String("LeftKey_3") ? QString("page_9") : QString("page_7");
        QCOMPARE(Current("stackedWidget_2"), subPage);
        QCOMPARE(Bar(), barOpen);
        QVERIFY(subChoice->isChecked());

        // No selection: no write, the panel closes.
        UncheckSelectors();
        OpenPanel();
        Invoke(slot, true);
        QCOMPARE(Flash(), flashBefore);
        QCOMPARE(selectorButton->text(), QStringLiteral("before"));
        VerifyIdle();

        // Online: the function at the selected button's index only.
        selectorButton->setChecked(true);
        subChoice->setChecked(true);
        OpenPanel();
        Invoke(slot, true);
        QByteArray expected = flashBefore;
        expected.replace(bindingsOffset + 3 * index, 3, Bytes({kind, value & 0xFF, extra}));
        if (usage)
            expected.replace(keySequencesOffset + 52 * index, 52, ConsumerRecord(usage));
        QCOMPARE(Flash().toHex(), expected.toHex());
        QCOMPARE(selectorButton->text(), label);
        const QVector<int> model = index < modelButtons ? QVector<int>{kind, value, extra} : modelBefore;
        QCOMPARE(Model(index), model);
        QCOMPARE(page->ButtonKinds().size(), modelButtons);
        VerifyIdle();
        // The first level takes the check mark off the sub-pages' choices.
        QCOMPARE(subChoice->isChecked(), !firstLevel);
        QCOMPARE(offline.count(), 0);

        // Offline: one notice, label and model kept.
        selectorButton->setText(QStringLiteral("kept"));
        const QVector<int> modelOnline = Model(index);
        const QByteArray flashOnline = Flash();
        QVERIFY(opened->Mouse().SetMousePower(false));
        OpenPanel();
        Invoke(slot, true);
        QCOMPARE(offline.count(), 1);
        QCOMPARE(offline.first().at(0).toInt(), 0);
        QCOMPARE(Flash(), flashOnline);
        QCOMPARE(selectorButton->text(), QStringLiteral("kept"));
        QCOMPARE(Model(index), modelOnline);
        VerifyIdle();
    }

    // DPI lock by the sensor's own codes, where the model's sensor has them;
    // a code above 255 goes to the mouse as its low byte, the model keeping
    // the whole code.
    void dpiLockCodes_data()
    {
        QTest::addColumn<bool>("ownHeader");
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<int>("storedByte");
        QTest::addColumn<int>("modelCode");
        QTest::newRow("100 DPI") << false << QByteArray("on_VolumeUp_11_clicked") << 0x03 << 0x03;
        QTest::newRow("1200 DPI") << false << QByteArray("on_VolumeUp_21_clicked") << 0x2F << 0x2F;
        QTest::newRow("code above 255") << true << QByteArray("on_VolumeUp_21_clicked") << 0x34 << 0x1234;
    }

    void dpiLockCodes()
    {
        QFETCH(bool, ownHeader);
        QFETCH(QByteArray, slot);
        QFETCH(int, storedByte);
        QFETCH(int, modelCode);
        std::unique_ptr<ScratchProgramFolder> folder;
        if (ownHeader) {
            folder = std::make_unique<ScratchProgramFolder>();
            QFile header(folder->Path() + "/driver_sensor.h");
            QVERIFY(header.open(QIODevice::WriteOnly));
            header.write("#define SENSOR_3311_DPI_1200\t0x1234\n");
        }
        // The third model, whose sensor takes its codes from the table.
        DeviceAllInfo device = DeviceLinkState::Record();
        device.driveIndex = 2;
        MakePage(device);
        Selector(2)->setChecked(true);
        Invoke(slot, true);
        QCOMPARE(OpenedMouseScope::FlashBytes(bindingsOffset + 3 * 2, 3), Bytes({10, storedByte, 0}));
        QCOMPARE(page->ButtonValues().value(2), modelCode);
    }

    // The fire-key dialog opens with the button's own numbers when it shows
    // the fire key and the model knows it, else with 10 and 3; cancelled,
    // nothing changes and the function list stays.
    void fireKeyPreset_data()
    {
        QTest::addColumn<int>("index"); // -1: no selection
        QTest::addColumn<bool>("fireLabel");
        QTest::addColumn<int>("storedInterval");
        QTest::addColumn<int>("storedCount");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("count");
        QTest::newRow("another function") << 1 << false << 200 << 2 << 10 << 3;
        QTest::newRow("a fire key") << 2 << true << 200 << 2 << 200 << 2;
        QTest::newRow("an interval below the box") << 2 << true << 5 << 0 << 10 << 0;
        QTest::newRow("a fire key the model has no entry for") << 15 << true << 200 << 2 << 10 << 3;
        QTest::newRow("no selection") << -1 << false << 0 << 0 << 10 << 3;
    }

    void fireKeyPreset()
    {
        QFETCH(int, index);
        QFETCH(bool, fireLabel);
        QFETCH(int, storedInterval);
        QFETCH(int, storedCount);
        QFETCH(int, time);
        QFETCH(int, count);
        if (index >= 0) {
            Selector(index)->setChecked(true);
            Selector(index)->setText(fireLabel ? Find("DPI_6")->text() : QStringLiteral("other"));
            page->SetButtonModel(index, 4, storedInterval, storedCount);
        }
        const QString label = index >= 0 ? Selector(index)->text() : QString();
        int shownTime = -1;
        int shownCount = -1;
        ModalAnswerer answerer([&](QDialog *dialog) {
            shownTime = dialog->findChild<QSpinBox *>(QStringLiteral("Time"))->value();
            shownCount = dialog->findChild<QSpinBox *>(QStringLiteral("Count"))->value();
            dialog->findChild<QSpinBox *>(QStringLiteral("Time"))->setValue(99);
            return ModalAnswerer::Click(QStringLiteral("NewHong_2"))(dialog);
        });
        OpenPanel();
        const QByteArray flashBefore = Flash();
        QVERIFY(QMetaObject::invokeMethod(page, "on_DPI_6_clicked", Qt::DirectConnection));
        QCOMPARE(answerer.Dialogs(), QStringList{"FireKey"});
        QCOMPARE(shownTime, time);
        QCOMPARE(shownCount, count);
        QCOMPARE(Flash(), flashBefore);
        if (index >= 0)
            QCOMPARE(Selector(index)->text(), label);
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page_2"));
    }

    // Confirmed, the numbers go to the selected button and are kept for the
    // fire key given later without the dialog.
    void fireKeyConfirmed()
    {
        ModalAnswerer answerer([](QDialog *dialog) {
            dialog->findChild<QSpinBox *>(QStringLiteral("Time"))->setValue(255);
            dialog->findChild<QSpinBox *>(QStringLiteral("Count"))->setValue(0);
            return ModalAnswerer::Click(QStringLiteral("NewHong"))(dialog);
        });
        Selector(3)->setChecked(true);
        OpenPanel();
        QVERIFY(QMetaObject::invokeMethod(page, "on_DPI_6_clicked", Qt::DirectConnection));
        QCOMPARE(OpenedMouseScope::FlashBytes(bindingsOffset + 3 * 3, 3), Bytes({4, 255, 0}));
        QCOMPARE(Selector(3)->text(), Find("DPI_6")->text());
        QCOMPARE(Model(3), (QVector<int>{4, 255, 0}));
        VerifyIdle();

        Selector(5)->setChecked(true);
        Invoke("on_DPI_6_clicked", true);
        QCOMPARE(OpenedMouseScope::FlashBytes(bindingsOffset + 3 * 5, 3), Bytes({4, 255, 0}));
    }

    // Offline before the dialog: no dialog, no notice, the idle view.
    void fireKeyOffline()
    {
        ModalAnswerer answerer;
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        Selector(0)->setChecked(true);
        OpenPanel();
        QVERIFY(opened->Mouse().SetMousePower(false));
        QVERIFY(QMetaObject::invokeMethod(page, "on_DPI_6_clicked", Qt::DirectConnection));
        QVERIFY(answerer.Dialogs().isEmpty());
        QCOMPARE(offline.count(), 0);
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page"));
        QCOMPARE(Current("stackedWidget_2"), QStringLiteral("page_9"));
    }

    // The combination: keys captured and boxes checked give the record of
    // Shift+Ctrl+A; four keys are refused with the notice and an emptied
    // field; without a selection nothing is written. The function list
    // stays in each case.
    void combination_data()
    {
        QTest::addColumn<int>("index"); // -1: no selection
        QTest::addColumn<bool>("fourKeys");
        QTest::newRow("Shift+Ctrl+A") << 4 << false;
        QTest::newRow("four keys, then cancelled") << 4 << true;
        QTest::newRow("no selection") << -1 << false;
    }

    void combination()
    {
        QFETCH(int, index);
        QFETCH(bool, fourKeys);
        QString fieldAfterNotice = QStringLiteral("unread");
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog->objectName() == QLatin1String("GroupMaxThree"))
                return ModalAnswerer::Click(QStringLiteral("NewHong"))(dialog);
            dialog->findChild<QCheckBox *>(QStringLiteral("Shift"))->setChecked(true);
            if (!fourKeys)
                dialog->findChild<QCheckBox *>(QStringLiteral("Ctrl"))->setChecked(true);
            for (int key : fourKeys ? QVector<int>{0x41, 0x42, 0x58} : QVector<int>{0x41}) {
                KeyboardHook::Inject(key, KeyboardHook::KeyDownMessage);
                KeyboardHook::Inject(key, KeyboardHook::KeyUpMessage);
            }
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("NewHong")), Qt::LeftButton);
            if (!fourKeys)
                return ModalAnswerer::stayedOpen;
            fieldAfterNotice = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text();
            return ModalAnswerer::Click(QStringLiteral("NewHong_2"))(dialog);
        });
        if (index >= 0)
            Selector(index)->setChecked(true);
        OpenPanel();
        const QByteArray flashBefore = Flash();
        QVERIFY(QMetaObject::invokeMethod(page, "on_DPI_8_clicked", Qt::DirectConnection));

        const QStringList dialogs = fourKeys ? QStringList{"GroupMaxThree", "GroupKey"} : QStringList{"GroupKey"};
        QCOMPARE(answerer.Dialogs(), dialogs);
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page_2"));
        if (fourKeys || index < 0) {
            QCOMPARE(Flash(), flashBefore);
            if (fourKeys)
                QCOMPARE(fieldAfterNotice, QString());
            return;
        }
        QCOMPARE(OpenedMouseScope::FlashBytes(bindingsOffset + 3 * index, 3), Bytes({5, 0, 0}));
        QCOMPARE(OpenedMouseScope::FlashBytes(keySequencesOffset + 52 * index, 52).toHex(' '),
                 QByteArray("06 00 00 00 00 00 02 00 0a 00 00 00 00 00 01 00 0a 00 00 00 00 01 04 00 0a 00 00 00 "
                            "01 01 04 00 0a 00 00 00 01 00 01 00 0a 00 00 00 01 00 02 00 0a 00 00 00"));
        QCOMPARE(Selector(index)->text(), QStringLiteral("Shift+Ctrl+A"));
        QCOMPARE(Model(index), (QVector<int>{5, 0, 0}));
    }

    // The mouse keeps a left click whatever road selected its only holder:
    // row 2 opens the function list, the picture's hot spot 1 checks the
    // left button's selector without the selection's own guard, and a
    // function for it is refused with the notice, writing nothing. Left
    // click itself, or a left click held twice, goes through.
    void lastLeftClickKeepsIt_data()
    {
        QTest::addColumn<QStringList>("clicks"); // "*name": a press only, as the dialog openers act
        QTest::addColumn<bool>("secondHolder");
        QTest::addColumn<bool>("refused");
        QTest::newRow("disabled") << QStringList{"DPI_5"} << false << true;
        QTest::newRow("right click") << QStringList{"RightKey_3"} << false << true;
        QTest::newRow("multimedia key") << QStringList{"DPI_12", "StartPause_2"} << false << true;
        QTest::newRow("DPI switch") << QStringList{"DPI_7", "VolumeUp_8"} << false << true;
        QTest::newRow("fire key") << QStringList{"*DPI_6"} << false << true;
        QTest::newRow("key combination") << QStringList{"*DPI_8"} << false << true;
        QTest::newRow("macro") << QStringList{"DPI_10", "Hold"} << false << true;
        QTest::newRow("left click again") << QStringList{"LeftKey_3"} << false << false;
        QTest::newRow("a second left click held") << QStringList{"DPI_5"} << true << false;
    }

    void lastLeftClickKeepsIt()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, secondHolder);
        QFETCH(bool, refused);
        DeviceLinkState::AllowWrites();
        QVERIFY(page->WriteMacroFileLine(QStringLiteral("Hold"), QStringLiteral("1\n0x04 0 10\n0x04 1 10")));
        page->SlotAddMacroButton();
        const QString leftClick = Find("LeftKey_3")->text();
        QCOMPARE(Find("FireKey")->text(), leftClick);
        if (secondHolder)
            Find("Button9")->setText(leftClick);
        const QByteArray flashBefore = Flash();
        ModalAnswerer answerer;

        QTest::mouseClick(Find("RightKey"), Qt::LeftButton);
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page_2"));
        QTest::mouseClick(Find("Number1"), Qt::LeftButton);
        QVERIFY(Find("FireKey")->isChecked());
        // A macro button is known by its macro's name.
        const auto button = [this](const QString &name) {
            for (QAbstractButton *candidate : page->findChildren<QAbstractButton *>()) {
                if (candidate->objectName() == name || (candidate->objectName().isEmpty() && candidate->text() == name))
                    return candidate;
            }
            return static_cast<QAbstractButton *>(nullptr);
        };
        for (const QString &click : clicks) {
            QAbstractButton *target = button(QString(click).remove('*'));
            QVERIFY2(target, qPrintable(click));
            if (click.startsWith('*'))
                QTest::mousePress(target, Qt::LeftButton);
            else
                QTest::mouseClick(target, Qt::LeftButton);
        }

        if (!refused) {
            QVERIFY(answerer.Dialogs().isEmpty());
            QCOMPARE(Flash() != flashBefore, !clicks.contains("LeftKey_3"));
            return;
        }
        QCOMPARE(answerer.Dialogs(), QStringList{"LeftButtonOnly"});
        QCOMPARE(Flash().toHex(), flashBefore.toHex());
        QCOMPARE(Find("FireKey")->text(), leftClick);
        QCOMPARE(Model(0), (QVector<int>{1, 1, 0}));
        QVERIFY(!Selector(0)->group()->checkedButton());
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page"));
        QCOMPARE(Current("stackedWidget_2"), QStringLiteral("page_9"));
    }

    // A dialog opened from the function list and cancelled: the function
    // checked before the press is checked again beside the list it shows,
    // and nothing is written.
    void cancelledDialogPutsTheChoiceBack_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("usage");      // the selected button's multimedia key; 0: a combination
        QTest::addColumn<QString>("checked"); // before the press and after the cancel
        QTest::addColumn<QString>("subPage");
        QTest::newRow("combination, from the multimedia list") << "DPI_8" << 0x00CD << "DPI_12" << "page_3";
        QTest::newRow("fire key, from the multimedia list") << "DPI_6" << 0x00CD << "DPI_12" << "page_3";
        QTest::newRow("combination, on a combination") << "DPI_8" << 0 << "DPI_8" << "page_9";
    }

    void cancelledDialogPutsTheChoiceBack()
    {
        QFETCH(QString, opener);
        QFETCH(int, usage);
        QFETCH(QString, checked);
        QFETCH(QString, subPage);
        if (usage)
            page->AssignConsumerKey(1, usage & 0xFF);
        else
            page->AssignKeyCombination(1, QStringLiteral("Ctrl+A"));
        QTest::mouseClick(Find("RightKey"), Qt::LeftButton);
        QVERIFY(Find(checked)->isChecked());
        QCOMPARE(Current("stackedWidget_2"), subPage);
        const QByteArray flashBefore = Flash();

        ModalAnswerer answerer(ModalAnswerer::Click(QStringLiteral("NewHong_2")));
        QTest::mousePress(Find(opener), Qt::LeftButton);

        QCOMPARE(answerer.Dialogs().size(), 1);
        QVERIFY(answerer.Records().first().closedItself);
        QVERIFY(Find(checked)->isChecked());
        QCOMPARE(Find(opener)->isChecked(), opener == checked);
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page_2"));
        QCOMPARE(Current("stackedWidget_2"), subPage);
        QCOMPARE(Flash(), flashBefore);
    }

    // The selector list never has anything to scroll: no track of its own
    // shows beside it, neither on the idle page nor beside the function
    // list that a key combination leaves open (which draws no background).
    void selectorListShowsNoEmptyTrack_data()
    {
        QTest::addColumn<bool>("combination"); // else a plain assignment, back to the idle page
        QTest::newRow("after a key combination") << true;
        QTest::newRow("idle") << false;
    }

    void selectorListShowsNoEmptyTrack()
    {
        QFETCH(bool, combination);
        QTest::mouseClick(Find("RightKey"), Qt::LeftButton);
        if (combination)
            page->AssignKeyCombination(1, QStringLiteral("Ctrl+A"));
        else
            QTest::mouseClick(Find("MidKey"), Qt::LeftButton);
        QCOMPARE(Current("stackedWidget"), combination ? QStringLiteral("page_2") : QStringLiteral("page"));
        QCOMPARE(Bar(), barClosed);

        // Where the list's bar stands, 10 pixels wide at its right edge: the
        // bar's track and handle colours, as the page's sheet gives them.
        const QWidget *list = Find<QScrollArea>("scrollArea_11");
        const QRect edge(list->mapTo(page, QPoint(list->width() - 10, 0)), QSize(10, list->height()));
        const QImage shot = page->grab().toImage();
        int barPixels = 0;
        for (int y = edge.top(); y <= edge.bottom(); ++y) {
            for (int x = edge.left(); x <= edge.right(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                barPixels += colour == QColor(28, 28, 28) || colour == QColor(63, 63, 63) ? 1 : 0;
            }
        }
        QVERIFY2(barPixels < edge.height(), qPrintable(QString::number(barPixels)));
    }

    // A user's road: the right button selected, play/pause chosen in the
    // multimedia list; the mouse holds it, and a page opened anew reads it.
    void chosenFunctionReadsBackAfterReopening()
    {
        QTest::mouseClick(Find("RightKey"), Qt::LeftButton);
        QCOMPARE(Current("stackedWidget"), QStringLiteral("page_2"));
        QTest::mouseClick(Find("DPI_12"), Qt::LeftButton);
        QCOMPARE(Current("stackedWidget_2"), QStringLiteral("page_3"));
        QTest::mouseClick(Find("StartPause_2"), Qt::LeftButton);
        QCOMPARE(OpenedMouseScope::FlashBytes(bindingsOffset + 3, 3), Bytes({5, 0, 0}));
        QCOMPARE(OpenedMouseScope::FlashBytes(keySequencesOffset + 52, 52), ConsumerRecord(0x00CD));
        const QString playPause = Find("StartPause_2")->text();
        QCOMPARE(Find("RightKey")->text(), playPause);

        FlashDataMap image;
        const QByteArray flash = SimWorldScope::ParsedFlash(OpenedMouseScope::mouseId);
        QCOMPARE(flash.size(), int(sizeof image));
        std::memcpy(static_cast<void *>(&image), flash.constData(), sizeof image);
        opened->Rebuild();
        page = opened->Page();
        page->SlotAllLanguage(0);
        page->SlotUpDataButtonUIButton(image);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page, eventWaitLimitMs));
        QCOMPARE(Find("RightKey")->text(), playPause);
        QTest::mouseClick(Find("RightKey"), Qt::LeftButton);
        QCOMPARE(Current("stackedWidget_2"), QStringLiteral("page_3"));
        QVERIFY(Find("StartPause_2")->isChecked());
    }
};

QTEST_MAIN(TestButtonAssignment)
#include "tst_buttonassignment.moc"
