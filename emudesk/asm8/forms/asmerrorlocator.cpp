/*
 * Leads from an error line in the assembler listing to the source line behind it. A goto routine
 * checks that there is a listing and starts its path's search, which finds the error word, marks
 * the hit, maps it to a source line number and selects that line in the editor. The steps hand
 * their results on through m_ctx.state, so mapping has to come before selection.
 * asmerrorsearchline remembers the last hit for the next search, and asmsourceline counts from 1.
 */
#include "emudesk/asm8/forms/asmerrorlocator.h"

#include "emudesk/asm4/backend4.h"
#include "emudesk/asm8/errorlocator.h"
#include "emudesk/asm8/forms/tpassemblerokerror.h"
#include "emudesk/shell/emudeskstate.h"

#include "shared/forms/finddialog.h"
#include "shared/forms/textview.h"
#include "shared/prompter.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace emudesk {

using namespace asm8;

const QString AsmErrorLocator::kEmptyListingText =
    QStringLiteral("Please assembler to let the right side window with list file,otherwise it is empity now");

AsmErrorLocator::AsmErrorLocator(AssemblerContext& context) : m_ctx(context) {}

QListWidget* AsmErrorLocator::debuglistbox() const
{
    return qobject_cast<QListWidget*>(controls::find(m_ctx.windows.pprogram, QStringLiteral("debuglistbox")));
}

QTextEdit* AsmErrorLocator::programedit() const
{
    return qobject_cast<QTextEdit*>(controls::find(m_ctx.windows.pprogram, QStringLiteral("programedit")));
}

QStringList AsmErrorLocator::listing() const
{
    return controls::lines(m_ctx.windows.pprogram, QStringLiteral("debuglistbox"));
}

QStringList AsmErrorLocator::listWindowLines() const
{
    return controls::lines(m_ctx.windows.plistfile, QStringLiteral("listfileedit"));
}

QStringList AsmErrorLocator::editorLines() const
{
    // A missing editor gives no lines, but an empty one gives a single empty line, because split
    // returns one empty string for empty text.
    QTextEdit* edit = programedit();
    if (!edit)
        return {};
    return edit->toPlainText().split(QLatin1Char('\n'));
}

void AsmErrorLocator::markHit(int hit, bool keepSelected)
{
    QListWidget* list = debuglistbox();
    // item() is null for a row outside the list, so a stale hit is ignored.
    if (!list || !list->item(hit))
        return;
    // Selecting the line brings it into view and makes it the current one.
    list->setCurrentRow(hit, QItemSelectionModel::NoUpdate);
    // NoUpdate moved the current row without touching the selection, so the selection is set here
    // by hand. Unless keepSelected is given it is taken off again after the scroll, and only the
    // current row stays on the hit.
    list->item(hit)->setSelected(true);
    list->scrollToItem(list->item(hit));
    if (!keepSelected)
        list->item(hit)->setSelected(false);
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
    controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), true);
}

// --- searches ----------------------------------------------------------------------

