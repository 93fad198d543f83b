#pragma once
// `finishassembly4bit`: the back end of the built-in 4-bit path. Run once
// the Assembler command has returned to the event loop (the hand-over of
// `assemblerthread4bit`), it waits for TEMP.LIST on clock timers, shows the
// listing, cuts the ROM code table to the chip's ROM, checks and merges,
// writes TEMP.OBJ, <name>.obj, <name>.list, <name>.opt and
// "cad4bitfile.rom", records the object and option paths in the selection
// tree, moves "Assembler & Download" on and hands over to the ROM-file
// build.
#include "emudesk/assembler/forms/assemblercontext.h"

#include <QObject>

namespace emudesk {

namespace asm8 {
class ClockDelay;
}

class FourBitBackEnd : public QObject {
    Q_OBJECT
public:
    FourBitBackEnd(AssemblerContext& context, QObject* parent = nullptr);

    // The hand-over: finishassembly4bit runs from the event loop.
    void begin();
    void finishassembly4bit();
    [[nodiscard]] bool running() const { return m_running; }

    // The wait for TEMP.LIST: up to kTries looks, each followed by kTryMs.
    static constexpr int kTries = 51;
    static constexpr int kTryMs = 500;

signals:
    void finished();

private:
    void giveUp();
    void listingSeen();
    void startRomBuild();
    void finish();

    AssemblerContext& m_ctx;
    asm8::ClockDelay* m_delay;
    bool m_running = false;
};

} // namespace emudesk
