#pragma once
// The programmer's board port: the one serial port that every transfer of
// the programmer shares, COM1 or COM2 as the download window's
// "communication port" group names it, opened by a transfer command and
// closed by the transfer's end. Failures to open are shown here.
//
// One command at a time uses the port: a transfer's start takes the line
// (link/linehold.h, the hold both programs use) before it opens the port,
// and its end closes the port and gives the line back. While one command
// holds it no other starts on the port, and nothing but the holder closes
// it (a Stop or "Close Communication" pressed meanwhile leaves the port to
// the transfer's own end).
//
// The port calls are safe from any thread (a transfer closes the port on
// its own thread); the open calls, which may show a message, belong to the
// user-interface thread.
#include "link/linehold.h"
#include "link/portlink.h"
#include "link/waitbound.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace korvan {
class Prompter;
} // namespace korvan

namespace rigdesk {

// Tells the windows that the port was taken or given back (from whichever
// thread did it): a window's commands that start on the port are shut while
// another command holds it.
class LineChanges : public QObject {
    Q_OBJECT
signals:
    void changed();
};

class BoardLink : public korvan::link::PortLink {
public:
    explicit BoardLink(korvan::Prompter& prompter, korvan::Clock& clock = korvan::Clock::system());

    // `boardcom1open`, `boardcom2open`.
    [[nodiscard]] bool boardcomopen(int port) const { return connected(port); }
    // `boardlinkstatustext`.
    QString boardlinkstatustext() const { return linkstatustext(); }
    // `boardlinkfailed`: tested and cleared by every command that opens the port.
    [[nodiscard]] bool takeboardlinkfailed() { return takeLinkfailed(); }

    // `openboardport`: opens the chosen port; a failure shows the
    // connect-failure message and sets boardlinkfailed.
    void openboardport();
    // `ensureboardport`: makes the chosen port the open one, closing the
    // other one first.
    void ensureboardport();
    // The same for a command that tells a failed open in its own words
    // (failuretext, in a message box) instead of the connect-failure text.
    void ensureboardport(const QString& failuretext);
    // `closeboardport`: closes the chosen port if it is the open one and
    // no command holds the line (a holder closes it through its hold).
    void closeboardport();

    // The line: one command at a time on the port. A command takes it
    // (line().take) before its first frame; a run's transfers hold shares of
    // the run's take.
    korvan::link::LineHolder& line() { return m_line; }
    const korvan::link::LineHolder& line() const { return m_line; }
    LineChanges* linechanges() { return &m_changes; }

    // "Open Communication" and "Close Communication".
    void opencomClick();
    void closecomClick();

protected:
    void reportOpenFailure(korvan::link::SerialPort::OpenResult result, const QString& detail) override;

private:
    void markHandle();

    korvan::Prompter& m_prompter;
    // `boardporthandle` is set by the first open attempt and keeps its value.
    std::atomic<bool> m_handleSet{false};
    bool m_openButton = false;
    QString m_failuretext;
    LineChanges m_changes;
    korvan::link::LineHolder m_line{*this};
};

// The read handshake of the upload windows' threads and the RAM test: the
// board raises CTS (DTR follows) and drops it again (DTR follows) when its
// reply is waiting. Limit when the bound has passed on the link's own clock
// (the mode probe is pulsed then), Stopped when stopped() says so between
// polls, Lost when the port's lines cannot be read.
enum class [[nodiscard]] UploadHandshake { Answered, Limit, Stopped, Lost };
UploadHandshake uploadhandshake(BoardLink& link, const korvan::link::WaitBound& bound, const std::function<bool()>& stopped);

// The bound of a read of the ICE board in normal mode (the LCD and memory
// upload, the function test): its 100 ticks of 10 ms, as every such read.
korvan::link::WaitBound normalreadbound();

} // namespace rigdesk
