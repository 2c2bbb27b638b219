/*
 * Builds a fixed-size window with the logo above the product name and returns it without showing
 * it.
 */
#include "StartupPlaceholders.h"

#include "core/Pictures.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

QWidget *CreateMainWindowPlaceholder()
{
    // Has no parent, so the caller must delete it; the labels and the layout go with it.
    auto *window = new QWidget;
    // The #DialogMain selector below matches this name; changing only one loses the background
    // colour.
    window->setObjectName(QStringLiteral("DialogMain"));
    window->setWindowTitle(QStringLiteral("Veltrane"));
    window->setWindowIcon(QIcon(Pictures::Path("Dialog", "Logo.png")));
    window->setFixedSize(1020, 700);
    window->setStyleSheet(QStringLiteral("#DialogMain{background-color: rgb(28,31,38);}"
                                         "QLabel{color: rgb(255,255,255);}"));

    auto *logo = new QLabel(window);
    logo->setPixmap(QPixmap(Pictures::Path("Dialog", "Logo.png")));
    logo->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Veltrane"), window);
    name->setObjectName(QStringLiteral("ProductName"));
    name->setAlignment(Qt::AlignCenter);
    QFont font = name->font();
    font.setPointSize(20);
    name->setFont(font);

    auto *layout = new QVBoxLayout(window);
    // Equal stretches above and below keep the pair in the middle of the height.
    layout->addStretch();
    layout->addWidget(logo);
    layout->addWidget(name);
    layout->addStretch();
    return window;
}
