#pragma once

#include <atomic>
#include <utility>

// A program-wide flag (or another atomic value: devicePageActive) set for as
// long as the scope lives. The value it had comes back when the scope ends,
// also when a failed check leaves the test function early, so a flag a test
// raises around one call never leaks into the next test.
//
//     {
//         const ScopedFlag filling(sensorPageUpdating);
//         frame->SetLod(index);
//     }
template <typename T>
class ScopedFlag
{
public:
    explicit ScopedFlag(std::atomic<T> &flag, typename std::atomic<T>::value_type value = T(1))
        : flag(flag), before(flag.exchange(value))
    {
    }
    ~ScopedFlag() { flag = before; }
    ScopedFlag(const ScopedFlag &) = delete;
    ScopedFlag &operator=(const ScopedFlag &) = delete;

private:
    std::atomic<T> &flag;
    const T before;
};

// The same for a program-wide value that is no atomic: a text, a list, a
// record, a plain int.
template <typename T>
class ScopedValue
{
public:
    template <typename U>
    ScopedValue(T &value, U &&replacement) : value(value), before(std::exchange(value, std::forward<U>(replacement)))
    {
    }
    ~ScopedValue() { value = std::move(before); }
    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;

private:
    T &value;
    T before;
};
