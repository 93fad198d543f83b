#include "chip/maskoption/maskbytes.h"

#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "shared/usertext.h"

namespace rigdesk {

namespace {

// The class library's integer conversion: decimal, blanks around allowed.
[[nodiscard]] bool decimal(const QString& text, int& out)
{
    bool ok = false;
    // On failure `out` keeps its value, so callers can preset a default. " 12 " gives 12, while
    // "12a", an empty text or a number too large for int fails.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

// In record `line`, the `count` letters from character `start` (from 1) are
// replaced by text, and the record written again with the checksum of its
// new bytes. False, nothing changed, when the line does not exist or its
// record holds no such bytes.
[[nodiscard]] bool editRecord(QStringList& lines, int line, int start, int count, const QString& text)
{
    // The new text must be exactly as long as the text it replaces, so an edit cannot shift the
    // characters behind it.
    if (line < 0 || line >= lines.size() || text.size() != count)
        return false;
    return korvan::patchHexRecord(lines[line], start - 1, text);
}

// One run of a body over the lines: the bytes, then the edits.
struct Run {
    // The references are not owned: a Run lives only inside one buildMaskLines call, and what it
    // finds goes straight into the caller's result.
    const MaskBody& body;
    const MaskChoices& choices;
    const MaskKeys& keys;
    MaskLines& out;

    std::vector<std::uint8_t> bytes;
    // These three hold what the item walk decided for the later steps. A case can set them but
    // none resets them; for the number, the last case that names one wins.
    bool clockRequested = false;
    bool otpMoved = false;
    int writtenClockNumber = -1;

    QString render(const OutEdit& edit) const
    {
        QString text;
        // A literal piece has byte -1. A byte piece takes the value at the moment of the call, so
        // the same edit renders differently before and after the walk.
        for (const OutPiece& piece : edit.pieces)
            text += piece.byte >= 0 ? korvan::inttohex2(bytes.at(std::size_t(piece.byte))) : piece.literal;
        return text;
    }

    [[nodiscard]] bool bitOf(int byte, int bit) const { return (bytes.at(std::size_t(byte)) >> bit) & 1u; }
    void setBit(int byte, int bit, bool on)
    {
        std::uint8_t& b = bytes.at(std::size_t(byte));
        const std::uint8_t m = std::uint8_t(1u << bit);
        b = std::uint8_t(on ? (b | m) : (b & ~m));
    }

    void startBytes()
    {
        bytes = body.start;
        if (body.startFromLine1 >= 0) {
            // Two hex letters at characters 10 and 11 of line 1; anything else
            // starts the byte at 00.
            const QString text = out.lines.value(1).mid(9, 2).toUpper();
            // With "3F" in that place the byte starts at 0x3F. This has to happen before the
            // body's own edits overwrite those characters.
            bytes[std::size_t(body.startFromLine1)] =
                std::uint8_t(text.size() == 2 && korvan::isUpperHexText(text) ? korvan::hextobyte(text) : 0);
        }
    }

    // The choice whose case a rule applies, -1 for its none case.
    int winningChoice(const ItemRule& rule, int item) const
    {
        // With choices 0 and 2 marked the result is 0, or 2 when the last marked one wins.
        int winner = -1;
        for (int c = 0; c < int(rule.cases.size()); ++c) {
            if (!choices.isMarked(item, c))
                continue;
            winner = c;
            if (!rule.lastMarkedWins)
                break;
        }
        return winner;
    }

    void apply(const RuleCase& c)
    {
        // Every source bit is read before any bit of the case is written.
        std::vector<bool> copied;
        for (const BitCopy& k : c.copies)
            copied.push_back(bitOf(k.fromByte, k.fromBit));
        // Reading first lets two copies swap bits: with bit 0 set and bit 1 clear, copying each to
        // the other leaves bit 0 clear and bit 1 set.
        for (std::size_t i = 0; i < c.copies.size(); ++i)
            setBit(c.copies[i].byte, c.copies[i].bit, copied[i]);
        // Writes follow the copies, so a write wins where both touch the same bit.
        for (const ByteWrite& w : c.writes) {
            std::uint8_t& b = bytes.at(w.byte);
            // Value bits outside the mask are dropped. For example 0xF3 with mask 0x0C and value
            // 0x08 becomes 0xFB.
            b = std::uint8_t((b & ~w.mask) | (w.value & w.mask));
        }
        for (const FlagWrite& f : c.flags)
            out.flags.push_back({f.family, f.entry, f.value});
        if (c.readClock)
            clockRequested = true;
        if (c.moveOtp)
            otpMoved = true;
        if (c.clockNumber >= 0)
            writtenClockNumber = c.clockNumber;
        if (c.widgets)
            ClockWidgetsChange::mergeInto(out.widgets, *c.widgets);
    }

    // Rules for items the chip does not have are not applied.
    void walkItems()
    {
        // Rules run in item order, and several rules for one item in row order, so a later rule
        // can overwrite bits of an earlier one.
        for (int k = 0; k < choices.itemCount(); ++k)
            for (const ItemRule& rule : body.rules)
                if (rule.item == k) {
                    const int w = winningChoice(rule, k);
                    apply(w >= 0 ? rule.cases.at(std::size_t(w)) : rule.none);
                }
    }

    [[nodiscard]] bool readClock()
    {
        const ClockSpec& c = body.clock;
        const bool wanted = c.when == ClockRead::Always || (c.when == ClockRead::OnRequest && clockRequested);
        if (!wanted)
            return true;
        // A row that reads the clock must name both bytes: an index left at -1 becomes a huge
        // size_t and at() throws.
        return readMaskClockKeys(keys, bytes.at(std::size_t(c.numberByte)), bytes.at(std::size_t(c.flagByte)),
            c.clearing, &out.key, &out.value);
    }

    void writeClockKeys()
    {
        if (!body.clockWrite)
            return;
        const ClockKeyWriteRule& rule = *body.clockWrite;
        // What counts here is the request made by a rule case, not the body's `clock.when`.
        if (rule.onlyWhenClockNotRead && clockRequested) {
            if (rule.widgetsWhenRead)
                ClockWidgetsChange::mergeInto(out.widgets, *rule.widgetsWhenRead);
            return;
        }
        const int number = writtenClockNumber >= 0 ? writtenClockNumber : rule.number;
        out.writesClockKeys = true;
        // Only the keys the chip has take the values, and only their bytes
        // follow them.
        if (keys.clockSource) {
            out.clockkeys.append({QStringLiteral("clock source"), QString::number(rule.source)});
            setBit(rule.flagByte, 6, rule.source == 1);
        }
        if (keys.clockNumber) {
            out.clockkeys.append({QStringLiteral("clock number"), QString::number(number)});
            // Number 300 gives byte 44 (0x2C) and sets bit 0 of the flag byte; below 256 that bit
            // stays as it was.
            bytes.at(std::size_t(rule.numberByte)) = std::uint8_t(number % 256);
            if (number >= 256)
                setBit(rule.flagByte, 0, true);
        }
        if (rule.widgets)
            out.widgetsAfterSave = rule.widgets;
    }

    void applyOtpLock()
    {
        // The old bit is cleared before the new one is set, so the lock still lands if both name
        // the same bit. Comparing with `inverted` flips the result: a set lock flag on an inverted
        // bit writes 0.
        if (otpMoved && body.otpMoved) {
            if (body.otp.byte >= 0)
                setBit(body.otp.byte, body.otp.bit, false);
            setBit(body.otpMoved->byte, body.otpMoved->bit, keys.otpLock != body.otpMoved->inverted);
            return;
        }
        if (body.otp.byte >= 0)
            setBit(body.otp.byte, body.otp.bit, keys.otpLock != body.otp.inverted);
    }

    [[nodiscard]] bool run()
    {
        startBytes();
        // The edits on a copy first: a file whose records are too short for
        // them is refused as a whole.
        QStringList copy = out.lines;
        // The start bytes are enough for this trial, since a byte takes two letters whatever its
        // value. A record that is too short is thus found before the walk adds flags or widgets to
        // the result.
        for (const OutEdit& edit : body.out)
            if (!editRecord(copy, edit.line, edit.start, edit.count, render(edit))) {
                out.fault = MaskLines::Fault::ShortRecord;
                return false;
            }
        // The walk comes first because it decides whether the clock is read, which number is
        // written and where the lock goes. The OTP lock comes last: a clearing clock read wipes
        // bits 1 to 7 of the flag byte and would take a lock bit there with it.
        walkItems();
        if (!readClock()) {
            // The lines have none of the body's edits at this point, but flags and widgets
            // gathered by the walk remain in the result, so a caller must look at the fault first.
            out.fault = MaskLines::Fault::NotANumber;
            return false;
        }
        writeClockKeys();
        applyOtpLock();
        // Rendered anew, because the steps since the trial have changed the bytes.
        for (const OutEdit& edit : body.out)
            if (!editRecord(out.lines, edit.line, edit.start, edit.count, render(edit))) {
                out.fault = MaskLines::Fault::ShortRecord;
                return false;
            }
        return true;
    }
};

} // namespace

ChipOptions::ChipOptions() : m_refusal(QStringLiteral("no option tree was given")) {}

// Takes over the tree's refusal text together with the node, where the default constructor starts
// with a refusal of its own.
ChipOptions::ChipOptions(const korvan::Tree& options, const korvan::TreeNode* chip)
    : m_node(chip), m_refusal(options.refusal())
{
}

QString optionsRefusedText(const QString& refusal)
{
    return QStringLiteral("No mask-option byte is built, and nothing is written: the option tree was refused when it "
                          "was read.\n%1\n")
        .arg(refusal);
}

bool MaskChoices::isMarked(int item, int choice) const
{
    // Anything out of range counts as unmarked, which lets a rule test more choices than the item
    // has.
    return item >= 0 && item < marked.size() && choice >= 0 && choice < marked.at(item).size()
        && marked.at(item).at(choice);
}

MaskChoices MaskChoices::ofOptionNode(const korvan::TreeNode* chipOptions)
{
    MaskChoices out;
    // A null node gives no items at all, so no item rule is applied, not even a `none` case.
    for (int k = 0; chipOptions && k < chipOptions->childCount(); ++k) {
        const korvan::TreeNode* item = chipOptions->child(k);
        QList<bool> marks;
        // A choice is marked when its node has a child; what the child holds does not matter.
        for (int c = 0; c < item->childCount(); ++c)
            marks << (item->child(c)->childCount() > 0);
        out.marked << marks;
    }
    return out;
}

MaskChoices MaskChoices::ofChosen(const QList<int>& chosen)
{
    MaskChoices out;
    for (int c : chosen) {
        // Choice 2 becomes false, false, true. A negative choice gives an item without marks,
        // which still exists and so gets the `none` case of its rules.
        QList<bool> marks(c >= 0 ? c + 1 : 0, false);
        if (c >= 0)
            marks[c] = true;
        out.marked << marks;
    }
    return out;
}

const QStringList& MaskKeys::keyNames()
{
    // ofChip picks these names by position, so their order must not change.
    static const QStringList names = {
        QStringLiteral("clock source"), QStringLiteral("clock number"), QStringLiteral("clock select"),
        QStringLiteral("otplock")};
    return names;
}

MaskKeys MaskKeys::ofChip(const korvan::TreeNode* chip)
{
    const QStringList& name = keyNames();
    MaskKeys keys;
    // The two clock values stay text here and are converted only when used, so that a bad one can
    // be reported with its key.
    keys.clockSource = korvan::readKey(chip, name.at(0));
    keys.clockNumber = korvan::readKey(chip, name.at(1));
    keys.clockSelect = korvan::keyValue(chip, name.at(2)) == QLatin1String("true");
    int lock = 0;
    // Any number but 0 means locked; a missing or unreadable value leaves the chip unlocked.
    keys.otpLock = decimal(korvan::keyValue(chip, name.at(3)), lock) && lock != 0;
    return keys;
}

QString MaskLines::optionBytes() const
{
    // Sixteen letters from character 10 on, that is eight bytes, or fewer when the record is
    // shorter.
    return lines.value(1).mid(9, 16).toUpper();
}

bool readMaskClockKeys(const MaskKeys& keys, std::uint8_t& number, std::uint8_t& flag, bool clearing, QString* badKey,
    QString* badValue)
{
    int s = 0;
    int n = 0;
    auto bad = [&](const char* key, const QString& value) {
        if (badKey)
            *badKey = QString::fromLatin1(key);
        if (badValue)
            *badValue = value;
        return false;
    };
    // Both keys are converted before either byte is touched, so a bad value leaves the pair
    // unchanged. A key the chip lacks is no error and leaves its part alone.
    if (keys.clockSource && !decimal(*keys.clockSource, s))
        return bad("clock source", *keys.clockSource);
    if (keys.clockNumber && !decimal(*keys.clockNumber, n))
        return bad("clock number", *keys.clockNumber);
    if (keys.clockSource) {
        // Source 1 sets bit 6 and keeps the rest even when clearing; another source turns 0x43
        // into 0x01 when clearing.
        if (s == 1)
            flag |= 0x40;
        else if (clearing)
            flag &= 0x01;
    }
    // This follows the source step, whose clearing spares bit 0. Number 511 gives 255 and sets bit
    // 0; -1 also gives 255 but leaves bit 0 alone.
    if (keys.clockNumber) {
        // The window offers 0 to 511; a negative value is taken modulo 256
        // too, so the byte always stays two hex letters.
        number = std::uint8_t(((n % 256) + 256) % 256);
        if (n >= 256)
            flag |= 0x01;
    }
    return true;
}

MaskLines buildMaskLines(int chipType, const QStringList& file, const MaskChoices& choices, const MaskKeys& keys)
{
    MaskLines out;
    out.lines = file;
    if (file.size() < 2 || file.at(0).size() < 9 || file.at(1).size() < 9) {
        out.fault = MaskLines::Fault::Malformed;
        return out;
    }
    // Every line a whole record (its checksum aside: each is written again
    // with the checksum of its bytes, which also mends one the file came
    // with wrong).
    for (int i = 0; i < file.size(); ++i) {
        const std::optional<korvan::HexRecord> record = korvan::HexRecord::read(file.at(i), korvan::HexSum::Recomputed);
        if (!record) {
            out.fault = MaskLines::Fault::NotARecord;
            out.faultLine = i;
            return out;
        }
        // Later edits and comparisons work on this uniform text. When a record fails, the lines
        // from there on are still as they came in.
        out.lines[i] = record->text();
    }
    // The clock routine: line 0 takes the clock number and flag bytes.
    if (keys.clockSelect) {
        // The pair written when the chip has neither clock key is 2 and 0, as "0200". Source 1
        // with number 300 gives "2C41".
        std::uint8_t number = 2;
        std::uint8_t flag = 0;
        if (!readMaskClockKeys(keys, number, flag, true, &out.key, &out.value)) {
            out.fault = MaskLines::Fault::NotANumber;
            return out;
        }
        if (!editRecord(out.lines, 0, 10, 4, korvan::inttohex2(number) + korvan::inttohex2(flag))) {
            out.fault = MaskLines::Fault::ShortRecord;
            return out;
        }
        out.clockPair = std::make_pair(number, flag);
    }
    // A chip type without a body is no fault: its lines return with fresh checksums and, if
    // selected, the clock pair.
    if (const MaskBody* body = maskBodyFor(chipType)) {
        // The values follow the member order of Run, so a member added or moved there must be
        // matched here.
        Run run{*body, choices, keys, out, {}, false, false, -1};
        if (!run.run())
            return out;
    }
    return out;
}

QString maskLinesFault(const MaskLines& built, const QString& fileShown)
{
    const QString file = QStringLiteral("Mask-option file ") + korvan::shownPath(fileShown);
    auto line = [&](int l) {
        // Lines are counted from 0 inside and shown from 1.
        return QStringLiteral("%1, line %2 (\"%3\")").arg(file).arg(l + 1).arg(korvan::lineExcerpt(built.lines.value(l)));
    };
    switch (built.fault) {
    case MaskLines::Fault::None:
        return QString();
    case MaskLines::Fault::Malformed:
        return file + QStringLiteral(": its first two records, which hold the clock and option bytes, are missing or "
                                     "shorter than nine characters.");
    case MaskLines::Fault::NotARecord:
        return line(built.faultLine) + QStringLiteral(": not a HEX record.");
    case MaskLines::Fault::ShortRecord:
        return file + QStringLiteral(": its records hold fewer option bytes than the chip's options are written to.");
    case MaskLines::Fault::NotANumber:
        return QStringLiteral("The chip's key \"%1\" holds \"%2\", which is no decimal number: the bytes of %3 "
                              "cannot be built.")
            .arg(built.key, korvan::lineExcerpt(built.value), korvan::shownPath(fileShown));
    }
    return QString();
}

bool sameMaskRecords(const QStringList& built, const QStringList& file)
{
    if (built.size() != file.size())
        return false;
    for (int i = 0; i < built.size(); ++i) {
        // Comparing the rebuilt text ignores a wrong checksum on either side. A line that is no
        // record makes the files differ, even if both hold the same text.
        const std::optional<korvan::HexRecord> a = korvan::HexRecord::read(built.at(i), korvan::HexSum::Recomputed);
        const std::optional<korvan::HexRecord> b = korvan::HexRecord::read(file.at(i), korvan::HexSum::Recomputed);
        if (!a || !b || a->text() != b->text())
            return false;
    }
    return true;
}

} // namespace rigdesk
