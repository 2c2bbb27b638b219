/*
 * Passes the number in a button's object name to one refresher that all buttons share, so
 * installing it also reaches buttons that already exist.
 */
#include "widgets/mytoolButtonEnter.h"

namespace {
mytoolButtonEnter::CardRefresher &InstalledRefresher()
{
    static mytoolButtonEnter::CardRefresher refresher;
    return refresher;
}
} // namespace

void mytoolButtonEnter::SetCardRefresher(CardRefresher refresher)
{
    InstalledRefresher() = std::move(refresher);
}

mytoolButtonEnter::mytoolButtonEnter(QWidget *parent) : QToolButton(parent) {}

mytoolButtonEnter::~mytoolButtonEnter() = default;

int mytoolButtonEnter::CardNumber() const
{
    // "btn12" gives 12; remove works on the returned copy, so the object name itself stays intact.
    return objectName().remove(QStringLiteral("btn")).toInt();
}

void mytoolButtonEnter::enterEvent(QEvent *)
{
    // Copied first: the refresh may install another refresher.
    const CardRefresher refresher = InstalledRefresher();
    if (refresher)
        refresher(CardNumber());
}

void mytoolButtonEnter::leaveEvent(QEvent *) {}
