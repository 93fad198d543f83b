#include "emudesk/asm4/backend4.h"

#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/wordrows.h"
#include "emudesk/asmbase/cadinfo.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/treefile.h"

namespace emudesk::asm4 {

namespace {
constexpr int kBankRows = 512;          // rows of one bank (4096 words)
constexpr int kEmbeddedFirstLine = 225; // the row of word address 0x700

[[nodiscard]] std::optional<int> hexField(const QString& text)
{
    if (text.size() != 4 || !korvan::isUpperHexText(text))
        return std::nullopt;
    return korvan::hextoword(text);
}

// The first of the row's eight words that is not word; -1 when all are.
int firstOtherWord(const QString& row, const QString& word)
{
    for (int c = 0; c < kWordsPerRow; ++c)
        if (rowWord(row, c) != word)
            return c;
    return -1;
}

QString cadProblem(const QString& path, const QString& what)
{
    return korvan::shownPath(path) + QStringLiteral("\n ") + what + QStringLiteral("\n please confirm.\n");
}
} // namespace

QStringList trimlisting4bit(const QStringList& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        const QString head = line.mid(6, 11);
        if (head == QLatin1String("****** pass") || head == QString(11, QLatin1Char(' '))) {
            out << line;
            continue;
        }
        QString trimmed = line;
        // Five blanks counted from column 6, not necessarily adjacent, must pass before a '|'
        // counts. Columns 12 up to and including that '|' are then dropped: with the bar at column
        // 30, columns 0 to 11 are followed by column 31 on. A line without such a bar is kept
        // unchanged.
        int blanks = 0;
        for (int i = 6; i < line.size(); ++i) {
            if (blanks < 5) {
                if (line.at(i) == QLatin1Char(' '))
                    ++blanks;
            } else if (line.at(i) == QLatin1Char('|')) {
                trimmed = line.left(12) + line.mid(i + 1);
                break;
            }
        }
        out << trimmed;
    }
    return out;
}

bool fillupperromchip71(QStringList& rows, const korvan::TreeNode* chipOptions)
{
    enum Rule { Keep, Blank, Mirror } rule = Keep;
    // The fourth option decides, and a choice counts as marked when its node has children. The
    // first marked one wins, in the order blank, keep, mirror.
    const korvan::TreeNode* option = chipOptions ? chipOptions->child(3) : nullptr;
    auto marked = [option](int i) {
        const korvan::TreeNode* c = option ? option->child(i) : nullptr;
        return c && c->childCount() > 0;
    };
    // No marked choice among the first three (or no fourth option): the
    // upper 1K is left as the program wrote it, as with the second choice.
    if (marked(0))
        rule = Blank;
    else if (marked(1))
        rule = Keep;
    else if (marked(2))
        rule = Mirror;
    if (rule == Keep || rows.size() < 257)
        return false;
    for (int line = 129; line <= 256; ++line)
        if (firstOtherWord(rows.at(line), QStringLiteral("83FF")) >= 0)
            return true;
    QStringList upper;
    for (int j = 0; j < 128; ++j) {
        const int address = 0x400 + 8 * j;
        if (rule == Blank) {
            const std::uint16_t blank[kWordsPerRow] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
            upper << wordRow(address, blank);
        } else {
            upper << setRowAddress(rows.at(1 + j), address);
        }
    }
    QStringList result = rows.mid(0, 129);
    result << upper << rows.mid(257);
    rows = result;
    return false;
}

