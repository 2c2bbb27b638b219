#pragma once

#include <QString>

class QWidget;

// The file name of the first picture a widget's style sheet names with
// url(...); empty when it names none.
QString StyleSheetPicture(const QWidget *widget);