void AsmErrorLocator::search8bit(bool keepSelected)
{
    // A miss leaves asmerrorsearchline as it was, so another click starts from the same place and
    // gives the same answer.
    const int hit = findErrorWordLine(listing(), kErrorWordRisc8, m_ctx.state.asmerrorsearchline);
    if (hit < 0) {
        okErrorLine(notFindWordText(kErrorWordRisc8));
    } else {
        markHit(hit, keepSelected);
        m_ctx.state.asmerrorsearchline = hit;
        mapasmerror8bitrisc(hit);
        // The mapping returns nothing and reports through the state. Both flags are needed: an
        // unmapped hit returns before orgfound is written, which then still holds the value of an
        // earlier hit.
        if (m_ctx.state.asmerrorunmapped == 0 && m_ctx.state.orgfound == 1)
            selectsourcelinewithorg();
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
    const int hit = findErrorWordLine(listing(), kErrorWord4bit, m_ctx.state.asmerrorsearchline);
    if (hit < 0) {
        m_ctx.prompter.messageBox(korvan::Prompter::NoIcon, kFindNothingCaption, notFindWordText(kErrorWord4bit),
                                  korvan::Prompter::Ok);
    } else {
        markHit(hit, false);
        m_ctx.state.asmerrorsearchline = hit;
        // Unlike the 8-bit RISC path, this mapping tells its success by its return value and uses
        // no ORG offset.
        if (mapasmerror4bit(hit))
            selectsourceline();
    }
    enableButton();
}

void AsmErrorLocator::findasmerrortasm()
{
    const int hit = findErrorWordLine(listing(), kErrorWordTasm, m_ctx.state.asmerrorsearchline);
    if (hit < 0) {
        m_ctx.prompter.messageBox(korvan::Prompter::NoIcon, kFindNothingCaption, notFindWordText(kErrorWordTasm),
                                  korvan::Prompter::Ok);
    } else {
        markHit(hit, false);
        m_ctx.state.asmerrorsearchline = hit;
        if (mapasmerrortasm(hit))
            selectsourceline();
    }
    enableButton();
}

// --- goto routines of the back ends ---------------------------------------------------

bool AsmErrorLocator::gotoCommon()
{
    // The button stays off while the search runs. Each way out turns it on again: the short
    // listing does so below, the searches at their end.
    controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), false);
    controls::focus(m_ctx.windows.pprogram, QStringLiteral("debuglistbox"));
    QListWidget* list = debuglistbox();
    if (!list || list->count() < 2) {
        m_ctx.prompter.showMessage(kEmptyListingText);
        enableButton();
        return false;
    }
    return true;
}

void AsmErrorLocator::gotoasmerror8bitrisc()
{
    if (gotoCommon())
        findfirstasmerror8bitrisc();
}

void AsmErrorLocator::gotoasmerror4bit()
{
    if (gotoCommon())
        findasmerror4bit();
}

void AsmErrorLocator::gotoasmerrortasm()
{
    if (gotoCommon())
        findasmerrortasm();
}

// --- mapping ----------------------------------------------------------------------------

void AsmErrorLocator::mapasmerror8bitrisc(int hit)
{
    const QStringList lines = listing();
    // The result is an index into debuglistbox, yet it is used on the List file window further
    // down, so the two listings must agree line by line.
    const auto numbered = numberedLineRisc8(lines, hit);
    if (!numbered) {
        m_ctx.state.asmerrorunmapped = 1;
        okErrorLine(kUnmappedRisc8Text);
        return;
    }
    m_ctx.state.asmerrorunmapped = 0;
    const QStringList window = listWindowLines();
    const OrgOffset org = findorgoffset(window, int(lines.size()), editorLines());
    m_ctx.state.orgfound = org.orgfound ? 1 : 0;
    m_ctx.state.orgoffset = org.orgoffset;
    // Without an ORG the offset means nothing: orgfound stays 0, which keeps search8bit from
    // selecting a line, and asmsourceline keeps its old value.
    if (!org.orgfound) {
        okErrorLine(kNoOrgText);
        return;
    }
    // value() gives an empty string when the List file window has fewer lines than the listing,
    // where at() would be out of range.
    const auto number = decimalField(window.value(*numbered), 0, 4);
    if (!number) {
        // A number field that is not decimal names no source line.
        m_ctx.state.asmerrorunmapped = 1;
        return;
    }
    m_ctx.state.asmsourceline = *number;
}

bool AsmErrorLocator::mapasmerror4bit(int hit)
{
    const auto numbered = numberedLine4bit(listing(), hit);
    if (!numbered) {
        m_ctx.prompter.messageBox(korvan::Prompter::Warning, asm4::kErrorMessageCaption, kWhyNotFindErrorText,
                                  korvan::Prompter::Ok);
        return false;
    }
    const auto number = decimalField(listWindowLines().value(*numbered), 1, 4);
    // A field without a decimal number fails quietly; only a hit without a numbered line gets the
    // box above.
    if (!number)
        return false;
    m_ctx.state.asmsourceline = *number;
    return true;
}

