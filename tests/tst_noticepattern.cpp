/*
 * Builds each notice from one table of kinds and checks it against the data kept there, so most
 * tests run once per kind. A test fetches the notice's name, looks up its entry and has the
 * entry's factory make a new dialog without parent, which the test owns. The program folder and
 * the DPI override are process-wide, so they are switched before a dialog is built and put back
 * before anything is checked. The last test runs the dialog modally, with an answerer prepared
 * beforehand to press the button or key.
 */
#include <QTest>

#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "SandboxHome.h"
#include "core/files/AppPaths.h"
#include "core/product/Pictures.h"
#include "platform/Display.h"
#include "widgets/ConfirmNotice.h"
#include "widgets/ContainReset.h"
#include "widgets/ExeIsRun.h"
#include "shell/InportFail.h"
#include "widgets/ModalRunner.h"
#include "shell/MouseOffLine.h"
#include "shell/QuestiondialogB.h"
#include "shell/RePair.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <functional>
#include <memory>

// What every notice shares: its form's shape, window flags, look, fonts, and
// how its buttons and keys end it.
namespace {
using NoticeFactory = std::function<QDialog *()>;

// One widget of a form: object name, class, geometry inside its parent.
struct FormWidget
{
    QString name;
    QString className;
    QRect geometry;
};
using FormWidgets = QVector<FormWidget>;

// One entry of the table that drives the tests: how to build a notice and what its form must hold.
struct NoticeKind
{
    // Serves as row name and lookup key, and is also the object name the dialog itself must carry.
    const char *name;
    // Makes a new dialog on each call, and the caller has to delete it; Make() wraps it for that
    // reason.
    NoticeFactory make;
    QString frame;
    // In stacking order, lowest first, since the form test compares this order with the frame's
    // child list.
    FormWidgets widgets; // children of the frame
};

FormWidget Close(int x, int y) { return {"CloseButton", "QToolButton", QRect(x, y, 20, 20)}; }
FormWidget Label(const QRect &geometry) { return {"label", "QLabel", geometry}; }
FormWidget Button(const QString &name, int x, int y) { return {name, "QToolButton", QRect(x, y, 90, 24)}; }

// The table is built on the first call and never changed, so references into it stay valid for the
// rest of the run. A notice added here joins every test that loops over the kinds; its pictures,
// buttons and keys may also need an entry in the tests that name notices directly.
const QVector<NoticeKind> &NoticeKinds()
{
    static const QVector<NoticeKind> kinds = {
        {"MouseOffLine", [] { return new MouseOffLine(nullptr); }, "MouseOffLineA",
         {Close(275, 3), Label(QRect(0, 20, 301, 71)), Button("NewHong", 100, 100)}},
        {"ContainReset", [] { return new ContainReset(nullptr); }, "ContainResetA",
         {Close(275, 5), Label(QRect(10, 30, 281, 71)), Button("OK", 40, 110), Button("Cancel", 170, 110)}},
        {"RePair", [] { return new RePair(nullptr); }, "RePairA",
         {Close(275, 5), Label(QRect(0, 30, 301, 71)), Button("OK", 40, 110), Button("Cancel", 180, 110)}},
        {"QuestiondialogB", [] { return new QuestiondialogB(nullptr); }, "QuestionB",
         {Close(275, 5), Label(QRect(0, 30, 301, 60))}},
        {"InportFail", [] { return new InportFail(nullptr); }, "InportFailA",
         {Close(275, 5), Button("NewHong", 100, 110), Label(QRect(0, 30, 301, 71))}},
        {"ExeIsRun", [] { return new ExeIsRun(nullptr); }, "DeleteConfirmA",
         {Close(275, 5), Label(QRect(0, 30, 301, 71)), Button("NewHong", 100, 110)}},
    };
    return kinds;
}

const NoticeKind &Kind(const QString &name)
{
    for (const NoticeKind &kind : NoticeKinds()) {
        if (name == QLatin1String(kind.name))
            return kind;
    }
    // qFatal ends the program, so a mistyped name in a data row cannot run on without a return
    // value.
    qFatal("unknown notice %s", qPrintable(name));
}

std::unique_ptr<QDialog> Make(const QString &name)
{
    return std::unique_ptr<QDialog>(Kind(name).make());
}

void AddNoticeColumn()
{
    QTest::addColumn<QString>("notice");
}

void AddNoticeRows()
{
    for (const NoticeKind &kind : NoticeKinds())
        QTest::newRow(kind.name) << QString(kind.name);
}

// The paths of the url(...) pictures a style sheet names.
QStringList PicturesOf(const QString &styleSheet)
{
    QStringList paths;
    // Group 1 takes everything up to the first closing parenthesis: "url(a/Close.png)" gives
    // "a/Close.png". Quotes inside the parentheses would stay part of the path.
    QRegularExpressionMatchIterator it = QRegularExpression("url\\(([^)]*)\\)").globalMatch(styleSheet);
    while (it.hasNext())
        paths << it.next().captured(1);
    return paths;
}

// Drops the folders but keeps order and duplicates, so the result can be compared with a literal
// list.
QStringList FileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return names;
}
} // namespace

