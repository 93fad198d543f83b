#pragma once
// One command at a time on the port, in both programs. Every command that
// talks to the board over the link (a run key and its read-back, a window's
// upload, an LCD or function-test read, a breakpoint send, a download, a RAM
// transfer, a station's run) takes the line before its first frame and gives
// it back at its end; while one holds it, no other starts, so no read's
// frames, handshakes or end steps ever meet another's. Reads a command makes
// on its way (the read-back's debug, memory and LCD reads, the LCD display
// while a run goes) run under its hold.
//
// Two options of a take:
//   - Giving way (LineYield::ToCommands): an LCD read that only keeps a
//     window fresh is asked to end (its askend) when a command that may take
//     the line from it asks for it (takefrom), and the command waits for it
//     within a bound on its own clock. Any other holder keeps the line until
//     its end; the command that asked is refused and says so.
//   - Counted shares (LineHold::share): a run made of several transfers (a
//     station's polls) holds the line from its start to its end, and each
//     transfer holds a share of the run's take; the line is free when the
//     last share and the run's own hold are given back, or at once when one
//     of them ends the whole take (a transfer whose failure ends the run
//     frees the port itself, whatever the run's own steps do meanwhile).
//
// Giving the line back closes the port: the next command opens it again, and
// the other program may use the device meanwhile. Nothing but the holder
// closes the port while the line is held (PortLink users check held()).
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

// What a giveback does with the port.
enum class PortOnGiveback {
    Closed, // closed before the line is free (every command's end)
    AsItIs  // left as it is: a frame sent on a port the user opened himself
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
    // Gives this hold back; the line is free once no share of its take is
    // held any more (the port closed first, unless at says otherwise).
    // Nothing when it holds none.
    void giveback(PortOnGiveback at = PortOnGiveback::Closed);
    // A share of this hold's take, for a transfer within a run; empty when
    // this hold holds none, or its take has ended.
    [[nodiscard]] LineHold share() const;
    // Closes the port while this hold's take still has the line (a run's
    // transfer closes it at its end; the run goes on holding the line).
    void closeport() const;
    // Ends this hold's whole take, every share of it: the port closed and
    // the line free at once. The other shares then give back nothing.
    void endtake();
    // This hold's take has the line.
    [[nodiscard]] bool holds() const;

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

    PortLink& link() const { return m_link; }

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
    // The holder gives way to a command that asks for it.
    [[nodiscard]] bool yields() const;

    // Called after every take and every change to a free line, on the
    // thread that made it, in the order they happened: whether the line is
    // held, and whether its holder gives way. It must not take or give back
    // the line itself.
    void setOnChange(std::function<void(bool held, bool yields)> onchange);

private:
    friend class LineHold;
    void giveback(quint64 id, PortOnGiveback at);
    [[nodiscard]] bool share(quint64 id);
    void closeport(quint64 id);
    void endtake(quint64 id);
    [[nodiscard]] bool holds(quint64 id) const;
    // The take ends: the port closed (unless at says otherwise), then the
    // line free. Called with m_order held.
    void free(PortOnGiveback at);
    void changed();

    PortLink& m_link;
    std::mutex m_order; // one take or giveback, with its word, at a time
    mutable std::mutex m_mutex;
    quint64 m_next = 1;
    quint64 m_id = 0;  // the take that has the line; 0: free
    int m_count = 0;   // the holds of that take (its own and its shares)
    QString m_command;
    LineYield m_yield = LineYield::Never;
    std::function<void()> m_askend;
    std::function<void(bool, bool)> m_onchange;
};

} // namespace korvan::link
