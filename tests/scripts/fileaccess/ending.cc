// A source ending in .cc: an fopen.
#include <cstdio>

std::FILE* plantedCc(const char* name)
{
    return std::fopen(name, "w");
}
