// Code in an .inl, compiled where it is included: a rename.
#include <cstdio>

inline int plantedInl(const char* from, const char* to)
{
    return std::rename(from, to);
}
