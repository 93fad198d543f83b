/*
 * Takes a ROM text apart into the option list and the object listing it was built from, and puts
 * them into windows, files or the chip's trees. The window's commands load a text into
 * cadromeditbox; splitShownRom gathers the selected chip's keys, option items, CAD information and
 * option template, and splitRomText checks the text against them. A split that passes goes to the
 * option and object lists by takeSplit, or by putRomToSystem into files, markers and keys as one
 * change. Saving and putting the object share savedobjfilename, so a later put can send the last
 * saved file again. Reading and checking come before the lists change, so a refused text leaves
 * both lists as they were.
 */
#include "rigdesk/builders/romtooptandobj.h"

#include "rigdesk/builders/conversionhost.h"
#include "rigdesk/builders/objandrom.h"
#include "rigdesk/builders/optiontoitem.h"
#include "rigdesk/state/chipkeys.h"
#include "chip/romtext/objectlines.h"
#include "chip/romtext/romrows.h"
#include "shared/otpimage.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QFileInfo>

#include <algorithm>

namespace rigdesk {

namespace {

// The blank at the end belongs to the key: the values are cut out by the key's size, so without it
// they would start one character early.
const QString kMaskByteKey = QStringLiteral("KORVAN_BYTE ");
const QString kMaskSumKey = QStringLiteral("KORVAN_SUM ");
const QString kTotalKey = QStringLiteral("KORVAN_TOTAL ");
const QString kCadTitleEnd = QStringLiteral(" CAD INFORMATION");

// "Line N of the ROM text, "...", what."
QString lineError(const QStringList& rom, int index, const QString& what)
{
    // The index counts from 0. value() gives an empty text for an index past the end, so a fault
    // found there can still be told.
    return korvan::lineFault(QStringLiteral("ROM text"), index, rom.value(index), what);
}

QString cutShort(const QStringList& rom, const QString& missing)
{
    // The size of the list is also the number of its last line, counted from 1, which is how the
    // user counts.
    return QStringLiteral("The ROM text ends at line %1 without %2: it is cut short.").arg(rom.size()).arg(missing);
}

// The four hex digits after a key ("KORVAN_SUM 078C"), -1 when the line is
// not the key and four hex digits (either case; blanks after them taken).
int keyedWord(const QString& line, const QString& key)
{
    // Cut before the key is checked, which does no harm: the rest is used only once startsWith has
    // held and it is four characters long.
    const QString rest = withoutTrailingBlanks(line.mid(key.size()));
    if (!line.startsWith(key) || rest.size() != 4)
        return -1;
    return korvan::checkedHexValue(rest, 0, 4);
}

// The chip a CAD title line names ("KA06 CAD INFORMATION" -> "KA06").
QString cadChip(const QString& title)
{
    // Empty when the title does not end as a CAD title does. The caller then speaks of "another
    // chip" instead of a name.
    const QString t = withoutTrailingBlanks(title);
    return t.endsWith(kCadTitleEnd) ? t.left(t.size() - kCadTitleEnd.size()) : QString();
}

// The word row in the object's form: "@", the address, the eight words, in
// upper case.
QString wordObjectLine(int address, const WordRow& row)
{
    // Address 0010 gives "@0010", then two blanks and four digits for each word. The caller drops
    // the "@" for the chips whose object lines have none.
    QString out = QStringLiteral("@") + korvan::inttohex4(address);
    for (int w : row.words)
        out += QStringLiteral("  ") + korvan::inttohex4(w);
    return out;
}

} // namespace

// The object lines of an image that starts at base and has had no byte set; splitRomText fills the
// same kind of image from the code rows.
QStringList blankObjectImage(int base)
{
    return korvan::OtpImage(base).lines();
}

// Works from its input alone and shows no box; the caller tells the error. Checks run in the order
// of the text except for the sums, which need the code rows and so come last. The first fault ends
// the reading. The lists are filled at the very end, but objectImage may already be set when a sum
// is refused, so callers look at ok() before anything else.
RomSplitResult splitRomText(const RomSplitInput& in)
{
    RomSplitResult out;
    const QStringList& rom = in.rom;
    const int t = in.chipType;
    // Returns a copy of the result with its error set, so "return refuse(...)" ends the split with
    // the lists still empty.
    auto refuse = [&out](const QString& why) {
        out.error = why;
        return out;
    };
    const QString selected = QStringLiteral("%1 (chip type %2)").arg(in.chipName).arg(t);

    // The option text: every line before the mask lines.
    int b = -1;
    // The first mask line ends the option text, and its index b is the anchor: the sum, the total
    // and the CAD lines are found by their distance from it.
    for (int i = 0; i < rom.size() && b < 0; ++i)
        if (rom.at(i).startsWith(kMaskByteKey))
            b = i;
    if (b < 0)
        return refuse(QStringLiteral("The ROM text has no \"KORVAN_BYTE \" line after its option lines: it is not "
                                     "a ROM text that \"OBJ And OPT To ROM\" writes."));
    // "NOT FOUND" is taken as well as the 16 digits. The bytes go no further than this check of
    // their form; the total below is checked with the sum line's value.
    const QString maskBytes = withoutTrailingBlanks(rom.at(b).mid(kMaskByteKey.size()));
    if (maskBytes != QLatin1String("NOT FOUND")
        && (maskBytes.size() != 16 || !korvan::isHexText(maskBytes)))
        return refuse(lineError(rom, b, QStringLiteral("holds no eight mask-option bytes (16 hex digits)")));
    // With this passed, lines b + 1 and b + 2 exist, so the two at() calls below stay inside the
    // list.
    if (b + 2 >= rom.size())
        return refuse(cutShort(rom, QStringLiteral("its \"KORVAN_SUM \" and \"KORVAN_TOTAL \" lines")));
    const int maskSum = keyedWord(rom.at(b + 1), kMaskSumKey);
    if (maskSum < 0)
        return refuse(lineError(rom, b + 1, QStringLiteral("is not \"KORVAN_SUM \" and four hex digits")));
    const int total = keyedWord(rom.at(b + 2), kTotalKey);
    if (total < 0)
        return refuse(lineError(rom, b + 2, QStringLiteral("is not \"KORVAN_TOTAL \" and four hex digits")));

    // The chip: the CAD information lines (its title, body and ROM) must be
    // the selected chip's.
    const QString romChip = cadChip(rom.value(b + 3));
    const QString madeFor = romChip.isEmpty() ? QStringLiteral("another chip") : romChip;
    // The CAD file's last line is not in the ROM text. With b = 60 and five CAD lines, four are
    // compared, at 63 to 66, and the code rows start at 67. The max keeps an empty CAD file from
    // giving -1.
    const int cadLines = std::max(0, int(in.cadInfo.size()) - 1);
    for (int j = 0; j < cadLines; ++j) {
        const int i = b + 3 + j;
        if (i >= rom.size())
            return refuse(cutShort(rom, QStringLiteral("the CAD information of %1").arg(selected)));
        // Blanks at the line ends are left out on both sides, so a text that lost or gained them
        // in an editor still matches.
        if (withoutTrailingBlanks(rom.at(i)) != withoutTrailingBlanks(in.cadInfo.at(j)))
            return refuse(lineError(rom, i, QStringLiteral("is not line %1 of the CAD information of the selected chip "
                                                           "%2 (\"%3\"): the ROM text was made for %4, not for %5")
                                                .arg(j + 1)
                                                .arg(in.chipName, korvan::lineExcerpt(in.cadInfo.at(j)), madeFor,
                                                    in.chipName)));
    }
    // Its option lines, laid out as the chip's option template: the ROM text
    // left out the option text's last line, the template's last line.
    QStringList opt = rom.mid(0, b);
    opt << in.optionTemplate.value(in.optionTemplate.size() - 1);
    // Put in before the layout is checked, so a text of older make without this line is held
    // against the template with the line in its place.
    insertMissingTransistorLine(opt, t, in.optionTemplate);
    if (const LayoutFault layout = optionLayoutFault(opt, in.optionTemplate); !layout.ok())
        return refuse(lineError(rom, layout.line, layout.why
                + QStringLiteral(": the ROM text was made for %1, not for the selected chip %2, or its option lines "
                                 "are not whole")
                      .arg(romChip.isEmpty() ? QStringLiteral("another chip") : QStringLiteral("another chip (its CAD "
                                                                                                 "information names %1)")
                                                                                     .arg(romChip),
                          selected)));
    // Each option line names a choice the chip's option tree has.
    if (const OptionReading reading = readOptionChoices(opt, t, in.optionItems); !reading.ok())
        return refuse(lineError(rom, reading.line, reading.why));

    // The CAD information file's lines but its last, then the code rows up
    // to the "CHECKSUM " line, then the closing lines.
    const int first = b + 3 + cadLines;
    // The search starts after the CAD lines, so an option or CAD line that begins with the same
    // word cannot be taken for the end of the code.
    int checksumLine = -1;
    for (int i = first; i < rom.size() && checksumLine < 0; ++i)
        if (rom.at(i).startsWith(kChecksumKey))
            checksumLine = i;
    if (checksumLine < 0)
        return refuse(cutShort(rom, QStringLiteral("its \"CHECKSUM \" line and the closing lines after it")));
    // Kept until the code rows are summed; the comparison stands after both body branches.
    const int checksum = keyedWord(rom.at(checksumLine), kChecksumKey);
    if (checksum < 0)
        return refuse(lineError(rom, checksumLine, QStringLiteral("is not \"CHECKSUM \" and four hex digits")));
    // These closing lines must match whole. The version lines after them are held only to their
    // beginnings, since the versions themselves differ from text to text.
    QStringList tail;
    if (hasBankOneEnd(t, in.bodytype))
        tail << QStringLiteral("BANK 1 END");
    tail << QStringLiteral("BANK 0 END") << QStringLiteral("ROM END");
    const QStringList versions = {QStringLiteral("Board SW Version "), QStringLiteral("Board HW Version "),
        QStringLiteral("Board Xilinx Version ")};
    // Walks the closing lines in order. With the checksum at 100 and no "BANK 1 END", 101 and 102
    // are the ends, 103 to 105 the versions, and 106 is the first line that must be blank.
    int at = checksumLine + 1;
    for (const QString& line : std::as_const(tail)) {
        if (at >= rom.size())
            return refuse(cutShort(rom, QStringLiteral("its line \"%1\"").arg(line)));
        if (withoutTrailingBlanks(rom.at(at)) != line)
            return refuse(lineError(rom, at, QStringLiteral("stands where \"%1\" belongs").arg(line)));
        ++at;
    }
    for (const QString& key : versions) {
        if (at >= rom.size())
            return refuse(cutShort(rom, QStringLiteral("its line \"%1...\"").arg(key)));
        if (!rom.at(at).startsWith(key))
            return refuse(lineError(rom, at, QStringLiteral("stands where \"%1...\" belongs").arg(key)));
        ++at;
    }
    // Blank lines at the end are taken; anything else there means the text was added to or joined
    // with another.
    for (; at < rom.size(); ++at)
        if (!rom.at(at).trimmed().isEmpty())
            return refuse(lineError(rom, at, QStringLiteral("stands after the ROM text's last line")));

    // Summed without a mask until the end. For byte rows the most is 65536 bytes of 255, 16711680,
    // which an int holds easily.
    int sum = 0;
    QStringList obj;
    // Body type 1 has rows of sixteen bytes and becomes an image of records; the other types have
    // rows of eight words and go back to object lines one for one.
    if (in.bodytype != 1) {
        // Word rows from address 0000; from the 513th on they are labelled
        // 800 lower than the object line they came from, which gets its
        // address back here. The rows are taken in either case and with
        // blanks after them, and written in the object's own form.
        if (in.bodytype == 2)
            obj << QString();
        // The walk is told the CAD file's ROM size in words and then the row addresses in turn. It
        // answers with the reason when an address does not fit, and end() tells when the rows stop
        // too soon.
        WordRowWalk walk(cadRomWords(in.cadInfo));
        for (int i = first; i < checksumLine; ++i) {
            const int index = i - first;
            const std::optional<WordRow> row = readWordRow(rom.at(i));
            if (!row)
                return refuse(lineError(rom, i, QStringLiteral("is not a code row (four hex digits of the address "
                                                               "and eight words of four hex digits)")));
            // The row's place in the text decides, not its label: at index 511 a row labelled 1000
            // keeps it, at index 512 the same label becomes 1800.
            const int address = index >= 512 ? row->address + 0x800 : row->address;
            // Checked on the corrected address, so rows lost or swapped in the second part are
            // found too. A row is summed and kept only after this.
            if (const QString why = walk.next(address); !why.isEmpty())
                return refuse(lineError(rom, i, why));
            sum += row->sum();
            const QString line = wordObjectLine(address, *row);
            // Type 2 objects start with an empty line and keep the "@" before the address; the
            // others have neither, so the first character is cut off.
            obj << (in.bodytype == 2 ? line : line.mid(1));
        }
        // Missing rows at the end break no address, so only this finds them. The fault is told at
        // the checksum line, where the next row should have stood.
        if (const QString why = walk.end(); !why.isEmpty())
            return refuse(lineError(rom, checksumLine, QStringLiteral("ends the code too early: ") + why));
    } else {
        // A sub-body chip starts at its mother ROM, any other at the address in the third CAD line
        // from character 10. A CAD file with fewer lines gives an empty text, which is refused
        // below.
        QString baseText = withoutTrailingBlanks(in.subbody ? in.motherrom : in.cadInfo.value(2).mid(9));
        // The size is tested first, so that exactly four characters are read: "E00" and "0E000"
        // are refused rather than read as some other address.
        if (baseText.size() != 4 || korvan::checkedHexValue(baseText, 0, 4) < 0) {
            return refuse(in.subbody
                    ? QStringLiteral("The chip's \"motherrom\" value \"%1\" is not a four-digit hex address.")
                          .arg(baseText)
                    : QStringLiteral("Line 3 of the CAD information file, \"%1\", holds no four-digit hex ROM start "
                                     "address from character 10.")
                          .arg(korvan::lineExcerpt(in.cadInfo.value(2))));
        }
        const int base = korvan::checkedHexValue(baseText, 0, 4);
        // One row for every 16 addresses from the base to FFFF, in order;
        // their bytes fill the image's records one after the other.
        korvan::OtpImage image(base);
        // The place of the next byte in the image, kept from row to row because rows and records
        // do not line up. With records of 24, the first row fills 0 to 15 of record 0, the second
        // row's first eight bytes fill 16 to 23, and its ninth opens record 1.
        int record = 0;
        int position = 0;
        const int rows = checksumLine - first;
        for (int li = 0; li < rows; ++li) {
            const int i = first + li;
            // The address the row must have by its place: base E000 and li = 2 give E020. From
            // E000 on there is room for 512 rows, so li = 512 gives 10000 and is refused.
            const int address = base + 16 * li;
            if (address > 0xFFFF)
                return refuse(lineError(rom, i, QStringLiteral("is a code row past address FFFF (the ROM runs "
                                                               "from %1): the text holds more code bytes than "
                                                               "the ROM takes")
                                                    .arg(baseText)));
            const std::optional<ByteRow> row = readByteRow(rom.at(i));
            if (!row)
                return refuse(lineError(rom, i, QStringLiteral("is not a code row (four hex digits of the address, "
                                                               "two blanks and sixteen bytes of two hex digits)")));
            // The row's own address only confirms its place; the bytes are stored by counting.
            // Without this check one lost row would shift all the code after it.
            if (row->address != address)
                return refuse(lineError(rom, i, QStringLiteral("is not the code row of address %1: a row is "
                                                               "missing, extra or out of order, or the text is "
                                                               "not laid out as the chip's ROM from %2 on")
                                                    .arg(korvan::inttohex4(address), baseText)));
            for (int j = 0; j < 16; ++j) {
                const int value = row->bytes[std::size_t(j)];
                sum += value;
                // Records take as many bytes as their count says (24, or
                // the filler's 16 or 8).
                while (record < image.recordCount() && position >= image.record(record).count()) {
                    // Goes round again for a record that holds no bytes. Past the last record the
                    // loop stops, and setByte below does the refusing.
                    ++record;
                    position = 0;
                }
                // The address check above looks at the row's first byte only. A base such as E008
                // gives a last row at FFF8, of which just eight bytes lie up to FFFF.
                if (!image.setByte(record, position, quint8(value)))
                    return refuse(lineError(rom, i, QStringLiteral("holds more code bytes than the addresses "
                                                                   "from %1 to FFFF take")
                                                        .arg(baseText)));
                ++position;
            }
        }
        // This is the first address without a row: from E000, 511 rows leave FFF0 and are refused,
        // 512 give 10000 and pass. A text with no rows at all is refused here too.
        if (base + 16 * rows <= 0xFFFF)
            return refuse(lineError(rom, checksumLine, QStringLiteral("stands where the code row of address %1 "
                                                                      "belongs: the code rows end early")
                                                           .arg(korvan::inttohex4(base + 16 * rows))));
        obj = image.lines();
        // Tells the callers that the object is a whole image, which they also write to
        // kTempTransformPath.
        out.objectImage = true;
    }
    // The text holds the sum in four hex digits, so only the low 16 bits count: 12345 is compared
    // as 2345.
    sum &= 0xFFFF;
    if (sum != checksum)
        return refuse(lineError(rom, checksumLine, QStringLiteral("does not match the code rows, which sum to %1")
                                                       .arg(korvan::inttohex4(sum))));
    // The addition wraps in the same way: a code sum of FF00 and a mask sum of 078C give 068C, not
    // 1068C.
    if (total != ((sum + maskSum) & 0xFFFF))
        return refuse(lineError(rom, b + 2, QStringLiteral("is not the code sum %1 and the mask-option sum %2 "
                                                           "added (%3)")
                                                .arg(korvan::inttohex4(sum), korvan::inttohex4(maskSum),
                                                    korvan::inttohex4((sum + maskSum) & 0xFFFF))));
    // Not the ROM text's own lines alone: the template's last line, and a transistor line that was
    // missing, are in the list by now.
    out.options = opt;
    out.object = obj;
    return out;
}

RomToOptAndObj::RomToOptAndObj(ConversionHost& host) : m_host(host) {}

QString RomToOptAndObj::caption() const
{
    const korvan::TreeNode* chip = m_host.selectedchipnode();
    return QStringLiteral("ROM To OPT And OBJ For  ") + (chip ? chip->text() : QString());
}

void RomToOptAndObj::notify()
{
    // The callback may be unset, as when no window listens; the lists are then changed without
    // anyone being told.
    if (changed)
        changed();
}

// False means the user has been told already. Callers read into a list of their own and take it
// over only on true, so a refused file leaves the window's lists alone.
bool RomToOptAndObj::readUserFile(const QString& path, korvan::UserTextKind kind, QStringList& lines)
{
    korvan::Prompter& p = m_host.prompter();
    const korvan::UserTextRead r = korvan::readUserText(path, kind, lines);
    if (r.outcome == korvan::UserTextRead::Missing) {
        korvan::prompts::fileNotFound(p, path);
        return false;
    }
    if (r.outcome == korvan::UserTextRead::Refused) {
        const QString caption = kind == korvan::UserTextKind::RomText      ? kRomTextErrorCaption
                                : kind == korvan::UserTextKind::OptionFile ? kOptionFileErrorCaption
                                                                           : kObjectFileErrorCaption;
        p.messageBox(korvan::Prompter::Warning, caption,
            korvan::shownPath(path) + QLatin1Char('\n') + r.error + QStringLiteral("\nThe file is not loaded."),
            korvan::Prompter::Ok);
        return false;
    }
    return true;
}

// For the chip's own files. An empty file name in the keys leaves a path that names only the
// folder, which isFile() turns down. A file that is there but cannot be read is told as not found
// as well.
bool RomToOptAndObj::readChipFile(const QString& path, QStringList& lines)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || !korvan::readTextLines(path, lines)) {
        korvan::prompts::fileNotFound(m_host.prompter(), path);
        return false;
    }
    return true;
}

