#include "chip/romtext/rombuilder.h"
#include "chip/romtext/chipkinds.h"
#include "chip/romtext/objectlines.h"
#include "chip/romtext/romrows.h"

#include "chip/maskoption/maskfile.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

[[nodiscard]] bool readIfThere(const QString& path, QStringList& lines)
{
    return !path.isEmpty() && QFileInfo(path).isFile() && korvan::readTextLines(path, lines);
}

// count characters from position (counted from 1) replaced; a shorter text
// gets the new text appended.
QString replaceAt(const QString& text, int position, int count, const QString& with)
{
    if (text.size() < position - 1)
        return text + with;
    QString out = text;
    out.replace(position - 1, count, with);
    return out;
}

// size hex digits (either case) from index from.
[[nodiscard]] bool hexField(const QString& text, int from, int size)
{
    return from >= 0 && from + size <= text.size() && korvan::isHexText(QStringView(text).mid(from, size));
}

QString fieldError(const QString& what, int line, const QString& text, int character)
{
    return QStringLiteral("%1, line %2 (\"%3\"): no hex digits at character %4.")
        .arg(what)
        .arg(line + 1)
        .arg(korvan::lineExcerpt(text))
        .arg(character + 1);
}

// The object file as the messages name it.
QString objectName(const RomBuildInput& in)
{
    return in.objectfileShown.isEmpty() ? QStringLiteral("Object file")
                                        : QStringLiteral("Object file %1").arg(korvan::shownPath(in.objectfileShown));
}

// At most this many differing options are listed in a message.
constexpr int kListedDifferences = 8;

} // namespace

QString optionTextFault(const RomBuildInput& in)
{
    const QString file = in.optionTextShown.isEmpty() ? QString() : korvan::shownPath(in.optionTextShown) + QLatin1Char('\n');
    const QString what = QStringLiteral("option text");
    if (in.optionTemplate.isEmpty())
        return QStringLiteral("The chip's option template %1 could not be read: the option text cannot be checked "
                              "against the chip's options.")
            .arg(korvan::shownPath(in.optionTemplateShown));
    const QStringList& list = in.tempedit;
    const OptionItems& items = in.options.items();
    if (const QString fault = optionListFault(list, in.chipType, in.optionTemplate, items, what);
        !fault.isEmpty())
        return file + fault;
    const OptionReading reading = readOptionChoices(list, in.chipType, items);
    QStringList differences = optionChoiceDifferences(list, in.chipType, items, reading, what);
    if (differences.isEmpty())
        return QString();
    const int more = int(differences.size()) - kListedDifferences;
    if (more > 0) {
        differences = differences.mid(0, kListedDifferences);
        differences << QStringLiteral("and %1 more").arg(more);
    }
    QString text = file + QStringLiteral("The option text and the chip's options in the option tree, from which the "
                                         "mask-option bytes are built, differ:\n")
        + differences.join(QLatin1Char('\n'));
    if (in.fixedOptionText)
        text += QStringLiteral("\nThe option text is the chip's customer option file, fixed by the maker: choose its "
                               "options in the chip selection, then build the ROM text.");
    else
        text += QStringLiteral("\nLoad the option file again (it puts its options into the option tree), or make the "
                               "option file from the chip's options (Assembler).");
    return text;
}

