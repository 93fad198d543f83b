#pragma once
// The names the control commands and the transcript give to the values of
// the board's enumerations: one row a value, read both ways.
#include <QString>

#include <cstddef>

namespace boardsim {

template <typename E>
struct NamedValue {
    E value;
    const char* name;
};

// The name of value; empty when no row holds it.
template <typename E, std::size_t N>
QString nameOf(const NamedValue<E> (&rows)[N], E value)
{
    for (const NamedValue<E>& r : rows) {
        if (r.value == value)
            return QString::fromLatin1(r.name);
    }
    return {};
}

// The value named name (exactly, case included); false when no row has it.
template <typename E, std::size_t N>
[[nodiscard]] bool valueOf(const NamedValue<E> (&rows)[N], const QString& name, E* value)
{
    for (const NamedValue<E>& r : rows) {
        if (name == QLatin1String(r.name)) {
            *value = r.value;
            return true;
        }
    }
    return false;
}

} // namespace boardsim
