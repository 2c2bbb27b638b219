#pragma once

#include <QByteArray>

// One environment variable, put back as it was when the object goes.
class SavedVariable
{
public:
    explicit SavedVariable(const char *name);
    ~SavedVariable();
    SavedVariable(const SavedVariable &) = delete;
    SavedVariable &operator=(const SavedVariable &) = delete;

private:
    const char *name;
    QByteArray value;
    bool wasSet;
};
