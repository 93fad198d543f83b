/*
 * Writes the ICE-board firmware and then the circuit, for either board, in one worker. The
 * iceBoard input picks the thread kind, the bar, the version class and the extra areas to erase.
 * Every circuit area is erased before the first circuit record goes out, and a failed erase ends
 * the run.
 */
#include "rigdesk/transfer/circuitthreads.h"

namespace rigdesk {

// The base class is built before m_input, so the board choice is read from the parameter, ahead of
// the move.
CircuitThread::CircuitThread(const WorkerContext& context, Input input, QObject* parent)
    : TransferWorker(input.iceBoard ? TransferThread::serial2circuit : TransferThread::serialcircuit, context, parent),
      m_input(std::move(input))
{
}

void CircuitThread::execute()
{
    const bool ice = m_input.iceBoard;
    if (ice)
        setPageBar(QStringLiteral("circuit2progress"), QStringLiteral("xilinx2label"));
    else
        setPageBar(QStringLiteral("circuitprogress"), QStringLiteral("xilinxlabel"));
    startBar(int(m_input.plan.firmware.size() + m_input.plan.circuit.size()));
    // E27: the ICE-board firmware area.
    if (!erase(0x20, 0x27, false))
        return;
    const VersionCheckClass cls = ice ? VersionCheckClass::serial2circuit : VersionCheckClass::serialcircuit;
    if (flags().versioncheck(cls).load() == 0) {
        const VersionKeys& keys = m_input.keys;
        const VersionOutcome outcome =
            checkversion(cls, [&keys](const QString& line) { return circuitversioncheck(line, keys); });
        // Outcomes other than Abandon let the download go on.
        if (outcome == VersionOutcome::Abandon) {
            abandon();
            return;
        }
    }
    sendrecords(m_input.plan.firmware);

    // The circuit areas, each erased after its own settle delay.
    const auto eraseArea = [this](quint8 select, quint8 lastSelect) { return erase(select, lastSelect, true); };
    if (!eraseArea(0x20, 0x24))
        return;
    if (ice) {
        if (!eraseArea(0x20, 0x25))
            return;
        // With a double CPU the ICE board's erases run E27, E24, E25, EA4.
        if (m_input.doublecpu && !eraseArea(0xA0, 0xA4))
            return;
    }
    setLastLoopSent(sendrecords(m_input.plan.circuit));
}

} // namespace rigdesk
