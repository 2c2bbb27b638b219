/*
 * Defines the shared fire-key numbers, which start at the dialog's defaults, 10 and 3.
 */
#include "buttons/FireKeyChoice.h"

#include "buttons/FireKey.h"

int fireKeyInterval = FireKey::defaultInterval;
int fireKeyCount = FireKey::defaultCount;