bool AsmErrorLocator::mapasmerrortasm(int hit)
{
    const QStringList lines = listing();
    // The asm8 qualifier is needed, since the plain name would find this member function instead
    // of the free one.
    const TasmMapping m = asm8::mapasmerrortasm(lines, hit);
    if (!m.answer) {
        m_ctx.prompter.messageBox(korvan::Prompter::Warning, asm4::kErrorMessageCaption, m.failureText, korvan::Prompter::Ok);
        return false;
    }
    // The number is read from the listing itself; this path does not use the List file window.
    const auto number = decimalField(lines.at(*m.answer), 0, 4);
    if (!number)
        return false;
    m_ctx.state.asmsourceline = *number;
    return true;
}

// --- selection ----------------------------------------------------------------------------

void AsmErrorLocator::selectsourceline()
{
    selectEditorLine(m_ctx.state.asmsourceline - 1);
}

void AsmErrorLocator::selectsourcelinewithorg()
{
    // The line number counts from 1 and the editor index from 0. With asmsourceline 12 and
    // orgoffset 3 the index is 14, the editor's fifteenth line.
    selectEditorLine(m_ctx.state.asmsourceline + m_ctx.state.orgoffset - 1);
}

void AsmErrorLocator::selectEditorLine(int e)
{
    QTextEdit* edit = programedit();
    const QStringList lines = editorLines();
    // A line number beyond the editor's lines selects nothing.
    if (!edit || e < 0 || e >= lines.size())
        return;
    // The empty selection at the start of line e makes the search below begin there. It therefore
    // hits this line first, and not an equal line further up.
    korvan::setCrlfSelection(edit, lineStartPosition(lines, e), 0);
    if (lines.at(e).isEmpty()) {
        // An empty line cannot be searched for: the caret stands on it.
        edit->ensureCursorVisible();
        return;
    }
    if (auto* dialog = qobject_cast<korvan::FindDialog*>(
            controls::find(m_ctx.windows.pmainwin, QStringLiteral("programfinddialog"))))
        dialog->setFindText(lines.at(e));
    // Kept beside the dialog's text, because findtextinprogramedit falls back on it when there is
    // no dialog.
    m_findText = lines.at(e);
    findtextinprogramedit();
}

bool AsmErrorLocator::findtextinprogramedit()
{
    QTextEdit* edit = programedit();
    if (!edit)
        return false;
    auto* dialog = qobject_cast<korvan::FindDialog*>(
        controls::find(m_ctx.windows.pmainwin, QStringLiteral("programfinddialog")));
    bool matchCase = false;
    QString what = m_findText;
    if (dialog) {
        // The search only runs from the caret towards the end, so the dialog's direction is set to
        // match.
        dialog->setSearchDown(true);
        matchCase = dialog->matchCase();
        what = dialog->findText();
    }
    // Text and selection both count a line break as two characters. In the lines "ab" and "cd" the
    // second starts at 4, not 3, so these positions must not be mixed with those of the QTextEdit
    // itself.
    const QString text = korvan::crlfText(edit->document());
    const korvan::CrlfSelection sel = korvan::crlfSelection(edit);
    const int start = sel.start + sel.length;
    // An empty search text counts as not found. Otherwise the range runs from the end of the
    // selection to the end of the text: a selection at 10 of length 5 in 100 characters searches
    // 85 characters from 15. There is no wrap to the top.
    const int at = what.isEmpty() ? -1 : korvan::findInRange(text, what, start, int(text.size()) - start, matchCase);
    if (at < 0) {
        m_ctx.prompter.messageBox(korvan::Prompter::NoIcon, kFindNothingCaption, korvan::notFoundMessage(what),
                                  korvan::Prompter::Ok);
        return false;
    }
    korvan::setCrlfSelection(edit, at, int(what.size()));
    edit->ensureCursorVisible();
    return true;
}

} // namespace emudesk
