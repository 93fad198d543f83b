// std::filesystem::copy.
#include <filesystem>

void plantedFsCopy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // With no options given, an existing target file throws instead of being overwritten.
    std::filesystem::copy(from, to);
}
