#pragma once
// The assembler error locator on the program window: it searches the
// listing (debuglistbox) for the error word of the assembly path, maps the
// error line to its source line through the uncut listing of the List file
// window (listfileedit) and has the program window select that line in its
// editor. The program window's "Find asm error" and its goto routines (run
// by the back ends after a failed assembly) reach the searches through the
// shell's findasmerror hook.
#include "emudesk/assembler/errorlocator.h"
#include "emudesk/assembler/forms/assemblercontext.h"

#include <optional>

namespace emudesk {

enum class AsmErrorSearch;

class AsmErrorLocator {
public:
    explicit AsmErrorLocator(AssemblerContext& context);

    // One of the four searches.
    void run(AsmErrorSearch search);

    // The searches: each goes to the next error line behind
    // asmerrorsearchline, moves it there, maps it and selects its source
    // line; past the last error line it says so, and the next search starts
    // at the first one. Each ends by enabling findasmerrorbutton.
    void findasmerror8bitrisc();
    void findfirstasmerror8bitrisc();   // the hit line stays selected
    void findasmerror4bit();
    void findasmerrortasm();

private:
    QStringList listing() const;
    QStringList listWindowLines() const;
    void markHit(int hit, bool keepSelected);
    void keepHitSelected(int hit);
    void okErrorLine(const QString& text);
    void enableButton();
    // The next error line, or the message that there is none (further).
    [[nodiscard]] std::optional<int> nextErrorLine(asm8::ErrorPath path);
    void search8bit(bool keepSelected);
    void mapasmerror8bitrisc(int hit);
    [[nodiscard]] bool mapasmerror4bit(int hit);
    [[nodiscard]] bool mapasmerrortasm(int hit);

    AssemblerContext& m_ctx;
};

} // namespace emudesk
