#include "TestSeams.h"

void InstallTestSeams() {}
