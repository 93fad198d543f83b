#include "rigdesk/transfer/boardlink.h"

#include "rigdesk/transfer/transfertexts.h"
#include "link/icetexts.h"
#include "shared/prompter.h"


using namespace korvan::link;

namespace rigdesk {

BoardLink::BoardLink(korvan::Prompter& prompter, korvan::Clock& clock) : PortLink(clock), m_prompter(prompter)
{
    m_line.setOnChange([this](bool, bool) { emit m_changes.changed(); });
}

void BoardLink::markHandle()
{
    m_handleSet.store(true);
}

void BoardLink::openboardport()
{
    markHandle();
    openport();
}

void BoardLink::ensureboardport()
{
    if (!connected(comport()))
        markHandle();
    ensureport();
}

void BoardLink::ensureboardport(const QString& failuretext)
{
    m_failuretext = failuretext;
    ensureboardport();
    m_failuretext.clear();
}

void BoardLink::closeboardport()
{
    if (!m_handleSet.load() || m_line.held())
        return;
    closeport();
}

void BoardLink::opencomClick()
{
    // Opening a port closes the other one: never under a transfer.
    const QString holder = m_line.holder();
    if (!holder.isEmpty()) {
        m_prompter.showMessage(transfertexts::portInUse(transfertexts::openCommunication, holder));
        return;
    }
    const int n = comport() == 2 ? 2 : 1;
    if (connected(n)) {
        m_prompter.showMessage(transfertexts::alreadyConnected(n));
        return;
    }
    // The button reports a failure itself and leaves the failure mark of
    // the transfer commands as it was.
    const bool failedBefore = linkfailed();
    m_openButton = true;
    ensureboardport();
    m_openButton = false;
    setLinkfailed(failedBefore);
    if (!connected(n))
        return;
    QString text = linkstatustext();
    const QString note = korvan::link::icetexts::connectSuccess(n);
    if (text.endsWith(note))
        text = text.left(text.size() - note.size()) + transfertexts::connectSuccessOpenButton(n);
    m_prompter.showMessage(text);
}

void BoardLink::closecomClick()
{
    if (!m_handleSet.load())
        return;
    const QString holder = m_line.holder();
    if (!holder.isEmpty()) {
        m_prompter.showMessage(transfertexts::portInUse(transfertexts::closeCommunication, holder));
        return;
    }
    const int n = comport() == 2 ? 2 : 1;
    if (connected(n)) {
        m_prompter.showMessage(transfertexts::disconnectedBox(n));
        closeport();
    } else {
        m_prompter.showMessage(transfertexts::originallyClosed(n));
    }
}

void BoardLink::reportOpenFailure(korvan::link::SerialPort::OpenResult result, const QString& detail)
{
    if (!m_failuretext.isEmpty())
        m_prompter.showMessage(m_failuretext);
    else
        m_prompter.showMessage(m_openButton ? transfertexts::connectFailOpenButton : transfertexts::connectFail);
    PortLink::reportOpenFailure(result, detail);
}

korvan::link::WaitBound normalreadbound()
{
    return korvan::link::WaitBound::bytes(0, 0);
}

UploadHandshake uploadhandshake(BoardLink& link, const korvan::link::WaitBound& bound, const std::function<bool()>& stopped)
{
    // The bound is counted on the clock this wait sleeps on: no window's
    // timer, and no other thread, can hold it up.
    korvan::Clock& clock = link.clock();
    const qint64 until = clock.nowMs() + bound.ms();
    bool seen = false;
    for (;;) {
        const std::shared_ptr<korvan::link::SerialPort> port = link.port();
        quint32 status = 0;
        if (!port || !port->modemStatus(&status))
            return UploadHandshake::Lost;
        if (status & korvan::link::ModemCts) {
            seen = true;
            (void)port->setDtr(true); // a port that went is met by the next status read
        }
        if (seen && !(status & korvan::link::ModemCts)) {
            (void)port->setDtr(false); // a port that went is met by the next status read
            return UploadHandshake::Answered;
        }
        if (clock.nowMs() >= until) {
            // The board is reset from its wait; a port that went meanwhile is lost.
            if (!link.pulsedtr())
                return UploadHandshake::Lost;
            return UploadHandshake::Limit;
        }
        clock.sleepMs(1);
        if (stopped())
            return UploadHandshake::Stopped;
    }
}

} // namespace rigdesk
