#pragma once

#include <QByteArray>

#include <initializer_list>

// Byte texts for comparing records and reports in tests.

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

// A plain record (an image, a key sequence, ...) as its bytes.
template <typename Record>
QByteArray Bytes(const Record &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}
