/*
 * Empty bodies satisfy main's two unconditional calls and do nothing.
 */
#include "app/TestSeams.h"

void AtMainEntry() {}

void InstallTestSeams() {}
