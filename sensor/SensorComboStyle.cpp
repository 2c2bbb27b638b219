/*
 * Dresses a combo box in the sensor page's style, putting three theme colours and four pictures
 * into one style sheet for the box, its arrow and its popup list.
 */
#include "SensorComboStyle.h"

#include <QComboBox>
#include <QListView>

#include "core/Pictures.h"
#include "core/ThemeColors.h"

void ApplySensorComboStyle(QComboBox *box)
{
    const QString text = ThemeColors::Style(QStringLiteral("ComboxTextColor"));
    const QString select = ThemeColors::Style(QStringLiteral("ComboxSelectColor"));
    const QString background = ThemeColors::Style(QStringLiteral("ComboxBackGroundColor"));
    // The box takes over the view as its child and deletes it with itself. The ::item rules below,
    // such as the 25 pixel row height, apply to this view.
    box->setView(new QListView(box));
    // %1 and %7 each stand in two rules. The multi-argument arg() fills all places in one pass, so
    // a percent sign inside a picture path is not taken for a placeholder.
    box->setStyleSheet(
        QStringLiteral("QComboBox{border: 1px solid gray; color: %1; border-image: %2;}"
                       "QComboBox:disabled{color: rgb(0, 0, 0);}"
                       "QComboBox::drop-down{border-radius: 5px; background: %3;}"
                       "QComboBox::down-arrow{image: %4; right: 8px;}"
                       "QComboBox::down-arrow:on{image: %5;}"
                       "QComboBox QAbstractItemView{outline: 0px; border: 1px solid gray; color: %1;"
                       " border-image: %6; selection-background-color: %7;}"
                       "QComboBox QAbstractItemView::item{height: 25px;}"
                       "QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover"
                       "{background-color: %7;}")
            .arg(text, Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("ComboboxBack.png")), background,
                 Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("Menu.png")),
                 Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("MenuClicked.png")),
                 Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("ComboboxTextBack.png")), select));
}
