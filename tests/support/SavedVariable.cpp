/*
 * Keeps a flag beside the value, since qgetenv returns an empty text both for an unset variable
 * and for an empty one.
 */
#include "SavedVariable.h"

#include <QtGlobal>

SavedVariable::SavedVariable(const char *name)
    : name(name), value(qgetenv(name)), wasSet(qEnvironmentVariableIsSet(name))
{
}

SavedVariable::~SavedVariable()
{
    if (wasSet)
        qputenv(name, value);
    else
        qunsetenv(name);
}
