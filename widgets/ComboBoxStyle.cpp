#include "widgets/ComboBoxStyle.h"

#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QStringList>

#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"
#include "widgets/MyConmboBox.h"

const QStringList &ComboBoxPictureNames()
{
    static const QStringList names = {QStringLiteral("ComboboxBack.png"), QStringLiteral("Menu.png"),
                                      QStringLiteral("MenuClicked.png"), QStringLiteral("ComboboxTextBack.png")};
    return names;
}

namespace {

// The theme colours of an open list, as style sheet texts.
struct DropDownColours
{
    QString text = ThemeColors::Style(QStringLiteral("ComboxTextColor"));
    QString select = ThemeColors::Style(QStringLiteral("ComboxSelectColor"));
    QString background = ThemeColors::Style(QStringLiteral("ComboxBackGroundColor"));
};

void SetComboBoxStyleSheet(QComboBox *box, const QString &pictureFolder)
{
    const QStringList &pictures = ComboBoxPictureNames();
    const DropDownColours colours;
    // Disabled: the text colour, dimmed, still readable on the dark box.
    const ThemeColors::Rgb textRgb = ThemeColors::Read(QStringLiteral("ComboxTextColor"));
    const QString disabled =
        QStringLiteral("rgba(%1, %2, %3, 140)").arg(textRgb.red).arg(textRgb.green).arg(textRgb.blue);
    // combobox-popup 0: the list drops below the box and keeps to the box's
    // row limit; the style's own popup shows every item at once.
    box->setStyleSheet(
        QStringLiteral("QComboBox{border: 1px solid gray; color: %1; border-image: %2; combobox-popup: 0;}"
                       "QComboBox:disabled{color: %8;}"
                       "QComboBox::drop-down{border-radius: 5px; background: %3;}"
                       "QComboBox::down-arrow{image: %4; right: 8px;}"
                       "QComboBox::down-arrow:on{image: %5;}"
                       "QComboBox QAbstractItemView{outline: 0px; border: 1px solid gray; color: %1;"
                       " border-image: %6; selection-background-color: %7;}"
                       "QComboBox QAbstractItemView::item{height: 25px;}"
                       "QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover"
                       "{background-color: %7;}")
            .arg(colours.text, Pictures::Url(pictureFolder, pictures.at(0)), colours.background,
                 Pictures::Url(pictureFolder, pictures.at(1)), Pictures::Url(pictureFolder, pictures.at(2)),
                 Pictures::Url(pictureFolder, pictures.at(3)), colours.select, disabled));
}

// The window that holds the list: its own light background would show
// through the rounded corners of the list's picture. A combo box's style
// sheet never reaches that window (Qt styles it only by a sheet of its own).
void StyleDropDownListFrame(QWidget *frame)
{
    frame->setObjectName(QStringLiteral("comboBoxListFrame"));
    frame->setStyleSheet(QStringLiteral("#comboBoxListFrame{background-color: %1; border: none;}")
                             .arg(DropDownColours().background));
}

// A drop-down list never scrolls sideways: the box widens it to its longest
// item when it opens.
QListView *DropDownListView()
{
    auto *list = new QListView;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

} // namespace

void ApplyComboBoxStyle(QComboBox *box, const QString &pictureFolder)
{
    box->setView(DropDownListView());
    StyleDropDownListFrame(box->view()->parentWidget());
    SetComboBoxStyleSheet(box, pictureFolder);
}

void ApplyComboBoxStyleListLater(MyConmboBox *box, const QString &pictureFolder)
{
    box->SetViewAtFirstPopup(std::unique_ptr<QAbstractItemView>(DropDownListView()), StyleDropDownListFrame);
    SetComboBoxStyleSheet(box, pictureFolder);
}

void ApplyDropDownMenuStyle(QMenu *menu)
{
    const DropDownColours colours;
    menu->setStyleSheet(QStringLiteral("QMenu{background-color: %1; color: %2; border: 1px solid gray;}"
                                       "QMenu::item{background-color: transparent; padding: 4px 20px;}"
                                       "QMenu::item:selected{background-color: %3;}")
                            .arg(colours.background, colours.text, colours.select));
}
