/*
 * Provides the single UiState, built thread-safely on first use.
 */
#include "core/UiState.h"

UiState &UiState::Instance()
{
    static UiState state;
    return state;
}
