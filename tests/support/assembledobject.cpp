#include "support/assembledobject.h"

#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/wordrows.h"
#include "emudesk/asm8/risc8assembler.h"
#include "emudesk/icelink/objlines.h"
#include "shared/textfile.h"
#include "support/manualclock.h"
#include "tools/tasm/tasmcore.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <vector>

namespace korvan::test {

namespace {

QString place(const ObjectImage& image, int address)
{
    return image.hexRecords ? QStringLiteral("byte %1").arg(address, 4, 16, QLatin1Char('0')).toUpper()
                            : QStringLiteral("word %1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString value(const ObjectImage& image, int v)
{
    return QStringLiteral("%1").arg(v, image.hexRecords ? 2 : 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ObjectImage objectImage(const QStringList& lines)
{
    ObjectImage out;
    bool first = true;
    int base = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        if (first) {
            out.hexRecords = line.startsWith(QLatin1Char(':'));
            first = false;
        }
        if (out.hexRecords) {
            const std::optional<emudesk::HexRecordLine> r = emudesk::parsehexrecordline(line);
            if (!r) {
                out.error = QStringLiteral("line %1 is no Intel HEX record").arg(i + 1);
                return out;
            }
            if (r->type == 0) {
                for (int k = 0; k < r->data.size(); ++k)
                    out.values.insert(base + r->address + k, quint8(r->data.at(k)));
            } else if (r->type == 2 && r->data.size() == 2) {
                base = ((quint8(r->data.at(0)) << 8) | quint8(r->data.at(1))) << 4;
            } else if (r->type == 4 && r->data.size() == 2) {
                base = ((quint8(r->data.at(0)) << 8) | quint8(r->data.at(1))) << 16;
            }
            continue;
        }
        const std::optional<emudesk::WordLine> w = emudesk::parsewordline(line);
        if (!w) {
            out.error = QStringLiteral("line %1 is no word line").arg(i + 1);
            return out;
        }
        for (int k = 0; k < 8; ++k)
            out.values.insert(w->address + k, w->words[std::size_t(k)]);
    }
    return out;
}

AssembledObject tableAssembled(const QStringList& source, const QString& tablePath)
{
    AssembledObject out;
    QByteArray table;
    if (!korvan::readFileBytes(tablePath, table)) {
        out.error = tablePath + QStringLiteral(": the instruction table cannot be read");
        return out;
    }
    tasm::InstructionTable t;
    QString why;
    if (!t.parse(QString::fromLatin1(table), &why)) {
        out.error = tablePath + QStringLiteral(": ") + why;
        return out;
    }
    const tasm::Result r = tasm::assemble(source, t);
    if (r.errors != 0) {
        out.error = QStringLiteral("the table assembler finds %1 errors").arg(r.errors);
        return out;
    }
    out.lines = r.hexRecords;
    return out;
}

AssembledObject fourBitAssembled(const QStringList& source, int chipType, const QString& flag83ff)
{
    AssembledObject out;
    emudesk::asm4::Asm4Input in;
    in.marlo4bitlistbox = source;
    in.chiptype = chipType;
    in.flag83fftext = flag83ff;
    const emudesk::asm4::Asm4Result r = emudesk::asm4::assembleSource(in);
    if (!r.succeeded()) {
        out.error = r.diagnostics.isEmpty() ? QStringLiteral("the 4-bit assembler finds errors")
                                            : r.diagnostics.constFirst().text;
        return out;
    }
    out.lines = QStringList{QString()} + r.codeTable;
    return out;
}

AssembledObject riscAssembled(const QString& sourcePath, const QString& baseFolder, const QString& scratchFolder)
{
    AssembledObject out;
    QStringList lines;
    if (!korvan::readTextLines(sourcePath, lines)) {
        out.error = sourcePath + QStringLiteral(": the source cannot be read");
        return out;
    }
    const QString copy = QDir(scratchFolder).filePath(QFileInfo(sourcePath).fileName());
    if (!korvan::writeTextLines(copy, lines)) {
        out.error = copy + QStringLiteral(": the source cannot be copied there");
        return out;
    }
    korvan::ManualClock clock;
    emudesk::asm8::Risc8AssemblyRequest request;
    request.sourceFile = copy;
    request.baseFolder = baseFolder.isEmpty() ? QFileInfo(sourcePath).absolutePath() : baseFolder;
    request.clock = &clock;
    emudesk::asm8::Risc8Assembler assembler;
    const emudesk::asm8::Risc8AssemblyResult r = assembler.assemble(request);
    if (r.errorsFound || !r.codeGenerated) {
        out.error = r.messageLines.isEmpty() ? QStringLiteral("the 8-bit RISC assembler makes no code")
                                             : r.messageLines.join(QLatin1Char(' '));
        return out;
    }
    std::vector<std::uint16_t> words(std::size_t(r.programMemorySize), 0x3FFF);
    for (std::size_t i = 0; i < words.size() && i < r.programImage.size(); ++i)
        if (r.programImage[i] != 0xFFFFF)
            words[i] = std::uint16_t(r.programImage[i] & 0xFFFF);
    out.lines = QStringList{QString()} + emudesk::asm4::imageRows(words, 0x3FFF);
    return out;
}

QString objectDifference(const QStringList& written, const QStringList& expected, int leftOutFill)
{
    const ObjectImage have = objectImage(written);
    const ObjectImage want = objectImage(expected);
    if (!have.error.isEmpty())
        return have.error;
    if (have.hexRecords != want.hexRecords)
        return want.hexRecords ? QStringLiteral("it holds word lines, not the Intel HEX records of the assembly")
                               : QStringLiteral("it holds Intel HEX records, not the word lines of the assembly");
    for (auto it = want.values.constBegin(); it != want.values.constEnd(); ++it) {
        const auto got = have.values.constFind(it.key());
        if (got == have.values.constEnd() && leftOutFill >= 0 && it.value() == leftOutFill)
            continue;
        if (got == have.values.constEnd())
            return QStringLiteral("it lacks %1 (%2 of the assembly; it fills %3 places of %4)")
                .arg(place(want, it.key()), value(want, it.value()))
                .arg(have.values.size())
                .arg(want.values.size());
        if (got.value() != it.value())
            return QStringLiteral("%1 is %2, the assembly's is %3")
                .arg(place(want, it.key()), value(want, got.value()), value(want, it.value()));
    }
    for (auto it = have.values.constBegin(); it != have.values.constEnd(); ++it)
        if (!want.values.contains(it.key()))
            return QStringLiteral("it fills %1, which the assembly leaves empty").arg(place(want, it.key()));
    return QString();
}

} // namespace korvan::test
