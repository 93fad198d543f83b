/*
 * Looks up single LCD option flags by family and entry number; both entry overloads and size share
 * one switch that views a family as a span, so the bounds come from the arrays themselves.
 */
#include "rigdesk/state/lcdoptionflags.h"

#include <span>

namespace rigdesk {
namespace {

template <typename Flags>
std::span<std::uint8_t> family(Flags& f, LcdFamily which)
{
    switch (which) {
    case LcdFamily::Flags4: return f.lcdflags4;
    case LcdFamily::Flags5: return f.lcdflags5;
    case LcdFamily::Flags7: return f.lcdflags7;
    case LcdFamily::Flags8: return f.lcdflags8;
    case LcdFamily::Flags14: return f.lcdflags14;
    case LcdFamily::Flags16: return f.lcdflags16;
    case LcdFamily::Flags18: return f.lcdflags18;
    case LcdFamily::Flags21: return f.lcdflags21;
    case LcdFamily::Flags25: return f.lcdflags25;
    case LcdFamily::Flags26: return f.lcdflags26;
    case LcdFamily::Flag58: return {&f.lcdflag58, 1};
    case LcdFamily::Flags64: return f.lcdflags64;
    }
    // A family without a case gives an empty span: entry then returns null and size 0.
    return {};
}

} // namespace

std::uint8_t* LcdOptionFlags::entry(LcdFamily which, int e)
{
    const std::span<std::uint8_t> s = family(*this, which);
    // Flags4 holds 3 bytes, so entries 0 to 2 give a pointer, -1 and 3 null.
    return e >= 0 && std::size_t(e) < s.size() ? &s[std::size_t(e)] : nullptr;
}

const std::uint8_t* LcdOptionFlags::entry(LcdFamily which, int e) const
{
    return const_cast<LcdOptionFlags*>(this)->entry(which, e);
}

int LcdOptionFlags::size(LcdFamily which)
{
    LcdOptionFlags probe;
    return int(family(probe, which).size());
}

} // namespace rigdesk
