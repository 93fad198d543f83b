#pragma once
// The program window: the source editor programedit over the assembled
// listing debuglistbox on the page programsheet, the header texts, the Find
// and "Find asm error" buttons, the embedded and C-mode buttons and the C
// single step. An MDI child of the main window.
//
// The listing widget is the one listing of the program: its item texts are
// the list file's lines, whole. listing() gives them as a ListingModel to the
// stop-line display, the find forms and the error locator. Selected lines
// are lines that hold a breakpoint.
//
// Everything here runs on the UI thread; showstopinlist() called from another
// thread hands itself over to the UI thread.
#include "emudesk/debugwin/listing.h"
#include "emudesk/debugwin/stopline.h"

#include "shared/findstep.h"
#include "shared/usertext.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace korvan {
class Clock;
class FindDialog;
class Prompter;
} // namespace korvan

namespace emudesk {

class EmudeskState;
class ListingFindForm;
enum class AsmErrorSearch;

// What the window asks of the windows around it; the program sets these when
// it wires its windows. An empty one does nothing (a bool one answers false).
struct ProgramWindowLinks {
    // Shows a window by its instance name, restoring it when minimised.
    std::function<void(const QString& instance)> showAndRestore;
    // The main window's find dialog: its match-case option and its find pair
    // serve the search of a source line in the editor.
    korvan::FindDialog* programfinddialog = nullptr;
    // Appends a text to the error window and shows it (`showiceerror`).
    std::function<void(const QString& text)> showiceerror;
    // The main window's Step menu item and tool button.
    std::function<void(bool enabled)> enableStep;
    // The line boxes of the eight C module windows.
    std::function<void(bool enabled)> enableCModuleLineBoxes;
    // At least one C module window holds a loaded C module.
    std::function<bool()> cmodulesinuse;
    // Switches the C mode on or off (the C button once start-up has ended).
    std::function<void()> togglecmode;
    // Shows or hides the user watch's continuous-refresh button.
    std::function<void()> toggleuserwatchbutton;
};

class Tpprogram : public QWidget, private StopLineView {
    Q_OBJECT
public:
    Tpprogram(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock, QWidget* parent = nullptr);
    ~Tpprogram() override;

    ProgramWindowLinks links;

    // Filter of the open dialog embeddedopenobjdialog (the OBJ filter first:
    // it is the one preselected).
    static QString embeddedopenobjdialogFilter();
    // The key chord in the editor that shows or hides the user watch's
    // continuous-refresh button.
    static QKeySequence userwatchchord();
    // The C single step's key; the action that holds it acts in every
    // window of the program once the program adds it to its main window.
    static QKeySequence csinglestepkey();
    QAction* csinglestepaction() const { return m_csinglestepaction; }

    QTextEdit* programedit() const { return m_programedit; }
    QListWidget* debuglistbox() const { return m_debuglistbox; }
    QTabWidget* pageprogram() const { return m_pageprogram; }
    QWidget* programsheet() const { return m_programsheet; }
    QPushButton* findasmerrorbutton() const { return m_findasmerrorbutton; }
    QPushButton* embeddedbutton() const { return m_embeddedbutton; }
    QPushButton* clanguagebutton() const { return m_clanguagebutton; }
    QPushButton* hexcodeincbutton() const { return m_hexcodeincbutton; }
    QPushButton* csinglestep() const { return m_csinglestep; }
    QTimer* timergo() const { return m_timergo; }
    QTimer* stopflashtimer() const { return m_stopflashtimer; }

    // The row of buttons (Find ... the C single step) on the screen, to the
    // window's right edge: what a window opening over the program window
    // must leave in sight. Empty while the window is not shown.
    QRect buttonsOnScreen() const;

    // Height of the editor above the listing.
    void setEditorHeight(int height);
    int editorHeight() const;

    // The find forms of the program sheet (set when the windows are wired).
    void setFindForms(ListingFindForm* debugfind, ListingFindForm* debugerrorfind);
    ListingFindForm* debugfind() const { return m_debugfind; }
    ListingFindForm* debugerrorfind() const { return m_debugerrorfind; }

    // --- the listing -------------------------------------------------------------
    // The listing's lines as the listing box holds them.
    const ListingModel& listing() const;
    // Shows the lines in the listing box, whole (line ends dropped), as the
    // user reads them: lines held as their bytes, decoded in the form of the
    // text they came from (korvan::decodeLines; an assembly's listing in its
    // source's, as the editor shows the source). A new listing has no stop
    // line; listingLoaded() follows.
    void loadListing(const QStringList& byteLines, korvan::TextForm::Encoding encoding);
    // Empties the listing box and says in its place why (the listing of a
    // program no longer shown must not take breakpoints); the note goes
    // when a listing is loaded. listingNote() is the note shown, if any.
    void clearListing(const QString& note);
    QString listingNote() const;
    static QString assembleToSeeListing() { return QStringLiteral("assemble to see the listing"); }
    // Loads a list file into the listing box; false with a message naming the
    // file (and the listing unchanged) when it cannot be read.
    [[nodiscard]] bool loadListingFile(const QString& path, QString* error = nullptr);
    // Makes a line the listing's current line and scrolls it into view; its
    // selection (breakpoint look) stays as it is.
    void showListingLine(int line);
    // The listing's background colour.
    QColor listingColour() const;

