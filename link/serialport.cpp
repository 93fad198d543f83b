/*
 * Turns a port number into a serial port object, through a replaceable factory when one is set and
 * otherwise by way of a device name. One mutex guards both the factory in force and the stack of
 * saved ones.
 */
#include "link/serialport.h"

#include "link/simsocketport.h"
#include "link/ttyport.h"

#include <mutex>

namespace korvan::link {

namespace {

std::mutex& factoryMutex()
{
    static std::mutex m;
    return m;
}

PortFactory& currentFactory()
{
    static PortFactory f;
    return f;
}

} // namespace

QString portDeviceName(int portNumber)
{
    const QByteArray variable = "KORVAN_COM" + QByteArray::number(portNumber);
    const QString named = qEnvironmentVariable(variable.constData());
    if (!named.isEmpty())
        return named;
    // With no variable set, port 3 gives /dev/ttyS2; zero and negative numbers give /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber > 0 ? portNumber - 1 : 0);
}

std::unique_ptr<SerialPort> makePortForDevice(const QString& device)
{
    if (device.startsWith(QLatin1String("sim:")))
        return std::make_unique<SimSocketPort>(device.mid(4));
    return std::make_unique<TtyPort>(device);
}

std::unique_ptr<SerialPort> createPort(int portNumber)
{
    PortFactory factory;
    {
        std::lock_guard<std::mutex> lock(factoryMutex());
        // Copied so that the factory runs with the mutex free: one that itself set or reset the
        // factory would otherwise lock it twice.
        factory = currentFactory();
    }
    if (factory)
        return factory(portNumber);
    return makePortForDevice(portDeviceName(portNumber));
}

void setPortFactory(PortFactory factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex());
    currentFactory() = std::move(factory);
}

void resetPortFactory()
{
    setPortFactory({});
}

namespace {
std::vector<PortFactory>& savedFactories()
{
    static std::vector<PortFactory> saved;
    return saved;
}
} // namespace

ScopedPortFactory::ScopedPortFactory(PortFactory factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex());
    savedFactories().push_back(currentFactory());
    currentFactory() = std::move(factory);
}

ScopedPortFactory::~ScopedPortFactory()
{
    std::lock_guard<std::mutex> lock(factoryMutex());
    // Takes back the newest saved factory, so nested objects must go in the reverse order of their
    // making.
    currentFactory() = savedFactories().back();
    savedFactories().pop_back();
}

} // namespace korvan::link
