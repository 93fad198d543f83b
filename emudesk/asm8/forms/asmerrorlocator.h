#pragma once
// The assembler error locator on the program window: it searches the
// listing (debuglistbox) for the error word of the assembly path, maps the
// error line to its source line through the uncut listing of the List file
// window (listfileedit) and selects that line in the program editor
// (programedit) with the main window's find dialog. The searches are run by
// the program window's "Find asm error" and, through the goto routines,
// by the back ends after a failed assembly.
#include "emudesk/asm8/forms/assemblercontext.h"

class QListWidget;
class QTextEdit;

namespace emudesk {

class AsmErrorLocator {
public:
    explicit AsmErrorLocator(AssemblerContext& context);

    // The searches: each starts behind asmerrorsearchline, moves it to the
    // hit, maps it and selects the source line; each ends by enabling
    // findasmerrorbutton.
    void findasmerror8bitrisc();
    void findfirstasmerror8bitrisc();   // the hit line stays selected
    void findasmerror4bit();
    void findasmerrortasm();

    // After a failed assembly: disable "Find asm error", focus the listing
    // and run the path's search (a listing of fewer than two lines gets a
    // message instead).
    void gotoasmerror8bitrisc();
    void gotoasmerror4bit();
    void gotoasmerrortasm();

    // Selection of the source line asmsourceline (with the ORG offset).
    void selectsourceline();
    void selectsourcelinewithorg();
    // Searches the find dialog's text in programedit from the end of its
    // selection; false (and the "find nothing " box) when it is not there.
    bool findtextinprogramedit();

    static const QString kEmptyListingText;

private:
    QListWidget* debuglistbox() const;
    QTextEdit* programedit() const;
    QStringList listing() const;
    QStringList listWindowLines() const;
    QStringList editorLines() const;
    void markHit(int hit, bool keepSelected);
    void okErrorLine(const QString& text);
    void enableButton();
    void selectEditorLine(int e);
    bool gotoCommon();
    void mapasmerror8bitrisc(int hit);
    bool mapasmerror4bit(int hit);
    bool mapasmerrortasm(int hit);
    void search8bit(bool keepSelected);

    AssemblerContext& m_ctx;
    // The find text when the main window has no find dialog.
    QString m_findText;
};

} // namespace emudesk
