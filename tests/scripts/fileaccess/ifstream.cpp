// A std::ifstream: a read past the one reader.
#include <fstream>
#include <string>

bool plantedIfstream(const std::string& name)
{
    std::ifstream in(name);
    return in.good();
}
