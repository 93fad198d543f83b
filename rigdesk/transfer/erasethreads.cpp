#include "rigdesk/transfer/erasethreads.h"

#include "link/frames.h"
#include "link/handshake.h"

namespace rigdesk {

QByteArray erasepacket(TransferThread kind)
{
    using T = TransferThread;
    switch (kind) {
    case T::eraseflash1thread:
        return emudesk::chiperasepacket(emudesk::Flash::First);
    case T::eraseflash2thread:
        return emudesk::chiperasepacket(emudesk::Flash::Second);
    case T::erasebodythread:
        return emudesk::sectorerasepacket(emudesk::Flash::First, 0);
    case T::erase4bitthread:
        return emudesk::sectorerasepacket(emudesk::Flash::Second, 0);
    case T::erasemaskthread:
        return emudesk::sectorerasepacket(emudesk::Flash::First, 6);
    case T::erasexilinx1:
        return emudesk::sectorerasepacket(emudesk::Flash::First, 4);
    case T::erasexilinx2thread:
        return emudesk::sectorerasepacket(emudesk::Flash::First, 5);
    case T::eraseotpthread:
        return emudesk::sectorerasepacket(emudesk::Flash::First, 7);
    default:
        return {};
    }
}

EraseThread::EraseThread(TransferThread kind, const WorkerContext& context, QObject* parent)
    : TransferWorker(kind, context, parent)
{
}

void EraseThread::execute()
{
    if (halted())
        return;
    // The erase waits for the board's answer as the erase inside a download
    // does: a board that does not answer is told, not taken as erased.
    const QByteArray packet = erasepacket(kind());
    if (sendandsettle(packet) && handshake(emudesk::WaitBound::erase(packet)))
        outcome().addDone();
}

} // namespace rigdesk
