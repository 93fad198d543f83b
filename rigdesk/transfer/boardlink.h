#pragma once
// The programmer's board port: the one serial port that every transfer of
// the programmer shares, COM1 or COM2 as the download window's
// "communication port" group names it, opened by a transfer command and
// closed by the transfer's end. Failures to open are shown here.
//
// One command at a time uses the port: a transfer's start takes the port's
// turn before it opens the port, and its end closes the port and gives the
// turn back. While one command holds the turn no other starts on the port,
// and nothing but the holder closes it (a Stop or "Close Communication"
// pressed meanwhile leaves the port to the transfer's own end).
//
// The port calls are safe from any thread (a transfer closes the port on
// its own thread); the open calls, which may show a message, belong to the
// user-interface thread.
#include "link/portlink.h"
#include "link/waitbound.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

namespace korvan {
class Prompter;
} // namespace korvan

namespace rigdesk {

class BoardLink;

// A command's turn on the port, from its start to its end. Moved along with
// the transfer (from the starter to its thread); one that goes away still
// held gives the turn back, so a turn is never lost.
class PortTurn {
public:
    PortTurn() = default;
    PortTurn(const PortTurn&) = delete;
    PortTurn& operator=(const PortTurn&) = delete;
    PortTurn(PortTurn&& other) noexcept;
    PortTurn& operator=(PortTurn&& other) noexcept;
    ~PortTurn();

    [[nodiscard]] bool held() const { return m_link != nullptr; }
    explicit operator bool() const { return held(); }
    // The end of the command: the port closed, then the turn given back,
    // so the next command finds the port closed and free.
    void end();
    // The turn given back with the port as it is.
    void release();

private:
    friend class BoardLink;
    PortTurn(BoardLink* link, quint64 id) : m_link(link), m_id(id) {}
    BoardLink* m_link = nullptr;
    quint64 m_id = 0;
};

// Tells the windows that the port was taken or given back (from whichever
// thread did it): a window's commands that start on the port are shut while
// another command holds it.
class PortTurns : public QObject {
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
    // no command holds the port's turn (a holder closes it through its
    // turn).
    void closeboardport();
    // The same for the command that holds the turn.
    void closeboardport(const PortTurn& turn);

    // The port's turn for `command`; an empty turn when another command
    // holds it (turnholder() names that one).
    [[nodiscard]] PortTurn taketurn(const QString& command);
    // A turn within a run that holds the port (the ID writer station's RAM
    // transfers): it shares the run's turn, and giving it back leaves the
    // run's. Empty when run holds no turn.
    [[nodiscard]] PortTurn jointurn(const PortTurn& run);
    // The command that holds the port; empty while it is free.
    QString turnholder() const;
    [[nodiscard]] bool turnfree() const { return turnholder().isEmpty(); }
    PortTurns* turns() { return &m_turns; }

    // "Open Communication" and "Close Communication".
    void opencomClick();
    void closecomClick();

protected:
    void reportOpenFailure(korvan::link::SerialPort::OpenResult result, const QString& detail) override;

private:
    friend class PortTurn;
    void markHandle();
    void giveturn(quint64 id);
    [[nodiscard]] bool holds(quint64 id) const;

    korvan::Prompter& m_prompter;
    // `boardporthandle` is set by the first open attempt and keeps its value.
    std::atomic<bool> m_handleSet{false};
    bool m_openButton = false;
    QString m_failuretext;
    mutable std::mutex m_turnMutex;
    quint64 m_turnId = 0;       // 0: free
    int m_turnCount = 0;        // the run's turn and the turns joined to it
    quint64 m_nextTurn = 0;
    QString m_turnHolder;
    PortTurns m_turns;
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
