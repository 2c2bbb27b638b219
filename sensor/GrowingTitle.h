#pragma once

#include <QList>

class QLabel;
class QString;
class QWidget;

// A frame's title on one line that takes the room its text needs: never
// narrower than its form made it, wider for a longer text, with the widgets
// to its right moved along by as much and the frame grown to hold them. A
// shorter text later gives the room back.
class GrowingTitle
{
public:
    // The title as its form laid it out, and the widgets to its right.
    void Attach(QLabel *title, const QList<QWidget *> &rightOfTitle);
    void SetText(const QString &text);
    // How far the widgets right of the title stand from their form places.
    int Shift() const { return shift; }

private:
    QLabel *title = nullptr;
    QList<QWidget *> rightOfTitle;
    int formWidth = 0;
    int shift = 0;
};
