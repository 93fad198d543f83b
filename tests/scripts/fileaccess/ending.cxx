// A source ending in .cxx: a std::ofstream.
#include <fstream>
#include <string>

bool plantedCxx(const std::string& name)
{
    std::ofstream out(name);
    return bool(out << "x");
}
