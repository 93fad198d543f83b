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

} // namespace fuzz
