// The summary page: its form, the texts of the five translated names per
// language, and the values the other pages send through the hub, shown as
// they come.

#include "CoreGlobalsScope.h"
#include "ProgramFolder.h"
#include "StyleSheetPicture.h"

#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "shell/PreVier.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {
// Object names as the form gives them, "DebunceValue" included: the lookups below go by name, so a
// spelling changed here alone no longer finds its label.
const char *const valueLabels[] = {"DpiValue",    "ReportValue", "LodValue",   "DebunceValue",
                                   "ConfigValue", "MouseValue",  "DongleValue"};

// The label must exist in the page: findChild returns null for an unknown name, and the result is
// used at once.
QString Text(const PreVier &page, const char *label)
{
    return page.findChild<QLabel *>(label)->text();
}

// Asks isHidden, not isVisible, because these tests never show the page: a child of an unshown
// window is not visible even when nothing has hidden it.
bool Shown(const PreVier &page, const char *label)
{
    return !page.findChild<QLabel *>(label)->isHidden();
}

// The picture is set by a style sheet, so it is read from there and compared by its bare file
// name, such as "mouse0.png".
QString MousePicture(const PreVier &page)
{
    return StyleSheetPicture(page.findChild<QWidget *>("widget"));
}

using Send = std::function<void(PostMsg *)>;
} // namespace

// Lets a test data column hold a Send, which QTest stores by its meta type. The macro must stand
// at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Send)

class TestSummaryPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    // QTest calls this before each data row too, so the language one row picks is reset before the
    // next row builds its page.
    void init()
    {
        LanguageState::Reset();
    }

    // Built, the page shows no value: the form's texts are placeholders no
    // mouse gave.
    void formAtStart()
    {
        PreVier page;
        QCOMPARE(page.size(), QSize(883, 630));
        QVERIFY(!Shown(page, "MouseUp"));
        QVERIFY(!Shown(page, "DongleUp"));
        QCOMPARE(Text(page, "DpiName"), QString("DPI"));
        QCOMPARE(Text(page, "LodName"), QString("LOD"));
        for (const char *value : valueLabels)
            QVERIFY2(Text(page, value).isEmpty(), value);
        QCOMPARE(MousePicture(page), QString("mouse0.png"));
        QVERIFY(page.findChild<QLabel *>("MouseUp")->styleSheet().contains("Buttoninterface/IsData.png"));
        QVERIFY(page.findChild<QLabel *>("DpiValue")->styleSheet().contains("color"));
    }

    // The five translated names follow the language; DPI and LOD stay.
    void namesFollowTheLanguage_data()
    {
        // Each language is reached by two paths: chosen before the page is built, or sent through
        // the hub to a page that already exists. Three languages give six rows.
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("atConstruction");
        for (int language = 0; language < 3; ++language) {
            QTest::addRow("language %d built", language) << language << true;
            QTest::addRow("language %d switched", language) << language << false;
        }
    }

    void namesFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(bool, atConstruction);
        // Must come before the page is built, since these rows send no language signal afterwards:
        // the constructor alone has to pick up the language.
        if (atConstruction)
            LanguageState::Use(language);
        PreVier page;
        if (!atConstruction)
            PostMsg::GetInstance()->EmitSigAllLanguage(language);

        // Pairs each label with the table and key its text must come from. The expected text is
        // looked up in the same tables, so this checks the pairing, not the wording.
        const struct {
            const char *label;
            const LanguageTable &table;
            const char *key;
        } names[] = {{"ReportName", sensorTexts, "ReportRate"},
                     {"MotionName", keyTexts, "DebounceTime"},
                     {"ConfigName", keyTexts, "configName"},
                     {"MouseVer", settingsTexts, "MouseVersion"},
                     {"DongleVer", settingsTexts, "DongleVersion"}};
        for (const auto &name : names) {
            const QString expected = LanguageText(name.table, language, name.key);
            // An empty expected text would match a blank label, so a text the lookup does not give
            // has to fail here first.
            QVERIFY2(!expected.isEmpty(), name.key);
            QCOMPARE(Text(page, name.label), expected);
        }
        QCOMPARE(Text(page, "DpiName"), QString("DPI"));
        QCOMPARE(Text(page, "LodName"), QString("LOD"));
    }

    // What each signal shows, and what it leaves alone.
    void valuesFromTheHub_data()
    {
        // The signals differ in their arguments, so a row carries the call itself and the test
        // only hands it the hub.
        QTest::addColumn<Send>("send");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");

        // The DPI is shown as the bare number, while the report rate below gets its unit from the
        // page: 8000 becomes "8000Hz". The text signals are shown unchanged.
        QTest::newRow("DPI") << Send([](PostMsg *hub) { hub->EmitSigAddSensor(26000); }) << "DpiValue" << "26000";
        QTest::newRow("report rate") << Send([](PostMsg *hub) { hub->EmitSigAddReport(8000); }) << "ReportValue"
                                     << "8000Hz";
        QTest::newRow("lift-off") << Send([](PostMsg *hub) { hub->EmitSigAddLOD("0.7mm"); }) << "LodValue" << "0.7mm";
        QTest::newRow("debounce") << Send([](PostMsg *hub) { hub->EmitSigDebunce("4ms"); }) << "DebunceValue"
                                  << "4ms";
        QTest::newRow("configuration") << Send([](PostMsg *hub) { hub->EmitSigAddConfig("Profile 3"); })
                                       << "ConfigValue" << "Profile 3";
        // The first argument chooses the label: 0 is the mouse's version, 1 the receiver's.
        QTest::newRow("mouse version") << Send([](PostMsg *hub) { hub->EmitSigAddVer(0, "v1.07"); }) << "MouseValue"
                                       << "v1.07";
        QTest::newRow("receiver version") << Send([](PostMsg *hub) { hub->EmitSigAddVer(1, "v2.0A"); })
                                          << "DongleValue" << "v2.0A";
        // The page starts blank: a version shown first, then emptied.
        QTest::newRow("version emptied") << Send([](PostMsg *hub) {
            hub->EmitSigAddVer(0, "v1.07");
            hub->EmitSigAddVer(0, QString());
        }) << "MouseValue" << "";
    }

    // Records the text of every label, sends one signal, then requires the new text in the named
    // label and the old text in all others, so a value that lands in a second label fails too.
    void valuesFromTheHub()
    {
        QFETCH(Send, send);
        QFETCH(QString, label);
        QFETCH(QString, text);
        // The page must exist before the signal is sent, because only a connected page receives
        // it.
        PreVier page;
        QStringList before;
        const QList<QLabel *> labels = page.findChildren<QLabel *>();
        for (const QLabel *each : labels)
            before << each->text();

        send(PostMsg::GetInstance());

        // The list of labels is taken once, so index i means the same label in labels and in
        // before.
        for (int i = 0; i < labels.size(); ++i) {
            if (labels.at(i)->objectName() == label)
                QCOMPARE(labels.at(i)->text(), text);
            else
                QCOMPARE(labels.at(i)->text(), before.at(i));
        }
    }

    void updateMarks_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("mouseMark");
        QTest::addColumn<bool>("receiverMark");
        // Index 0 marks the mouse and 1 the receiver; any other index, such as 2 or -1, must show
        // neither mark.
        QTest::newRow("mouse") << 0 << true << false;
        QTest::newRow("receiver") << 1 << false << true;
        QTest::newRow("other index") << 2 << false << false;
        QTest::newRow("negative index") << -1 << false << false;
    }

    void updateMarks()
    {
        QFETCH(int, which);
        QFETCH(bool, mouseMark);
        QFETCH(bool, receiverMark);
        PreVier page;
        PostMsg::GetInstance()->EmitSigAddUpdate(which, true);
        QCOMPARE(Shown(page, "MouseUp"), mouseMark);
        QCOMPARE(Shown(page, "DongleUp"), receiverMark);
        // The same index with false takes its mark away again; for the other indexes it must not
        // bring one up.
        PostMsg::GetInstance()->EmitSigAddUpdate(which, false);
        QVERIFY(!Shown(page, "MouseUp"));
        QVERIFY(!Shown(page, "DongleUp"));
    }

    // The mouse picture follows the index of the opened model and stays when
    // a later device sends none.
    void mousePictureFollowsTheModel()
    {
        PreVier page;
        // Starts with 1 because a new page already shows mouse0.png, so index 0 would prove
        // nothing. The later return to 0 shows that the picture can also change back.
        PostMsg::GetInstance()->EmitSigMouseIndex(1);
        QCOMPARE(MousePicture(page), QString("mouse1.png"));
        PostMsg::GetInstance()->EmitSigAllLanguage(2);
        QCOMPARE(MousePicture(page), QString("mouse1.png"));
        PostMsg::GetInstance()->EmitSigMouseIndex(0);
        QCOMPARE(MousePicture(page), QString("mouse0.png"));
    }

    // The hub declares none of these four signals: their connections fail,
    // so the page listens to them not at all.
    void undeclaredSignalsAreNotFollowed()
    {
        // indexOfSignal gives -1 for a signature the class does not declare. If the hub gains one
        // of these signals, this comparison fails and the test needs rethinking.
        const QMetaObject *hub = PostMsg::GetInstance()->metaObject();
        for (const char *signal : {"SigAddMotion(int)", "SigAddMouseVer(QString)", "SigAddDongleVer(QString)",
                                   "SigAddBatteryVis(bool)"})
            QCOMPARE(hub->indexOfSignal(signal), -1);
        // Has to precede the page, whose constructor causes the warnings. QTest also fails the
        // test if an expected message never comes, so this proves that the page still attempts all
        // four connections.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SigAddMotion"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SigAddMouseVer"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SigAddDongleVer"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SigAddBatteryVis"));
        PreVier page;
    }
};

QTEST_MAIN(TestSummaryPage)
#include "tst_summarypage.moc"
