/*
 * Runs the stored delivery when the queued call is dispatched.
 */
#include "HotPlugNotifier.h"

void HotPlugNotifier::Deliver()
{
    delivery();
}
