#pragma once

#include "OpenedMouseScope.h"

#include <memory>

class Buttoninterface;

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

    // A new page in place of the old one (after the program folder changed).
    void Rebuild();

private:
    void DropPage();

    std::unique_ptr<OpenedMouseScope> mouse;
    std::unique_ptr<Buttoninterface> page;
};
