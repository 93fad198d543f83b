/*
 * Walks the user through the errors of the last assembly, one per call. A search reads the listing
 * box, takes the next error line after asmerrorsearchline, marks it, stores its row as the new
 * position and maps it to a source line number in asmsourceline, which the program window then
 * selects in the editor. When the mapping or that selection fails, the row in the listing is left
 * selected instead. Position and mapping results live in the shared state, so they last from one
 * call to the next.
 */
#include "emudesk/assembler/forms/asmerrorlocator.h"

#include "emudesk/asm4/backend4.h"
#include "emudesk/assembler/errorlocator.h"
#include "emudesk/assembler/forms/tpassemblerokerror.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/debugwin/sourcelines.h"
#include "emudesk/state/emudeskstate.h"

#include "shared/prompter.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace emudesk {

using namespace asm8;

AsmErrorLocator::AsmErrorLocator(AssemblerContext& context) : m_ctx(context) {}

void AsmErrorLocator::run(AsmErrorSearch search)
{
    switch (search) {
    case AsmErrorSearch::Tasm:
        findasmerrortasm();
        break;
    case AsmErrorSearch::FourBit:
        findasmerror4bit();
        break;
    case AsmErrorSearch::Risc8bit:
        findasmerror8bitrisc();
        break;
    case AsmErrorSearch::Risc8bitFirst:
        findfirstasmerror8bitrisc();
        break;
    }
}

// Read afresh from the control at each call, so a row number is good only while the box keeps its
// content. Without a program window the list is empty and the search ends with the "not found"
// text.
QStringList AsmErrorLocator::listing() const
{
    return controls::lines(m_ctx.windows.pprogram, QStringLiteral("debuglistbox"));
}

QStringList AsmErrorLocator::listWindowLines() const
{
    return controls::lines(m_ctx.windows.plistfile, QStringLiteral("listfileedit"));
}

void AsmErrorLocator::markHit(int hit, bool keepSelected)
{
    QListWidget* list = m_ctx.windows.pprogram ? m_ctx.windows.pprogram->debuglistbox() : nullptr;
    if (!list || !list->item(hit))
        return;
    // The error line found last is the one marked: an earlier one that
    // stayed selected (the first after the assembly, or one without a
    // source line) would tell the user the search had not moved.
    list->clearSelection();
    // Selecting the line brings it into view and makes it the current one.
    list->setCurrentRow(hit, QItemSelectionModel::NoUpdate);
    // NoUpdate moved only the current row, so the selection is set here on its own. With
    // keepSelected false it is taken back below: the row stays current and in view but is not
    // highlighted, which leaves the highlight to the editor's source line.
    list->item(hit)->setSelected(true);
    list->scrollToItem(list->item(hit));
    if (!keepSelected)
        list->item(hit)->setSelected(false);
}

void AsmErrorLocator::keepHitSelected(int hit)
{
    // An error with no source line to select: its line in the listing is
    // where the user sees it.
    Tpprogram* program = m_ctx.windows.pprogram;
    if (!program)
        return;
    if (QListWidget* list = program->debuglistbox(); list->item(hit))
        list->item(hit)->setSelected(true);
    // Nor does the editor go on showing an earlier error's line.
    QTextCursor c = program->programedit()->textCursor();
    // textCursor() returns a copy, so the change shows only after setTextCursor. The caret stays
    // where it was.
    c.clearSelection();
    program->programedit()->setTextCursor(c);
}

void AsmErrorLocator::okErrorLine(const QString& text)
{
    Tpassemblerokerror* w = m_ctx.windows.passemblerokerror;
    if (!w)
        return;
    controls::showWindow(w);
    w->showassemblermessage(text);
}

void AsmErrorLocator::enableButton()
{
    if (m_ctx.windows.pprogram)
        m_ctx.windows.pprogram->findasmerrorbutton()->setEnabled(true);
}

// --- searches ----------------------------------------------------------------------

std::optional<int> AsmErrorLocator::nextErrorLine(ErrorPath path)
{
    // With error lines at rows 12 and 30 and the position at -1, successive calls give 12, then
    // 30, then the message and a reset to -1, so the one after gives 12 again. The callers store
    // the hit as the new position; only the reset happens here.
    const ErrorLineSearch found = findNextErrorLine(listing(), path, m_ctx.state.asmerrorsearchline);
    if (found.line >= 0)
        return found.line;
    const QString text = found.earlier ? kNoFurtherErrorText : notFindWordText(errorWord(path));
    // Past the last error line the next search starts at the first one.
    if (found.earlier)
        m_ctx.state.asmerrorsearchline = -1;
    // The 8-bit path reports in its own message window, the other two in a message box.
    if (path == ErrorPath::Risc8bit)
        okErrorLine(text);
    else
        m_ctx.prompter.messageBox(korvan::Prompter::NoIcon, kFindNothingCaption, text, korvan::Prompter::Ok);
    return std::nullopt;
}

