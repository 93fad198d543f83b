#include "rigdesk/transfer/circuitthreads.h"

namespace rigdesk {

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
    int counter = 18;
    showProgress(counter);
    // E27: the ICE-board firmware area.
    if (!erase(0x20, 0x27, false))
        return;
    const VersionCheckClass cls = ice ? VersionCheckClass::serial2circuit : VersionCheckClass::serialcircuit;
    if (flags().versioncheck(cls).load() == 0) {
        const VersionKeys& keys = m_input.keys;
        const VersionOutcome outcome =
            checkversion(cls, [&keys](const QString& line) { return circuitversioncheck(line, keys); });
        if (outcome == VersionOutcome::Abandon) {
            abandon();
            return;
        }
        // The rewrite of the record counts on the same counter.
        if (outcome == VersionOutcome::Rewritten)
            counter = 6;
    }
    const int firmware = sendrecords(m_input.plan.firmware, counter, [](int c) { return c * 3; });
    if (firmware > 0)
        showProgress(kMaximum);

    // The circuit areas, each erased after its own settle delay.
    const auto eraseArea = [this, &counter](quint8 select, quint8 lastSelect) {
        counter = 5;
        showProgress(counter);
        return erase(select, lastSelect, true);
    };
    if (!eraseArea(0x20, 0x24))
        return;
    if (ice) {
        if (!eraseArea(0x20, 0x25))
            return;
        if (m_input.doublecpu && !eraseArea(0xA0, 0xA4))
            return;
    }
    const auto bar = [ice](int c) {
        // The third bank starts after 8192 records; its bar counts by 55.
        if (ice && c - 5 >= 8192)
            return c / 55;
        return c / 45;
    };
    setLastLoopSent(sendrecords(m_input.plan.circuit, counter, bar));
}

} // namespace rigdesk
