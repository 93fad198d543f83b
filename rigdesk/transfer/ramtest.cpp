#include "rigdesk/transfer/ramtest.h"

#include "rigdesk/transfer/functionupload.h"
#include "rigdesk/transfer/threadwait.h"
#include "rigdesk/transfer/transfertexts.h"

#include "chip/functiontest/functiontestcore.h"
#include "link/frames.h"
#include "link/handshake.h"
#include "link/serialport.h"
#include "link/transferend.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

using korvan::link::kStartProgress;
constexpr int kReadDoneProgress = 30;
using korvan::link::kStartLabel;

const char* const kImageKeys[3] = {"ramwritedatawithoutclear", "ramwritedata", "ramwritedatastatusdata"};
const char* const kPages[3] = {"edit", "edit2", "edit3sheet"};

} // namespace

std::optional<QByteArray> ramrecordpacket(const QString& line)
{
    // ":" LL AAAA TT data...: a data record's count, address and data go
    // out in the RAM record; its type is checked but, like the checksum,
    // not sent.
    if (!line.startsWith(QLatin1Char(':')) || korvan::checkedHexValue(line, 7, 2) < 0)
        return std::nullopt;
    return korvan::link::hexlinerecordpacket(korvan::link::ramrecordcommand, line);
}

// One RAM thread: a read or the write of one image.
class RamThread : public QThread {
public:
    RamThread(RamTest& test, RamTest::Job job, const std::atomic<bool>& terminated)
        : m_test(test), m_job(std::move(job)), m_terminated(terminated)
    {
    }

protected:
    void run() override
    {
        if (m_job.kind == RamTest::Kind::Read)
            m_test.readthread(m_terminated, m_job);
        else
            m_test.writethread(m_terminated, m_job);
    }

private:
    RamTest& m_test;
    RamTest::Job m_job;
    const std::atomic<bool>& m_terminated;
};

RamTest::RamTest(BoardLink& link, TransferFlags& flags, korvan::Prompter& prompter, QObject* parent)
    : QObject(parent), m_link(link), m_flags(flags), m_prompter(prompter)
{
    // The edits' design-time text: two empty lines.
    for (QStringList& image : m_images)
        image = QStringList{QString(), QString()};
    for (auto& b : m_ramimage)
        b = 0;
}

RamTest::~RamTest()
{
    m_closing = true;
    memoryupthreadstop = 1;
    memorywritethreadstop = 1;
    for (auto& t : m_threads)
        t->wait();
}

void RamTest::post()
{
    QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
}

QStringList RamTest::image(int mode) const
{
    if (mode < 1 || mode > 3)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_images[std::size_t(mode - 1)];
}

void RamTest::setImage(int mode, const QStringList& lines)
{
    if (mode < 1 || mode > 3)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_images[std::size_t(mode - 1)] = lines;
    }
    post();
}

namespace {

// The image file of key i of the chip, in the Windows form.
QString imagepath(const korvan::TreeNode* chip, int i)
{
    return korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\')
        + korvan::keyValue(chip, QString::fromLatin1(kImageKeys[i]));
}

// Which chip and files a load is for: the chip's series and name and the
// three image paths.
QString imagesource(const korvan::TreeNode* chip)
{
    if (!chip)
        return QStringLiteral("\n");
    QStringList parts{chip->parent() ? chip->parent()->text() : QString(), chip->text()};
    for (int i = 0; i < 3; ++i)
        parts.append(imagepath(chip, i));
    return parts.join(QLatin1Char('\n'));
}

} // namespace

bool RamTest::imagesfor(const korvan::TreeNode* chip) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_imagesource.isEmpty() && m_imagesource == imagesource(chip);
}

bool RamTest::loadimages(const korvan::TreeNode* chip)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_imagesource = imagesource(chip);
    }
    for (int mode = 1; mode <= 3; ++mode)
        setImage(mode, QStringList{QString(), QString()});
    for (int i = 0; i < 3; ++i) {
        // A chip without RAM images has no such key: a path built from an
        // empty key would name the chip's folder.
        const QString key = QString::fromLatin1(kImageKeys[i]);
        if (korvan::keyValue(chip, key).trimmed().isEmpty()) {
            m_prompter.messageBox(korvan::Prompter::Warning, ramtexts::imageKeyCaption,
                ramtexts::noImageKey(chip ? chip->text() : QString(), key), korvan::Prompter::Ok);
            return false;
        }
        const QString path = imagepath(chip, i);
        const QString local = korvan::localPath(path);
        QStringList lines;
        if (!QFileInfo(local).isFile() || !korvan::readTextLines(local, lines)) {
            m_prompter.messageBox(korvan::Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
                korvan::shownPath(path) + ramtexts::ramFileNotFound, korvan::Prompter::Ok);
            return false;
        }
        setImage(i + 1, lines);
    }
    return true;
}

