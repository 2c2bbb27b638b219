/*
 * Takes the text between "url(" and the next closing bracket and keeps what follows its last
 * slash: url(:/img/a.png) gives a.png.
 */
#include "StyleSheetPicture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

QString StyleSheetPicture(const QWidget *widget)
{
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = url.match(widget->styleSheet());
    return match.hasMatch() ? QFileInfo(match.captured(1).trimmed()).fileName() : QString();
}
