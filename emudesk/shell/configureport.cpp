#include "emudesk/shell/configureport.h"
#include "emudesk/shell/systemtimer.h"

#include "link/portlink.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"

using namespace korvan::link;

namespace emudesk {

namespace configuretext {
QString alreadyConnected(int n)
{
    return QStringLiteral("COM%1 already connected").arg(n);
}
QString disconnectedByTest(int n)
{
    return QStringLiteral("Disconnect COM%1 !").arg(n);
}
QString originallyClosed(int n)
{
    return QStringLiteral("COM%1 originally is closed").arg(n);
}
} // namespace configuretext

int testPortOf(int comport)
{
    return comport == 1 ? 1 : 2;
}

namespace {

// The test open reports its own failure: while it runs, the link's failure
// report (the error window) is off and its failed mark is kept as it was.
class QuietOpen {
public:
    explicit QuietOpen(PortLink& link)
        : m_link(link), m_ice(dynamic_cast<IceLink*>(&link)), m_failed(link.linkfailed()),
          m_callback(std::move(link.onOpenFailure))
    {
        link.onOpenFailure = nullptr;
        if (m_ice) {
            m_sink = m_ice->errorSink();
            m_ice->setErrorSink(nullptr);
        }
    }
    ~QuietOpen()
    {
        if (m_ice)
            m_ice->setErrorSink(m_sink);
        m_link.onOpenFailure = std::move(m_callback);
        m_link.setLinkfailed(m_failed);
    }
    QuietOpen(const QuietOpen&) = delete;
    QuietOpen& operator=(const QuietOpen&) = delete;

private:
    PortLink& m_link;
    IceLink* m_ice;
    IceErrorSink* m_sink = nullptr;
    bool m_failed;
    std::function<void(SerialPort::OpenResult, const QString&)> m_callback;
};

} // namespace

void opencomClick(EmudeskState& state, PortLink& link, korvan::Prompter& prompter)
{
    korvan::StatusFile fresh;
    // A file that is not judged good (key 3 no number among the causes)
    // leaves the tree and the port as they were.
    if (loadStatusFile(state, prompter, fresh))
        state.statustree.copyFrom(fresh);
    if (const auto port = state.statustree.comPort())
        state.icelink.comport = *port;
    const int n = testPortOf(state.icelink.comport);
    // Any number but 1 counts as port 2 in the flags and texts, while the
    // device opened is the one the number names (COM3 for "3").
    link.setComport(n, state.icelink.comport > 0 ? state.icelink.comport : n);
    if (link.connected(n)) {
        prompter.showMessage(configuretext::alreadyConnected(n));
        return;
    }
    // `opentestport`: the other port is closed first ("Disconnect COMn ! " in
    // the status text), then this one opened ("Connect COMn Success" added).
    {
        QuietOpen quiet(link);
        link.ensureport();
    }
    state.icelink.testportused = 1;
    if (link.connected(n))
        prompter.showMessage(link.linkstatustext());
    else
        prompter.showMessage(configuretext::kTestConnectFail);
}

void closecomClick(EmudeskState& state, PortLink& link, korvan::Prompter& prompter)
{
    if (state.icelink.testportused == 0 && !link.port())
        return;
    const int n = testPortOf(state.icelink.comport);
    link.setComport(n);
    if (link.connected(n)) {
        link.closeport();
        prompter.showMessage(configuretext::disconnectedByTest(n));
    } else {
        prompter.showMessage(configuretext::originallyClosed(n));
    }
}

} // namespace emudesk
