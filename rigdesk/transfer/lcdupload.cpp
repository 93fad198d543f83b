/*
 * Turns a chip type, an area selection and a range number into one read request, then spreads the
 * reply over the memory image, a 16-column grid and a hex listing. The free functions hold the
 * per-chip tables and the cell texts. `LcdUpload` keeps the selection and the shown state, and
 * `beginread` hands out a `Pass` that fixes chip and request when it is made. The pass supplies
 * the frame and takes the bytes back, going through `edit` for what is shown. `nothingtoread`
 * consults the same table as the pass, so a chip without LCD RAM is reported by the rule that
 * would size its read.
 */
#include "rigdesk/transfer/lcdupload.h"

#include "link/frames.h"

#include "shared/hextext.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace rigdesk {

namespace {

[[nodiscard]] bool isOneOf(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value)
            return true;
    return false;
}

// Chip types whose memory read covers 512 bytes instead of 256. `memoryEntry` asks this last,
// after types 9, 10 and 14 have had their own rows.
[[nodiscard]] bool twoPageMemory(int t)
{
    return isOneOf(t, {15, 16, 21, 24, 25, 26, 28, 33, 34, 41, 42, 43, 46, 47, 48, 50, 51, 52, 60, 64, 70, 72, 73, 74,
                          75, 76, 79})
        || (t >= 81 && t <= 92);
}

UploadReadEntry lcdEntry(int t)
{
    UploadReadEntry e;
    e.op = 0x60;
    auto set = [&e](int address, int count, int used) {
        e.address = address;
        e.count = count;
        e.used = used;
    };
    // The board keeps back 16 bytes of the count it is asked for: a read
    // asks for the bytes it uses and 16 more, as every row below does.
    if (isOneOf(t, {3, 7}))
        set(0x070, 32, 16);
    else if (isOneOf(t, {4, 61}))
        set(0x010, 32, 16);
    else if (t == 5)
        set(0x020, 48, 32);
    else if (t == 8)
        set(0x0A0, 48, 32);
    else if (isOneOf(t, {18, 58, 69}))
        set(0x0A0, 32, 16);
    else if (t == 10)
        set(0x040, 64, 48);
    else if (t == 13)
        set(0x040, 48, 32);
    else if (t == 14)
        set(0x700, 144, 128);
    else if (isOneOf(t, {16, 28, 48}))
        set(0x200, 96, 80);
    else if (t == 21)
        set(0x200, 48, 32);
    else if (t == 64)
        set(0x200, 64, 48);
    else if (isOneOf(t, {25, 26})) {
        set(0x280, 64, 304);
        // The request count is cut to one byte in `uploadreadpacket`, so a long read is split: 256
        // x 1 + 64 = 320 bytes, which is the 304 used plus 16.
        e.fifth = 1;
    } else {
        // No LCD RAM to read for this chip type.
        e.used = 0;
        // A `used` of 0 is the mark `nothingtoread` tests for.
        e.count = 0;
    }
    e.imageaddress = e.address;
    return e;
}

// `used` is 256 x `fifth` in each row here, so the two must change together. The board address and
// the image address are separate because they can differ: range 2 of type 10 reads at 0x400 and
// lands at 0x1200 in the image.
UploadReadEntry memoryEntry(int t, int range)
{
    UploadReadEntry e;
    e.op = 0x50;
    e.count = 32;
    auto set = [&e](int address, int fifth, int used, int image) {
        e.address = address;
        e.fifth = fifth;
        e.used = used;
        e.imageaddress = image;
    };
    if (t == 9)
        set(0x000, 3, 768, 0x000);
    else if (t == 10) {
        switch (range) {
        case 1: set(0x200, 2, 512, 0x200); break;
        case 2: set(0x400, 2, 512, 0x1200); break;
        case 3: set(0x400, 2, 512, 0x2200); break;
        default: set(0x000, 2, 512, 0x000); break;
        }
    } else if (t == 14) {
        switch (range) {
        case 1: set(0x200, 2, 512, 0x200); break;
        case 2: set(0x400, 1, 256, 0x400); break;
        default: set(0x000, 1, 256, 0x000); break;
        }
    } else if (twoPageMemory(t))
        set(0x000, 2, 512, 0x000);
    else
        set(0x000, 1, 256, 0x000);
    return e;
}

} // namespace

// The address prefix of the first listing line; address zero is spelled out as "00". `take` builds
// the prefixes of the later lines itself.
QString UploadReadEntry::firstline() const
{
    return (imageaddress == 0 ? QStringLiteral("00") : korvan::inttohex(imageaddress)) + QLatin1Char(' ');
}

UploadReadEntry uploadreadentry(int chiptype, int dataselect, int range)
{
    return dataselect == 0 ? lcdEntry(chiptype) : memoryEntry(chiptype, range);
}

QByteArray uploadreadpacket(const UploadReadEntry& entry)
{
    return korvan::link::readpacket(entry.op, quint16(entry.address), quint8(entry.count), quint8(entry.fifth));
}

