#pragma once

#include <QtGlobal>

// Puts the program's clock on manual time for the life of the object: no
// timer fires and no wait of the program takes real time; Advance moves the
// clock on, firing what falls due. Normal time again on the way out.
class ManualTime
{
public:
    ManualTime();
    ~ManualTime();
    ManualTime(const ManualTime &) = delete;
    ManualTime &operator=(const ManualTime &) = delete;

    void Advance(qint64 ms);
    qint64 Now() const;
};
