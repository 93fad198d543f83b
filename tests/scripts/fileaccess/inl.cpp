// Includes the .inl: its calls are this object's.
#include "ending.inl"

int plantedInlUse(const char* from, const char* to)
{
    return plantedInl(from, to);
}
