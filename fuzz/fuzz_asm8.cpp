// The 8-bit RISC assembler on a source file (and what it includes) that is
// the input: its reader, expressions, statements, macros and output files.
#include "emudesk/asm8/risc8assembler.h"
#include "fuzzinput.h"
#include "support/manualclock.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("TEMP.ASM"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(fuzz::bytes(data, size));
    }
    korvan::ManualClock clock;
    emudesk::asm8::Risc8AssemblyRequest request;
    request.sourceFile = source;
    request.baseFolder = dir.path();
    request.clock = &clock;
    request.stamp = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    fuzz::take(emudesk::asm8::Risc8Assembler().assemble(request));
    return 0;
}
