#include "widgets/EmbeddedStyleRelease.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QStyle>

namespace {

// What Qt's style sheet style styles through a box (its unstylable()): the
// line edit of a spin box or a combo box, the window of a combo box's list.
bool StyledThroughItsBox(const QWidget *widget)
{
    const QWidget *box = widget->parentWidget();
    if (qobject_cast<const QLineEdit *>(widget))
        return qobject_cast<const QAbstractSpinBox *>(box) || qobject_cast<const QComboBox *>(box);
    return qobject_cast<const QFrame *>(widget) && qobject_cast<const QComboBox *>(box);
}

} // namespace

void ForgetEmbeddedWidgetStyles(QWidget *tree)
{
    for (QWidget *widget : tree->findChildren<QWidget *>()) {
        // Only a style sheet style keeps anything; a widget with a style
        // sheet of its own is watched already.
        if (!StyledThroughItsBox(widget) || !widget->styleSheet().isEmpty()
            || !widget->style()->inherits("QStyleSheetStyle"))
            continue;
        // Qt restyles a widget given a style sheet only once it is polished.
        widget->ensurePolished();
        widget->setStyleSheet(QStringLiteral("/* styled on its own until deleted */"));
    }
}
