#pragma once
// The programmer's board port: the one serial port that every transfer of
// the programmer shares, COM1 or COM2 as the download window's
// "communication port" group names it, opened by a transfer command and
// closed by the transfer's end. Failures to open are shown here.
//
// The port calls are safe from any thread (a transfer closes the port on
// its own thread); the open calls, which may show a message, belong to the
// user-interface thread.
#include "link/portlink.h"

#include <atomic>
#include <functional>

namespace korvan {
class Prompter;
} // namespace korvan

namespace rigdesk {

class BoardLink : public emudesk::PortLink {
public:
    explicit BoardLink(korvan::Prompter& prompter, korvan::Clock& clock = korvan::Clock::system());

    // `boardcom1open`, `boardcom2open`.
    bool boardcomopen(int port) const { return connected(port); }
    // `boardlinkstatustext`.
    QString boardlinkstatustext() const { return linkstatustext(); }
    // `boardlinkfailed`: tested and cleared by every command that opens the port.
    bool takeboardlinkfailed() { return takeLinkfailed(); }

    // `openboardport`: opens the chosen port; a failure shows the
    // connect-failure message and sets boardlinkfailed.
    void openboardport();
    // `ensureboardport`: makes the chosen port the open one, closing the
    // other one first.
    void ensureboardport();
    // The same for a command that tells a failed open in its own words
    // (failuretext, in a message box) instead of the connect-failure text.
    void ensureboardport(const QString& failuretext);
    // `closeboardport`: closes the chosen port if it is the open one.
    void closeboardport();

    // "Open Communication" and "Close Communication".
    void opencomClick();
    void closecomClick();

protected:
    void reportOpenFailure(emudesk::SerialPort::OpenResult result, const QString& detail) override;

private:
    void markHandle();

    korvan::Prompter& m_prompter;
    // `boardporthandle` is set by the first open attempt and keeps its value.
    std::atomic<bool> m_handleSet{false};
    bool m_openButton = false;
    QString m_failuretext;
};

// The read handshake of the upload windows' threads: the board raises CTS
// (DTR follows) and drops it again (DTR follows) when its reply is waiting.
// Limit when tickcounter reaches limit first (the mode probe is pulsed
// then), Stopped when stopped() says so between polls, Lost when the port's
// lines cannot be read.
enum class UploadHandshake { Answered, Limit, Stopped, Lost };
UploadHandshake uploadhandshake(BoardLink& link, const std::atomic<int>& tickcounter, int limit,
    const std::function<bool()>& stopped);

} // namespace rigdesk
