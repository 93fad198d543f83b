#pragma once
// The serial port both control programs talk to the boards through: the few
// line operations the boards' protocol is made of, in the order the programs
// call them. Backends: a real tty, the simulated board in this process, and
// the simulated board in the icesim program (a Unix socket, "sim:PATH").
//
// Every backend is safe to close from one thread while another is inside a
// call: the other call then fails (false, 0 or empty) instead of touching a
// closed device.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace korvan::link {

// Bits of the modem status word, as the boards' protocol names them.
enum ModemStatusBits : quint32 {
    ModemCts = 0x10,  // clear to send: answer line in normal and OTP mode
    ModemDsr = 0x20,  // data set ready: answer line in download mode
    ModemRing = 0x40,
    ModemRlsd = 0x80, // carrier detect: the target has stopped
};

class SerialPort {
public:
    enum class [[nodiscard]] OpenResult {
        Opened,       // open and set to 38400 baud, 8 data bits, no parity, 1 stop bit
        NotOpened,    // the device could not be opened (missing, busy, no rights)
        NotConfigured // the device opened but refused the settings; it is closed again
    };

    virtual ~SerialPort() = default;

    // Opens the device with no flow control, DTR and RTS low, nothing purged.
    virtual OpenResult open() = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;

    // Writes the bytes in one call. Returns the count written, -1 on failure.
    [[nodiscard]] virtual qint64 write(const QByteArray& bytes) = 0;
    // The number of received bytes waiting in the input queue.
    virtual int bytesWaiting() = 0;
    // Takes up to maxCount waiting bytes; never waits for more.
    virtual QByteArray read(int maxCount) = 0;
    // Discards the waiting input.
    virtual void purgeInput() = 0;

    [[nodiscard]] virtual bool setDtr(bool high) = 0;
    [[nodiscard]] virtual bool setRts(bool high) = 0;
    // The modem status word (ModemStatusBits); false when it cannot be read.
    [[nodiscard]] virtual bool modemStatus(quint32* status) = 0;

    // What the last failure was, for logs and messages; empty when none.
    virtual QString lastError() const = 0;
};

// The device a port number stands for: KORVAN_COM1 / KORVAN_COM2 /
// KORVAN_COM3, else /dev/ttyS0 / /dev/ttyS1 / /dev/ttyS2 (port n:
// KORVAN_COMn, else /dev/ttyS(n-1)).
// "sim:PATH" names the icesim socket at PATH.
QString portDeviceName(int portNumber);

// Makes the port of a device name: "sim:PATH" gives the icesim client, any
// other name the tty backend.
std::unique_ptr<SerialPort> makePortForDevice(const QString& device);

// The ports handed out for port numbers. The programs use the default
// (portDeviceName + makePortForDevice); a test replaces it, for example to
// hand out ports wired to an in-process board.
using PortFactory = std::function<std::unique_ptr<SerialPort>(int portNumber)>;
std::unique_ptr<SerialPort> createPort(int portNumber);
void setPortFactory(PortFactory factory);
void resetPortFactory();

// Replaces the port factory for the life of the object.
class ScopedPortFactory {
public:
    explicit ScopedPortFactory(PortFactory factory);
    ~ScopedPortFactory();
    ScopedPortFactory(const ScopedPortFactory&) = delete;
    ScopedPortFactory& operator=(const ScopedPortFactory&) = delete;
};

} // namespace korvan::link
