#include "rigdesk/transfer/erasethreads.h"

#include "link/frames.h"
#include "link/handshake.h"

namespace rigdesk {

QByteArray erasepacket(TransferThread kind)
{
    using T = TransferThread;
    switch (kind) {
    case T::eraseflash1thread:
        return emudesk::flashcommandpacket(0x20, 0x20, 0x5555, 0x10);
    case T::eraseflash2thread:
        return emudesk::flashcommandpacket(0xA0, 0xA0, 0x5555, 0x10);
    case T::erasebodythread:
        return emudesk::flashcommandpacket(0x20, 0x20, 0x0000, 0x30);
    case T::erase4bitthread:
        return emudesk::flashcommandpacket(0xA0, 0xA0, 0x0000, 0x30);
    case T::erasemaskthread:
        return emudesk::flashcommandpacket(0x20, 0x26, 0x0000, 0x30);
    case T::erasexilinx1:
        return emudesk::flashcommandpacket(0x20, 0x24, 0x0000, 0x30);
    case T::erasexilinx2thread:
        return emudesk::flashcommandpacket(0x20, 0x25, 0x0000, 0x30);
    case T::eraseotpthread:
        return emudesk::flashcommandpacket(0x20, 0x27, 0x0000, 0x30);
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
    if (stopped())
        return;
    if (!emudesk::writeframe(link(), erasepacket(kind()))) {
        portLost();
        return;
    }
    settlewait();
}

} // namespace rigdesk