class TestNoticePattern : public QObject
{
    Q_OBJECT

    SandboxHome home;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void formHasItsObjectsAndGeometry_data()
    {
        AddNoticeColumn();
        AddNoticeRows();
    }

    void formHasItsObjectsAndGeometry()
    {
        QFETCH(QString, notice);
        const NoticeKind &kind = Kind(notice);
        std::unique_ptr<QDialog> dialog = Make(notice);

        QCOMPARE(dialog->objectName(), notice);
        QCOMPARE(dialog->size(), QSize(300, 140));
        QCOMPARE(dialog->windowTitle(), QString("Dialog"));
        auto *frame = dialog->findChild<QFrame *>(kind.frame);
        QVERIFY(frame);
        QCOMPARE(frame->parentWidget(), dialog.get());
        QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
        QCOMPARE(frame->frameShadow(), QFrame::Raised);
        // The frame fills the notice: no strip of window below its picture.
        QCOMPARE(frame->geometry(), QRect(0, 0, 300, 140));

        // Takes in every direct child object, not just widgets, so an extra object in the frame
        // makes the lists differ as well.
        QStringList childOrder;
        for (QObject *child : frame->children())
            childOrder << child->objectName();
        QStringList formOrder;
        for (const FormWidget &expected : kind.widgets) {
            formOrder << expected.name;
            // Only direct children count, because the expected geometry is relative to the frame.
            QWidget *widget = frame->findChild<QWidget *>(expected.name, Qt::FindDirectChildrenOnly);
            QVERIFY2(widget, qPrintable(expected.name));
            // The meta object gives the exact class name, whereas a cast would also accept a
            // derived class that has its own.
            QCOMPARE(widget->metaObject()->className(), qPrintable(expected.className));
            QCOMPARE(widget->geometry(), expected.geometry);
            if (auto *button = qobject_cast<QToolButton *>(widget))
                QVERIFY(button->autoRaise());
        }
        // Later widgets lie above earlier ones where they overlap.
        QCOMPARE(childOrder, formOrder);

        auto *close = frame->findChild<QToolButton *>("CloseButton");
        // The icon size is larger than the button's maximum size, so the two values are separate
        // settings of the form and are checked apart.
        QCOMPARE(close->maximumSize(), QSize(20, 20));
        QCOMPARE(close->iconSize(), QSize(30, 30));
        QVERIFY(close->text().isEmpty());
        auto *label = frame->findChild<QLabel *>("label");
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->wordWrap());
    }

    void windowFlagsAreThoseOfEveryNotice_data()
    {
        AddNoticeColumn();
        AddNoticeRows();
    }

    void windowFlagsAreThoseOfEveryNotice()
    {
        QFETCH(QString, notice);
        // Fixes the value itself. The comparison with WindowFlags() further down would still hold
        // if the function and the dialogs changed together.
        QCOMPARE(int(NoticeDialog::WindowFlags()), 0x6C12);
        std::unique_ptr<QDialog> dialog = Make(notice);
        // Without parent Qt makes the sub-window a top-level window.
        QVERIFY(dialog->isWindow());
        // Qt adds the Window bit, which is 1, to a widget without parent: 0x6C12 becomes 0x6C13,
        // and masking that bit gives 0x6C12 again.
        QCOMPARE(dialog->windowFlags() & ~Qt::WindowFlags(Qt::Window), NoticeDialog::WindowFlags());
    }

    // Each part of the look names pictures of Picture/WarningDialog that the
    // program folder holds; the offline notice spells its confirm pictures
    // "ConFirm".
    void lookNamesItsPictures_data()
    {
        AddNoticeColumn();
        AddNoticeRows();
    }

    void lookNamesItsPictures()
    {
        QFETCH(QString, notice);
        const NoticeKind &kind = Kind(notice);
        std::unique_ptr<QDialog> dialog = Make(notice);

        QStringList allPaths;
        // Returns the bare file names for the comparison and, on the side, collects the full paths
        // in allPaths. The loop over allPaths therefore has to come after all calls. The named
        // widget must exist, as the result of findChild is used unchecked.
        const auto picturesOf = [&](const QString &name) {
            const QStringList paths = PicturesOf(dialog->findChild<QWidget *>(name)->styleSheet());
            allPaths << paths;
            return FileNames(paths);
        };
        // The lists are compared whole, so a picture added to a style sheet, or moved to another
        // place in it, fails here.
        QCOMPARE(picturesOf(kind.frame), QStringList({"BackGround.png"}));
        QCOMPARE(picturesOf("CloseButton"), QStringList({"Close.png", "CloseHover.png", "CloseClick.png"}));
        const QStringList confirm = notice == "MouseOffLine" ? QStringList({"ConFirm.png", "ConFirmClick.png"})
                                                             : QStringList({"Confirm.png", "ConfirmClick.png"});
        // No notice has all three buttons; those it lacks are passed over.
        for (const char *button : {"NewHong", "OK", "Cancel"}) {
            if (dialog->findChild<QWidget *>(button))
                QCOMPARE(picturesOf(button), confirm);
        }
        for (const QString &path : allPaths) {
            // absolutePath() ends without a slash, while PictureDir() is expected to end with one.
            QCOMPARE(QFileInfo(path).absolutePath() + '/', AppPaths::PictureDir("WarningDialog"));
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        }
    }

    // Both spellings name the same pictures, on any file system.
    void confirmPicturesOfBothSpellingsAreTheSame()
    {
        QCOMPARE(QImage(Pictures::Path("WarningDialog", "ConFirm.png")),
                 QImage(Pictures::Path("WarningDialog", "Confirm.png")));
        QCOMPARE(QImage(Pictures::Path("WarningDialog", "ConFirmClick.png")),
                 QImage(Pictures::Path("WarningDialog", "ConfirmClick.png")));
        // Two images that failed to load are both null and compare equal, so the comparisons above
        // prove something only if a picture really loads.
        QVERIFY(!QImage(Pictures::Path("WarningDialog", "Confirm.png")).isNull());
    }

    // The theme colours reach the widgets; a colour key with fewer than three
    // numbers reads its missing items as 0.
    void themeColoursReachTheWidgets_data()
    {
        AddNoticeColumn();
        AddNoticeRows();
    }

    void themeColoursReachTheWidgets()
    {
        QFETCH(QString, notice);
        // A small program folder of its own for this row: the colours come from the fixture's
        // Config.ini, the pictures through a link to the built ones. It is deleted when the test
        // function returns.
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.filePath("usersetting")));
        QVERIFY(QFile::copy(ProgramFolder::Fixtures() + "/themecolors/usersetting/Config.ini",
                            folder.filePath("usersetting/Config.ini")));
        QVERIFY(QFile::link(ProgramFolder::Built() + "/Picture", folder.filePath("Picture")));
        AppPaths::SetProgramDir(folder.path());
        std::unique_ptr<QDialog> dialog = Make(notice);
        // Put back before the first check, because a failing check returns at once and would leave
        // the following rows on a deleted folder.
        ProgramFolder::UseBuilt();

        auto *label = dialog->findChild<QLabel *>("label");
        // Style sheet colours reach the palette when the widget is polished. That normally happens
        // on showing, and this dialog is never shown.
        label->ensurePolished();
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(10, 20, 30));
        for (const char *name : {"NewHong", "OK", "Cancel"}) {
            if (auto *button = dialog->findChild<QToolButton *>(name)) {
                button->ensurePolished();
                QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(200, 100, 0));
            }
        }
    }

    void fontsFollowTheLogicalDpi_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<double>("dpi");
        for (const NoticeKind &kind : NoticeKinds()) {
            QTest::addRow("%s 96", kind.name) << QString(kind.name) << 96.0;
            QTest::addRow("%s 120", kind.name) << QString(kind.name) << 120.0;
        }
    }

    void fontsFollowTheLogicalDpi()
    {
        QFETCH(QString, notice);
        QFETCH(double, dpi);
        // The factor is 96 / dpi, so 120 dpi gives 0.8 and the 11 pt font becomes 8.8 pt.
        const double factor = dpi == 96.0 ? 1.0 : 0.8;
        Display::SetLogicalDpiOverride(dpi);
        std::unique_ptr<QDialog> dialog = Make(notice);
        // The override covers only the building of the dialog; resetting it here keeps a failing
        // check from passing it on to the next row.
        Display::SetLogicalDpiOverride(0);

        // The notice's own font follows the application font, scaled by the same factor. Scaled
        // sizes are floating-point values, hence the tolerance.
        QVERIFY(qAbs(dialog->font().pointSizeF() - QApplication::font().pointSizeF() * factor) < 1e-4);
        // The label and the buttons under it carry the form's 11 pt font.
        for (const char *name : {"label", "NewHong", "OK", "Cancel"}) {
            if (QWidget *widget = dialog->findChild<QWidget *>(name)) {
                QCOMPARE(widget->font().family(), QString("微软雅黑"));
                QVERIFY2(qAbs(widget->font().pointSizeF() - 11 * factor) < 1e-4, name);
            }
        }
    }

    // How the user ends a notice: the result of the run, the answer of a
    // question notice, whether the notice reacted at all.
    void endedThroughItsButtonsAndKeys_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("button"); // empty: the key
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("answer"); // question notices only

        for (const NoticeKind &kind : NoticeKinds()) {
            const QString notice = kind.name;
            // The answer column is compared only for notices that are a ConfirmNotice; for the
            // others its false has no effect.
            QTest::addRow("%s close button", kind.name) << notice << "CloseButton" << 0 << true << false;
            QTest::addRow("%s Escape", kind.name) << notice << QString() << int(Qt::Key_Escape) << true << false;
        }
        for (const char *notice : {"MouseOffLine", "InportFail", "ExeIsRun"})
            QTest::addRow("%s NewHong", notice) << notice << "NewHong" << 0 << true << false;
        for (const char *notice : {"ContainReset", "RePair"}) {
            QTest::addRow("%s OK", notice) << notice << "OK" << 0 << true << true;
            QTest::addRow("%s Cancel", notice) << notice << "Cancel" << 0 << true << false;
        }
        // Return tells the two question notices apart: ContainReset closes with the answer true,
        // as with OK, while RePair does not react and stays open.
        QTest::newRow("ContainReset Return") << "ContainReset" << QString() << int(Qt::Key_Return) << true << true;
        QTest::newRow("RePair Return") << "RePair" << QString() << int(Qt::Key_Return) << false << false;
    }

    void endedThroughItsButtonsAndKeys()
    {
        QFETCH(QString, notice);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(bool, answer);

        std::unique_ptr<QDialog> dialog = Make(notice);
        auto *question = qobject_cast<ConfirmNotice *>(dialog.get());
        // A button sets the answer whatever it held; a key leaves it as built.
        if (question && !button.isEmpty())
            question->answer = !answer;
        // Has to exist before Run(), which does not return until the modal run has ended.
        ModalAnswerer answerer(button.isEmpty() ? ModalAnswerer::Key(key) : ModalAnswerer::Click(button));
        const int result = ModalRunner::Run(dialog.get());

        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().first().closedItself, closes);
        // OK and Cancel both end the run with Rejected, so the result cannot tell them apart; only
        // the answer field does. A notice that ignored the key yields stayedOpen instead.
        QCOMPARE(result, closes ? int(QDialog::Rejected) : ModalAnswerer::stayedOpen);
        if (question)
            QCOMPARE(question->answer, answer);
    }
};

QTEST_MAIN(TestNoticePattern)
#include "tst_noticepattern.moc"
