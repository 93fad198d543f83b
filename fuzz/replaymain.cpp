// A plain main for the fuzz targets, in place of libFuzzer's: runs the
// target once on each file named, or on an empty input when none is. The
// suite's own build makes every target with it, so that a target that no
// longer builds fails that build; it also replays an input a fuzz run left
// in its artifacts, under a debugger, without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc < 2)
        return LLVMFuzzerTestOneInput(nullptr, 0);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        status |= LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    return status;
}