QString RomToOptAndObj::dialogfolder()
{
    return chipdialogfolder(m_host.selectedchipnode());
}

QString RomToOptAndObj::openromdialog()
{
    return m_host.prompter().openFileName(
        QStringLiteral("Open"), dialogfolder(), QStringLiteral("ROM Files(*.rom);;All Files(*.*)"));
}

void RomToOptAndObj::menuromfileClick()
{
    const QString path = openromdialog();
    if (path.isEmpty())
        return;
    QStringList lines;
    if (!readUserFile(path, korvan::UserTextKind::RomText, lines))
        return;
    page = RomPage;
    cadromeditbox = lines;
    romfilename = path;
    m_romshown = path;
    // The option and object lists came from the ROM text shown before; left standing, they could
    // be saved or put to the system as if they were this one's.
    cadopteditbox.clear();
    cadobjeditbox.clear();
    notify();
}

// Gives the path of the text now shown, or an empty one when the dialog was cancelled or the file
// refused. It loads as menuromfileClick does but leaves romfilename as it was.
QString RomToOptAndObj::loadRomForDownload()
{
    const QString path = openromdialog();
    if (path.isEmpty())
        return QString();
    QStringList lines;
    if (!readUserFile(path, korvan::UserTextKind::RomText, lines))
        return QString();
    page = RomPage;
    cadromeditbox = lines;
    m_romshown = path;
    cadopteditbox.clear();
    cadobjeditbox.clear();
    notify();
    return path;
}

