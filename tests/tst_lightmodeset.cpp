// The light-mode editor of the settings page: the controls each mode shows,
// the colour steps at their bounds, the presets, the focus release, the
// colour board through the display's grab; all of it without a single call
// of the device library, and kept through closing.

#include "EventWait.h"
#include "LightModeLayouts.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "SimWorldScope.h"

#include "settings/LightModeSet.h"

#include "core/device/PostMsg.h"
#include "platform/Display.h"
#include "platform/hidusb/HIDUsbControl.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

// Drives a LightModeSet inside a simulated device world and reads its widgets back by object name.
// Each case gets its own world and dialog from init(), while cleanup() checks the simulator's call
// count, so the check on device calls applies to each case without being repeated in it. LayOut()
// switches modes through the handler, and Boxes() and Preview() read the colour from two places,
// the spin boxes and the label's style sheet, which cases compare through PreviewOf().
class TestLightModeSet : public QObject
{
    Q_OBJECT

private:
    // Declared before the dialog so that the dialog is destroyed first, the same order cleanup()
    // uses.
    std::unique_ptr<SimWorldScope> world;
    std::unique_ptr<LightModeSet> dialog;

    // The default type is enough for visibility checks and mouse presses; name a concrete type to
    // read a value. The pointer is good only until cleanup() drops the dialog.
    template <typename T = QWidget>
    T *Named(const char *name) const
    {
        return FindNamed<T>(dialog.get(), name);
    }

    QSpinBox *Box(const char *name) const { return Named<QSpinBox>(name); }
    QColor Boxes() const
    {
        return QColor(Box("RSpinBox")->value(), Box("GSpinBox")->value(), Box("BSpinBox")->value());
    }
    QString Preview() const { return Named<QLabel>("labelPreView")->styleSheet(); }
    // Built with the panel's own style function, so cases check which colour is shown and not how
    // the style text is worded.
    static QString PreviewOf(const QColor &colour)
    {
        return LightPanel::PreviewStyle(colour.red(), colour.green(), colour.blue());
    }

