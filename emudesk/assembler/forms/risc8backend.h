#pragma once
// `finishassembly8bitrisc`: the back end of the 8-bit RISC path. It waits
// for the listing (on clock timers, never blocking the UI), shows it in the
// program window and the List file window, reports the outcome in the
// ok/error window, turns the HEX records into the object rows (TEMP.OBJ and
// <name>.obj), writes the listing copy and the option file, and sets the
// run-control menus and flags. The selection tree is not touched.
#include "emudesk/assembler/forms/assemblercontext.h"

#include <QObject>

namespace emudesk {

namespace asm8 {
class ClockDelay;
}

class Risc8BackEnd : public QObject {
    Q_OBJECT
public:
    Risc8BackEnd(AssemblerContext& context, QObject* parent = nullptr);

    // Starts the back end; it ends (finished()) once the listing was seen
    // and handled, or the wait gave up.
    void finishassembly8bitrisc();
    [[nodiscard]] bool running() const { return m_running; }

    // The wait: up to kTries looks at the listing, kTryMs apart.
    static constexpr int kTries = 51;
    static constexpr int kTryMs = 100;

signals:
    void finished();

private:
    void listingSeen();
    void giveUp();
    void showWriteErrors();
    void finish();
    [[nodiscard]] bool buildObject();

    AssemblerContext& m_ctx;
    asm8::ClockDelay* m_delay;
    bool m_running = false;
};

} // namespace emudesk
