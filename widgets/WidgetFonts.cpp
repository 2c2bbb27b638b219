#include "widgets/WidgetFonts.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

void ScaleWidgetFonts(QWidget *widget, double factor)
{
    if (!widget)
        return;
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    const QString name = widget->objectName();
    // "Receive_2" keeps its own size; its children are still scaled.
    if (name != QLatin1String("Receive_2")) {
        widget->setFont(font);
        if (name == QLatin1String("NoApear"))
            QToolTip::setFont(font);
    }
    for (QObject *child : widget->children()) {
        if (auto *childWidget = qobject_cast<QWidget *>(child))
            ScaleWidgetFonts(childWidget, factor);
    }
}

double FontFactorForDpi(double logicalDpi)
{
    if (logicalDpi <= 0)
        return 1.0;
    return 1.0f / (float(logicalDpi) / 96.0f);
}
