#pragma once
// The erase threads of the Erase menu: one flash command packet, the settle
// delay of the download window, then the board's answer within the bound of
// an erase. Nothing is shown but the menus coming back, and a message when
// the board did not answer or the port was lost.
#include "rigdesk/transfer/transferworker.h"

namespace rigdesk {

// The packet of an erase class: a sector erase of one area, or a chip
// erase of a whole flash; empty for a class that is not an erase.
QByteArray erasepacket(TransferThread kind);

class EraseThread : public TransferWorker {
    Q_OBJECT
public:
    EraseThread(TransferThread kind, const WorkerContext& context, QObject* parent = nullptr);

protected:
    void execute() override;
};

} // namespace rigdesk