int RamTest::ramimage(int n) const
{
    return n >= 0 && n < kRamBytes ? m_ramimage[std::size_t(n)].load() : -1;
}

void RamTest::reporterror(const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ramerrortext = text;
    }
    // The error window's thread: it shows the window and adds the text.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            edit([&text](RamShown& s) {
                s.errors.append(text);
                ++s.errorshows;
            });
            emit errorwindow();
        },
        Qt::QueuedConnection);
}

QString RamTest::ramerrortext() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ramerrortext;
}

void RamTest::clearerrors()
{
    edit([](RamShown& s) { s.errors.clear(); });
}

void RamTest::setPage(const QString& page)
{
    edit([&page](RamShown& s) { s.page = page; });
}

void RamTest::setProgress(int bar, int value)
{
    if (bar >= 0 && bar < 4)
        edit([bar, value](RamShown& s) { s.progress[std::size_t(bar)] = value; });
}

RamShown RamTest::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

bool RamTest::idle() const
{
    // A transfer whose thread is over is not idle until the window has
    // taken its end: before that the menus are still shut.
    if (m_ends.onTheWay())
        return false;
    for (const auto& t : m_threads)
        if (t->isRunning())
            return false;
    return true;
}

bool RamTest::canstart() const
{
    return !busy() && idle() && !m_link.line().held();
}

RamTest::Start RamTest::startramread(QThread::Priority priority, bool clearerrorsfirst, const RamRun* run)
{
    return start(Kind::Read, 0, priority, clearerrorsfirst, run);
}

RamTest::Start RamTest::startramwrite(int mode, QThread::Priority priority, bool clearerrorsfirst, const RamRun* run)
{
    return start(Kind::Write, mode, priority, clearerrorsfirst, run);
}

namespace {

const char* const kCommands[4] = {"read memory", "write memory", "write memory 2", "write memory 3"};

} // namespace

RamTest::Start RamTest::start(Kind kind, int mode, QThread::Priority priority, bool clearerrorsfirst, const RamRun* run)
{
    // Both threads use the one port: a thread is never started while the
    // last one still runs, not even in its last steps (a station's step
    // tries again at its next tick).
    if (busy() || !idle())
        return Start::Busy;
    const std::size_t bar = kind == Kind::Read ? 0 : std::size_t(mode);
    if (bar > 3)
        return Start::Busy;
    // Whatever the transfer comes to, its bar and label no longer tell of
    // an earlier one.
    edit([bar](RamShown& s) {
        s.progress[bar] = 0;
        s.labels[bar] = kStartLabel;
    });
    Job job;
    job.kind = kind;
    job.mode = mode;
    job.inrun = run != nullptr;
    if (run) {
        job.turn = run->turn ? run->turn->share() : korvan::link::LineHold();
        job.again = run->again;
    } else {
        job.turn = m_link.line().take(QString::fromLatin1(kCommands[bar]));
    }
    if (!job.turn)
        return Start::PortInUse;
    // A station's run tells a board it cannot reach as its own failure.
    if (run)
        m_link.ensureboardport(ramtexts::stationConnectFail);
    else
        m_link.ensureboardport();
    if (m_link.takeboardlinkfailed())
        return Start::LinkFailed;
    (void)m_link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    if (m_link.modemstatus() & korvan::link::ModemCts) {
        // The port closed; a run's take stays with the run, which ends on
        // this refusal itself.
        job.turn.closeport();
        job.turn.giveback();
        return Start::WrongMode;
    }
    if (!run && locktransfermenus)
        locktransfermenus();
    if (clearerrorsfirst)
        clearerrors();
    dropendedthreads(m_threads);
    if (kind == Kind::Read) {
        edit([](RamShown& s) { s.readedit.clear(); });
        memoryupthreadstop = 0;
    } else {
        memorywritethreadstop = 0;
        m_writemode = mode;
    }
    auto thread = std::make_unique<RamThread>(*this, std::move(job), m_closing);
    // The windows hear once more when the thread has wholly ended: a
    // transfer button comes back only then.
    connect(thread.get(), &QThread::finished, this, [this] { emit changed(); }, Qt::QueuedConnection);
    thread->start(priority);
    m_threads.push_back(std::move(thread));
    return Start::Started;
}

