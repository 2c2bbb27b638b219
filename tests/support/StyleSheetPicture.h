#pragma once

#include <QString>

class QWidget;

// The file name of the first picture a widget's style sheet names, "" for
// none.
QString Picture(const QWidget *widget);
