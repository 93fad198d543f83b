#include "rigdesk/transfer/transferworker.h"

#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transfertexts.h"
#include "link/frames.h"
#include "link/handshake.h"
#include "link/transferend.h"


namespace rigdesk {

TransferWorker::TransferWorker(TransferThread kind, const WorkerContext& context, QObject* parent)
    : QThread(parent), m_kind(kind), m_context(context)
{
}

TransferWorker::~TransferWorker()
{
    // The owner ends the thread first; this only guards against a thread
    // object going away under its own run.
    wait();
}

bool TransferWorker::stopped() const
{
    return m_context.stopflag.load() == 1 || m_context.flags.shuttingdown.load() || m_lost.load();
}

void TransferWorker::setPageBar(const QString& bar, const QString& label)
{
    m_bar = bar;
    m_label = label;
}

bool TransferWorker::endedearly() const
{
    return m_lost.load() || m_abandoned || m_outcome.broken();
}

void TransferWorker::setBar(const QString& bar, int value)
{
    // Once the transfer has failed or was stopped its bars stay where it
    // stopped: a bar that runs on, or fills, would read as a transfer that
    // went through.
    if (!bar.isEmpty() && !endedearly() && !stopped())
        emit progressChanged(bar, value);
}

void TransferWorker::startBar(int total)
{
    m_barDone = 0;
    m_barTotal = total;
    showProgress(korvan::link::kBarStart);
}

void TransferWorker::showProgress(int value)
{
    setBar(m_bar, value);
}

void TransferWorker::portLost()
{
    m_lost.store(true);
    m_outcome.lose(m_lastRecord);
}

bool TransferWorker::halted()
{
    if (!stopped())
        return false;
    if (m_lost.load())
        m_outcome.lose(m_lastRecord);
    else
        m_outcome.stop();
    return true;
}

void TransferWorker::run()
{
    execute();
    // A loss seen only by the stop test (the port went while nothing was
    // sent) is a loss all the same.
    if (m_lost.load())
        m_outcome.lose(m_lastRecord);
    korvan::link::TransferEndFunctions steps(
        // The bar of the last record loop, when it sent anything.
        [this] {
            if (m_lastLoopSent > 0)
                emit progressChanged(m_bar, kMaximum);
        },
        // The queued chain and a one-key sequence end here: the next
        // transfer would only find the board as this one left it.
        [this] { m_context.flags.endchains(); },
        [this](const korvan::link::TransferMessage& m) { emit messageRaised(m.caption, m.text); },
        [this] {
            // The port closed and given back before the window hears of the
            // end: the menus come back only onto a free port.
            m_turn.giveback();
            emit endStepsRun(int(m_kind));
        });
    korvan::link::endtransfer(m_outcome, transferwords(m_kind), steps);
    m_context.stopflag.store(1);
    afterStopByte();
}

void TransferWorker::settlewait(bool stoppable)
{
    // The flag is cleared by the download window's 10 ms timer; the same
    // delay is also counted here, on the clock this wait sleeps on: a poll
    // a millisecond, asleep in between.
    TransferFlags& flags = m_context.flags;
    korvan::Clock& clock = m_context.link.clock();
    const qint64 until = clock.nowMs() + qMax(0, flags.settledelayms.load());
    while (flags.settledelayflag.load() != 0) {
        if (flags.shuttingdown.load() || (stoppable && stopped())) {
            (void)halted(); // called to record how a stopped transfer ended
            return;
        }
        if (clock.nowMs() >= until) {
            flags.settledelayflag.store(0);
            return;
        }
        clock.sleepMs(1);
    }
}

bool TransferWorker::handshake(const korvan::link::WaitBound& bound, const std::function<void()>& perPoll)
{
    const korvan::link::HandshakeEnd end = korvan::link::downloadhandshake(
        m_context.link, korvan::link::DownloadHandshakeForm::Write, bound, [this, &perPoll] {
            if (perPoll)
                perPoll();
            return stopped();
        });
    switch (end) {
    case korvan::link::HandshakeEnd::Answered:
        return true;
    case korvan::link::HandshakeEnd::PortLost:
        portLost();
        break;
    case korvan::link::HandshakeEnd::Stopped:
        (void)halted(); // called to record how a stopped transfer ended
        break;
    case korvan::link::HandshakeEnd::Limit:
        // The board did not answer: nothing more goes to it.
        m_outcome.silent(bound.ms());
        abandon();
        break;
    }
    return false;
}

bool TransferWorker::erase(quint8 select, quint8 lastSelect, bool arm, const std::function<void()>& perPoll)
{
    if (halted() || abandoned())
        return false;
    if (arm)
        m_context.flags.armsettle();
    const QByteArray packet = korvan::link::flashcommandpacket(select, lastSelect, 0x0000, 0x30);
    return sendandsettle(packet) && handshake(korvan::link::WaitBound::erase(packet), perPoll) && !halted();
}

bool TransferWorker::sendandsettle(const QByteArray& packet)
{
    if (!korvan::link::writeframe(m_context.link, packet)) {
        portLost();
        return false;
    }
    settlewait();
    // Whatever came after a Stop, nothing follows the erase.
    return !halted();
}

int TransferWorker::sendrecords(const QList<RecordFrame>& frames)
{
    int sent = 0;
    for (const RecordFrame& record : frames) {
        if (halted() || abandoned())
            break;
        if (!korvan::link::writeframe(m_context.link, record.frame)) {
            portLost();
            break;
        }
        // A record the board did not answer ends the transfer, its bar
        // where the records before it got it.
        const bool answered = handshake(korvan::link::WaitBound::written(record.frame));
        if (!answered && abandoned())
            break;
        // A record that went out counts, whether or not its answer came.
        ++sent;
        if (!answered)
            continue;
        m_outcome.addDone();
        m_lastRecord = record.label;
        // The label and the bar show what the board took.
        if (!m_label.isEmpty())
            emit labelChanged(m_label, record.label);
        showProgress(korvan::link::transferBar(++m_barDone, m_barTotal));
    }
    return sent;
}

TransferWorker::BlockRead TransferWorker::readblock(const QByteArray& frame, bool writeForm)
{
    BlockRead result;
    if (halted())
        return result;
    const korvan::link::ReadExchange x = korvan::link::downloadread(m_context.link, frame, korvan::link::receivecap::large,
        writeForm ? korvan::link::DownloadHandshakeForm::Write : korvan::link::DownloadHandshakeForm::Read,
        [this] { return stopped(); });
    if (x.handshake == korvan::link::HandshakeEnd::PortLost || x.reply.status == korvan::link::Reply::Status::PortLost) {
        portLost();
        result.status = BlockRead::Lost;
        return result;
    }
    if (x.handshake == korvan::link::HandshakeEnd::Limit) {
        // The board did not answer within the bound of the block.
        m_outcome.silent(x.boundMs);
        abandon();
        return result;
    }
    if (x.handshake != korvan::link::HandshakeEnd::Answered) {
        // A reply the wait did not see through is no reply.
        (void)halted(); // called to record how a stopped transfer ended
        return result;
    }
    if (x.reply.status == korvan::link::Reply::Status::Oversized) {
        result.status = BlockRead::Oversized;
        m_outcome.oversize(x.reply.queued, korvan::link::receivecap::large);
        abandon();
        return result;
    }
    result.status = BlockRead::Read;
    result.bytes = x.reply.bytes;
    return result;
}

bool TransferWorker::runreadpass(const ReadPass& pass)
{
    if (abandoned())
        return false;
    setPageBar(pass.bar, pass.label);
    startBar(int(pass.blocks.size()));
    for (const QString& control : pass.clears) {
        m_held[control].clear();
        emit linesCleared(control);
    }
    emit layerFront(pass.target);
    QStringList& lines = m_held[pass.target];
    const QString label = pass.label;
    int count = pass.labelStart;
    int done = 0;
    bool whole = true;
    for (const ReadBlock& block : pass.blocks) {
        if (pass.merge) {
            // RTS tells the board the bytes of the other flash half; the
            // thread never lowers it.
            if (const auto port = m_context.link.port())
                (void)port->setRts(true); // a port that went fails the block's read
        }
        const QByteArray frame = blockframe(block);
        const BlockRead read = readblock(frame, pass.merge);
        if (read.status != BlockRead::Read) {
            whole = false;
            break;
        }
        // The bytes that did not come show as XX; the read is not whole.
        if (read.bytes.size() < korvan::link::askedbytes(frame)) {
            m_outcome.shortreply();
            whole = false;
        } else {
            m_outcome.addDone();
        }
        QStringList made;
        int replacedFrom = -1;
        for (int row = 0; row * 16 < block.shown; ++row) {
            const int first = block.first + row * 16;
            if (pass.merge) {
                const int index = block.mergeLine + row;
                if (index >= lines.size())
                    break;
                if (replacedFrom < 0)
                    replacedFrom = index;
                lines[index] = mergeline(lines.at(index), read.bytes, first);
                made.append(lines.at(index));
            } else {
                QString line = dumpline(block.address + quint32(row * 16), pass.layout, read.bytes, first);
                if (pass.hideMaskBytes && block.address + quint32(row * 16) == 0x100)
                    line = line.left(16) + QStringLiteral("FF FF FF") + line.mid(24);
                lines.append(line);
                made.append(line);
            }
            ++count;
            if (!label.isEmpty())
                emit labelChanged(label, dumplabel(count));
        }
        if (pass.merge) {
            if (replacedFrom >= 0)
                emit linesReplaced(pass.target, replacedFrom, made);
        } else {
            emit linesAppended(pass.target, made);
        }
        ++done;
        // The blocks the board gave of all the pass reads; only the pass's
        // end fills the bar.
        showProgress(korvan::link::transferBar(done, int(pass.blocks.size())));
    }
    whole = whole && !halted() && !abandoned();
    if (whole)
        showProgress(kMaximum);
    if (!pass.frontAtEnd.isEmpty())
        emit layerFront(pass.frontAtEnd);
    setLastLoopSent(whole ? 1 : 0);
    // A pass whose blocks came short has shown them; the next pass still runs.
    return !m_outcome.broken() && !abandoned() && !stopped();
}

TransferWorker::VersionReadResult TransferWorker::readversion()
{
    VersionReadResult result;
    if (halted())
        return result;
    emit versionReadStarted();
    const korvan::link::ReadExchange x = korvan::link::downloadread(m_context.link, korvan::link::versionpacket(),
        korvan::link::receivecap::large, korvan::link::DownloadHandshakeForm::Read, [this] { return stopped(); });
    if (x.handshake == korvan::link::HandshakeEnd::PortLost || x.reply.status == korvan::link::Reply::Status::PortLost) {
        portLost();
        return result;
    }
    if (x.handshake == korvan::link::HandshakeEnd::Limit) {
        result.status = VersionRead::Silent;
        m_outcome.silent(x.boundMs);
        return result;
    }
    if (x.handshake != korvan::link::HandshakeEnd::Answered) {
        (void)halted(); // called to record how a stopped transfer ended
        return result;
    }
    if (x.reply.status == korvan::link::Reply::Status::Oversized) {
        // The transfer ends here, and its end says why.
        result.status = VersionRead::Oversized;
        m_outcome.oversize(x.reply.queued, korvan::link::receivecap::large);
        return result;
    }
    result.count = int(x.reply.bytes.size());
    result.line = versiondumpline(x.reply.bytes);
    result.status = result.count >= 16 ? VersionRead::Read : VersionRead::Short;
    // A short record is shown (its missing bytes as XX) but its bar is not
    // filled: it is no record.
    emit versionLineRead(result.line, result.status == VersionRead::Read);
    return result;
}

bool TransferWorker::bodyversioncheck(VersionCheckClass cls, const VersionKeys& keys, bool compare)
{
    return checkversion(cls, [&keys, compare](const QString& line) {
        return rigdesk::bodyversioncheck(line, keys, compare);
    }) != VersionOutcome::Abandon;
}

TransferWorker::VersionOutcome TransferWorker::checkversion(
    VersionCheckClass cls, const std::function<BodyVersionCheck(const QString&)>& check)
{
    std::atomic<quint8>& done = m_context.flags.versioncheck(cls);
    if (halted())
        return VersionOutcome::Checked;
    done.store(1);
    const VersionReadResult read = readversion();
    switch (read.status) {
    case VersionRead::Oversized:
    case VersionRead::Silent:
        return VersionOutcome::Abandon;
    case VersionRead::Stopped:
        // No check was made: the next run checks again.
        done.store(0);
        return VersionOutcome::Checked;
    case VersionRead::Short:
        // A short reply is not a record: nothing is compared or rewritten,
        // and the transfer ends there, told by its one end in its words; the
        // next run checks again.
        done.store(0);
        m_outcome.refuse(transfertexts::versionShortReply(transferwords(m_kind).command, read.count),
            transfertexts::versionReadCaption);
        return VersionOutcome::Abandon;
    case VersionRead::Read:
        break;
    }
    if (halted())
        return VersionOutcome::Checked;
    const BodyVersionCheck result = check(read.line);
    for (const VersionMessage& m : result.messages)
        emit messageRaised(m.caption, m.text);
    if (!result.record.isEmpty() && writeversionrecord(result.record))
        return VersionOutcome::Rewritten;
    return VersionOutcome::Checked;
}

bool TransferWorker::writeversionrecord(const QString& line)
{
    const std::optional<QByteArray> record = korvan::link::hexlinerecordpacket(0x86, line);
    if (!record || stopped())
        return false;
    m_context.flags.armsettle();
    setBar(QStringLiteral("iceversionprogress"), 5);
    const QByteArray packet = korvan::link::flashcommandpacket(0xA0, 0xA6, 0x0000, 0x30);
    if (!korvan::link::writeframe(m_context.link, packet)) {
        portLost();
        return false;
    }
    // The version area is erased now: the record goes out even when a
    // stop comes meanwhile, so that the board keeps a record; a board that
    // does not answer gets nothing more.
    settlewait(false);
    if (!handshake(korvan::link::WaitBound::erase(packet)) && abandoned())
        return false;
    if (!korvan::link::writeframe(m_context.link, *record)) {
        portLost();
        return false;
    }
    // The label and the bar show only a record the board took: not one it
    // was lost at, left unanswered or stopped at.
    if (!handshake(korvan::link::WaitBound::written(*record)))
        return false;
    setBar(QStringLiteral("iceversionprogress"), korvan::link::transferBar(1, 1));
    emit labelChanged(QStringLiteral("iceversionlabel"), hexLineLabel(line));
    setBar(QStringLiteral("iceversionprogress"), kMaximum);
    return true;
}

} // namespace rigdesk
