#include "StyleSheetPicture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

QString Picture(const QWidget *widget)
{
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = url.match(widget->styleSheet());
    return match.hasMatch() ? QFileInfo(match.captured(1)).fileName() : QString();
}
