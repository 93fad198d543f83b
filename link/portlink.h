#pragma once
// The serial link of a control program: one port at a time, COM1 or COM2,
// opened for an exchange and closed after it, with the two modem-line
// pulses (the DTR mode probe and the RTS pulse). `PortLink` is the link
// both programs share; `IceLink` is emudesk's `icelink`, which reports a
// failed open in the error window. rigdesk's board link is a PortLink with
// its own report (override reportOpenFailure or set onOpenFailure).
//
// One exchange owns the link at a time (the programs' command locks see to
// that); the link's own state is nevertheless safe to read and change from
// several threads, and closing it from one thread while another polls the
// port makes the other's port calls fail instead of crashing.
#include "link/iceerrorsink.h"
#include "link/serialport.h"
#include "shared/clock.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace korvan::link {

// The widths of the modem-line pulses, in clock milliseconds. The original
// counted busy loops (100,000 and 1,000,000 iterations); these give a board
// at least as long.
struct LinePacing {
    int dtrLowMs = 1;     // DTR pulse: low before the rise
    int dtrHighMs = 5;    // DTR pulse: high
    int rtsLeadMs = 5;    // RTS pulse: wait before it
    int rtsLowMs = 1;     // RTS pulse: low before the rise
    int rtsHighMs = 5;    // RTS pulse: high
    int handshakeSpinUs = 20; // the short pause inside each handshake poll
};

class PortLink {
public:
    explicit PortLink(korvan::Clock& clock = korvan::Clock::system());
    virtual ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    korvan::Clock& clock() const { return m_clock; }
    const LinePacing& pacing() const { return m_pacing; }
    void setPacing(const LinePacing& pacing) { m_pacing = pacing; }

    // `comport`: 1 or 2, the port every action uses (2 means COM2, any
    // other value COM1). A change takes effect at the next ensureport.
    // device, when given, is the number of the device opened for it ("COM"
    // + device: KORVAN_COMn) while the flags and texts stay those of port;
    // otherwise the device is the port's own.
    int comport() const;
    void setComport(int port, int device = 0);
    // `com1connected`, `com2connected`.
    [[nodiscard]] bool com1connected() const;
    [[nodiscard]] bool com2connected() const;
    [[nodiscard]] bool connected(int port) const;
    // `linkstatustext`: notes of the last connect or disconnect.
    QString linkstatustext() const;
    // `linkfailed`: set when an open failed. takeLinkfailed() tests and
    // clears it, as every action does right after ensureport.
    [[nodiscard]] bool linkfailed() const;
    void setLinkfailed(bool failed);
    [[nodiscard]] bool takeLinkfailed();
    // `modemstatus`: the last modem status read.
    quint32 modemstatus() const;

    // `openiceport` / `openboardport`: opens the port of comport.
    void openport();
    // `ensureiceport` / `ensureboardport`: makes the port of comport the
    // open one, closing the other port first.
    void ensureport();
    // `closeiceport` / `closeboardport`: closes the port of comport if it
    // is the open one.
    void closeport();

    // `pulsedtr`: the mode probe (DTR low, high, low), then the modem
    // status. Result: whether the status could be read.
    [[nodiscard]] bool pulsedtr();
    // `pulserts`: the RTS pulse, then the modem status.
    [[nodiscard]] bool pulserts();
    // Reads the modem status into modemstatus().
    [[nodiscard]] bool readmodemstatus();

    // Mode checks on modemstatus() after pulsedtr: CTS set = not in normal
    // (or OTP) mode; DSR set = not in download mode.
    [[nodiscard]] bool inNormalMode() const;
    [[nodiscard]] bool inDownloadMode() const;

    // The mode probe of an action: pulsedtr, then the check. On the wrong
    // mode the port is closed and the refusal text returned ("please switch
    // to normal mode,and repush the button again" / "Please switch to
    // download mode,and repush the button again"); empty when the switch is
    // right. The caller shows the text where its Part says.
    enum class Switch { Normal, Download };
    QString probemode(Switch expected);

    // The open port (`comhandle`), or null while none is open.
    std::shared_ptr<SerialPort> port() const;

    // Called when an open fails, after the port is dropped and before
    // linkfailed is set. The default calls onOpenFailure when set.
    std::function<void(SerialPort::OpenResult result, const QString& detail)> onOpenFailure;

protected:
    virtual void reportOpenFailure(SerialPort::OpenResult result, const QString& detail);

private:
    void lineSleep(int ms);

    korvan::Clock& m_clock;
    LinePacing m_pacing;
    mutable std::mutex m_mutex;
    int m_comport = 1;
    int m_device = 0;
    bool m_connected[3] = {false, false, false};
    QString m_linkstatustext;
    bool m_linkfailed = false;
    quint32 m_modemstatus = 0;
    std::shared_ptr<SerialPort> m_port;
};

// emudesk's link, `icelink`: a failed open shows the error window with the
// connect-failure text.
class IceLink : public PortLink {
public:
    explicit IceLink(IceErrorSink* errors = nullptr, korvan::Clock& clock = korvan::Clock::system());

    void setErrorSink(IceErrorSink* errors) { m_errors = errors; }
    IceErrorSink* errorSink() const { return m_errors; }

    void openiceport() { openport(); }
    void ensureiceport() { ensureport(); }
    void closeiceport() { closeport(); }

protected:
    void reportOpenFailure(SerialPort::OpenResult result, const QString& detail) override;

private:
    IceErrorSink* m_errors;
};

} // namespace korvan::link
