#pragma once

#include "NamedWidget.h"
#include "OpenedMouseScope.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class Buttoninterface;
class QAbstractButton;

// The page's selectors in the list's row order, with the button index each
// stands for (StartPause, button 4, lies above TopMusic, button 3).
extern const QList<QPair<QString, int>> buttonSelectorRows;

// The button page on the default world's opened mouse, as the device frame
// holds it once that mouse's model is selected (model 25: six buttons,
// sensor 3950). Takes the page, its Worker and the mouse down in order on
// the way out, with the link's flags and records back at their start.
class OpenedButtonPage
{
public:
    OpenedButtonPage();
    ~OpenedButtonPage();

    bool Started() const { return mouse && mouse->Started(); }
    Buttoninterface *Page() const { return page.get(); }
    const OpenedMouseScope &Mouse() const { return *mouse; }

    // The page's widget of that object name.
    template <typename T = QAbstractButton>
    T *Find(const QString &name) const
    {
        return FindNamed<T>(page.get(), qPrintable(name));
    }
    // The selector standing for button index; none where no row has it.
    QAbstractButton *Selector(int index) const;

    // A new page in place of the old one (after the program folder changed).
    void Rebuild();

private:
    void DropPage();

    std::unique_ptr<OpenedMouseScope> mouse;
    std::unique_ptr<Buttoninterface> page;
};
