/*
 * Carries out the body downloads in workers that own their input, moved in at construction. Both
 * execute() methods keep one order: size the bar, erase, compare versions unless that is skipped,
 * send records. A refused version ends the run after the first area was erased, with no record
 * sent.
 */
#include "rigdesk/transfer/bodythreads.h"

namespace rigdesk {

BodyThread::BodyThread(const WorkerContext& context, Input input, QObject* parent)
    : TransferWorker(TransferThread::bodythread, context, parent), m_input(std::move(input))
{
}

void BodyThread::execute()
{
    setPageBar(QStringLiteral("bodyprogress"), QStringLiteral("bodylabel"));
    startBar(int(m_input.plan.records.size()));
    // E20: area 0 of the first flash.
    if (!erase(0x20, 0x20, false))
        return;
    // A nonzero flag skips the comparison altogether.
    if (flags().versioncheck(VersionCheckClass::bodythread).load() == 0
        && !bodyversioncheck(VersionCheckClass::bodythread, m_input.keys, true)) {
        abandon();
        return;
    }
    setLastLoopSent(sendrecords(m_input.plan.records));
}

Cpu4Thread::Cpu4Thread(const WorkerContext& context, Input input, QObject* parent)
    : TransferWorker(TransferThread::cpu4thread, context, parent), m_input(std::move(input))
{
}

void Cpu4Thread::execute()
{
    setPageBar(QStringLiteral("cpu4progress"), QStringLiteral("cpu4label"));
    const Cpu4Plan& plan = m_input.plan;
    // One bar spans the three lists: 100, 100 and 50 entries give a maximum of 250.
    startBar(int(plan.lowBytes.size() + plan.highBytesUpper.size() + plan.highBytes.size()));
    if (!erase(0x20, 0x20, false))
        return;
    // The ID writer chip has no version check; a one-key sequence leaves
    // out the hardware and circuit comparisons.
    if (m_input.chiptype != QLatin1String("45") && flags().versioncheck(VersionCheckClass::cpu4thread).load() == 0
        && !bodyversioncheck(VersionCheckClass::cpu4thread, m_input.keys, flags().onekeycpu4flag.load() == 0)) {
        abandon();
        return;
    }
    sendrecords(plan.lowBytes);
    sendrecords(plan.highBytesUpper);
    // EA0: area 0 of the second flash.
    if (!erase(0xA0, 0xA0, true))
        return;
    setLastLoopSent(sendrecords(plan.highBytes));
}

void Cpu4Thread::afterStopByte()
{
    // execute() reads this flag to choose its comparisons, so it is cleared here, before the
    // queued chain moves on.
    flags().onekeycpu4flag.store(0);
    flags().advancequeuedchainfromthread();
}

} // namespace rigdesk
