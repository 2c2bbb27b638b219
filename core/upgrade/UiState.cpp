/*
 * Builds the one shared instance at the first call.
 */
#include "core/upgrade/UiState.h"

UiState &UiState::Instance()
{
    static UiState state;
    return state;
}
