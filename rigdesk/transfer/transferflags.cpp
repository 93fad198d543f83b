#include "rigdesk/transfer/transferflags.h"

namespace rigdesk {

TransferFlags::TransferFlags()
{
    for (auto& done : versioncheckdone)
        done.store(0);
}

void TransferFlags::advancequeuedchainfromthread()
{
    int state = queuedchainstate.load();
    while (state >= 0 && !queuedchainstate.compare_exchange_weak(state, state + 1)) {
    }
}

void TransferFlags::endchains()
{
    queuedchainstate.store(-1);
    onekeyabort.store(1);
}

ChainCommand advancequeuedchain(std::atomic<int>& queuedchainstate)
{
    int state = queuedchainstate.load();
    for (;;) {
        if (state < 0 || state == 1)
            return ChainCommand::None;
        const int next = state == 0 ? 1 : state == 2 ? 3 : -1;
        // A thread may move the state on between the read and the write;
        // the tick then acts on the new state.
        if (queuedchainstate.compare_exchange_weak(state, next))
            break;
    }
    if (state == 0)
        return ChainCommand::MaskOptionCode;
    if (state == 2)
        return ChainCommand::DownloadBody;
    return ChainCommand::None;
}

void advancemaskwatch(TransferFlags& flags)
{
    if (flags.masktickson.load() != 1)
        return;
    int value = flags.boardtickcounter.load();
    int next = 0;
    do {
        next = value + 1 >= 0xFFFF ? 0 : value + 1;
    } while (!flags.boardtickcounter.compare_exchange_weak(value, next));
}

bool advancestopwatch(DownloadTimerState& t)
{
    if (t.stopwatchrunning != 1)
        return false;
    if (++t.stopwatchhundredths >= 100) {
        t.stopwatchhundredths = 0;
        ++t.stopwatchseconds;
    }
    if (t.stopwatchseconds == 60) {
        t.stopwatchseconds = 0;
        ++t.stopwatchminutes;
    }
    if (t.stopwatchminutes == 60) {
        t.stopwatchminutes = 0;
        ++t.stopwatchhours;
    }
    return true;
}

int settledelayms(const DownloadTimerState& t)
{
    // The timer clears the flag after the seconds and then the ticks, one
    // tick at the least.
    return qMax(10, qMax(0, t.settleseconds) * 1000 + qMax(0, t.settleticks) * 10);
}

void advancesettledelay(DownloadTimerState& t, TransferFlags& flags)
{
    std::atomic<quint8>& settledelayflag = flags.settledelayflag;
    if (!settledelayflag.load())
        return;
    // A settle armed since the last count (the one before ended by its
    // wait's own clock, or by a Stop) is counted from its start.
    const quint32 arm = flags.settlearms.load();
    if (arm != t.settlecounted) {
        t.settlecounted = arm;
        t.settletickcount = 0;
        t.settlesecondcount = 0;
    }
    if (++t.settletickcount >= 100) {
        t.settletickcount = 0;
        ++t.settlesecondcount;
    }
    if (t.settlesecondcount == 60)
        t.settlesecondcount = 0;
    if (t.settlesecondcount >= t.settleseconds && t.settletickcount >= t.settleticks) {
        t.settletickcount = 0;
        settledelayflag.store(0);
        t.settlesecondcount = 0;
    }
}

void stopwatchstart(DownloadTimerState& t)
{
    t.stopwatchrunning = 1;
}

void stopwatchpause(DownloadTimerState& t)
{
    t.stopwatchrunning = 0;
}

void stopwatchreset(DownloadTimerState& t)
{
    t.stopwatchhundredths = t.stopwatchseconds = t.stopwatchminutes = t.stopwatchhours = 0;
    t.stopwatchrunning = 0;
}

void stopwatchset(DownloadTimerState& t)
{
    if (t.stopwatchseconds >= 1)
        t.settleseconds = t.stopwatchseconds;
    t.settleticks = t.stopwatchhundredths;
}

} // namespace rigdesk
