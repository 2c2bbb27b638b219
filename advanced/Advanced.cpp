#include "advanced/Advanced.h"

#include "core/HubConnect.h"

Advanced::Advanced(QWidget *parent) : QWidget(parent)
{
    ConnectHub(&PostMsg::SigtVis, this, &Advanced::SetPos);
}

void Advanced::SetPos(int) {}