    // Needed before any focus check: hasFocus() is true only in the active window. A failed wait
    // marks the case as failed but returns from this helper alone.
    void ShowActive()
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), eventWaitLimitMs));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get(), eventWaitLimitMs));
    }

    // The mode handler as the form's box calls it; 6 is no entry of the box.
    void LayOut(int mode)
    {
        // The handler is found by its name and argument type; if either changes, invokeMethod
        // returns false and the case fails here.
        QVERIFY(QMetaObject::invokeMethod(dialog.get(), "on_LightMod_currentIndexChanged", Q_ARG(int, mode)));
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        world = std::make_unique<SimWorldScope>();
        dialog = std::make_unique<LightModeSet>();
        // Cleared last, so calls made while the world and the dialog are built do not count
        // against the case.
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        // Whatever a case did, the editor never reached the library.
        QCOMPARE(HidSim_CallCount(), 0);
        Display::ClearGrabOverride();
        // The dialog was built inside the world, so it goes first.
        dialog.reset();
        world.reset();
    }

    void startsOffWithGreyBars()
    {
        QCOMPARE(Named<QComboBox>("LightMod")->count(), 6);
        QCOMPARE(Named<QComboBox>("LightMod")->currentIndex(), 0);
        // isHidden() reads the widget's own flag and works before the dialog is shown; isVisible()
        // would be false for all of them here.
        for (const char *hidden : {"horizontalLight", "horizontalSpeed", "RSpinBox", "labelPreView", "toolButtonColorN"})
            QVERIFY2(Named(hidden)->isHidden(), hidden);
        QVERIFY(!Named("line")->isHidden());
        QVERIFY(!Named("line_2")->isHidden());
        QCOMPARE(Named<QSlider>("horizontalLight")->value(), 1);
        QCOMPARE(Boxes(), QColor(0, 0, 0));
        // Its look, with the preview's picture, comes with its first showing.
        dialog->show();
        QVERIFY(Preview().contains("PreviewColor.png"));
        dialog->hide();
    }

    void modeLayout_data() { AddLightModeLayoutRows(); }

    void modeLayout()
    {
        // The names bind to the row's fields by position, so a new field order there needs the
        // same order here.
        const auto [mode, brightness, speed, colour, line, line2] = LightModeLayoutRow::Fetch();
        LayOut(2); // from a mode that shows everything but the bars

        LayOut(mode);

        QCOMPARE(!Named("horizontalLight")->isHidden(), brightness);
        QCOMPARE(!Named("horizontalSpeed")->isHidden(), speed);
        for (const char *part : {"label_6", "label_7", "label_8", "labelPreView", "label_10", "label_11", "label_12",
                                 "ReduceR", "GSpinBox", "AddB", "label_13", "toolButtonColorA", "toolButtonColorN"})
            QVERIFY2(!Named(part)->isHidden() == colour, part);
        QCOMPARE(!Named("line")->isHidden(), line);
        QCOMPARE(!Named("line_2")->isHidden(), line2);
        for (const char *always : {"label", "label_2", "label_3", "LightMod"})
            QVERIFY2(!Named(always)->isHidden(), always);

        // A mode beyond the table leaves the layout as it is.
        LayOut(7);
        QCOMPARE(!Named("horizontalLight")->isHidden(), brightness);
        QCOMPARE(!Named("line_2")->isHidden(), line2);
    }

    void colourSteps_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");

        QTest::newRow("plus at 255") << "RSpinBox" << "AddR" << 255 << 255;
        QTest::newRow("minus at 0") << "GSpinBox" << "ReduceG" << 0 << 0;
        QTest::newRow("plus") << "BSpinBox" << "AddB" << 254 << 255;
        QTest::newRow("minus") << "RSpinBox" << "ReduceR" << 1 << 0;
    }

    void colourSteps()
    {
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(int, start);
        QFETCH(int, value);
        LayOut(2);
        Box(qPrintable(box))->setValue(start);
        const QString before = Preview();

        Named<QToolButton>(qPrintable(button))->click();

        QCOMPARE(Box(qPrintable(box))->value(), value);
        // At a bound the step changes nothing, so the preview must equal the one taken before the
        // click. From 254, AddB gives 255 and the preview of (0, 0, 255). In the "minus at 0" row
        // the box already holds 0, so setValue() emits nothing and only the earlier preview is a
        // sure reference.
        QCOMPARE(Preview(), value == start ? before : PreviewOf(Boxes()));
    }

    void presetEndsOnItsColour_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("A") << "toolButtonColorA" << QColor(255, 0, 0);
        QTest::newRow("F") << "toolButtonColorF" << QColor(255, 80, 0);
        QTest::newRow("N") << "toolButtonColorN" << QColor(208, 113, 173);
    }

    void presetEndsOnItsColour()
    {
        QFETCH(QString, preset);
        QFETCH(QColor, colour);
        LayOut(2);
        // 9 occurs in none of the presets, so each box really changes. From 0, preset A would
        // leave green and blue as they are and emit nothing for them.
        Box("RSpinBox")->setValue(9);
        Box("GSpinBox")->setValue(9);
        Box("BSpinBox")->setValue(9);
        QStringList previews;
        // Connected after the 9s are set, so only the preset's steps are recorded. For preset A
        // the first entry is the preview of (255, 9, 9) and the boxes end on (255, 0, 0).
        for (const char *name : {"RSpinBox", "GSpinBox", "BSpinBox"})
            connect(Box(name), QOverload<int>::of(&QSpinBox::valueChanged), this, [&] { previews << Preview(); });

        Named<QToolButton>(qPrintable(preset))->click();

        QCOMPARE(Boxes(), colour);
        QCOMPARE(Preview(), PreviewOf(colour));
        // Red first, then green, then blue: the preview passes each step.
        QCOMPARE(previews.constFirst(), PreviewOf(QColor(colour.red(), 9, 9)));
    }

    void pressOutsideBoxesTakesTheirFocus()
    {
        LayOut(2);
        ShowActive();
        // An invalid colour is a grab that yields nothing, so the press on label_7 below tests the
        // focus without picking a colour.
        Display::SetGrabOverride(QColor());
        QSpinBox *box = Box("GSpinBox");

        box->setFocus();
        QVERIFY(box->hasFocus());
        QTest::mousePress(dialog.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!box->hasFocus());
        QVERIFY(dialog->hasFocus());

        box->setFocus();
        QTest::mousePress(Named("label_7"), Qt::LeftButton);
        QVERIFY(!box->hasFocus());

        box->setFocus();
        QTest::mousePress(Named("label_8"), Qt::RightButton);
        QVERIFY(!box->hasFocus());
    }

    void boardTakesGrabbedColour()
    {
        LayOut(2);
        // Makes the boxes (5, 0, 0), unlike both the starting black and the grabbed colour, so a
        // wrong pick or a reset would show.
        Box("RSpinBox")->setValue(5);
        Display::SetGrabOverride(QColor(12, 34, 56));

        // Outside the board, nothing is picked.
        QTest::mousePress(Named("label_8"), Qt::LeftButton);
        QCOMPARE(Boxes(), QColor(5, 0, 0));

        QTest::mousePress(Named("label_7"), Qt::LeftButton);
        QCOMPARE(Boxes(), QColor(12, 34, 56));
        QCOMPARE(Preview(), PreviewOf(QColor(12, 34, 56)));

        // A grab that yields nothing changes nothing.
        Display::SetGrabOverride(QColor());
        QTest::mousePress(Named("label_7"), Qt::LeftButton);
        QCOMPARE(Boxes(), QColor(12, 34, 56));
    }

    void closeKeepsEveryValue()
    {
        // Set through the box itself, unlike LayOut(), because the box's index is one of the
        // values checked after closing.
        Named<QComboBox>("LightMod")->setCurrentIndex(3);
        Named<QSlider>("horizontalLight")->setValue(4);
        Named<QSlider>("horizontalSpeed")->setValue(7);
        Named<QToolButton>("toolButtonColorI")->click();
        ShowActive();
        QSignalSpy buttonCheck(PostMsg::GetInstance(), &PostMsg::SigButtonCheck);

        QTest::mouseClick(Named("CloseButton"), Qt::LeftButton);
        QCOMPARE(buttonCheck.count(), 1);
        QVERIFY(!dialog->isVisible());
        dialog->show();

        QCOMPARE(Named<QComboBox>("LightMod")->currentIndex(), 3);
        QCOMPARE(Named<QSlider>("horizontalLight")->value(), 4);
        QCOMPARE(Named<QSlider>("horizontalSpeed")->value(), 7);
        QCOMPARE(Boxes(), QColor(46, 166, 223));
        QCOMPARE(Preview(), PreviewOf(QColor(46, 166, 223)));
        // The speed slider is hidden in mode 3, yet its 7 was kept above: hiding a control must
        // not reset its value.
        QVERIFY(Named("horizontalSpeed")->isHidden());
    }

    void formTextsInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");

        QTest::newRow("English") << 0;
        QTest::newRow("Russian") << 2;
    }

    void formTextsInEveryLanguage()
    {
        QFETCH(int, language);
        PostMsg::GetInstance()->EmitSigAllLanguage(language);
        // The expected texts are the same in both rows: the form's texts stay as they are
        // whichever language is announced.
        QCOMPARE(Named<QLabel>("label")->text(), QStringLiteral("灯光模式"));
        QCOMPARE(Named<QLabel>("label_6")->text(), QStringLiteral("自定义颜色"));
        QCOMPARE(Named<QComboBox>("LightMod")->itemText(5), QStringLiteral("混彩呼吸"));
        // PostMsg is shared by the cases, so language 0 is announced again before the next one.
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
    }
};

// Creates the application object and runs the private slots. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLightModeSet)
#include "tst_lightmodeset.moc"
