#include "macro/MacroKept.h"

#include "ui_MacroKept.h"

#include <QFontMetrics>

MacroKept::MacroKept(const QStringList &keptNames, QWidget *parent)
    : MessageNotice(parent), ui(new Ui::MacroKept), keptNames(keptNames)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("MacroKeptA"), {QStringLiteral("NewHong")}), &MacroKept::SlotAllLanguage);
}

MacroKept::~MacroKept() = default;

void MacroKept::SlotAllLanguage(int index)
{
    // A name per line, cut in its middle where it is wider than the notice.
    const QFontMetrics metrics(ui->label->font());
    QStringList lines{LanguageText(macroTexts, index, QStringLiteral("DialogMacroKept"))};
    for (const QString &name : keptNames.mid(0, namesListed))
        lines.append(metrics.elidedText(QLatin1Char('"') + name + QLatin1Char('"'), Qt::ElideMiddle,
                                        ui->label->width()));
    if (keptNames.size() > namesListed)
        lines.append(QStringLiteral("…"));
    ui->label->setText(lines.join(QLatin1Char('\n')));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
