// The table assembler stand-in: its table reader on the input, and both
// passes of the input as a source over the demo's larger table.
#include "fuzzinput.h"
#include "tools/tasm/tasmcore.h"

#include <QFile>

#ifndef KORVAN_FUZZ_DEMO_DIR
#define KORVAN_FUZZ_DEMO_DIR "demo"
#endif

namespace {
const tasm::InstructionTable& demoTable()
{
    static const tasm::InstructionTable table = [] {
        tasm::InstructionTable t;
        QFile f(QStringLiteral(KORVAN_FUZZ_DEMO_DIR "/Tasm02.tab"));
        if (f.open(QIODevice::ReadOnly))
            fuzz::take(t.parse(QString::fromLatin1(f.readAll()), nullptr));
        return t;
    }();
    return table;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    tasm::InstructionTable table;
    QString error;
    fuzz::take(table.parse(QString::fromLatin1(input), &error));
    if (demoTable().size() > 0)
        fuzz::take(tasm::assemble(fuzz::lines(input), demoTable()));
    return 0;
}
