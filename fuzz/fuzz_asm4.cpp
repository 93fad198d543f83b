// The 4-bit assembler's two passes on a source that is the input. The first
// byte picks the chip type, so the chip-dependent checks are reached too.
#include "emudesk/asm4/assembler4.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    emudesk::asm4::Asm4Input input;
    input.chiptype = data[0] % 128;
    input.flag83fftext = (data[0] & 0x80) ? QStringLiteral("true") : QString();
    input.marlo4bitlistbox = fuzz::lines(fuzz::bytes(data + 1, size - 1));
    fuzz::take(emudesk::asm4::assembleSource(input));
    return 0;
}
