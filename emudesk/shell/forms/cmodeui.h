#pragma once
// The C-language mode of the program: the C project's load at start-up, on
// a changed HEX file and from the program window's C button; the module
// windows, the C options, C program and C file windows; the stop shown on
// its C line and the search for main; breakpoints on C lines. The rules on
// the project's texts and trees are the headless ones of cproject.h; this
// binds them to the windows and the program's state (UI thread only).
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvan {
class Tree;
struct TreeKind;
}

namespace emudesk {

struct CBreakpointMark;
class CModuleWindow;
class Emudesk;

class CModeUi : public QObject {
    Q_OBJECT
public:
    explicit CModeUi(Emudesk& desk);
    // Sets the hooks and links and binds the C windows.
    void attach();

    // --- loading ------------------------------------------------------------------------
    // The C project at start-up, and again after the HEX file changed on disk
    // and the user agreed to reload it.
    void loadcprojectatstartup();
    void reloadhexfile();
    // The program window's C button: C mode on or off.
    void clanguagebuttonClick();
    // The HEX import's C file-name tree: loaded, and with modulewindows the
    // modules collected into their windows.
    // False, told, when the tree is missing or damaged.
    [[nodiscard]] bool loadcfilenametreefromhex(const QString& path, bool modulewindows);
    void collectcmodules();
    void loadcmodulewindows();
    void loaddataromranges();
    void findcmain();

    // --- the stop -------------------------------------------------------------------------
    void showstopincmodule();
    void showstopincprogram();
    // Reset: the stop marks of the module windows go.
    void clearcstopmarks();

    // --- C options window ---------------------------------------------------------------------
    void listfileoptionsClick(int index);
    void ctabcomboboxClick(int index);
    void csettingClick(int setting, bool checked);
    void rangeeditChange(int range, bool startedit, const QString& text);
    void reloadcmodulelines();

    // --- C program and C file windows ----------------------------------------------------------
    void cprogrameditboxMouseDown();
    void pcmodulevisiblemenuClick();
    void selectallClick(bool select);

    // --- module windows and C-line breakpoints ------------------------------------------------------
    // A click in window k's line box on line `line`.
    void cformboxClick(int k, int line);
    // Window k's 100 ms timer.
    void cformtimergoTimer(int k);
    void cformfind(int k);
    // The listing click's C side: the C line a set marks once the board has
    // taken it (marked 0: none); and the C lines' checks shown from the
    // marks of the slots the board holds.
    CBreakpointMark mapbreakpointtocline(int clickedline, bool removal);
    void showcmarks();
    // "BP clear on screen and HW ICE", then an error window entry (when
    // given) that the clear's send does not wipe.
    void breakclear(const QString& thenerror = QString());

private:
    CModuleWindow* window(int k) const;
    QStringList listing() const;
    QString chipkey(const QString& key) const;
    void warn(const QString& caption, const QString& path, const QString& tail);
    // The lines of a file that is there; nothing, told, when it cannot be
    // read.
    [[nodiscard]] std::optional<QStringList> filelines(const QString& path);
    void report(const QString& text);
    void showiceerror(const QString& text);
    void setoptionindex(int index);
    // The C button's control changes for C mode on or off.
    void applycmode(bool on);

    // The load steps the variants share.
    [[nodiscard]] bool loadhexfile();
    // The listing by the option number; true when (checkstamp) the text
    // listing is older than the HEX file.
    [[nodiscard]] bool loadclisting(int option, bool checkstamp);
    // One of the C project's trees (path: the key's) loaded as its kind; a
    // missing file told with the caption and tail given, a damaged one as
    // damaged. False when not loaded.
    [[nodiscard]] bool loadprojecttree(korvan::Tree& tree, const QString& path, const korvan::TreeKind& kind,
        const QString& missingCaption, const QString& missingTail);
    [[nodiscard]] bool loadnametree();
    void loadstandardtree();
    void loadcprogram(bool emptywhenmissing);
    // The C file-name tree: loaded (and, for option 1, its modules); false
    // when the file is missing (warned).
    [[nodiscard]] bool loadcfilenametree(const QString& path, int option, bool findmain);
    void savecfilenametree();
    void loadcsettings();
    void setprogramlines(const QStringList& lines);
    // A module's file, tabs expanded; nothing when it cannot be read.
    [[nodiscard]] std::optional<QStringList> modulelines(const QString& path);

    // Module window editors.
    void selectcline(int k, int cline);
    [[nodiscard]] bool findincform(int k, const QString& text, bool message);
    void refresheditor(int k);
    void markcstopline(const QString& module, int cline);
    void selectcstopline(const QString& module, int cline);
    void addcbreakpoint(int k, int line, const QString& address, int listline);
    int markedslot(int k, int line) const;

    Emudesk& m_desk;
    // The line box click in progress.
    int m_cwindowindex = 0;
    int m_cclickedline = 0;
    bool m_csetclick = false;
    bool m_cbreakpointknown = false;
    bool m_crefused = false;
    // The last line-box click was Space with the keyboard in the box.
    bool m_ckeyboard = false;
};

} // namespace emudesk
