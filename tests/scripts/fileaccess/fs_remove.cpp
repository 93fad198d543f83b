// std::filesystem::remove.
#include <filesystem>

bool plantedFsRemove(const std::filesystem::path& path)
{
    // False means nothing was there; a non-empty directory throws instead.
    return std::filesystem::remove(path);
}
