/*
 * Gives stores a virtual destructor to be deleted through Registry.
 */
#include "platform/Registry.h"

Registry::~Registry() = default;
