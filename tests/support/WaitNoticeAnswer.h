#pragma once

#include "ModalAnswerer.h"

// How long the wait notice of an opening may take to close by itself.
constexpr int waitNoticeCloseLimit = 15000;

// The wait notice closes itself; every other modal dialog is answered at once.
ModalAnswerer::Action LetTheWaitNoticeWork();
