#pragma once
// One command at a time on the port. Every command that talks to the board
// over the link (a run key and its read-back, a window's upload, an LCD or
// function-test read, a breakpoint send, a download) takes the line before
// its first frame and gives it back at its end; while one holds it, no other
// starts, so no read's frames, handshakes or end steps ever meet another's.
// Reads a command makes on its way (the read-back's debug, memory and LCD
// reads, the LCD display while a run goes) run under its hold.
//
// A holder may give way: an LCD read that only keeps a window fresh is asked
// to end (its askend) when a command that may take the line from it asks for
// it, and the command waits for it within a bound on its own clock. Any
// other holder keeps the line until its end; the command that asked is
// refused and says so.
//
// Giving the line back closes the port: the next command opens it again, and
// the other program may use the device meanwhile.
#include "link/handshake.h"
#include "link/portlink.h"
#include "link/waitbound.h"

#include <QString>

#include <functional>
#include <mutex>

namespace korvan::link {

// Whether a holder gives the line up to a command that asks for it.
enum class LineYield {
    Never,     // it keeps the line until its end
    ToCommands // an LCD window's read: asked to end, it ends its pass and gives the line back
};

class LineHolder;

class [[nodiscard]] LineHold {
public:
    LineHold() = default;
    LineHold(LineHold&& other) noexcept;
    LineHold& operator=(LineHold&& other) noexcept;
    LineHold(const LineHold&) = delete;
    LineHold& operator=(const LineHold&) = delete;
    ~LineHold();

    explicit operator bool() const { return m_holder != nullptr; }
    // Gives the line back now (the port closed); nothing when it holds none.
    void giveback();

private:
    friend class LineHolder;
    LineHold(LineHolder* holder, quint64 id) : m_holder(holder), m_id(id) {}
    LineHolder* m_holder = nullptr;
    quint64 m_id = 0;
};

class LineHolder {
public:
    explicit LineHolder(PortLink& link);
    LineHolder(const LineHolder&) = delete;
    LineHolder& operator=(const LineHolder&) = delete;

    // Takes the line when it is free; an empty hold when another holds it
    // (busy, when given, then names that holder). askend: how a holder that
    // gives way is asked to end.
    LineHold take(const QString& command, LineYield yield = LineYield::Never, std::function<void()> askend = {},
        QString* busy = nullptr);
    // Takes the line; a holder that gives way is asked to end, and the wait
    // for it is bounded by bound on clock (and ends at stop). Empty when a
    // holder that does not give way has the line (busy names it), when the
    // bound passed first (busy names the holder that kept it) or at stop.
    LineHold takefrom(const QString& command, korvan::Clock& clock, const WaitBound& bound, const StopFlag& stop = {},
        QString* busy = nullptr);

    [[nodiscard]] bool held() const;
    // The command that holds the line; empty while it is free.
    QString holder() const;
    // The holder gives way to a command that asks for the line.
    [[nodiscard]] bool yields() const;

    // Called after every take and giveback, on the thread that made it, in
    // the order they happened: whether the line is held, and whether its
    // holder gives way. It must not take or give back the line itself.
    void setOnChange(std::function<void(bool held, bool yields)> onchange);

private:
    friend class LineHold;
    void giveback(quint64 id);
    void changed();

    PortLink& m_link;
    std::mutex m_order; // one take or giveback, with its word, at a time
    mutable std::mutex m_mutex;
    quint64 m_next = 1;
    quint64 m_id = 0; // the hold that has the line; 0: free
    QString m_command;
    LineYield m_yield = LineYield::Never;
    std::function<void()> m_askend;
    std::function<void(bool, bool)> m_onchange;
};

} // namespace korvan::link
