#pragma once

#include "EventWait.h"
#include "ModalAnswerer.h"

// The wait notice closes itself; every other modal dialog is answered at once.
ModalAnswerer::Action LetTheWaitNoticeWork();