// Copies parts of the reply to the offsets 0x80, 0x100 or 0x180 higher, for four chip types only.
// Offsets count from the start of the reply, which equals the memory address because these types
// read from 0x000.
void patchuploadreply(int chiptype, QByteArray& reply)
{
    const bool full = chiptype == 72 || chiptype == 79;
    const bool first = full || chiptype == 73 || chiptype == 74;
    if (!first)
        return;
    // A short reply is filled up first, so that the block copies below have their source and
    // target bytes. `take` still tests the length of the unpadded reply, so the filling does not
    // show as data.
    if (reply.size() < 0x200)
        reply.append(QByteArray(0x200 - reply.size(), '\0'));
    const QByteArray block = reply.mid(0x70, 16);
    reply.replace(0xF0, 16, block);
    if (!full)
        return;
    reply.replace(0x170, 16, block);
    reply.replace(0x1F0, 16, block);
    // 0x120 to 0x16F goes to 0x1A0 to 0x1EF, stopping just short of the block written at 0x1F0.
    reply.replace(0x1A0, 80, reply.mid(0x120, 80));
}

// The labels stand in the order of the range cases in `memoryEntry`, the default first; a change
// to one needs the same change in the other. Empty for chips with a single range.
QStringList memoryranges(int lcdchiptype)
{
    if (lcdchiptype == 10)
        return {QStringLiteral("00 to 1FF(default)"), QStringLiteral("200 to 3FF"), QStringLiteral("1200 to 13FF"),
            QStringLiteral("2200 to 23FF")};
    if (lcdchiptype == 14)
        return {QStringLiteral("00 to FF(default)"), QStringLiteral("200 to 3FF"), QStringLiteral("400 to 4FF")};
    return {};
}

// Rows count from 1: row 3 is labelled with 16 x 2 = 32, hex 20.
QString gridrowlabel(int row)
{
    return korvan::inttohex2(16 * (row - 1));
}

QString gridcolumnlabel(int column)
{
    return korvan::inttohex2(column - 1);
}

QString uploadgridcell(int byte, int bodytype, bool cpu8bit)
{
    if (bodytype == 1 || cpu8bit)
        return korvan::inttohex2(byte & 0xFF);
    return korvan::bytetohex(byte & 0xFF);
}

QString gridmissingcell(int bodytype, bool cpu8bit)
{
    return bodytype == 1 || cpu8bit ? QStringLiteral("XX") : QStringLiteral("X");
}

// The filler of a cell before any read, as `resetGrid` sets it; distinct from the X of a byte that
// did not arrive.
QString gridblankcell(int bodytype, bool cpu8bit)
{
    return bodytype == 1 || cpu8bit ? QStringLiteral("FF") : QStringLiteral("F");
}

// --- LcdUpload ---------------------------------------------------------------------

namespace {

PacedUpload::Setup lcdSetup()
{
    PacedUpload::Setup s;
    s.page = QStringLiteral("uploadlcdsheet");
    s.listname = QStringLiteral("lcdreadeditbox");
    s.editname = QStringLiteral("lcdreadedit");
    s.mapdumpfile = true;
    s.command = QStringLiteral("Upload LCD");
    return s;
}

} // namespace

