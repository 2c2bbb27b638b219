/*
 * Runs a real macro page on files the test supplies, and translates between its list items and
 * short texts. The sandboxed home is a member, so it is in place before the constructor's body
 * creates folders and writes files; the page is built last, over the finished folder. Clicks go
 * through QtTest as mouse events, so the page's own handlers respond.
 */
#include "MacroPageFixture.h"

#include "EventWait.h"

#include "core/macros/MacroNames.h"
#include "core/files/UserFolderTree.h"
#include "macro/Macro.h"

#include <QFile>
#include <QListWidget>
#include <QtTest>

MacroPageFixture::MacroPageFixture(std::initializer_list<QPair<QString, QByteArray>> files)
{
    UserFolderTree::Create();
    for (const auto &file : files)
        WriteMacro(file.first, file.second);
    page = std::make_unique<Macro>();
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get(), eventWaitLimitMs))
        qWarning("the macro page was not shown");
}

// Defined here because the header only declares Macro, and unique_ptr needs the full type to
// delete it. The page is destroyed before the home it works in, being declared after it.
MacroPageFixture::~MacroPageFixture() = default;

QListWidget *MacroPageFixture::MacroList() const
{
    return page->findChild<QListWidget *>(QStringLiteral("listWidgetHong"));
}

QListWidget *MacroPageFixture::EventList() const
{
    return page->findChild<QListWidget *>(QStringLiteral("listWidgetKey"));
}

QString MacroPageFixture::MacroPath(const QString &name)
{
    return MacroNames::Folder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

void MacroPageFixture::WriteMacro(const QString &name, const QByteArray &content)
{
    QFile file(MacroPath(name));
    // WriteOnly also truncates, so a second call replaces the old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("cannot write %s", qPrintable(file.fileName()));
}

QByteArray MacroPageFixture::ReadMacro(const QString &name)
{
    QFile file(MacroPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList MacroPageFixture::Entries() const
{
    QStringList texts;
    for (int row = 0; row < MacroList()->count(); ++row)
        texts << MacroList()->item(row)->text();
    return texts;
}

QStringList MacroPageFixture::Events() const
{
    QStringList rows;
    for (int row = 0; row < EventList()->count(); ++row) {
        const QListWidgetItem *item = EventList()->item(row);
        const QString text = item->text();
        // Press and release share the same text and differ only in the item's type: "A" with type
        // 1 reads "A-", with type 0 "A+".
        rows << (text.contains(QLatin1String("ms")) ? text : text + (item->type() == 1 ? "-" : "+"));
    }
    return rows;
}

void MacroPageFixture::SetEvents(const QStringList &rows)
{
    EventList()->clear();
    for (const QString &row : rows) {
        if (row.contains(QLatin1String("ms")))
            new QListWidgetItem(row, EventList(), 0);
        else
            new QListWidgetItem(row.left(row.size() - 1), EventList(), row.endsWith('-') ? 1 : 0);
    }
}

bool MacroPageFixture::ClickEntry(const QString &name)
{
    const QList<QListWidgetItem *> found = MacroList()->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    const QRect rect = MacroList()->visualItemRect(found.first());
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(MacroList()->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

void MacroPageFixture::Click(const char *name)
{
    auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
    if (!widget) {
        qWarning("no widget %s", name);
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton);
}
