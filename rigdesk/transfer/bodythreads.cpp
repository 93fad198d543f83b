#include "rigdesk/transfer/bodythreads.h"

namespace rigdesk {

BodyThread::BodyThread(const WorkerContext& context, Input input, QObject* parent)
    : TransferWorker(TransferThread::bodythread, context, parent), m_input(std::move(input))
{
}

void BodyThread::execute()
{
    setPageBar(QStringLiteral("bodyprogress"), QStringLiteral("bodylabel"));
    int counter = 5;
    showProgress(counter);
    // E20: area 0 of the first flash.
    if (!erase(0x20, 0x20, false))
        return;
    if (flags().versioncheck(VersionCheckClass::bodythread).load() == 0
        && !bodyversioncheck(VersionCheckClass::bodythread, m_input.keys, true)) {
        abandon();
        return;
    }
    setLastLoopSent(sendrecords(m_input.plan.records, counter));
}

Cpu4Thread::Cpu4Thread(const WorkerContext& context, Input input, QObject* parent)
    : TransferWorker(TransferThread::cpu4thread, context, parent), m_input(std::move(input))
{
}

void Cpu4Thread::execute()
{
    setPageBar(QStringLiteral("cpu4progress"), QStringLiteral("cpu4label"));
    int counter = 5;
    showProgress(counter);
    if (!erase(0x20, 0x20, false))
        return;
    // The ID writer chip has no version check; a one-key sequence leaves
    // out the hardware and circuit comparisons.
    if (m_input.chiptype != QLatin1String("45") && flags().versioncheck(VersionCheckClass::cpu4thread).load() == 0
        && !bodyversioncheck(VersionCheckClass::cpu4thread, m_input.keys, flags().onekeycpu4flag.load() == 0)) {
        abandon();
        return;
    }
    const int low = sendrecords(m_input.plan.lowBytes, counter);
    if (low > 0)
        showProgress(kMaximum);
    counter = 5;
    showProgress(counter);
    sendrecords(m_input.plan.highBytesUpper, counter);
    counter = 5;
    showProgress(counter);
    // EA0: area 0 of the second flash.
    if (!erase(0xA0, 0xA0, true))
        return;
    setLastLoopSent(sendrecords(m_input.plan.highBytes, counter));
}

void Cpu4Thread::afterStopByte()
{
    flags().onekeycpu4flag.store(0);
    flags().advancequeuedchainfromthread();
}

} // namespace rigdesk