void RamTest::buttonstart(Kind kind, int mode)
{
    setPage(QString::fromLatin1(kPages[kind == Kind::Read ? 0 : mode - 1]));
    // Each transfer of the window starts on an empty error window: an old
    // loss does not stand over a read that went through.
    const Start r = kind == Kind::Read ? startramread(QThread::LowPriority, true)
                                       : startramwrite(mode, QThread::LowPriority, true);
    const QString command = QString::fromLatin1(kCommands[kind == Kind::Read ? 0 : mode]);
    switch (r) {
    case Start::WrongMode:
        m_prompter.showMessage(ramtexts::switchToOtp);
        break;
    case Start::PortInUse:
    case Start::Busy: {
        // The buttons are shut meanwhile; a press that gets through is told.
        const QString holder = m_link.line().holder();
        m_prompter.showMessage(transfertexts::portInUse(command, holder.isEmpty() ? command : holder));
        break;
    }
    case Start::Started:
    case Start::LinkFailed:
        break;
    }
}

void RamTest::readmemorybuttonClick()
{
    buttonstart(Kind::Read, 0);
}

void RamTest::writememorybuttonClick()
{
    buttonstart(Kind::Write, 1);
}

void RamTest::writememory2buttonClick()
{
    buttonstart(Kind::Write, 2);
}

void RamTest::writememory3buttonClick()
{
    buttonstart(Kind::Write, 3);
}

void RamTest::memorystopbuttonClick()
{
    memoryupthreadstop = 1;
    memorywritethreadstop = 1;
}

RamTest::Hs RamTest::otphandshake(std::atomic<quint8>& stop, const korvan::link::WaitBound& bound)
{
    return uploadhandshake(m_link, bound,
        [&stop, this] { return stop.load() != 0 || m_closing.load() || m_flags.shuttingdown.load(); });
}

void RamTest::silent(korvan::link::TransferOutcome& outcome, const Job& job, const korvan::link::WaitBound& bound) const
{
    if (job.inrun)
        outcome.timeout(ramtexts::stationSilent(job.again, bound.ms()));
    else
        outcome.timeout(ramtexts::otpTimeout);
}

void RamTest::endsteps(std::atomic<quint8>& stop, std::size_t bar, const korvan::link::TransferOutcome& outcome, Job& job)
{
    const bool lockedmenus = !job.inrun;
    korvan::link::TransferWords words;
    // A station's run (which holds the menus itself) names the station.
    words.command = lockedmenus ? QString::fromLatin1(kCommands[bar]) : ramtexts::station;
    words.writes = bar != 0;
    words.unit = bar != 0 ? QStringLiteral("record") : QStringLiteral("block");
    korvan::link::TransferEndFunctions steps([this, bar] { edit([bar](RamShown& s) { s.progress[bar] = korvan::link::kFullBar; }); },
        // A station's run that waits on this transfer ends with it.
        [this] { ramlinkfailed = 1; },
        [this](const korvan::link::TransferMessage& m) { reporterror(m.text); },
        [this, &stop, &job, &outcome, lockedmenus] {
            // The port closed and the line given back before the menus come
            // back. A run's transfer leaves the line with the run when it
            // went through whole; any other end ends the run, and frees the
            // port now, whatever the run's own steps do meanwhile.
            if (job.inrun && !outcome.whole()) {
                job.turn.endtake();
            } else {
                job.turn.closeport();
                job.turn.giveback();
            }
            // A read gives the menus back as a write does; a run that holds
            // them (the ID writer's) gives them back at its own end.
            if (lockedmenus)
                m_ends.send(this, [this] {
                    if (unlocktransfermenus)
                        unlocktransfermenus();
                });
            stop = 1;
            // The windows learn that the transfer is over only now: a redraw
            // made before the flag went back would still see it busy.
            post();
        });
    korvan::link::endtransfer(outcome, words, steps);
}

