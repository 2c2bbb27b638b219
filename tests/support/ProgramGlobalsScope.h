#pragma once

// The program-wide state a test leans on, at its start values when the scope
// begins and again when it ends: the device link's flags, records and image
// (DeviceLinkState::Reset), the write gate and the pages' filling flags, the
// current device path, the device list's cards, and the language.
class ProgramGlobalsScope
{
public:
    ProgramGlobalsScope();
    ~ProgramGlobalsScope();
    ProgramGlobalsScope(const ProgramGlobalsScope &) = delete;
    ProgramGlobalsScope &operator=(const ProgramGlobalsScope &) = delete;

    static void Reset();
};
