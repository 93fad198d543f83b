#include "rigdesk/transfer/maskthread.h"

namespace rigdesk {

MaskThread::MaskThread(const WorkerContext& context, Input input, QObject* parent)
    : TransferWorker(TransferThread::maskthread, context, parent), m_input(std::move(input))
{
}

void MaskThread::versioncheck()
{
    const VersionCheckClass cls = VersionCheckClass::maskthread;
    if (flags().versioncheck(cls).load() != 0 || m_input.chiptype == QLatin1String("45"))
        return;
    // The one check of every transfer's version record, with the mask's
    // messages; a one-key sequence shows none, and the mask download never
    // rewrites the record.
    const VersionKeys& keys = m_input.keys;
    const bool quiet = m_input.onekeyrunning;
    const VersionOutcome outcome = checkversion(cls, [&keys, quiet](const QString& line) {
        BodyVersionCheck check;
        if (!quiet)
            check.messages = maskversionmessages(line, keys);
        return check;
    });
    if (outcome == VersionOutcome::Abandon)
        abandon();
}

void MaskThread::execute()
{
    const MaskPlan& plan = m_input.plan;
    setPageBar(QStringLiteral("maskprogress"), QStringLiteral("masklabel"));
    startBar(int(plan.optionRecords.size()
        + (plan.hidden ? plan.hiddenLow.size() + plan.hiddenHigh.size() + plan.optionAgain.size()
                    + (plan.idPass ? plan.maskId.size() : 0) + plan.hiddenHighAgain.size()
                       : 0)));
    // While the first erase waits for its answer, a second without one
    // raises the heartbeat that tells a one-key sequence the board hangs.
    TransferFlags& f = flags();
    const auto heartbeat = [&f] {
        if (f.boardtickcounter.load() >= 100) {
            f.maskheartbeat.store(1);
            f.boardtickcounter.store(0);
        }
    };
    if (!erase(0x20, 0x26, false, heartbeat))
        return;
    versioncheck();
    if (abandoned())
        return;
    setLastLoopSent(sendrecords(plan.optionRecords));
    if (!plan.hidden)
        return;

    if (!erase(0x20, 0x23, true))
        return;
    sendrecords(plan.hiddenLow);
    if (!erase(0xA0, 0xA3, true))
        return;
    sendrecords(plan.hiddenHigh);
    sendrecords(plan.optionAgain);
    if (plan.idPass)
        sendrecords(plan.maskId);
    setLastLoopSent(sendrecords(plan.hiddenHighAgain));
}

void MaskThread::afterStopByte()
{
    TransferFlags& f = flags();
    f.maskheartbeat.store(0);
    f.masktickson.store(0);
    f.advancequeuedchainfromthread();
}

} // namespace rigdesk
