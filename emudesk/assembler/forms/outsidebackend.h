#pragma once
// `finishassemblytasm`: the back end of the outside-assembler path. Half a
// second after the outside assembler was started (the hand-over of
// `assemblerthread`) it waits, on clock timers, until the assembler has
// ended and its listing is there; then it shows the listing, decides from
// its last line whether the assembly succeeded, builds "ROM.dat" from the
// byte records, publishes <name>.obj, <name>.lst and <name>.opt, records the
// object and option paths in the selection tree and sets the run-control
// menus and flags.
#include "emudesk/asm4/asmprocess.h"
#include "emudesk/assembler/forms/assemblercontext.h"

#include <QObject>

#include <memory>

namespace emudesk {

namespace asm8 {
class ClockDelay;
}

class TasmBackEnd : public QObject {
    Q_OBJECT
public:
    TasmBackEnd(AssemblerContext& context, QObject* parent = nullptr);
    ~TasmBackEnd() override;

    // The hand-over: kStartMs after this call finishassemblytasm runs on the
    // UI thread. The back end watches (and owns) the started process.
    void begin(std::unique_ptr<asm4::AsmProcess> process);
    void finishassemblytasm();
    [[nodiscard]] bool running() const { return m_running; }

    static constexpr int kStartMs = 500;
    // The wait for the assembler's end and its listing: up to kTries looks,
    // kTryMs apart (25.5 s); the listing is read one look after it is seen.
    static constexpr int kTries = 51;
    static constexpr int kTryMs = 500;

signals:
    void finished();

private:
    enum class [[nodiscard]] Failure { NoListing, NotEnded };
    void tryListing();
    void giveUp(Failure failure);
    void listingSeen();
    [[nodiscard]] bool successBranch(const asm4::AssemblerChipKeys& keys);
    void finish();

    AssemblerContext& m_ctx;
    asm8::ClockDelay* m_delay;
    std::unique_ptr<asm4::AsmProcess> m_process;
    int m_tries = 0;
    bool m_found = false;
    bool m_ended = false;
    bool m_running = false;
};

} // namespace emudesk
