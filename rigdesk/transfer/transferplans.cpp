/*
 * Turns the text lines of the window's lists, Intel HEX records or "@" word lines, into record
 * frames, each paired with the address label its progress shows. Every plan function builds its
 * lists in line order and returns either a complete plan or nothing, so a bad line leaves no
 * half-built plan behind. On failure the caller's PlanError, when one is passed, names the list,
 * the 0-based line and its text. The functions keep no state between calls and send nothing
 * themselves.
 */
#include "rigdesk/transfer/transferplans.h"

#include "chip/romtext/objectlines.h"

#include "link/frames.h"
#include "link/transferend.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"

namespace rigdesk {

namespace {

// The byte of the two letters at 0-based index i; -1 when they are not hex.
int hexPair(const QString& line, int i)
{
    // A line that ends inside the pair counts as not hex, so a short line is refused and never
    // read past its end.
    if (i < 0 || i + 1 >= line.size())
        return -1;
    const int hi = korvan::hexDigitValue(line.at(i));
    const int lo = korvan::hexDigitValue(line.at(i + 1));
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

void setError(PlanError* error, const QString& list, int line, const QString& text)
{
    // The fourth field stays empty here. The planners that get a reason from a whole-list check
    // build their PlanError themselves.
    if (error)
        *error = PlanError{list, line, text, QString()};
}

// The error set, for a step that returns false.
[[nodiscard]] bool fail(PlanError* error, const QString& list, int line, const QString& text)
{
    setError(error, list, line, text);
    return false;
}

} // namespace

// The label comes from the high address byte, at characters 3 and 4 of a HEX line: ":10123400..."
// gives 0x12. Text that is not hex there falls back to the label of 0.
QString hexLineLabel(const QString& line)
{
    bool ok = false;
    const int high = line.mid(3, 2).toInt(&ok, 16);
    return korvan::link::recordLabel(ok ? high : 0);
}

namespace {

// The array reference admits exactly eight bytes, so a word frame cannot be built with a shorter
// or longer data part.
QByteArray wordFrame(quint8 command, quint8 low, quint8 page, const quint8 (&bytes)[8])
{
    QByteArray data;
    data.reserve(8);
    for (quint8 b : bytes)
        data.append(char(b));
    return korvan::link::recordpacket(command, low, page, data);
}

// Intel HEX lines as record frames; `adjust` may change a frame after it is
// built (never its length).
template <typename Adjust>
[[nodiscard]] bool hexFrames(quint8 command, const QStringList& lines, int first, int last, const QString& list, PlanError* error,
    QList<RecordFrame>& out, Adjust adjust)
{
    // Both ends are inclusive. Callers pass size - 2 to leave out the last line, so a list of one
    // line or none gives a last index below 0, and the result is success with no frames.
    for (int i = first; i <= last && i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        std::optional<QByteArray> frame;
        if (line.startsWith(QLatin1Char(':')))
            frame = korvan::link::hexlinerecordpacket(command, line);
        if (!frame)
            return fail(error, list, i, line);
        // The label on the next line is taken from the text, not from the frame, so an adjusted
        // frame still shows the address of its source line.
        adjust(*frame);
        out.append(RecordFrame{*frame, hexLineLabel(line)});
    }
    return true;
}

} // namespace

std::optional<QList<RecordFrame>> hexrecordframes(quint8 command, const QStringList& lines, int first, int last,
    const QString& list, PlanError* error)
{
    QList<RecordFrame> out;
    if (!hexFrames(command, lines, first, last, list, error, out, [](QByteArray&) {}))
        return std::nullopt;
    return out;
}

// Reads "@", four address digits, then eight words of four digits, six characters apart. Any pair
// that is missing or not hex refuses the whole line; the characters between the words are not
// looked at.
std::optional<WordLine> parsewordline(const QString& line)
{
    if (!line.startsWith(QLatin1Char('@')))
        return std::nullopt;
    WordLine w;
    const int high = hexPair(line, 1);
    const int low = hexPair(line, 3);
    if (high < 0 || low < 0)
        return std::nullopt;
    w.addressHigh = quint8(high);
    w.addressLow = quint8(low);
    w.addressHighText = line.mid(1, 2);
    for (int k = 0; k < 8; ++k) {
        // Word k has its high byte at 7 + 6k and its low byte two characters later. For k = 7
        // these are 49 and 51, so a line needs at least 53 characters.
        const int h = hexPair(line, 7 + 6 * k);
        const int l = hexPair(line, 9 + 6 * k);
        if (h < 0 || l < 0)
            return std::nullopt;
        w.high[k] = quint8(h);
        w.low[k] = quint8(l);
    }
    return w;
}

std::optional<BodyPlan> planbody(const QStringList& lines, PlanError* error)
{
    // The whole list is checked first, the last line included, although that line gets no frame.
    // This check also supplies a reason for the error, which the frame building below does not.
    const korvan::HexRecords whole =
        korvan::readHexRecords(lines, korvan::HexSpace::sixteenBit(QStringLiteral("the download board")));
    if (!whole.ok()) {
        if (error)
            *error = PlanError{QStringLiteral("bodywriteeditbox"), whole.fault->line, lines.value(whole.fault->line),
                whole.fault->why};
        return std::nullopt;
    }
    BodyPlan plan;
    auto records = hexrecordframes(0x00, lines, 0, int(lines.size()) - 2, QStringLiteral("bodywriteeditbox"), error);
    if (!records)
        return std::nullopt;
    plan.records = *records;
    return plan;
}

// Each word line yields one frame in each of three lists: the low bytes, the high bytes with 0x80
// added to the page, and the high bytes under command 0x80 at the unchanged page. The same index
// in all three lists therefore belongs to the same line.
std::optional<Cpu4Plan> plancpu4(const QStringList& lines, const QString& chiptype, PlanError* error)
{
    const QString list = QStringLiteral("bit4writebox");
    if (const ObjectLines whole = readObjectLines(lines, false); !whole.ok()) {
        if (error)
            *error = PlanError{list, whole.line, lines.value(whole.line), whole.why};
        return std::nullopt;
    }
    Cpu4Plan plan;
    // The first line is never sent; the last one is.
    for (int i = 1; i < lines.size(); ++i) {
        const std::optional<WordLine> w = parsewordline(lines.at(i));
        if (!w) {
            setError(error, list, i, lines.at(i));
            return std::nullopt;
        }
        quint8 high = w->addressHigh;
        // For chip type "7" pages from 0x18 move down by 8: 0x18 becomes 0x10, while 0x17 stays.
        if (high >= 0x18 && chiptype == QLatin1String("7"))
            high = quint8(high - 8);
        // The test follows the shift, so on type "7" an address byte of 0x87 still passes as 0x7F,
        // whose upper copy is 0xFF. A page of 0x80 would wrap round to 0.
        if (high >= 0x80) {
            // The upper-half copy would not fit the address byte.
            setError(error, list, i, lines.at(i));
            return std::nullopt;
        }
        // The label shows the address as written in the line, before the shift.
        const QString label = korvan::link::recordLabel(w->addressHigh);
        plan.lowBytes.append(RecordFrame{wordFrame(0x00, w->addressLow, high, w->low), label});
        plan.highBytesUpper.append(RecordFrame{wordFrame(0x00, w->addressLow, quint8(high + 0x80), w->high), label});
        plan.highBytes.append(RecordFrame{wordFrame(0x80, w->addressLow, high, w->high), label});
    }
    return plan;
}

// Gives one entry per line: the 64 KB bank of its data, -1 for a record that is placed but holds
// no data, and -2 for a line that is unreadable or lies nowhere. The placer carries the extended
// address from line to line, so the lines must go through it in order.
QList<int> circuitbanks(const QStringList& lines)
{
    QList<int> banks;
    banks.reserve(lines.size());
    korvan::HexPlacer placer(korvan::HexSpace{{}, true, QStringLiteral("the circuit"), 1});
    bool placing = true;
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<korvan::HexRecord> record =
            korvan::HexRecord::read(lines.at(i), korvan::HexSum::Recomputed);
        // An unreadable line marks only itself, and the lines after it are still placed.
        if (!record || !placing) {
            banks.append(-2);
            continue;
        }
        const korvan::HexPlacer::Place place = placer.take(*record, i);
        // After a record that lies nowhere, no line lies anywhere.
        placing = place.taken;
        // Address 0x12340 shifted right by 16 gives bank 1.
        banks.append(!place.taken ? -2 : place.data ? int(place.address >> 16) : -1);
    }
    return banks;
}

std::optional<CircuitPlan> plancircuit(bool iceBoard, const QStringList& iceboardbox, const QStringList& circuit,
    const QString& doublecpuvalue, PlanError* error)
{
    CircuitPlan plan;
    const QString firmwareList = QStringLiteral("iceboardbox");
    const QString circuitList = iceBoard ? QStringLiteral("circuit2writeeditbox") : QStringLiteral("circuitwriteeditbox");
    for (int i = 0; i < iceboardbox.size() - 1; ++i) {
        const QString& line = iceboardbox.at(i);
        std::optional<QByteArray> frame;
        if (line.startsWith(QLatin1Char(':')))
            frame = korvan::link::hexlinerecordpacket(0x07, line);
        if (!frame) {
            setError(error, firmwareList, i, line);
            return std::nullopt;
        }
        // The label follows the line's position, 16 bytes a line, whatever address the record
        // holds.
        plan.firmware.append(RecordFrame{*frame, korvan::link::addressLabel(qint64(i) * 16)});
    }
    const int n = int(circuit.size());
    const bool doublecpu = doublecpuvalue == QLatin1String("true");
    // The counts leave out the header, the last line and the separators: one separator for the ICE
    // board, two with the double CPU. With n lines and the third bank reached, the last k is n -
    // 5, which the index below turns into line n - 2.
    const int count = iceBoard ? (doublecpu ? n - 4 : n - 3) : n - 2;
    // The 64 KB bank each line's bytes lie in, as the file's extended
    // addresses place them: the frames pick their bank by the line's place,
    // so a line must lie in the bank of its place, and a line the places
    // skip (the header, the bank separators) must hold no data.
    const QList<int> banks = circuitbanks(circuit);
    int lastSent = -1;
    QList<bool> sent(n, false);
    for (int k = 0; k < count; ++k) {
        const int i = 1 + k + (iceBoard && k >= 4096 ? 1 : 0) + (iceBoard && k >= 8192 ? 1 : 0);
        if (i >= n)
            break;
        // The command selects the bank, and 4096 lines of 16 bytes fill its 64 KB. This choice and
        // the bank number on the next line must change together, or the placement test below
        // compares against the wrong bank.
        const quint8 command = !iceBoard || k < 4096 ? 0x04 : k < 8192 ? 0x05 : 0x84;
        const int bank = !iceBoard || k < 4096 ? 0 : k < 8192 ? 1 : 2;
        const QString& line = circuit.at(i);
        std::optional<QByteArray> frame;
        // A record without data (the end record) writes nothing wherever it goes.
        if (line.startsWith(QLatin1Char(':')) && (banks.at(i) == bank || banks.at(i) == -1))
            frame = korvan::link::hexlinerecordpacket(command, line);
        if (!frame) {
            setError(error, circuitList, i, line);
            return std::nullopt;
        }
        // Here the label is the end of the line's 16 bytes, so the first frame shows 16 and not 0.
        plan.circuit.append(RecordFrame{*frame, korvan::link::addressLabel(qint64(k + 1) * 16)});
        sent[i] = true;
        lastSent = i;
    }
    // Refuses a skipped line that holds data, since its bytes would be missing from the board
    // without notice. Only lines before the last sent one are looked at; entries of -1 and -2,
    // such as extended address records or a header that is no record, pass.
    for (int i = 0; i < lastSent; ++i) {
        if (!sent.at(i) && banks.at(i) >= 0) {
            setError(error, circuitList, i, circuit.at(i));
            return std::nullopt;
        }
    }
    return plan;
}

std::optional<QList<RecordFrame>> planversionrecord(const QStringList& lines, const QString& list, PlanError* error)
{
    return hexrecordframes(0x86, lines, 0, int(lines.size()) - 2, list, error);
}

// Folds pages from 0x18 down by 8, as plancpu4 does, but for every chip type: 0x1F becomes 0x17.
quint8 maskpage(quint8 high)
{
    return high >= 0x18 ? quint8(high - 8) : high;
}

// Same folding, except that page 0x01 goes to 0x09.
quint8 maskpageagain(quint8 high)
{
    const quint8 page = maskpage(high);
    return page == 0x01 ? quint8(0x09) : page;
}

// The option records go under command 0x06. With the hidden part on, the hidden words, the option
// lines once more under 0x03 and, for some chips, the mask id lines are added.
std::optional<MaskPlan> planmask(const MaskPlanInput& in, PlanError* error)
{
    const QString maskList = QStringLiteral("maskwriteedit");
    const QString hiddenList = QStringLiteral("maskhiddenwrite");
    const QString idList = QStringLiteral("maskidedit");
    MaskPlan plan;
    const int lastOption = int(in.maskwriteedit.size()) - 2;

    // The change is made on a copy, so the later pass over the same list still sends the bytes as
    // they stand there.
    QStringList pass1Lines = in.maskwriteedit;
    if (in.chiptype == QLatin1String("16") && pass1Lines.size() > 1) {
        // Data bytes 4 to 6 of the second record go out as FD FF FC.
        const QString line = pass1Lines.at(1);
        // Nine characters precede the data, so byte 4, counted from 0, starts at character 17, and
        // the three bytes end before character 23.
        pass1Lines[1] = line.left(17) + QStringLiteral("FDFFFC") + line.mid(23);
    }
    if (!hexFrames(0x06, pass1Lines, 0, lastOption, maskList, error, plan.optionRecords, [](QByteArray&) {}))
        return std::nullopt;

    plan.hidden = in.maskhiddenon == QLatin1String("true");
    if (!plan.hidden)
        return plan;

    for (int i = 1; i < in.maskhiddenwrite.size(); ++i) {
        const std::optional<WordLine> w = parsewordline(in.maskhiddenwrite.at(i));
        if (!w) {
            setError(error, hiddenList, i, in.maskhiddenwrite.at(i));
            return std::nullopt;
        }
        const QString label = korvan::link::recordLabel(w->addressHigh);
        const quint8 page = maskpage(w->addressHigh);
        plan.hiddenLow.append(RecordFrame{wordFrame(0x03, w->addressLow, page, w->low), label});
        plan.hiddenHigh.append(RecordFrame{wordFrame(0x83, w->addressLow, page, w->high), label});
        plan.hiddenHighAgain.append(
            RecordFrame{wordFrame(0x03, w->addressLow, maskpageagain(w->addressHigh), w->high), label});
    }

    auto moveFirstPage = [](QByteArray& frame) {
        // Only the value of byte 1 changes, which keeps the frame's length as hexFrames requires.
        if (quint8(frame.at(2)) == 0x01)
            frame[1] = char(0x30);
    };
    if (!hexFrames(0x03, in.maskwriteedit, 0, lastOption, maskList, error, plan.optionAgain, moveFirstPage))
        return std::nullopt;

    // Reached only with the hidden part on, so without it no id frames are planned, even for chip
    // type "40".
    plan.idPass = in.chiptype == QLatin1String("40") || in.touchprogramon == QLatin1String("true");
    if (plan.idPass) {
        for (int i = 0; i < in.maskidedit.size(); ++i) {
            // A chip without a mask id leaves an empty line: nothing to send.
            if (in.maskidedit.at(i).trimmed().isEmpty())
                continue;
            // One line per call lets blank lines be skipped while an error still reports the
            // line's index in the list. Unlike the option lines, the last line is sent too.
            if (!hexFrames(0x03, in.maskidedit, i, i, idList, error, plan.maskId, [](QByteArray&) {}))
                return std::nullopt;
        }
    }
    return plan;
}

} // namespace rigdesk
