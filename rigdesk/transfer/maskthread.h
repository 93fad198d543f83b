#pragma once
// `maskthread`: the mask option download. The option records go into area
// 6 of the first flash; a chip with a mask add file ("maskhiddenon")
// also gets its hidden words (low bytes into area 3 of the first flash,
// high bytes into area 3 of the second), the option records again, the
// mask id of a touch-pad chip, and the high bytes again.
#include "rigdesk/transfer/transferworker.h"

namespace rigdesk {

class MaskThread : public TransferWorker {
    Q_OBJECT
public:
    struct Input {
        MaskPlan plan;
        VersionKeys keys;
        QString chiptype;
        bool onekeyrunning = false;  // a one-key sequence: no version message
    };
    MaskThread(const WorkerContext& context, Input input, QObject* parent = nullptr);

protected:
    void execute() override;
    void afterStopByte() override;

private:
    void versioncheck();
    Input m_input;
};

} // namespace rigdesk