Backend4Result buildFourBit(const Backend4Input& in)
{
    Backend4Result r;
    // The flag is only ever turned on here: once an earlier build set it, a shorter CAD file does
    // not clear it.
    r.cadsecondbank = in.cadsecondbank;
    r.assembled = listingSucceeded(in.listing);
    QStringList listing = in.listing;

    if (r.assembled) {
        if (!in.cadLines) {
            // The caller has shown the missing file.
            r.problem = cadProblem(in.cadPath, QStringLiteral("cad information file not read."));
        } else if (in.cadLines->size() > 6) {
            r.cadsecondbank = true;
        }

        // The ROM code table: the program window keeps the lines before the
        // line above its heading; the row list keeps the rows.
        const int h = int(listing.indexOf(QString::fromLatin1(kCodeTableHeading)));
        QStringList rowList;
        bool tableOk = false;
        if (h < 0) {
            if (r.problem.isEmpty())
                r.problem = QStringLiteral("TEMP.LIST\n the ROM code table is missing.\n please confirm.\n");
        } else {
            rowList = listing.mid(h + 1);
            listing = listing.mid(0, std::max(0, h - 1));
            // The last two lines are cut off as not being rows. What is left must be one empty
            // line and kCodeTableRows rows, or the line-to-address arithmetic below would not
            // hold.
            if (rowList.size() >= 2)
                rowList = rowList.mid(0, rowList.size() - 2);
            tableOk = rowList.size() == 1 + kCodeTableRows && rowList.first().isEmpty();
            for (int i = 1; tableOk && i < rowList.size(); ++i)
                tableOk = isWordRow(rowList.at(i));
            if (!tableOk && r.problem.isEmpty())
                r.problem = QStringLiteral("TEMP.LIST\n the ROM code table is damaged.\n please confirm.\n");
        }
        // The whole image, before any cut, check or merge.
        if (tableOk)
            r.cad4bitLines = rowList;

        std::optional<int> romRows;
        std::optional<int> bankFirst, bankLast;
        if (r.problem.isEmpty()) {
            // An unread CAD file has already set problem, so cadLines holds a value here. The size
            // is in words: 2048 gives 256 rows, and less than one row or more than the whole table
            // is refused.
            const auto words = cadRomWords(*in.cadLines);
            if (!words || *words / 8 < 1 || *words / 8 > kCodeTableRows)
                r.problem = cadProblem(in.cadPath, QStringLiteral("line 4 holds no ROM size."));
            else
                romRows = *words / 8;
            if (r.problem.isEmpty() && r.cadsecondbank) {
                const QStringList& cad = *in.cadLines;
                const auto first = cad.size() > 6 ? hexField(cad.at(6).mid(9, 4)) : std::nullopt;
                const auto last = cad.size() > 7 ? hexField(cad.at(7).mid(7, 4)) : std::nullopt;
                if (!first || !last)
                    r.problem = cadProblem(in.cadPath, QStringLiteral("lines 6 and 7 hold no second bank."));
                else {
                    // Addresses become row numbers within the second bank: 0x1000 / 8 - 512 = 0
                    // and 0x17FF / 8 - 512 = 255. The test below keeps both in order within 0 to
                    // 511, and holds the first bank to 512 rows so the two cannot overlap.
                    bankFirst = *first / 8 - kBankRows;
                    bankLast = *last / 8 - kBankRows;
                    if (*bankFirst < 0 || *bankLast < *bankFirst || *bankLast >= kBankRows || *romRows > kBankRows)
                        r.problem = cadProblem(in.cadPath, QStringLiteral("the second bank lies outside 0x1000 to 0x1FFF."));
                }
            }
        }

        if (r.problem.isEmpty()) {
            const int rr = *romRows;
            r.abank = rowList.mid(0, rr + 1);
            r.leftbank = QStringList{rowList.first()} + rowList.mid(rr + 1);
            r.bbank = rowList.mid(kBankRows + 1);
            rowList = rowList.mid(0, rr + 1);
            if (r.cadsecondbank) {
                const int s = *bankFirst;
                const int e = *bankLast;
                const int n = int(r.leftbank.size());
                for (int k = 0; k < e - s + 1; ++k)
                    r.leftbank.removeAt(n - kBankRows + s);
                r.bbank = r.bbank.mid(s, e - s + 1);
                rowList << r.bbank;
            }

            // ROM-size check: every word beyond the ROM holds the fill word.
            const QString fill = fillWordText(in.chiptype, in.flag83fftext);
            for (int i = 1; i < r.leftbank.size(); ++i) {
                if (firstOtherWord(r.leftbank.at(i), fill) >= 0) {
                    r.boxes << kOutOfRomText;
                    r.outOfRom = true;
                    break;
                }
            }

            // The embedded touch-pad program owns 0x700 up and the words
            // 0002 and 0003; each test runs only while none has failed.
            if (in.embeddedincluded) {
                const QString free = QStringLiteral("83FF");
                for (int i = kEmbeddedFirstLine; i < rowList.size() && !r.embeddedError; ++i) {
                    if (firstOtherWord(rowList.at(i), free) >= 0) {
                        r.boxes << kEmbeddedAreaText;
                        r.embeddedError = true;
                    }
                }
                for (int word : {2, 3}) {
                    if (!r.embeddedError && rowWord(rowList.value(1), word) != free) {
                        r.boxes << kEmbeddedPositionText;
                        r.embeddedError = true;
                    }
                }
                if (!r.embeddedError) {
                    // The merge reads embeddedLines at the line numbers of rowList, so a shorter
                    // list would be read past its end.
                    if (in.embeddedLines.size() < rowList.size()) {
                        r.problem = QStringLiteral("embedded object\n is shorter than the program's rows.\n please confirm.\n");
                    } else {
                        rowList[1] = setRowWord(setRowWord(rowList.at(1), 2, QStringLiteral("CFD0")), 3,
                                                QStringLiteral("CFD1"));
                        for (int i = kEmbeddedFirstLine; i < rowList.size(); ++i)
                            rowList[i] = rowList.at(i).left(7) + in.embeddedLines.at(i).mid(7);
                    }
                }
            }

            // Skipped after a failed size check so that the same box is not listed twice. It
            // follows the merge and so works on the merged rows.
            if (in.chiptype == 71 && !r.outOfRom && fillupperromchip71(rowList, in.chipOptions)) {
                r.boxes << kOutOfRomText;
                r.outOfRom = true;
            }
            if (r.built())
                r.objectLines = rowList;
        }
    }
    // Reached on failure too: a listing that did not assemble, or has no code table heading, is
    // trimmed whole.
    r.programListing = trimlisting4bit(listing);
    return r;
}

} // namespace emudesk::asm4
