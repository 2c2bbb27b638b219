#include "HotPlugNotifier.h"

#include "Library.h"

void HotPlugNotifier::Deliver()
{
    Library::Instance().CallHotPlug(generation, true);
}
