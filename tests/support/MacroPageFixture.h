#pragma once

#include "SandboxHome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

class Macro;
class QListWidget;

// A macro page over a macro folder of its own (sandboxed HOME), shown, with
// its lists written and read in a short form: a key row is its name and "+"
// for a press or "-" for a release ("A+", "Left button-"), a delay row its
// text ("10ms").
class MacroPageFixture
{
public:
    // Writes the macro files (name without ".ini", content), then builds
    // the page.
    MacroPageFixture(std::initializer_list<QPair<QString, QByteArray>> files = {});
    MacroPageFixture(const MacroPageFixture &) = delete;
    MacroPageFixture &operator=(const MacroPageFixture &) = delete;
    ~MacroPageFixture();

    Macro &Page() { return *page; }
    QListWidget *MacroList() const;
    QListWidget *EventList() const;

    static QString MacroPath(const QString &name);
    static void WriteMacro(const QString &name, const QByteArray &content);
    // The file's bytes; "<missing>" when there is none.
    static QByteArray ReadMacro(const QString &name);

    QStringList Entries() const;
    QStringList Events() const;
    // Replaces the event list's rows, as a load would leave them.
    void SetEvents(const QStringList &rows);

    // A mouse click on the entry of that name; false when there is none.
    bool ClickEntry(const QString &name);
    // A mouse click on the page's widget of that name.
    void Click(const char *name);

private:
    SandboxHome home;
    std::unique_ptr<Macro> page;
};
