// The button page's two notices: their forms, flags, texts in each language,
// fonts at the common logical DPIs, and how the user ends them.

#include "CoreGlobalsScope.h"
#include "NamedWidget.h"
#include "NoticeChecks.h"
#include "ProgramFolder.h"

#include "buttons/LeftButtonOnly.h"
#include "buttons/LessThree.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "platform/Display.h"
#include "widgets/ModalRunner.h"
#include "widgets/NoticeDialog.h"

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The caller owns the parentless dialog, so each test row gets a fresh one that is destroyed when
// the row's function returns.
std::unique_ptr<QDialog> Make(const QString &notice)
{
    if (notice == QLatin1String("LeftButtonOnly"))
        return std::make_unique<LeftButtonOnly>();
    // There is no error for an unknown name: whatever is not "LeftButtonOnly" yields a LessThree,
    // so row names must be spelled exactly.
    return std::make_unique<LessThree>();
}

} // namespace

class TestButtonNotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    // Qt Test runs this after each data row, even a failed one, so a language chosen by one row
    // does not reach the next.
    void cleanup() { LanguageState::Reset(); }

    void forms_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("LeftButtonOnly") << "LeftButtonOnly" << "ButtonOnly" << QRect(0, 19, 301, 91) << true
                                        << QStringList{"label", "CloseButton"};
        QTest::newRow("LessThree") << "LessThree" << "LessThreeframe" << QRect(2, 30, 300, 61) << false
                                   << QStringList{"label", "NewHong", "CloseButton"};
    }

    void forms()
    {
        QFETCH(QString, notice);
        QFETCH(QString, frame);
        QFETCH(QRect, label);
        QFETCH(bool, fixedSize);
        QFETCH(QStringList, children);
        std::unique_ptr<QDialog> dialog = Make(notice);
        NoticeChecks::Form(dialog.get(), notice, frame, label, children);
        // Both limits must equal 300 x 140 for the left side to be true. The LessThree row expects
        // false, so it passes as soon as either its minimum or its maximum differs from that size.
        QCOMPARE(dialog->minimumSize() == QSize(300, 140) && dialog->maximumSize() == QSize(300, 140), fixedSize);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("confirm");
        // Gives six rows, three languages for each notice. The expected strings come from the
        // language tables by key, so a reworded translation needs no change here. LeftButtonOnly
        // has no "NewHong" button, hence its empty confirm text.
        for (int language = 0; language < 3; ++language) {
            QTest::addRow("LeftButtonOnly %d", language)
                << "LeftButtonOnly" << language << LanguageText(keyTexts, language, "DialogKeepLeftKey") << QString();
            QTest::addRow("LessThree %d", language) << "LessThree" << language
                                                    << LanguageText(keyTexts, language, "DialogDebounceTips")
                                                    << LanguageText(commonTexts, language, "OK");
        }
    }

    // The texts of the language at construction, and of a later change.
    void texts()
    {
        QFETCH(QString, notice);
        QFETCH(int, language);
        QFETCH(QString, message);
        QFETCH(QString, confirm);
        // Passes the factory instead of a finished dialog, because the language has to be in place
        // before the constructor runs.
        NoticeChecks::Texts(&Make, notice, language, message, confirm);
    }

    void fontsFollowTheLogicalDpi_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("labelPoints");
        const struct {
            double dpi;
            double factor;
        } screens[] = {{96, 1.0}, {120, 0.800000011920929}, {144, 0.6666666865348816}, {192, 0.5}};
        // Each factor is 96 / dpi rounded to single precision, for example 96 / 144 = 0.66666669.
        // Fonts shrink as the DPI grows: an 11 point label becomes 8.8 points at 120 and 5.5 at
        // 192.
        for (const auto &screen : screens) {
            // The point sizes are written as 11.0 and 9.0 because Qt Test demands the column's
            // exact type, and a plain 11 would be an int.
            QTest::addRow("LeftButtonOnly %g", screen.dpi) << "LeftButtonOnly" << screen.dpi << screen.factor << 11.0;
            QTest::addRow("LessThree %g", screen.dpi) << "LessThree" << screen.dpi << screen.factor << 9.0;
        }
    }

    void fontsFollowTheLogicalDpi()
    {
        QFETCH(QString, notice);
        QFETCH(double, dpi);
        QFETCH(double, factor);
        QFETCH(double, labelPoints);
        Display::SetLogicalDpiOverride(dpi);
        std::unique_ptr<QDialog> dialog = Make(notice);
        // The override spans only the construction, so the sizes checked below must have been set
        // by then. It is put back before the first check because a failing QVERIFY returns at once
        // and would leave it active for later rows.
        Display::SetLogicalDpiOverride(0);

        QVERIFY(qAbs(dialog->font().pointSizeF() - QApplication::font().pointSizeF() * factor) < 1e-3);
        auto *label = FindNamed<QLabel>(dialog.get(), "label");
        QCOMPARE(label->font().family(), QStringLiteral("微软雅黑"));
        // The tolerance absorbs the rounding in the factors and in the stored font size; the
        // message prints the actual size on failure.
        QVERIFY2(qAbs(label->font().pointSizeF() - labelPoints * factor) < 1e-3,
                 qPrintable(QString::number(label->font().pointSizeF())));
        // Only LessThree has this button, so the lookup gives null for LeftButtonOnly and the
        // check is skipped. Its base size is 11 points against the label's 9, so at 192 DPI they
        // are 5.5 and 4.5.
        if (auto *confirm = dialog->findChild<QToolButton *>("NewHong"))
            QVERIFY(qAbs(confirm->font().pointSizeF() - 11 * factor) < 1e-3);
    }

    void endedByEitherButtonOrEscape_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("button"); // empty: Escape
        QTest::newRow("LeftButtonOnly close") << "LeftButtonOnly" << "CloseButton";
        QTest::newRow("LeftButtonOnly Escape") << "LeftButtonOnly" << QString();
        QTest::newRow("LessThree OK") << "LessThree" << "NewHong";
        QTest::newRow("LessThree close") << "LessThree" << "CloseButton";
        QTest::newRow("LessThree Escape") << "LessThree" << QString();
    }

    void endedByEitherButtonOrEscape()
    {
        QFETCH(QString, notice);
        QFETCH(QString, button);
        // A new dialog per row, so no row starts with a notice that an earlier one has already
        // ended.
        std::unique_ptr<QDialog> dialog = Make(notice);
        NoticeChecks::EndedBy(dialog.get(), button);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestButtonNotices)
#include "tst_buttonnotices.moc"
