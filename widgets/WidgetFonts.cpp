/*
 * Scales fonts by walking the widget tree recursively, each widget before its children; non-widget
 * children such as layouts are passed over.
 */
#include "widgets/WidgetFonts.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

void ScaleWidgetFonts(QWidget *widget, double factor)
{
    // "Receive_2" keeps its own size.
    ScaleWidgetFonts(widget, factor, QStringLiteral("Receive_2"));
}

void ScaleWidgetFonts(QWidget *widget, double factor, const QString &keptName)
{
    if (!widget)
        return;
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    const QString name = widget->objectName();
    if (name != keptName) {
        widget->setFont(font);
        // The tooltip font is application-wide, so this one widget's scaled font serves every
        // tooltip.
        if (name == QLatin1String("NoApear"))
            QToolTip::setFont(font);
    }
    for (QObject *child : widget->children()) {
        if (auto *childWidget = qobject_cast<QWidget *>(child))
            ScaleWidgetFonts(childWidget, factor, keptName);
    }
}

double FontFactorForDpi(double logicalDpi)
{
    // An unusable DPI leaves sizes unchanged; 192 DPI gives 0.5.
    if (logicalDpi <= 0)
        return 1.0;
    return 1.0f / (float(logicalDpi) / 96.0f);
}
