/*
 * Maps an erase kind to the one flash packet that performs it, then runs that packet as a transfer
 * worker. The base class supplies sending, settling and the handshake; execute() strings them
 * together and counts the erase as done only when each of them has succeeded.
 */
#include "rigdesk/transfer/erasethreads.h"

#include "link/frames.h"
#include "link/handshake.h"

namespace rigdesk {

QByteArray erasepacket(TransferThread kind)
{
    using T = TransferThread;
    switch (kind) {
    case T::eraseflash1thread:
        return korvan::link::chiperasepacket(korvan::link::Flash::First);
    case T::eraseflash2thread:
        return korvan::link::chiperasepacket(korvan::link::Flash::Second);
    case T::erasebodythread:
        return korvan::link::sectorerasepacket(korvan::link::Flash::First, 0);
    case T::erase4bitthread:
        return korvan::link::sectorerasepacket(korvan::link::Flash::Second, 0);
    case T::erasemaskthread:
        return korvan::link::sectorerasepacket(korvan::link::Flash::First, 6);
    case T::erasexilinx1:
        return korvan::link::sectorerasepacket(korvan::link::Flash::First, 4);
    case T::erasexilinx2thread:
        return korvan::link::sectorerasepacket(korvan::link::Flash::First, 5);
    case T::eraseotpthread:
        return korvan::link::sectorerasepacket(korvan::link::Flash::First, 7);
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
    // The && fixes the order: the answer is not waited for when sending or settling has failed.
    // The bound is worked out from the packet itself, so a chip erase and a sector erase can be
    // given different waits.
    if (sendandsettle(packet) && handshake(korvan::link::WaitBound::erase(packet)))
        outcome().addDone();
}

} // namespace rigdesk
