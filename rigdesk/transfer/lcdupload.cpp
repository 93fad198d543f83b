#include "rigdesk/transfer/lcdupload.h"

#include "link/handshake.h"
#include "link/serialport.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <initializer_list>

namespace rigdesk {

namespace {

constexpr int kPassSleepMs = 3;
constexpr int kStartProgress = 5;

bool isOneOf(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value)
            return true;
    return false;
}

bool twoPageMemory(int t)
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
    if (isOneOf(t, {3, 7}))
        set(0x070, 16, 16);
    else if (isOneOf(t, {4, 61}))
        set(0x010, 16, 16);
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
        e.fifth = 1;
    } else
        set(0x000, 16, 16);
    e.imageaddress = e.address;
    return e;
}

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
    QByteArray frame(6, '\0');
    frame[0] = char(entry.op);
    frame[1] = char(entry.address & 0xFF);
    frame[2] = char((entry.address >> 8) & 0xFF);
    frame[3] = char(entry.count & 0xFF);
    frame[4] = char(entry.fifth & 0xFF);
    frame[5] = char(0x31);
    return frame;
}

void patchuploadreply(int chiptype, QByteArray& reply)
{
    const bool full = chiptype == 72 || chiptype == 79;
    const bool first = full || chiptype == 73 || chiptype == 74;
    if (!first)
        return;
    if (reply.size() < 0x200)
        reply.append(QByteArray(0x200 - reply.size(), '\0'));
    const QByteArray block = reply.mid(0x70, 16);
    reply.replace(0xF0, 16, block);
    if (!full)
        return;
    reply.replace(0x170, 16, block);
    reply.replace(0x1F0, 16, block);
    reply.replace(0x1A0, 80, reply.mid(0x120, 80));
}

QStringList memoryrangeitems(int chiptype)
{
    if (chiptype == 10)
        return {QStringLiteral("00 to 1FF(default)"), QStringLiteral("200 to 3FF"), QStringLiteral("1200 to 13FF"),
            QStringLiteral("2200 to 23FF")};
    return {QStringLiteral("00 to FF(default)"), QStringLiteral("200 to 3FF"), QStringLiteral("400 to 4FF")};
}

QString uploadgridcell(int byte, int bodytype, bool cpu8bit)
{
    if (bodytype == 1 || cpu8bit)
        return korvan::inttohex2(byte & 0xFF);
    return korvan::bytetohex(byte & 0xFF);
}

QString uploadgridblank(int bodytype, bool cpu8bit)
{
    return bodytype == 1 || cpu8bit ? QStringLiteral("FF") : QStringLiteral("F");
}

// --- LcdUpload ---------------------------------------------------------------------

LcdUpload::LcdUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
    std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, QObject* parent)
    : QObject(parent), m_link(link), m_flags(flags), m_runstop(runstop), m_contstop(continuousstop),
      m_prompter(prompter)
{
    dumpfile = QStringLiteral("c:\\Program Files\\KORVAN ICE\\downloadtemp.dat");
    // `lcdlistpace` := 1, `lcdpasspace` := 0 at the window's creation.
    m_listpace = 1;
    m_passpace = 0;
    resetGrid();
}

LcdUpload::~LcdUpload()
{
    m_closing = true;
    m_runstop = 1;
    m_contstop = 1;
    for (auto& t : m_threads)
        t->wait();
}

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
    const QString blank = uploadgridblank(m_chip.bodytype, m_chip.cpu8bit);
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

bool LcdUpload::running() const
{
    for (const auto& t : m_threads)
        if (t->isRunning())
            return true;
    return false;
}

bool LcdUpload::waitidle(int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    for (const auto& t : m_threads) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !t->wait(QDeadlineTimer(left)))
            return !running();
    }
    return true;
}

void LcdUpload::post()
{
    QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
}