RomBuildResult buildRomText(const RomBuildInput& in)
{
    RomBuildResult out;
    const int t = in.chipType;
    const int n = int(in.tempedit.size());
    out.optionlinecount = n;

    // Nothing from an option tree that was refused: its mask-option bytes
    // would be those of no choice.
    if (!in.options.refusal().isEmpty()) {
        out.error = in.options.refusedText();
        return out;
    }
    // The option text first: one that is not the chip's, or that chooses
    // other options than the mask-option bytes are built from, builds
    // nothing.
    if (const QString fault = optionTextFault(in); !fault.isEmpty()) {
        out.error = fault;
        return out;
    }
    // The object, read as every load reads it: a line that is not whole
    // builds nothing; the rest is taken in the suite's own form.
    const ObjectLines object = readObjectLines(in.cadsourceeditbox, in.bodytype == 1);
    if (!object.ok()) {
        out.error = objectLinesFault(object, in.cadsourceeditbox, in.objectfileShown);
        return out;
    }
    const QStringList& code = object.lines;

    QStringList rom = in.tempedit.mid(0, n - 1);
    // Touch-pad chips carry their function number and checksum in the
    // option text.
    if (korvan::touchPadOptionChip(t, in.touchprogramonvalue)) {
        int first = -1;
        if (t == 40)
            first = 9;
        else if (t == 42 || t == 49 || t == 53 || t == 54)
            first = 16;
        if (first >= 0) {
            const struct {
                int line, position, count;
                QString text;
            } edits[] = {{first, 17, 1, in.functionnumber}, {first + 1, 26, 4, in.selectchecksum},
                {first + 2, 21, 4, QStringLiteral("0000")}, {first + 3, 25, 4, QStringLiteral("0000")}};
            for (const auto& e : edits)
                if (e.line < rom.size())
                    rom[e.line] = replaceAt(rom[e.line], e.position, e.count, e.text);
        }
    }

    // A missing CAD information file copies no CAD lines; one that is there
    // but cannot be read would leave them out of the ROM text unseen.
    if (!in.cadinformationfile.isEmpty() && QFileInfo(in.cadinformationfile).isFile()) {
        QString error;
        if (!korvan::readTextLines(in.cadinformationfile, out.romtexteditbox, &error)) {
            out.error = QStringLiteral("CAD information file: %1").arg(error);
            return out;
        }
    }

    // The mask-option bytes: those the option lines give, built into the
    // records of the chip's mask-option file as its mask-option build
    // builds them. What the file holds there is never taken: a file no
    // build has written since the options changed would put bytes into the
    // ROM text that its own option lines do not give.
    rigdesk::MaskFileRead maskRead;
    maskRead.outcome = rigdesk::MaskFileRead::Missing;
    if (!in.maskoptionfile.isEmpty() && QFileInfo(in.maskoptionfile).isFile())
        maskRead = rigdesk::readMaskOptionFile(in.maskoptionfile, out.maskchecksumbox);
    // A file that is there but no mask-option file gives no bytes a ROM
    // text may carry: the build stops and names it.
    if (maskRead.outcome == rigdesk::MaskFileRead::Refused) {
        const QString prefix = in.maskoptionfile + QStringLiteral(": ");
        out.error = QStringLiteral("Mask-option file %1: %2.")
                        .arg(korvan::shownPath(in.maskoptionfileShown),
                            maskRead.error.startsWith(prefix) ? maskRead.error.mid(prefix.size()) : maskRead.error);
        return out;
    }
    const bool maskLoaded = maskRead.ok();
    if (!maskLoaded)
        out.notices.append({korvan::prompts::kFileNotFoundCaption, korvan::prompts::fileNotFoundText(in.maskoptionfileShown)});
    int maskSum = 0;
    int maskBytes = 0;
    QString maskText;
    if (maskLoaded) {
        const OptionReading reading = readOptionChoices(in.tempedit, t, in.options.items());
        const MaskLines built = buildMaskLines(t, out.maskchecksumbox, MaskChoices::ofChosen(reading.choices), in.maskKeys);
        if (!built.ok()) {
            out.error = maskLinesFault(built, in.maskoptionfileShown);
            return out;
        }
        out.maskchecksumbox = built.lines;
        const QString line1 = out.maskchecksumbox.value(1);
        if (!hexField(line1, 9, 16)) {
            out.error = fieldError(QStringLiteral("Mask-option file %1").arg(korvan::shownPath(in.maskoptionfileShown)), 1,
                line1, 9);
            return out;
        }
        // Chip type 71 with option 4 on its third choice: bit 3 of the first
        // byte cleared in the ROM text's copy.
        if (t == 71 && reading.choices.value(3) == 2)
            out.maskchecksumbox[1].replace(9, 2, korvan::inttohex2(korvan::checkedHexValue(line1, 9, 2) & 0xF7));
        maskText = out.maskchecksumbox[1].mid(9, 16).toUpper();
        for (int j = 0; j < 8; ++j)
            maskBytes += korvan::checkedHexValue(maskText, 2 * j, 2);
        maskSum = maskBytes;
    }
    rom << QStringLiteral("KORVAN_BYTE ") + (maskLoaded ? maskText : QStringLiteral("NOT FOUND"));

    int addWords = 0;
    bool addLoaded = false;
    if (in.maskhiddenon) {
        addLoaded = readIfThere(in.maskaddfile, out.addmaskchecksumbox);
        if (!addLoaded) {
            out.notices.append({korvan::prompts::kFileNotFoundCaption,
                korvan::shownPath(in.maskaddfileShown) + QStringLiteral("\n mask add file not found.\n please confirm.\n")});
        } else {
            for (int l = 1; l <= 6; ++l) {
                const QString line = out.addmaskchecksumbox.value(l);
                for (int j = 0; j < 8; ++j) {
                    if (!hexField(line, 7 + 6 * j, 4)) {
                        out.error = fieldError(QStringLiteral("Mask add file %1").arg(korvan::shownPath(in.maskaddfileShown)), l, line,
                            7 + 6 * j);
                        return out;
                    }
                    addWords += korvan::checkedHexValue(line, 7 + 6 * j, 4);
                }
            }
            maskSum += addWords;
        }
    }
    rom << QStringLiteral("KORVAN_SUM ") + korvan::inttohex4(maskSum & 0xFFFF);
    const int totalLine = int(rom.size());
    rom << QStringLiteral("KORVAN_TOTAL ");
    rom << out.romtexteditbox.mid(0, out.romtexteditbox.size() - 1);

    int codeSum = 0;
    if (in.bodytype != 1) {
        // 4-bit: the word lines of the object without their "@"; the second
        // bank's lines (from the 513th on) move down by 0x800. Every line is
        // a whole word line at its place (readObjectLines took them so), as
        // the ROM conversion reads the rows back: what it would refuse is not
        // written. (How many rows the ROM holds is not asked here: the
        // object file's load checks it against the chip's ROM.)
        for (int l = 1; l < code.size(); ++l) {
            const std::optional<WordRow> row = readWordRow(code[l].mid(1));
            codeSum += row->sum();
            QString line = code[l].mid(1);
            if (l >= 513)
                line.replace(0, 4, korvan::inttohex4(row->address - 0x800));
            rom << line;
        }
        // Every check passed: the scratch copy of the object.
        out.romtexteditbox = code;
        if (!in.cad4bitfile.isEmpty()) {
            QString error;
            if (!korvan::writeTextLines(in.cad4bitfile, code, &error)) {
                out.error = error;
                return out;
            }
        }
    } else {
        // 8-bit: blank dump rows from the base to FFFF, the object's records
        // merged into them. The last line is the end record and is not
        // merged.
        // The rows' addresses are four hex digits: blanks after the CAD
        // line's address are not part of it.
        QString baseText = in.subbody ? in.motherrom : rom.value(n + 4).mid(9);
        while (baseText.endsWith(QLatin1Char(' ')))
            baseText.chop(1);
        if (baseText.size() != 4 || !hexField(baseText, 0, 4) || korvan::hextoword(baseText) % 16 != 0) {
            if (in.subbody)
                out.error = QStringLiteral("The chip's key motherrom (\"%1\") holds no ROM start address (four hex "
                                           "digits, a multiple of 10).")
                                .arg(in.motherrom);
            else
                out.error = QStringLiteral("The CAD information file's line 3 (\"%1\") holds no ROM start address "
                                           "(four hex digits, a multiple of 10) from character 10.")
                                .arg(korvan::lineExcerpt(rom.value(n + 4)));
            return out;
        }
        const int base = korvan::hextoword(baseText);
        const int firstRow = int(rom.size());
        const QString blankBytes = QStringLiteral("00 ").repeated(16);
        rom << baseText + QStringLiteral("  ") + blankBytes;
        for (int a = base + 16; a <= 0xFFF0; a += 16)
            rom << korvan::inttohex4(a) + QStringLiteral("  ") + blankBytes;
        const int rows = int(rom.size()) - firstRow;

        for (int l = 0; l + 1 < code.size(); ++l) {
            const QString& record = code[l];
            const std::optional<korvan::HexRecord> parsed = korvan::HexRecord::read(record, korvan::HexSum::Checked);
            // readObjectLines placed every record: only data records hold
            // bytes (an extended address there is 0, a start address none).
            if (parsed->type() != korvan::HexRecord::DataType)
                continue;
            const int count = parsed->count();
            const int address = parsed->address();
            const int row = firstRow + (address - base) / 16;
            if (count > 0 && (address < base || row >= firstRow + rows)) {
                out.error = QStringLiteral("%1, line %2 (\"%3\"): its address lies outside the ROM from %4 "
                                           "to FFFF.")
                                .arg(objectName(in), QString::number(l + 1), korvan::lineExcerpt(record), baseText);
                return out;
            }
            for (int j = 0; j < count; ++j) {
                const int a = address + j;
                if (a > 0xFFFF) {
                    out.error = QStringLiteral("%1, line %2 (\"%3\"): its bytes run past FFFF.")
                                    .arg(objectName(in), QString::number(l + 1), korvan::lineExcerpt(record));
                    return out;
                }
                rom[firstRow + (a - base) / 16].replace(6 + 3 * (a % 16), 2, korvan::inttohex2(parsed->byte(j)));
            }
        }
        for (int r = firstRow; r < firstRow + rows; ++r)
            for (int j = 0; j < 16; ++j)
                codeSum += korvan::hextobyte(rom[r].mid(6 + 3 * j, 2));
    }

    codeSum &= 0xFFFF;
    int total = codeSum;
    if (maskLoaded)
        total += maskBytes;
    if (addLoaded)
        total += addWords;
    rom[totalLine] = QStringLiteral("KORVAN_TOTAL ") + korvan::inttohex4(total & 0xFFFF);
    rom << QStringLiteral("CHECKSUM ") + korvan::inttohex4(codeSum);
    if (hasBankOneEnd(t, in.bodytype))
        rom << QStringLiteral("BANK 1 END");
    rom << QStringLiteral("BANK 0 END") << QStringLiteral("ROM END") << QStringLiteral("Board SW Version 0000")
        << QStringLiteral("Board HW Version 0000") << QStringLiteral("Board Xilinx Version 0000");

    out.rom = rom;
    out.maskSum = quint16(maskSum & 0xFFFF);
    out.totalSum = quint16(total & 0xFFFF);
    out.codeSum = quint16(codeSum);
    return out;
}

} // namespace rigdesk
