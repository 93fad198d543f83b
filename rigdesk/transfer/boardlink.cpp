#include "rigdesk/transfer/boardlink.h"

#include "rigdesk/transfer/transfertexts.h"
#include "link/icetexts.h"
#include "shared/prompter.h"

namespace rigdesk {

BoardLink::BoardLink(korvan::Prompter& prompter, korvan::Clock& clock) : PortLink(clock), m_prompter(prompter) {}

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
    if (!m_handleSet.load())
        return;
    closeport();
}

void BoardLink::opencomClick()
{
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
    const QString note = emudesk::icetexts::connectSuccess(n);
    if (text.endsWith(note))
        text = text.left(text.size() - note.size()) + transfertexts::connectSuccessOpenButton(n);
    m_prompter.showMessage(text);
}

void BoardLink::closecomClick()
{
    if (!m_handleSet.load())
        return;
    const int n = comport() == 2 ? 2 : 1;
    if (connected(n)) {
        m_prompter.showMessage(transfertexts::disconnectedBox(n));
        closeport();
    } else {
        m_prompter.showMessage(transfertexts::originallyClosed(n));
    }
}

void BoardLink::reportOpenFailure(emudesk::SerialPort::OpenResult result, const QString& detail)
{
    if (!m_failuretext.isEmpty())
        m_prompter.showMessage(m_failuretext);
    else
        m_prompter.showMessage(m_openButton ? transfertexts::connectFailOpenButton : transfertexts::connectFail);
    PortLink::reportOpenFailure(result, detail);
}

UploadHandshake uploadhandshake(BoardLink& link, const std::atomic<int>& tickcounter, int limit,
    const std::function<bool()>& stopped)
{
    bool seen = false;
    for (;;) {
        const std::shared_ptr<emudesk::SerialPort> port = link.port();
        quint32 status = 0;
        if (!port || !port->modemStatus(&status))
            return UploadHandshake::Lost;
        if (status & emudesk::ModemCts) {
            seen = true;
            port->setDtr(true);
        }
        if (seen && !(status & emudesk::ModemCts)) {
            port->setDtr(false);
            return UploadHandshake::Answered;
        }
        if (tickcounter.load() >= limit) {
            link.pulsedtr();
            return UploadHandshake::Limit;
        }
        link.clock().sleepMs(1);
        if (stopped())
            return UploadHandshake::Stopped;
    }
}

} // namespace rigdesk
