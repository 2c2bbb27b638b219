#include "Registry.h"

Registry::~Registry() = default;
