#include "macro/MacroKept.h"

#include "ui_MacroKept.h"

#include <QFontMetrics>

namespace {

QString CauseKey(MacroKept::Cause cause)
{
    switch (cause) {
    case MacroKept::Cause::MouseOverUsers:
        return QStringLiteral("DialogMacroKept");
    case MacroKept::Cause::ImportOverUsers:
        return QStringLiteral("DialogMacroKeptFromImport");
    case MacroKept::Cause::MouseHoldsOthers:
        return QStringLiteral("DialogMacroKeptOthers");
    case MacroKept::Cause::Several:
        break;
    }
    return QStringLiteral("DialogMacroKeptSeveral");
}

} // namespace

MacroKept::MacroKept(Cause cause, const QStringList &keptNames, QWidget *parent)
    : MessageNotice(parent), ui(new Ui::MacroKept), cause(cause), keptNames(keptNames)
{
    ui->setupUi(this);
    SetUpNotice(NoticeLook(QStringLiteral("MacroKeptA"), {QStringLiteral("NewHong")}), &MacroKept::SlotAllLanguage);
}

MacroKept::~MacroKept() = default;

void MacroKept::SlotAllLanguage(int index)
{
    // A name per line, cut in its middle where it is wider than the label's
    // text may run (a longer line would wrap and push the text out of the
    // label); "…" after the last one listed tells of more.
    const QFontMetrics metrics(ui->label->font());
    const int lineWidth = ui->label->contentsRect().width();
    QStringList lines{LanguageText(macroTexts, index, CauseKey(cause))};
    const int listed = qMin(int(keptNames.size()), namesListed);
    for (int i = 0; i < listed; ++i) {
        const QString more = i + 1 == listed && keptNames.size() > listed ? QStringLiteral(" …") : QString();
        const QString name = QLatin1Char('"') + keptNames.at(i) + QLatin1Char('"');
        lines.append(metrics.elidedText(name, Qt::ElideMiddle, lineWidth - metrics.horizontalAdvance(more))
                     + more);
    }
    ui->label->setText(lines.join(QLatin1Char('\n')));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
}
