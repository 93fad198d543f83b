#pragma once
// The far end of a serial line, for a port wired straight to it in the same
// process (the simulated board in tests). The peer reacts to what the host
// does at once and keeps what it sends back as events, in the order it
// produced them: reply bytes before the line change that announces them.
#include <QByteArray>

#include <vector>

namespace korvan::link {

class LinePeer {
public:
    struct Event {
        // Hangup: the peer is gone (a board switched off or its cable
        // pulled): the line is dead and the host's port loses it.
        enum Kind { Data, Lines, Hangup };
        Kind kind = Data;
        QByteArray data; // Data: the bytes
        quint32 lines = 0; // Lines: the new modem lines (CTS 0x10, DSR 0x20, RLSD 0x80)
    };

    virtual ~LinePeer() = default;

    // A host port opens the line. False when another port holds it. The
    // host's DTR and RTS are low at that moment.
    [[nodiscard]] virtual bool connectHost() = 0;
    // The host port closes the line (its DTR and RTS drop).
    virtual void disconnectHost() = 0;
    virtual void hostBytes(const QByteArray& bytes) = 0;
    virtual void hostDtr(bool high) = 0;
    virtual void hostRts(bool high) = 0;
    // The modem lines as they stand (what a host sees at connect).
    virtual quint32 currentLines() = 0;
    // What the peer sent since the last call (only while a host is connected).
    virtual std::vector<Event> takeEvents() = 0;
};

} // namespace korvan::link
