#pragma once
// The read-backs of the Upload menu: each asks the board for its areas in
// 4096-byte blocks and shows them as dump lines on the read side of its
// page (see readbackplans.h for what each reads), and the two read-backs
// of the board version record on the version window's pages.
#include "rigdesk/transfer/transferworker.h"

namespace rigdesk {

class ReadbackThread : public TransferWorker {
    Q_OBJECT
public:
    ReadbackThread(TransferThread kind, const WorkerContext& context, ReadbackPlan plan, QObject* parent = nullptr);

protected:
    void execute() override;

private:
    ReadbackPlan m_plan;
};

// `iceversionupthread` and `downloadboardversionupthread`: the record read
// with C6 00 00 20 00 31, shown as one dump line on the window's page.
class VersionReadThread : public TransferWorker {
    Q_OBJECT
public:
    // iceBoard: the "ICE Version" page, else the "Download Borad Version" page.
    VersionReadThread(bool iceBoard, const WorkerContext& context, QObject* parent = nullptr);

protected:
    void execute() override;

private:
    bool m_iceBoard;
};

} // namespace rigdesk