// One read of the chosen area: the bytes into the image, the grid and the
// list, a continuous read touching only the list items that changed.
class LcdUpload::Pass : public PacedUpload::Passes {
public:
    explicit Pass(LcdUpload& upload)
        : m_upload(upload), m_chip(upload.m_chip),
          m_entry(uploadreadentry(m_chip.chiptype, upload.m_dataselect.load(), upload.m_range.load()))
    {
        // The group is switched off for the time of the read, and the pass remembers whether it
        // did so itself. `ended` then leaves a group that was already off as it was.
        m_upload.edit([this](UploadShown& s) {
            if (s.groupenabled) {
                s.groupenabled = false;
                m_disabledgroup = true;
            }
        });
    }
    QByteArray frame() const override { return uploadreadpacket(m_entry); }
    // The bytes the pass uses (every frame asks for at least as many).
    int expected() const override { return m_entry.used; }
    // The first listing appends its lines; later ones start again at the top and compare in place.
    // `m_filled` keeps the append mode on until a line has really been listed.
    void listingstarts() override
    {
        if (m_filled)
            m_firstfill = false;
        m_listpos = 0;
    }
    void take(const QByteArray& received, bool listing) override
    {
        QByteArray reply = received;
        patchuploadreply(m_chip.chiptype, reply);

        // The bytes into the image, the grid and the lines; a byte that did
        // not come shows as not read ("XX"), in the image too, where the LCD
        // graph draws it as not read.
        QStringList lines;
        QString line = m_entry.firstline();
        std::vector<QString> cells;
        cells.reserve(std::size_t(m_entry.used));
        for (int i = 0; i < m_entry.used; ++i) {
            // Tested against `received`, not the patched `reply`: a byte past the end of what
            // arrived counts as missing even where the patch has put a value.
            if (i >= received.size()) {
                m_upload.m_image.forget(m_entry.imageaddress + i);
                line += QStringLiteral("XX ");
                cells.push_back(gridmissingcell(m_chip.bodytype, m_chip.cpu8bit));
            } else {
                const int b = quint8(reply[i]);
                m_upload.m_image.set(m_entry.imageaddress + i, b);
                line += korvan::inttohex2(b) + QLatin1Char(' ');
                cells.push_back(uploadgridcell(b, m_chip.bodytype, m_chip.cpu8bit));
            }
            // Only full rows of 16 become lines. The `used` values in the tables are multiples of
            // 16, so no bytes are dropped; a new row must keep to that. The prefix begun after the
            // last row is discarded.
            if ((i + 1) % 16 == 0) {
                lines.append(line);
                line = korvan::inttohex(m_entry.imageaddress + i + 1) + QLatin1Char(' ');
            }
        }
        m_upload.edit([&](UploadShown& s) {
            for (int i = 0; i < int(cells.size()); ++i) {
                const int row = i / 16;
                // Rows beyond the grid's height still reach the image and the lines.
                if (row < UploadShown::kGridRows)
                    s.grid[std::size_t(row)][std::size_t(i % 16)] = cells[std::size_t(i)];
            }
            if (!listing)
                return;
            for (const QString& l : lines) {
                if (m_firstfill) {
                    s.list.append(l);
                    ++s.listchanges;
                    m_filled = true;
                } else if (m_listpos >= s.list.size()) {
                    s.list.append(l);
                    ++s.listchanges;
                } else if (s.list[m_listpos] != l) {
                    // `listchanges` goes up only for a line that is added or differs, so a
                    // repeated read of unchanged memory leaves both the list and the counter
                    // alone.
                    s.list.removeAt(m_listpos);
                    s.list.insert(m_listpos, l);
                    ++s.listchanges;
                }
                ++m_listpos;
            }
        });
    }
    void ended() override
    {
        if (m_disabledgroup)
            m_upload.edit([](UploadShown& s) { s.groupenabled = true; });
    }

private:
    LcdUpload& m_upload;
    // Must stay declared before `m_entry`, whose initializer reads it: members are initialized in
    // declaration order.
    const Chip m_chip;
    const UploadReadEntry m_entry;
    bool m_firstfill = true;
    bool m_filled = false;
    int m_listpos = 0;
    bool m_disabledgroup = false;
};

LcdUpload::LcdUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
    std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, QObject* parent)
    : PacedUpload(link, flags, runstop, continuousstop, prompter, lcdSetup(), parent)
{
    dumpfile = QStringLiteral("c:\\Program Files\\KORVAN ICE\\downloadtemp.dat");
    // `lcdlistpace` := 1, `lcdpasspace` := 0 at the window's creation.
    m_listpace = 1;
    m_passpace = 0;
    m_displayspeed = 3;
    resetGrid();
}

LcdUpload::~LcdUpload()
{
    // Done here and not left to the base class, since a `Pass` refers to this object and the
    // `LcdUpload` part is gone by the time the base destructor runs.
    endthreads();
}

// A pass already made keeps its own request; the timer's pacing follows the new value at its next
// tick.
void LcdUpload::setDataselect(int index)
{
    m_dataselect = index;
}

void LcdUpload::setGroupEnabled(bool enabled)
{
    edit([enabled](UploadShown& s) { s.groupenabled = enabled; });
}

void LcdUpload::resetGrid()
{
    const QString blank = gridblankcell(m_chip.bodytype, m_chip.cpu8bit);
    edit([&blank](UploadShown& s) {
        for (auto& row : s.grid)
            row.fill(blank);
    });
}

UploadShown LcdUpload::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

// Advances the two pacing counters. With speed 3 the list counter runs 1 to 5 for the LCD and 1 to
// 2 for memory; the pass counter alternates between 0 and 1 for the LCD and stays at 0 for memory.
void LcdUpload::timergoTimer()
{
    if (!m_timergo.load())
        return;
    // The pacing counters as in emudesk's tick, by the data selection.
    quint32 list = m_listpace.load() + 1;
    quint32 pass = m_passpace.load() + 1;
    // A negative speed is raised to 0 before the unsigned conversion, which would otherwise give a
    // huge limit that the counter practically never reaches.
    const quint32 speed = quint32(qMax(0, m_displayspeed.load()));
    if (m_dataselect.load() == 0) {
        if (list >= 2 * speed)
            list = 1;
        if (pass >= 2)
            pass = 0;
    } else {
        if (list >= speed)
            list = 1;
        if (pass >= 1)
            pass = 0;
    }
    // Stored only after wrapping, so a reader of the counters does not meet a value past the
    // limit.
    m_listpace = list;
    m_passpace = pass;
}

// An empty result means the read may go ahead. Memory selections always have bytes to read, so the
// message can only arise for the LCD.
QString LcdUpload::nothingtoread(const QString& command) const
{
    if (uploadreadentry(m_chip.chiptype, m_dataselect.load(), m_range.load()).used > 0)
        return {};
    return uploadtexts::noLcdToRead(command, m_chip.chiptype);
}

std::unique_ptr<PacedUpload::Passes> LcdUpload::beginread()
{
    return std::make_unique<Pass>(*this);
}

void LcdUpload::starting()
{
    if (graphrun)
        graphrun();
}

} // namespace rigdesk
