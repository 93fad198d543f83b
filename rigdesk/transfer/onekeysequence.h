#pragma once
// The one-key download sequences of the chip selection window: after the
// mask option download ("Mask Option Code") they start, one after the
// other, the ICE board's circuit (chain 0) or the 4-bit body and then the
// OTP writer program (chain 1), each once the one before has ended.
//
// The sequence only starts transfers and waits on their stop requests;
// starting a transfer opens the port, may show a message and locks the
// menus of several windows, so it runs on the user-interface thread, moved
// on by every tick of the download window's 10 ms timer.
#include "rigdesk/state/shellcontext.h"
#include "rigdesk/transfer/downloadview.h"

namespace rigdesk {

class TransferController;

class OneKeySequence {
public:
    enum class Kind {
        FastKey,  // "Download Mask Option  and  ICE XILINX", STEP 2
        TestKey   // the hidden test button: no wait for a mask download
    };

    OneKeySequence(ShellContext& context, DownloadView& view, TransferController& controller);

    void start(Kind kind);
    [[nodiscard]] bool running() const { return m_step != Step::Idle; }
    // One tick: the current wait is tested and, when it is over, the next
    // step runs.
    void tick();

private:
    enum class Step { Idle, WaitMask, WaitCircuit, WaitCpu4, WaitOtp };
    [[nodiscard]] bool stall() const;
    [[nodiscard]] bool stopped(TransferThread kind) const;
    void stepA();
    void stepB();
    void stepC();
    void finish();

    ShellContext& m_ctx;
    DownloadView& m_view;
    TransferController& m_controller;
    Kind m_kind = Kind::FastKey;
    Step m_step = Step::Idle;
};

} // namespace rigdesk
