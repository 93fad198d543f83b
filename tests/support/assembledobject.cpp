/*
 * Builds expected chip object files as lists of text lines and compares object files place by
 * place. Source goes through one of three assembler cores, and the result comes back as lines plus
 * an error text, with the lines left empty on failure. For chips, the 4-bit path needs two calls
 * in order: the assembler's code table first, then its reshaping into the chip's rows, with the
 * ROM limits read from the CAD file. The RISC path does both in one call. Comparison reads both
 * objects into address-to-value maps, so line layout and record grouping do not count.
 */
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

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvan::test {

namespace {

// The width of 4 is a minimum, so a HEX byte address such as 10000 is shown with all its five
// digits.
QString place(const ObjectImage& image, int address)
{
    const QString digits = QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
    return (image.hexRecords ? QStringLiteral("byte ") : QStringLiteral("word ")) + digits;
}

QString value(const ObjectImage& image, int v)
{
    return QStringLiteral("%1").arg(v, image.hexRecords ? 2 : 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// The first line that is not blank fixes the form of the whole object, so a later line of the
// other form is an error. Values read before a bad line stay in the map, so callers have to look
// at error first. An address given twice keeps its last value.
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
                // The quint8 casts keep a byte of 80 or more from being sign-extended and spoiling
                // the sum. Data bytes 10 00 give 1000 << 4, a base of 10000 for the data records
                // that follow.
                base = ((quint8(r->data.at(0)) << 8) | quint8(r->data.at(1))) << 4;
            } else if (r->type == 4 && r->data.size() == 2) {
                // This base replaces one set by a type 2 record; the two do not add up. Data bytes
                // 00 01 give 10000.
                base = ((quint8(r->data.at(0)) << 8) | quint8(r->data.at(1))) << 16;
            }
            continue;
        }
        const std::optional<emudesk::WordLine> w = emudesk::parsewordline(line);
        if (!w) {
            out.error = QStringLiteral("line %1 is no word line").arg(i + 1);
            return out;
        }
        // A word line fills eight addresses in a row: one at 0010 sets 0010 to 0017.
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
    // Latin-1 turns every byte into one character, so the decoding itself cannot fail and only the
    // parser judges the table.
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
    // The empty line in front puts row i at index i + 1, the same layout objectLines gives;
    // objectImage skips it.
    out.lines = QStringList{QString()} + r.codeTable;
    return out;
}

namespace {

// The RISC assembly's program words below 2000 by word address, and the
// size of the device's program memory; error its first message when it
// fails.
struct RiscWords {
    // An address absent here is a word the assembler left unset. The callers choose what to put
    // there: riscAssembled 3FFF, riscObject 0000.
    QMap<int, int> words;
    int memorySize = 0;
    QString error;
};
RiscWords riscWords(const QString& sourcePath, const QString& baseFolder, const QString& scratchFolder)
{
    RiscWords out;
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
    // Includes are looked up from the original source's folder by default, because only the source
    // itself is copied to the scratch folder.
    request.baseFolder = baseFolder.isEmpty() ? QFileInfo(sourcePath).absolutePath() : baseFolder;
    request.clock = &clock;
    emudesk::asm8::Risc8Assembler assembler;
    const emudesk::asm8::Risc8AssemblyResult r = assembler.assemble(request);
    // An assembly without errors that made no code fails as well. The error text is all message
    // lines joined by spaces.
    if (r.errorsFound || !r.codeGenerated) {
        out.error = r.messageLines.isEmpty() ? QStringLiteral("the 8-bit RISC assembler makes no code")
                                             : r.messageLines.join(QLatin1Char(' '));
        return out;
    }
    out.memorySize = r.programMemorySize;
    // FFFFF marks an unset word; it does not fit in 16 bits, so a real word FFFF is still taken
    // over. The limit of 2000 leaves out what the image holds above program memory.
    for (std::size_t i = 0; i < r.programImage.size() && i < 0x2000; ++i)
        if (r.programImage[i] != 0xFFFFF)
            out.words.insert(int(i), int(r.programImage[i] & 0xFFFF));
    return out;
}

QString hex4(int v)
{
    return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper();
}

// One row of an object: its first word's address and its eight words.
struct Row {
    int address = 0;
    std::array<int, 8> words{};
};

// A row at 0008 becomes "@0008" followed by eight words, each after two spaces.
QStringList objectLines(const QList<Row>& rows)
{
    QStringList out{QString()};
    for (const Row& row : rows) {
        QString line = QLatin1Char('@') + hex4(row.address);
        for (int w : row.words)
            line += QStringLiteral("  ") + hex4(w);
        out << line;
    }
    return out;
}

} // namespace

AssembledObject riscAssembled(const QString& sourcePath, const QString& baseFolder, const QString& scratchFolder)
{
    const RiscWords assembly = riscWords(sourcePath, baseFolder, scratchFolder);
    AssembledObject out{{}, assembly.error};
    if (!out.error.isEmpty())
        return out;
    // Starts with the whole program memory at 3FFF and lays the assembled words over it. Words at
    // or beyond the memory size are dropped here without an error, unlike in riscObject.
    std::vector<std::uint16_t> words(std::size_t(assembly.memorySize), 0x3FFF);
    for (auto it = assembly.words.constBegin(); it != assembly.words.constEnd(); ++it)
        if (std::size_t(it.key()) < words.size())
            words[std::size_t(it.key())] = std::uint16_t(it.value());
    out.lines = QStringList{QString()} + emudesk::asm4::imageRows(words, 0x3FFF);
    return out;
}

ChipRom chipRom(const QStringList& cad)
{
    ChipRom rom;
    // value(4) gives an empty string when the file is too short, which then fails as a missing
    // size. The digit check also refuses a sign, which toInt would accept.
    const QString size = cad.value(4).mid(7, 4).trimmed();
    bool ok = !size.isEmpty();
    for (QChar c : size)
        ok = ok && c.isDigit();
    rom.words = ok ? size.toInt() : 0;
    // Eight words make one row, so a smaller ROM would have no row at all.
    if (rom.words < 8) {
        rom.error = QStringLiteral("the CAD information file's line 4 gives no ROM size");
        return rom;
    }
    if (cad.size() > 6) {
        bool first = false;
        bool last = false;
        rom.bankFirst = cad.value(6).mid(9, 4).toInt(&first, 16);
        rom.bankLast = cad.value(7).mid(7, 4).toInt(&last, 16);
        if (!first || !last || rom.bankFirst < 0x1000 || rom.bankLast < rom.bankFirst || rom.bankLast > 0x1FFF)
            rom.error = QStringLiteral("the CAD information file's lines 6 and 7 give no second bank in 1000 to 1FFF");
    }
    return rom;
}

AssembledObject fourBitObject(const QStringList& codeTable, const FourBitChip& chip)
{
    AssembledObject out;
    const ObjectImage image = objectImage(codeTable);
    // The count is of distinct addresses, so a repeated row shows up as a shortfall.
    if (!image.error.isEmpty() || image.hexRecords || image.values.size() != 0x2000) {
        out.error = QStringLiteral("the assembler's code table is not the 8192 words of the image");
        return out;
    }
    if (!chip.rom.error.isEmpty()) {
        out.error = chip.rom.error;
        return out;
    }
    // Only whole rows are written, so the size is rounded down: 1020 words give 1016.
    const int romEnd = chip.rom.words / 8 * 8;
    // The bank is widened to whole rows at both ends: 1004 to 1013 takes the rows 1000, 1008 and
    // 1010. Without the test for -1, the division would yield 0 and make row 0 part of a bank that
    // does not exist.
    const auto inBank = [&chip](int a) {
        return chip.rom.bankFirst >= 0 && a >= chip.rom.bankFirst / 8 * 8 && a < chip.rom.bankLast / 8 * 8 + 8;
    };
    QList<Row> rows;
    for (int address = 0; address < 0x2000; address += 8) {
        Row row{address, {}};
        for (int k = 0; k < 8; ++k)
            row.words[std::size_t(k)] = image.values.value(address + k);
        if (address < romEnd || inBank(address)) {
            rows << row;
            continue;
        }
        // A row left out of the object must hold nothing but the fill word, or assembled code
        // would be lost silently.
        for (int k = 0; k < 8; ++k)
            if (row.words[std::size_t(k)] != chip.fill) {
                out.error = QStringLiteral("word %1 lies beyond the chip's ROM and holds %2, not the fill word")
                                .arg(hex4(address + k), hex4(row.words[std::size_t(k)]));
                return out;
            }
    }
    if (!chip.embedded.isEmpty()) {
        // The embedded program owns the rows from word 0700 on (the rows
        // from line 225 of the object, by their place in it, as its own
        // object numbers them) and the words 0002 and 0003.
        constexpr int kFirstRow = 0x700 / 8;
        // These checks come before anything is laid over, since the overlay would hide the
        // assembly's code. The index is a place in rows, not an address: with a 2048-word ROM and
        // a bank from 1000, row 256 is the one at 1000 and is covered too.
        for (int i = kFirstRow; i < rows.size(); ++i)
            for (int w : rows.at(i).words)
                if (w != 0x83FF) {
                    out.error = QStringLiteral("the assembly puts code into the embedded program's rows");
                    return out;
                }
        // With no rows at all, value(0) gives a row of zeros and the check fails, so rows[0] below
        // is never reached on an empty list.
        if (rows.value(0).words[2] != 0x83FF || rows.value(0).words[3] != 0x83FF) {
            out.error = QStringLiteral("the assembly puts code into words 0002 and 0003, the embedded program's");
            return out;
        }
        // One line more than the rows is needed, as the object's first line comes before its row
        // 0.
        if (chip.embedded.size() < rows.size() + 1) {
            out.error = QStringLiteral("the embedded program's object is shorter than the ROM");
            return out;
        }
        rows[0].words[2] = 0xCFD0;
        rows[0].words[3] = 0xCFD1;
        for (int i = kFirstRow; i < rows.size(); ++i) {
            const std::optional<emudesk::WordLine> line = emudesk::parsewordline(chip.embedded.at(i + 1));
            if (!line) {
                out.error = QStringLiteral("line %1 of the embedded program's object is no word line").arg(i + 2);
                return out;
            }
            for (int k = 0; k < 8; ++k)
                rows[i].words[std::size_t(k)] = line->words[std::size_t(k)];
        }
    }
    // Chip type 71: its upper 1K (0400 to 07FF) must be left free, and is
    // then blank or the lower 1K again.
    if (chip.upper71 != FourBitChip::Keep && rows.size() >= 256) {
        // Rows 128 to 255 start at words 0400 to 07F8. The check runs after the embedded program
        // is laid over, so its words in rows 224 to 255 count as code here.
        for (int i = 128; i < 256; ++i)
            for (int w : rows.at(i).words)
                if (w != 0x83FF) {
                    out.error = QStringLiteral("the assembly puts code into the upper 1K that chip type 71 fills");
                    return out;
                }
        // Mirroring copies the lower rows as they now stand, so word 0400 repeats word 0000, and
        // 0402 and 0403 repeat any call words set above.
        for (int i = 128; i < 256; ++i)
            for (int k = 0; k < 8; ++k)
                rows[i].words[std::size_t(k)] =
                    chip.upper71 == FourBitChip::Blank ? 0xFFFF : rows.at(i - 128).words[std::size_t(k)];
    }
    out.lines = objectLines(rows);
    return out;
}

AssembledObject riscObject(const QString& sourcePath, const QString& baseFolder, const QString& scratchFolder,
    int romWords)
{
    const RiscWords assembly = riscWords(sourcePath, baseFolder, scratchFolder);
    AssembledObject out{{}, assembly.error};
    if (!out.error.isEmpty())
        return out;
    const QMap<int, int>& assembled = assembly.words;
    const int romEnd = romWords / 8 * 8;
    // More than 2000 words cannot be served, because riscWords collects none from there on.
    if (romEnd < 8 || romWords > 0x2000) {
        out.error = QStringLiteral("the CAD information file's line 4 gives no ROM size");
        return out;
    }
    // The map is sorted, so its last key alone decides. The test for an empty map must come first,
    // as lastKey needs at least one entry. With 1023 ROM words the last whole row ends at 1015, so
    // word 1016 already counts as beyond.
    if (!assembled.isEmpty() && assembled.lastKey() >= romEnd) {
        out.error = QStringLiteral("the assembly puts word %1 beyond the chip's ROM").arg(hex4(assembled.lastKey()));
        return out;
    }
    QList<Row> rows;
    for (int address = 0; address < romEnd; address += 8) {
        Row row{address, {}};
        for (int k = 0; k < 8; ++k)
            row.words[std::size_t(k)] = assembled.value(address + k, 0);
        rows << row;
    }
    out.lines = objectLines(rows);
    return out;
}

// Only the written object's error is looked at, so expected must be lines that read as an object.
QString objectDifference(const QStringList& written, const QStringList& expected)
{
    const ObjectImage have = objectImage(written);
    const ObjectImage want = objectImage(expected);
    if (!have.error.isEmpty())
        return have.error;
    if (have.hexRecords != want.hexRecords)
        return want.hexRecords ? QStringLiteral("it holds word lines, not the Intel HEX records of the assembly")
                               : QStringLiteral("it holds Intel HEX records, not the word lines of the assembly");
    // Goes through the expected places in rising address order, so the lowest one missing or
    // different is reported. Places that only the written object fills are looked for after all of
    // these match.
    for (auto it = want.values.constBegin(); it != want.values.constEnd(); ++it) {
        const auto got = have.values.constFind(it.key());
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