// Makes the lines fit the chip: the template is read, a missing transistor line is put into lines,
// and the layout and choices are checked. On false the lines may already be altered, so the caller
// drops them.
bool RomToOptAndObj::takeOptionList(const QString& path, QStringList& lines)
{
    const korvan::TreeNode* chip = m_host.selectedchipnode();
    const int t = m_host.chiptype().toInt();
    const QString templatePath = korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\')
        + korvan::keyValue(chip, QStringLiteral("optioncad"));
    QStringList optionTemplate;
    if (!readChipFile(korvan::localPath(templatePath), optionTemplate))
        return false;
    insertMissingTransistorLine(lines, t, optionTemplate);
    const QString fault = optionListFault(
        lines, t, optionTemplate, optionItems(m_host.selectedoptionnode()), QStringLiteral("option file"));
    if (!fault.isEmpty()) {
        m_host.prompter().messageBox(korvan::Prompter::Warning, kOptionFileErrorCaption,
            korvan::shownPath(path) + QLatin1Char('\n') + fault + QStringLiteral("\nThe file is not loaded."),
            korvan::Prompter::Ok);
        return false;
    }
    return true;
}

bool RomToOptAndObj::loadOptionList(const QString& path)
{
    QStringList lines;
    if (!readUserFile(path, korvan::UserTextKind::OptionFile, lines) || !takeOptionList(path, lines))
        return false;
    page = MapPage;
    cadopteditbox = lines;
    notify();
    return true;
}