void LcdUpload::timergoTimer()
{
    if (!m_timergo.load())
        return;
    // The pacing counters as in emudesk's tick, by the data selection.
    quint32 list = m_listpace.load() + 1;
    quint32 pass = m_passpace.load() + 1;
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
    m_listpace = list;
    m_passpace = pass;
    int ticks = m_flags.boardtickcounter.load() + 1;
    if (ticks >= 0xFFFF)
        ticks = 0;
    m_flags.boardtickcounter = ticks;
}

LcdUpload::Start LcdUpload::subbeginClick()
{
    return start(false);
}

LcdUpload::Start LcdUpload::subcontinuouslyClick()
{
    return start(true);
}

LcdUpload::Start LcdUpload::start(bool continuous)
{
    // A second read on the same port while one runs is refused.
    if (running() || m_runstop.load() == 0 || m_contstop.load() == 0)
        return Start::Busy;
    if (!continuous)
        edit([](UploadShown& s) { s.page = QStringLiteral("uploadlcdsheet"); });
    m_link.ensureboardport();
    if (m_link.takeboardlinkfailed())
        return Start::LinkFailed;
    m_link.pulsedtr();
    if (m_link.modemstatus() & emudesk::ModemCts) {
        m_prompter.showMessage(continuous ? uploadtexts::switchToNormalContinuous : uploadtexts::switchToNormalOnce);
        m_link.closeboardport();
        return Start::WrongMode;
    }
    if (graphrun)
        graphrun();
    if (locktransfermenus)
        locktransfermenus();
    edit([](UploadShown& s) { s.edit.clear(); });

    auto thread = std::make_unique<LcdUploadThread>(*this, m_closing);
    if (continuous)
        m_contstop = 0;
    else
        m_runstop = 0;
    m_listpace = 1;
    m_passpace = 0;
    // "Run Once" also switches the timer on, so that its handshake has
    // the 100-tick bound.
    m_timergo = true;
    thread->start(QThread::LowPriority);
    m_threads.push_back(std::move(thread));
    return Start::Started;
}

void LcdUpload::subendClick()
{
    m_runstop = 1;
    m_contstop = 1;
    // A running read closes the port and unlocks the menus at its end.
    if (running())
        return;
    m_link.closeboardport();
    if (unlocktransfermenus)
        unlocktransfermenus();
}

void LcdUpload::stopreads()
{
    m_runstop = 1;
    m_contstop = 1;
}

LcdUpload::Hs LcdUpload::handshake(const std::function<bool()>& stopped)
{
    return uploadhandshake(m_link, m_flags.boardtickcounter, kHandshakeLimit, stopped);
}

