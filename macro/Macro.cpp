#include "macro/Macro.h"

#include "core/HubConnect.h"
#include "core/PageFlags.h"

Macro::Macro(QWidget *parent) : QWidget(parent)
{
    ConnectHub(&PostMsg::SigSetMacroPage, this, &Macro::SlotSetMacroPage);
}

void Macro::SlotSetMacroPage()
{
    PostMsg::GetInstance()->EmitSigStartRecord(1);
    macroRecording = false;
}
