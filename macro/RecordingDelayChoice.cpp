/*
 * Defines the shared delay choice, empty until a value is assigned.
 */
#include "macro/RecordingDelayChoice.h"

std::optional<RecordingDelayChoice> recordingDelayChoice;
