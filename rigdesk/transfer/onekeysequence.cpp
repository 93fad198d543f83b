/*
 * Moves a chain of board downloads forward one step at a time, without blocking: each step either
 * starts a transfer and records which one to wait for, or falls straight through to the next step
 * when its conditions fail. Later ticks test the recorded wait and call the following step. The
 * chain number in the shared state picks the branch, while the stall and abort flags make the
 * remaining steps fall through to the common end.
 */
#include "rigdesk/transfer/onekeysequence.h"

#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transfertexts.h"
#include "shared/prompter.h"

namespace rigdesk {

using T = TransferThread;

OneKeySequence::OneKeySequence(ShellContext& context, DownloadView& view, TransferController& controller)
    : m_ctx(context), m_view(view), m_controller(controller)
{
}

bool OneKeySequence::stall() const
{
    return m_controller.flags().maskheartbeat.load() != 0;
}

bool OneKeySequence::stopped(TransferThread kind) const
{
    return m_controller.transferidle(kind);
}

void OneKeySequence::start(Kind kind)
{
    m_kind = kind;
    // The test sequence runs no mask download of its own, whose start
    // would clear an old end of a chain.
    if (kind == Kind::TestKey)
        m_controller.flags().onekeyabort.store(0);
    // The immediate tick lets a mask download that is already idle lead into stepA within this
    // call.
    if (kind == Kind::FastKey) {
        m_step = Step::WaitMask;
        tick();
    } else {
        stepA();
    }
}

void OneKeySequence::tick()
{
    const quint8 chain = m_ctx.state.step2chain;
    switch (m_step) {
    case Step::Idle:
        return;
    case Step::WaitMask:
        if (!stall() && !stopped(T::maskthread))
            return;
        stepA();
        return;
    // A stall, an idle transfer or a changed chain number each ends the wait; the next step then
    // repeats its own tests before it starts anything.
    case Step::WaitCircuit:
        if (!stall() && !stopped(T::serial2circuit) && chain == 0)
            return;
        stepB();
        return;
    case Step::WaitCpu4:
        if (!stall() && !stopped(T::cpu4thread) && chain == 1)
            return;
        stepC();
        return;
    case Step::WaitOtp:
        // The chain number expected here must match the one stepC requires, or the wait would end
        // on the first tick.
        if (!stall() && !stopped(T::otpexethread) && chain == (m_kind == Kind::TestKey ? 0 : 1))
            return;
        finish();
        return;
    }
}

void OneKeySequence::stepA()
{
    TransferFlags& f = m_controller.flags();
    if (!stall() && f.onekeyabort.load() == 0 && m_ctx.state.step2chain == 0) {
        m_view.showPage(QStringLiteral("circuit2sheet"));
        // A refused start has told why and ended the chain: so ends the sequence.
        if (!m_controller.startchained(T::serial2circuit, m_kind == Kind::FastKey)) {
            finish();
            return;
        }
        m_step = Step::WaitCircuit;
        return;
    }
    stepB();
}

void OneKeySequence::stepB()
{
    TransferFlags& f = m_controller.flags();
    if (!stall() && f.onekeyabort.load() == 0 && m_ctx.state.step2chain == 1) {
        f.onekeycpu4flag.store(1);
        m_view.showPage(QStringLiteral("bit4cpusheet"));
        if (m_view.lines(QStringLiteral("bit4writebox")).isEmpty()) {
            // Refused: nothing after it in the sequence goes on.
            m_ctx.state.prompter.showMessage(transfertexts::emptyBody4);
            f.endchains();
        } else if (!m_controller.startchained(T::cpu4thread, m_kind == Kind::FastKey)) {
            finish();
            return;
        }
        m_step = Step::WaitCpu4;
        return;
    }
    stepC();
}

void OneKeySequence::stepC()
{
    TransferFlags& f = m_controller.flags();
    // With chain 0, TestKey goes from the circuit past stepB to the OTP transfer, while FastKey
    // finishes; with chain 1, FastKey goes from the 4-bit body to OTP, while TestKey finishes.
    const quint8 wanted = m_kind == Kind::TestKey ? 0 : 1;
    if (!stall() && f.onekeyabort.load() == 0 && m_ctx.state.step2chain == wanted) {
        m_controller.showotpexesheet();
        m_view.showPage(QStringLiteral("otpexesheet"));
        if (!m_controller.startchained(T::otpexethread, m_kind == Kind::FastKey)) {
            finish();
            return;
        }
        m_step = Step::WaitOtp;
        return;
    }
    finish();
}

void OneKeySequence::finish()
{
    m_step = Step::Idle;
    TransferFlags& f = m_controller.flags();
    // Tested before the heartbeat is cleared below: after a stall, step 2 is not enabled here and
    // the download window is not hidden.
    if (!stall()) {
        m_ctx.select.step2Enabled = true;
        m_ctx.windows.selectWindowChanged();
        m_ctx.windows.setDownloadWindowVisible(false);
    }
    f.maskheartbeat.store(0);
    f.masktickson.store(0);
    // The ID writer's ENTER and Clear come back whatever the outcome.
    if (m_kind == Kind::FastKey)
        m_ctx.windows.enableIdWriterButtons();
}

} // namespace rigdesk