void RamTest::readthread(const std::atomic<bool>& terminated, Job& job)
{
    edit([](RamShown& s) {
        s.progress[0] = kStartProgress;
        s.readedit.clear();
    });
    korvan::link::TransferOutcome outcome;
    outcome.setTotal(1);
    // 256 bytes from address 0: the frame of the function test's read.
    const QByteArray frame = functionreadpacket();
    const korvan::link::WaitBound bound = korvan::link::WaitBound::reply(frame);
    bool read = false;
    while (!read) {
        if (terminated.load() || memoryupthreadstop.load() != 0) {
            outcome.stop();
            break;
        }
        const std::shared_ptr<korvan::link::SerialPort> port = m_link.port();
        if (!port) {
            outcome.lose();
            break;
        }
        port->purgeInput();
        if (!korvan::link::writeframe(m_link, frame)) {
            outcome.lose();
            break;
        }
        const Hs hs = otphandshake(memoryupthreadstop, bound);
        if (hs == Hs::Lost) {
            outcome.lose();
            break;
        }
        // A Stop during the wait: what is queued is no answer, and nothing
        // is shown as read.
        if (hs == Hs::Stopped) {
            outcome.stop();
            break;
        }
        const korvan::link::Reply r = korvan::link::readreply(m_link, korvan::link::receivecap::large);
        // More than the queue can hold: the input was purged and the read
        // is abandoned (it still runs its end steps).
        if (r.status == korvan::link::Reply::Status::Oversized) {
            outcome.oversize(r.queued, korvan::link::receivecap::large);
            break;
        }
        if (r.status == korvan::link::Reply::Status::PortLost) {
            outcome.lose();
            break;
        }
        // No answer within the bound and nothing queued: nothing was read,
        // and nothing is shown as read (no line, no label, and the last
        // read's bytes are no longer the RAM's).
        if (hs == Hs::Limit && r.bytes.isEmpty()) {
            for (auto& b : m_ramimage)
                b = -1;
            silent(outcome, job, bound);
            break;
        }
        // What came by the bound, or a short reply: shown, the rest as XX.
        if (r.bytes.size() < korvan::link::askedbytes(frame))
            outcome.shortreply();
        else
            outcome.addDone();
        for (int n = 0; n < kRamBytes; ++n)
            m_ramimage[std::size_t(n)] = n < r.bytes.size() ? int(quint8(r.bytes[n])) : -1;
        // The dump: 16 lines headed 00 .. F0, "XX" for a byte that did not
        // arrive; the label goes as far as the lines that hold a byte that
        // came.
        const QStringList lines = emudesk::functionrows(r.bytes, 0).rows;
        const int linesCame = int((qMin<qsizetype>(r.bytes.size(), kRamBytes) + 15) / 16);
        for (int l = 0; l < lines.size(); ++l) {
            const QString line = lines[l];
            const QString label = l < linesCame ? korvan::link::addressLabel(qint64(l + 1) * 16) : QString();
            edit([&line, &label](RamShown& s) {
                s.readedit.append(line);
                if (!label.isEmpty())
                    s.labels[0] = label;
            });
        }
        read = true;
        edit([](RamShown& s) { s.progress[0] = kReadDoneProgress; });
    }
    endsteps(memoryupthreadstop, 0, outcome, job);
}

void RamTest::writethread(const std::atomic<bool>& terminated, Job& job)
{
    const int mode = job.mode;
    const QStringList lines = image(mode);
    const int n = int(lines.size());
    const std::size_t bar = std::size_t(mode);
    int counter = kStartProgress;
    edit([bar](RamShown& s) { s.progress[bar] = kStartProgress; });

    // Every record is checked before the first is sent; the last line holds
    // the end record and is never sent.
    korvan::link::TransferOutcome outcome;
    std::vector<QByteArray> frames;
    for (int j = 0; j < n - 1; ++j) {
        const std::optional<QByteArray> frame = ramrecordpacket(lines[j]);
        if (!frame) {
            outcome.refuse(ramtexts::notARecord(j + 1, lines[j]));
            frames.clear();
            break;
        }
        frames.push_back(*frame);
    }
    if (frames.empty())
        outcome.refuse(ramtexts::noRecord);
    outcome.setTotal(int(frames.size()));
    std::size_t j = 0;
    for (; j < frames.size() && !outcome.broken(); ++j) {
        if (terminated.load() || memorywritethreadstop.load() != 0) {
            outcome.stop();
            break;
        }
        const QString at = korvan::link::recordLabel(lines[int(j)].mid(3, 2).toInt(nullptr, 16));
        const std::shared_ptr<korvan::link::SerialPort> port = m_link.port();
        if (!port || !korvan::link::writeframe(m_link, frames[j])) {
            outcome.lose(at);
            break;
        }
        const Hs hs = otphandshake(memorywritethreadstop, korvan::link::WaitBound::written(frames[j]));
        if (hs == Hs::Lost) {
            outcome.lose(at);
            break;
        }
        if (hs == Hs::Stopped) {
            outcome.stop();
            break;
        }
        // No answer within its bound: a write sends no more.
        if (hs == Hs::Limit) {
            silent(outcome, job, korvan::link::WaitBound::written(frames[j]));
            break;
        }
        outcome.addDone();
        ++counter;
        const int progress = counter / 10;
        edit([bar, &at, progress](RamShown& s) {
            s.labels[bar] = at;
            s.progress[bar] = progress;
        });
    }
    // End steps, also when nothing could be sent: the port is closed and
    // the menus are unlocked.
    endsteps(memorywritethreadstop, bar, outcome, job);
}

} // namespace rigdesk
