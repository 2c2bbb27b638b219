#include "app/TestSeams.h"

void InstallTestSeams() {}
