#include "HIDUsbExport.h"
