#pragma once
// The two circuit downloads: `serialcircuit` (the download board's circuit
// into area 4 of the first flash) and `serial2circuit` (the ICE board's
// circuit over areas 4 and 5 of the first flash and, with a double CPU,
// area 4 of the second). Both first write the ICE-board firmware into area
// 7 of the first flash and check the board version record in its circuit
// form.
#include "rigdesk/transfer/transferworker.h"

namespace rigdesk {

class CircuitThread : public TransferWorker {
    Q_OBJECT
public:
    struct Input {
        bool iceBoard = false;  // serial2circuit
        bool doublecpu = false;
        CircuitPlan plan;
        VersionKeys keys;
    };
    CircuitThread(const WorkerContext& context, Input input, QObject* parent = nullptr);

protected:
    void execute() override;

private:
    Input m_input;
};

} // namespace rigdesk