void LcdUpload::read(const std::atomic<bool>& terminated)
{
    const auto runstop = [this] { return m_runstop.load() != 0; };
    const auto contstop = [this] { return m_contstop.load() != 0; };
    const auto ended = [&terminated, this] { return terminated.load() || m_flags.shuttingdown.load(); };
    const Chip chip = m_chip;
    const UploadReadEntry entry = uploadreadentry(chip.chiptype, m_dataselect.load(), m_range.load());
    const QByteArray frame = uploadreadpacket(entry);

    // Set-up.
    bool listing = false;
    int passcount = 0;
    int step = kStartProgress;
    bool firstfill = true;
    bool filled = false;
    int listpos = 0;
    bool disabledgroup = false;
    edit([&disabledgroup](UploadShown& s) {
        s.progress = kStartProgress;
        s.edit.clear();
        s.list.clear();
        s.front = QStringLiteral("lcdreadeditbox");
        if (s.groupenabled) {
            s.groupenabled = false;
            disabledgroup = true;
        }
    });

    const std::function<bool()> stopped = [&] { return (runstop() && contstop()) || ended(); };
    while (!ended() && (!runstop() || !contstop()) && passcount < 1) {
        // Gate: a continuous pass starts when the pass pacing counter is 0.
        if (runstop()) {
            bool go = false;
            while (!ended() && !contstop()) {
                if (m_passpace.load() == 0) {
                    go = true;
                    break;
                }
                m_link.clock().sleepMs(1);
            }
            if (!go)
                break;
        }
        m_link.clock().sleepMs(kPassSleepMs);
        if (!runstop() || (!contstop() && m_listpace.load() == 1)) {
            if (filled)
                firstfill = false;
            listpos = 0;
            listing = true;
        }
        if (!contstop()) {
            passcount = 0;
            step = kStartProgress;
            edit([](UploadShown& s) {
                s.progress = kStartProgress;
                s.front = QStringLiteral("lcdreadeditbox");
            });
        }

        const std::shared_ptr<emudesk::SerialPort> port = m_link.port();
        Hs hs = Hs::Lost;
        if (port) {
            port->purgeInput();
            m_flags.boardtickcounter = 0;
            emudesk::writeframe(m_link, frame);
            ++m_passes;
            hs = handshake(stopped);
        }
        QByteArray reply;
        if (hs != Hs::Lost) {
            const emudesk::Reply r = emudesk::readreply(m_link, emudesk::receivecap::large);
            if (r.status == emudesk::Reply::Status::Oversized)
                break; // the input was purged: the read is abandoned
            reply = r.bytes;
        }
        patchuploadreply(chip.chiptype, reply);

        // The bytes into the image, the grid and the lines.
        QStringList lines;
        QString line = entry.firstline();
        std::vector<QString> cells;
        cells.reserve(std::size_t(entry.used));
        for (int i = 0; i < entry.used; ++i) {
            const int b = i < reply.size() ? quint8(reply[i]) : 0;
            m_image.set(entry.imageaddress + i, b);
            line += korvan::inttohex2(b) + QLatin1Char(' ');
            cells.push_back(uploadgridcell(b, chip.bodytype, chip.cpu8bit));
            if ((i + 1) % 16 == 0) {
                lines.append(line);
                line = korvan::inttohex(entry.imageaddress + i + 1) + QLatin1Char(' ');
            }
        }
        edit([&](UploadShown& s) {
            for (int i = 0; i < int(cells.size()); ++i) {
                const int row = i / 16;
                if (row < UploadShown::kGridRows)
                    s.grid[std::size_t(row)][std::size_t(i % 16)] = cells[std::size_t(i)];
            }
            if (!listing)
                return;
            for (const QString& l : lines) {
                if (firstfill) {
                    s.list.append(l);
                    ++s.listchanges;
                    filled = true;
                } else if (listpos >= s.list.size()) {
                    s.list.append(l);
                    ++s.listchanges;
                } else if (s.list[listpos] != l) {
                    s.list.removeAt(listpos);
                    s.list.insert(listpos, l);
                    ++s.listchanges;
                }
                ++listpos;
            }
        });
        listing = false;

        if (!runstop())
            ++passcount;
        ++step;
        edit([step](UploadShown& s) { s.progress = kStartProgress * step; });
        if (hs == Hs::Lost)
            break;
    }
    endsteps(disabledgroup);
}

void LcdUpload::endsteps(bool disabledgroup)
{
    edit([](UploadShown& s) { s.progress = -1; });
    m_link.closeboardport();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (unlocktransfermenus)
                unlocktransfermenus();
        },
        Qt::QueuedConnection);
    const QString path = korvan::localPath(dumpfile);
    QStringList saved;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        saved = m_shown.list;
    }
    QString error;
    if (!korvan::writeTextLines(path, saved, &error))
        QMetaObject::invokeMethod(
            this, [this, error] { korvan::prompts::saveFailed(m_prompter, error); }, Qt::QueuedConnection);
    QStringList loaded;
    korvan::readTextLines(path, loaded);
    edit([&loaded, disabledgroup](UploadShown& s) {
        s.edit = loaded;
        s.front = QStringLiteral("lcdreadedit");
        if (disabledgroup)
            s.groupenabled = true;
    });
    m_timergo = false;
    m_runstop = 1;
    m_contstop = 1;
}

} // namespace rigdesk