void RomToOptAndObj::menuloadoptionfileClick()
{
    const QString path = m_host.prompter().openFileName(
        QStringLiteral("Open"), dialogfolder(), QStringLiteral("OPT Files(*.opt);;All Files(*.*)"));
    // Copied before the load, because loadOptionList replaces both and a put that fails below has
    // to bring them back.
    const QStringList listWas = cadopteditbox;
    const Page pageWas = page;
    if (path.isEmpty() || !loadOptionList(path))
        return;
    if (puttosystemrequest) {
        puttosystemrequest = 0;
        // Put to the system whole or not at all: a put that cannot be saved
        // leaves the option list as it showed before too.
        if (!runOptionToItemOption(m_host, cadopteditbox, OptionListSource::RomToOpt)) {
            cadopteditbox = listWas;
            page = pageWas;
            notify();
        }
    }
}

void RomToOptAndObj::menuloadobjfileClick()
{
    const QString path = m_host.prompter().openFileName(
        QStringLiteral("Open"), dialogfolder(), QStringLiteral("OBJ Files(*.obj);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    // Taken as every object is: whole lines of the chip's body, in the
    // suite's own form.
    const bool eightBit = korvan::keyValue(m_host.selectedchipnode(), QStringLiteral("bodytype")) == QLatin1String("1");
    const ObjectFile object = readObjectFile(path, eightBit);
    // Told first because a missing file is not ok() either and would otherwise get the box for a
    // damaged object.
    if (object.outcome == ObjectFile::Missing) {
        korvan::prompts::fileNotFound(m_host.prompter(), path);
        return;
    }
    if (!object.ok()) {
        m_host.prompter().messageBox(korvan::Prompter::Warning, kObjectFileErrorCaption,
            object.fault + QStringLiteral("\nThe file is not loaded."), korvan::Prompter::Ok);
        return;
    }
    page = MapPage;
    cadobjeditbox = object.lines;
    notify();
}

void RomToOptAndObj::menugenerateoptandobjClick()
{
    // Cleared before anything can go wrong, so that each early way out counts as a failed
    // generate; takeSplit sets it again at its end.
    m_lastGenerateOk = false;
    if (cadromeditbox.isEmpty()) {
        m_host.prompter().showMessage(romListEmptyText());
        return;
    }
    if (const std::optional<RomSplitResult> r = splitShownRom())
        (void)takeSplit(*r); // a refused split is told in a box
}

QString RomToOptAndObj::romListEmptyText() const
{
    // The file the user loaded is named: it holds no line.
    if (m_romshown.isEmpty())
        return kRomListEmpty;
    return kRomListEmpty + QStringLiteral("\n") + korvan::shownPath(m_romshown) + QStringLiteral(" holds no line.");
}

// Collects what splitRomText needs and tells any failure itself, so an empty result asks nothing
// more of the caller. On success it does not call notify(): the lists are not filled yet, and the
// caller notifies once they are.
std::optional<RomSplitResult> RomToOptAndObj::splitShownRom()
{
    korvan::Prompter& p = m_host.prompter();
    const korvan::TreeNode* chip = m_host.selectedchipnode();
    const QString emulatorpath = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    const QString confirmid = korvan::keyValue(chip, QStringLiteral("confirmid"));
    // Keeps the host's chip type in step with the one used for the split, since the option list is
    // later checked and put with the host's.
    if (korvan::readKey(chip, QStringLiteral("confirmid")))
        m_host.setChiptype(confirmid);

    RomSplitInput in;
    in.rom = cadromeditbox;
    in.chipType = confirmid.toInt();
    in.bodytype = korvan::keyValue(chip, QStringLiteral("bodytype")).toInt();
    in.subbody = korvan::keyValue(chip, QStringLiteral("subbody"), QStringLiteral("false")) == QLatin1String("true");
    in.motherrom = korvan::keyValue(chip, QStringLiteral("motherrom"));
    in.chipName = chip ? chip->text() : QString();
    // A ROM text is taken back only for options that were read: a refused
    // option tree cannot tell the text's options.
    const ChipOptions options = m_host.chipOptions();
    if (!options.refusal().isEmpty()) {
        p.messageBox(korvan::Prompter::Warning, kRomTextErrorCaption,
            optionsRefusedText(options.refusal()) + QStringLiteral("Nothing was taken from the ROM text."), korvan::Prompter::Ok);
        notify();
        return std::nullopt;
    }
    in.optionItems = optionItems(options.node());

    // Without the chip's option template and CAD information file the ROM
    // text cannot be told to be the chip's: the missing file is told, and
    // nothing is taken.
    const QString optionCadPath =
        emulatorpath + QLatin1Char('\\') + korvan::keyValue(chip, QStringLiteral("optioncad"));
    const QString cadPath = emulatorpath + QLatin1Char('\\') + korvan::keyValue(chip, QStringLiteral("cadfile"));
    // The second file is not tried when the first fails, so the user gets one box even if both are
    // missing.
    if (!readChipFile(korvan::localPath(cadPath), in.cadInfo)
        || !readChipFile(korvan::localPath(optionCadPath), in.optionTemplate)) {
        notify();
        return std::nullopt;
    }
    // Set before the split, so a refused text also leaves the window on this page, with the lists
    // it had.
    page = MapPage;

    RomSplitResult r = splitRomText(in);
    if (!r.ok()) {
        p.messageBox(korvan::Prompter::Warning, kRomTextErrorCaption,
            (m_romshown.isEmpty() ? QString() : korvan::shownPath(m_romshown) + QStringLiteral("\n")) + r.error
                + QStringLiteral("\nNothing was taken from the ROM text."),
            korvan::Prompter::Ok);
        notify();
        return std::nullopt;
    }
    return r;
}

bool RomToOptAndObj::takeSplit(const RomSplitResult& r)
{
    // The image file is written before the lists are taken over: if it cannot be written, the
    // window keeps the old lists and the generate counts as failed.
    if (r.objectImage) {
        QString error;
        if (!korvan::writeTextLines(korvan::localPath(kTempTransformPath), r.object, &error)) {
            korvan::prompts::saveFailed(m_host.prompter(), error);
            notify();
            return false;
        }
    }
    cadopteditbox = r.options;
    cadobjeditbox = r.object;
    m_lastGenerateOk = true;
    notify();
    return true;
}

QString RomToOptAndObj::proposedName(const QString& extension)
{
    // Without a loaded ROM text there is no name to build on, so the dialog gets only the folder
    // to open in.
    if (m_romshown.isEmpty())
        return dialogfolder();
    return korvan::outputPath(m_romshown, extension);
}

void RomToOptAndObj::menusaveasoptClick()
{
    korvan::Prompter& p = m_host.prompter();
    if (cadopteditbox.isEmpty()) {
        p.showMessage(kOptListEmptyForSave);
        return;
    }
    const korvan::ChosenPath path = p.chooseSaveFile(
        QStringLiteral("Save As"), proposedName(QStringLiteral(".opt")), QStringLiteral("OPT File(*.opt);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!korvan::writeTextLines(path, cadopteditbox, &error))
        korvan::prompts::saveFailed(p, error);
}

korvan::ChosenPath RomToOptAndObj::chooseObjPath()
{
    return m_host.prompter().chooseSaveFile(
        QStringLiteral("Save As"), proposedName(QStringLiteral(".obj")), QStringLiteral("OBJ File(*.obj);;All Files(*.*)"));
}

void RomToOptAndObj::menusaveasobjClick()
{
    korvan::Prompter& p = m_host.prompter();
    // The two flags say different things: objsaveflag that there was an object and the dialog was
    // reached, even if then cancelled; m_objsavednow that this command wrote the file.
    objsaveflag = false;
    m_objsavednow = false;
    if (cadobjeditbox.isEmpty()) {
        p.showMessage(kObjListEmpty);
        return;
    }
    objsaveflag = true;
    const korvan::ChosenPath path = chooseObjPath();
    if (path.isEmpty())
        return;
    QString error;
    if (!korvan::writeTextLines(path, cadobjeditbox, &error)) {
        korvan::prompts::saveFailed(p, error);
        return;
    }
    // Remembered beyond this command: objtobodycode falls back on it when its own dialog is
    // cancelled.
    savedobjfilename = path.path();
    m_objsavednow = true;
}

void RomToOptAndObj::menuobjtobodycodeClick()
{
    (void)objtobodycode(); // the command tells its own failure
}

namespace {
// The chip's key that names its body download.
QString bodyKey(const korvan::TreeNode* chip)
{
    return korvan::keyValue(chip, QStringLiteral("bodytype")) == QLatin1String("1") ? QStringLiteral("bodyload")
                                                                                   : QStringLiteral("body4load");
}

} // namespace

// True only when a new object file was saved and the chip's key names it. Sending the earlier file
// again after a cancelled dialog returns false, although the download window does get that body.
bool RomToOptAndObj::objtobodycode()
{
    korvan::Prompter& p = m_host.prompter();
    objsaveflag = false;
    m_objsavednow = false;
    if (cadobjeditbox.isEmpty()) {
        p.showMessage(kObjListEmpty);
        return false;
    }
    objsaveflag = true;
    const korvan::ChosenPath path = chooseObjPath();
    const bool eightBit = bodyKey(m_host.selectedchipnode()) == QLatin1String("bodyload");
    if (path.isEmpty()) {
        if (savedobjfilename.isEmpty()) {
            // Nothing has been saved since the program started: nothing to put.
            p.showMessage(QStringLiteral("No OBJ file has been saved yet: save the OBJ file to put it to the system."));
            return false;
        }
        // The file saved before goes to the download window again, as the
        // chip's body already names it.
        QStringList lines;
        // Read from the disk, not taken from the list in the window, which may hold another object
        // by now.
        if (readUserFile(savedobjfilename, korvan::UserTextKind::ObjectFile, lines))
            m_host.putBodyCode(m_host.downloadCaption() + savedobjfilename, lines, eightBit);
        return false;
    }
    // Done before the old key value is kept below, so a restore goes back to the value as reloaded
    // and not to an outdated one.
    m_host.reloadselectedfilekeys();
    // The object's file and the chip's key naming it as one change: one
    // that cannot be saved writes neither, and the download window keeps
    // what it showed.
    korvan::TreeNode* chip = m_host.selectedchipnode();
    const QString key = bodyKey(chip);
    const KeyValueWas keyWas(chip, key);
    if (chip)
        korvan::writeKey(chip, key, path.path());
    if (!m_host.saveSelectionTree(QStringLiteral("OBJ to Body Code was not done: the object file is not saved, and "
                                                 "the chip's body download names the file it named before."),
            {korvan::FileBytes{path.path(), korvan::joinLinesCrlf(cadobjeditbox), path}})) {
        // The key was changed in memory before the save; left so, it would name a file that was
        // not written. savedobjfilename is set after the save for the same reason.
        keyWas.restore();
        return false;
    }
    savedobjfilename = path.path();
    m_objsavednow = true;
    m_host.putBodyCode(m_host.downloadCaption() + savedobjfilename, cadobjeditbox, eightBit);
    return true;
}

void RomToOptAndObj::menuoptiontoitemoptionClick()
{
    (void)runOptionToItemOption(m_host, cadopteditbox, OptionListSource::RomToOpt); // it tells its own failure
}

void RomToOptAndObj::menugenerateandputtosystemClick()
{
    (void)putRomToSystem(); // the command tells its own failure
}

// Split, list check, dialog, change in memory, save, then the windows: the steps that can refuse
// or be cancelled come before the first change, and a failed save is undone from marksWas and
// keyWas.
bool RomToOptAndObj::putRomToSystem()
{
    m_lastGenerateOk = false;
    korvan::Prompter& p = m_host.prompter();
    if (cadromeditbox.isEmpty()) {
        p.showMessage(romListEmptyText());
        return false;
    }
    // The whole ROM text is read before anything is saved or changed: one
    // that cannot be split, or whose options the chip's option tree cannot
    // take, leaves the object files, the download window's body and the
    // option tree as they were.
    const std::optional<RomSplitResult> split = splitShownRom();
    // Asked before the dialog, so that a running port transfer or an option the tree lacks is told
    // before the user has picked a file name.
    if (!split || !optionListReady(m_host, split->options, OptionListSource::RomToOpt))
        return false;
    // Where the object goes, as the user picks it; a cancelled dialog puts
    // nothing.
    const korvan::ChosenPath path = chooseObjPath();
    if (path.isEmpty())
        return false;

    // In memory: the options the ROM text names, the chip's body download
    // naming the object. Then every file as one change: the 8-bit image,
    // the object, the option tree, the selection tree (with its copy) and
    // the mask-option file the options give, all or none.
    m_host.reloadselectedfilekeys();
    korvan::TreeNode* chip = m_host.selectedchipnode();
    korvan::TreeNode* options = m_host.selectedoptionnode();
    const OptionMarks marksWas(options);
    const QString key = bodyKey(chip);
    const KeyValueWas keyWas(chip, key);
    const OptionToItemResult moved =
        optiontoitemoption(split->options, m_host.chiptype().toInt(), options, OptionListSource::RomToOpt);
    // Nothing needs putting back here: a refused list moves no marker, and the chip's key is not
    // written until after this.
    if (!moved.ok()) {
        p.showMessage(moved.error);
        return false;
    }
    if (chip)
        korvan::writeKey(chip, key, path.path());
    QList<korvan::FileBytes> files;
    // Only an 8-bit split has the image file. It gets the same lines as the user's object file,
    // and both go with the one save.
    if (split->objectImage)
        files.append({korvan::localPath(kTempTransformPath), korvan::joinLinesCrlf(split->object)});
    files.append({path.path(), korvan::joinLinesCrlf(split->object), path});
    if (!m_host.saveOptionChange(QStringLiteral("Generate And Put To System was not done: the object file, the "
                                                "options and the chip's body download are as they were."),
            files)) {
        // Both were changed in memory for the save, so both go back; restoring one alone would
        // leave options and body key from different objects.
        marksWas.restore(options);
        keyWas.restore();
        return false;
    }
    // The window's state changes only now that the files are saved. takeSplit is not used for it,
    // because it would write the image file a second time, outside the one change.
    cadopteditbox = split->options;
    cadobjeditbox = split->object;
    page = MapPage;
    savedobjfilename = path.path();
    objsaveflag = true;
    m_objsavednow = true;
    m_lastGenerateOk = true;
    notify();
    // The key chosen above also tells the body's width: "bodyload" is the 8-bit one.
    m_host.putBodyCode(m_host.downloadCaption() + savedobjfilename, split->object, key == QLatin1String("bodyload"));
    // Comes last, when the trees, files and lists agree; the selection runs again from the new
    // options and keeps the lists just filled.
    m_host.reselectKeepingLists();
    return true;
}

// Same dialog and checks as the plain load; the request makes menuloadoptionfileClick go on to put
// the loaded list to the system.
void RomToOptAndObj::loadOptionFileToSystem()
{
    puttosystemrequest = 1;
    menuloadoptionfileClick();
}

} // namespace rigdesk