void AsmErrorLocator::search8bit(bool keepSelected)
{
    if (const auto hit = nextErrorLine(ErrorPath::Risc8bit)) {
        markHit(*hit, keepSelected);
        // Moved before the mapping, so an error that can't be mapped is still passed by the next
        // search.
        m_ctx.state.asmerrorsearchline = *hit;
        mapasmerror8bitrisc(*hit);
        // The 8-bit mapping returns nothing and answers through the state. orgfound is tested
        // second because a failed mapping may return before setting it, leaving the value of an
        // earlier search.
        const bool mapped = m_ctx.state.asmerrorunmapped == 0 && m_ctx.state.orgfound == 1;
        if (!mapped || !m_ctx.windows.pprogram
            || !m_ctx.windows.pprogram->selectsourcelinewithorg(m_ctx.state.asmsourceline, m_ctx.state.orgoffset))
            keepHitSelected(*hit);
    }
    enableButton();
}

void AsmErrorLocator::findasmerror8bitrisc()
{
    search8bit(false);
}

void AsmErrorLocator::findfirstasmerror8bitrisc()
{
    search8bit(true);
}

void AsmErrorLocator::findasmerror4bit()
{
    if (const auto hit = nextErrorLine(ErrorPath::FourBit)) {
        markHit(*hit, false);
        m_ctx.state.asmerrorsearchline = *hit;
        // The order of the tests matters: asmsourceline holds this hit's number only once the
        // mapping has returned true.
        if (!mapasmerror4bit(*hit) || !m_ctx.windows.pprogram
            || !m_ctx.windows.pprogram->selectsourceline(m_ctx.state.asmsourceline))
            keepHitSelected(*hit);
    }
    enableButton();
}

void AsmErrorLocator::findasmerrortasm()
{
    if (const auto hit = nextErrorLine(ErrorPath::Tasm)) {
        markHit(*hit, false);
        m_ctx.state.asmerrorsearchline = *hit;
        if (!mapasmerrortasm(*hit) || !m_ctx.windows.pprogram
            || !m_ctx.windows.pprogram->selectsourceline(m_ctx.state.asmsourceline))
            keepHitSelected(*hit);
    }
    enableButton();
}

// --- mapping ----------------------------------------------------------------------------

void AsmErrorLocator::mapasmerror8bitrisc(int hit)
{
    const QStringList lines = listing();
    // A number the assembler itself gave for this error line wins over one read from the listing.
    const std::optional<int> told = toldSourceNumber(m_ctx.errorlines, lines, hit);
    const auto numbered = numberedLineRisc8(lines, hit);
    if (!told && !numbered) {
        m_ctx.state.asmerrorunmapped = 1;
        okErrorLine(kUnmappedRisc8Text);
        return;
    }
    m_ctx.state.asmerrorunmapped = 0;
    // The row found in the listing box is used as an index into this window's lines, so both must
    // hold the same lines in the same order.
    const QStringList window = listWindowLines();
    const QStringList editor = m_ctx.windows.pprogram ? m_ctx.windows.pprogram->programeditLines() : QStringList();
    const OrgOffset org = findorgoffset(window, int(lines.size()), editor);
    m_ctx.state.orgfound = org.orgfound ? 1 : 0;
    // Without an ORG line in the editor the listing numbers are taken as
    // they stand.
    m_ctx.state.orgoffset = org.usable() ? org.orgoffset : 0;
    // asmsourceline keeps its old value on this way out; search8bit does not use it, because
    // orgfound is 0.
    if (!org.orgfound) {
        okErrorLine(kNoOrgFound);
        return;
    }
    // *numbered is read only when told is empty, and the check above ensures that it is set then.
    // A row past the window's end gives an empty string, not a failure.
    const auto number = told ? told
                             : listingsourcenumber(window.value(*numbered), sourcenumberfield(ListingKind::Risc8bit).column);
    if (!number) {
        // A number field that is not decimal names no source line.
        m_ctx.state.asmerrorunmapped = 1;
        return;
    }
    // Stored without the offset, which goes to selectsourcelinewithorg separately.
    m_ctx.state.asmsourceline = *number;
}

// True means that asmsourceline was set for this hit. On false it still holds an earlier number
// and must not be used.
bool AsmErrorLocator::mapasmerror4bit(int hit)
{
    if (const std::optional<int> told = toldSourceNumber(m_ctx.errorlines, listing(), hit)) {
        m_ctx.state.asmsourceline = *told;
        return true;
    }
    const auto numbered = numberedLine4bit(listing(), hit);
    if (!numbered) {
        m_ctx.prompter.messageBox(korvan::Prompter::Warning, asm4::kErrorMessageCaption, kWhyNotFindErrorText,
                                  korvan::Prompter::Ok);
        return false;
    }
    const auto number =
        listingsourcenumber(listWindowLines().value(*numbered), sourcenumberfield(ListingKind::FourBit).column);
    if (!number)
        return false;
    m_ctx.state.asmsourceline = *number;
    return true;
}

bool AsmErrorLocator::mapasmerrortasm(int hit)
{
    const QStringList lines = listing();
    // The asm8:: is needed: inside the class the plain name finds this member, which takes one
    // argument. The answer is a row of the same list, so at() below can use it directly.
    const TasmMapping m = asm8::mapasmerrortasm(lines, hit);
    if (!m.answer) {
        m_ctx.prompter.messageBox(korvan::Prompter::Warning, asm4::kErrorMessageCaption, m.failureText,
                                  korvan::Prompter::Ok);
        return false;
    }
    const auto number =
        listingsourcenumber(lines.at(*m.answer), sourcenumberfield(ListingKind::OutsideAssembler).column);
    if (!number)
        return false;
    m_ctx.state.asmsourceline = *number;
    return true;
}

} // namespace emudesk