    // The selected chip's assembly path (keys "bodytype" and "cpu8bit"), and
    // the kind of the listing shown (the C text or list file in C mode).
    ListingKind bodyKind() const;
    ListingKind shownKind() const;
    // C mode is on: the "H" button is shown.
    [[nodiscard]] bool cmode() const;

    // --- the editor ------------------------------------------------------------------
    QStringList programeditLines() const;
    // `selectsourceline` / `selectsourcelinewithorg`: put the caret at the
    // start of editor line asmsourceline - 1 (+ orgoffset) and search that
    // line's text from there. False when the line is outside the editor
    // (nothing moves).
    [[nodiscard]] bool selectsourceline(int asmsourceline);
    [[nodiscard]] bool selectsourcelinewithorg(int asmsourceline, int orgoffset);
    // `findtextinprogramedit`: searches text down from the end of the
    // editor's selection with the main window's find dialog ("down" set, its
    // match-case option); selects it, or shows "not find ... word string!".
    void findtextinprogramedit(const QString& text);

public slots:
    // `showstopinlist`: the stop program counter's line in the listing.
    void showstopinlist();

    // "Find", "Find error": show the find forms, restored from minimised.
    void menufindindebugfindpopClick();
    void menufinderrorindebugfindpopClick();
    // "Find asm error" for the chip's assembly path.
    void findasmerrorbuttonClick();
    // The back ends' first search after a failed assembly, each bound to its
    // path: it starts at the listing's first line.
    void gotoasmerror8bitrisc();
    void gotoasmerror4bit();
    void gotoasmerrortasm();

    void clanguagebuttonClick();
    void hexcodeincbuttonClick();
    void optionincbuttonClick();
    void programincbuttonClick();
    void moduleincbuttonClick();
    void csinglestepClick();

    // The end of the stop line's flash: the listing turns white once the
    // clock has passed the flash's end; before that the timer waits on.
    void stopflashtimerTimer();

signals:
    // The "embedded" button: shows the embedded select window.
    void embeddedbuttonClick();
    // `debuglistboxMouseDown`: a mouse press on a listing line (or Space on
    // the current one), after the list box has toggled that line's
    // selection.
    void debuglistboxMouseDown(int line);
    // The listing box was emptied and filled again (loadListing,
    // clearListing): what the windows derive from its lines is derived
    // again.
    void listingLoaded();

protected:
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void forgetStopLine();
    void runasmerrorsearch(std::optional<AsmErrorSearch> search);
    void selectTarget(const std::optional<SourceLineTarget>& target);

    // StopLineView
    void setLineSelected(int line, bool selected) override;
    void setListingColour(ListingColour colour) override;
    [[nodiscard]] bool programVisible() const override;
    void bringLineIntoView(int line) override;
    void endFlashLater() override;
    void setFindStartLine(int line) override;
    QStringList editorLines() const override { return programeditLines(); }
    void selectSourceLine(const SourceLineTarget& target) override;
    void clearSourceSelection() override;
    void showAssemblerMessage(const QString& text) override;
    void showIceError(const QString& text) override;

    EmudeskState& m_state;
    korvan::Prompter& m_prompter;
    korvan::Clock& m_clock;

    QTabWidget* m_pageprogram = nullptr;
    QWidget* m_programsheet = nullptr;
    QTextEdit* m_programedit = nullptr;
    QListWidget* m_debuglistbox = nullptr;
    QTextEdit* m_programxedit = nullptr;
    QListWidget* m_debugxlistbox = nullptr;
    QSplitter* m_splitter = nullptr;
    QPushButton* m_findformbutton = nullptr;
    QPushButton* m_finderrorformbutton = nullptr;
    QPushButton* m_findasmerrorbutton = nullptr;
    QPushButton* m_embeddedbutton = nullptr;
    QPushButton* m_clanguagebutton = nullptr;
    QPushButton* m_hexcodeincbutton = nullptr;
    QPushButton* m_csinglestep = nullptr;
    QAction* m_csinglestepaction = nullptr;
    QLabel* m_listingnote = nullptr;
    QMenu* m_popupempty = nullptr;
    QMenu* m_debugfindpop = nullptr;
    QTimer* m_timergo = nullptr;
    QTimer* m_stopflashtimer = nullptr;
    qint64 m_flashendsms = 0;
    ListingFindForm* m_debugfind = nullptr;
    ListingFindForm* m_debugerrorfind = nullptr;
    // A find pair of its own while no main-window find dialog is linked.
    korvan::FindPair m_findpair;

    mutable ListingModel m_listing;
    mutable bool m_listingdirty = true;
};

} // namespace emudesk
