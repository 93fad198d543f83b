#pragma once
// What every fuzz target does with its input: the bytes as 8-bit text, as
// the programs read their files, and split into lines.
#include "shared/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QStringList lines(const QByteArray& b) { return korvan::splitLines(b); }

// What a reader made of the input: a target looks for crashes and
// sanitizer reports, not for verdicts, but takes each result (so that no
// call whose result goes unused is left out of the build either).
template <typename T>
void take(const T& result)
{
    asm volatile("" : : "g"(&result) : "memory");
}

} // namespace fuzz
