#pragma once
// Window places kept between runs: "icwinpos.dat" (25 plain lines, five MDI
// windows x state code, top, left, height, width) and "icwinposinc.dat" (a
// tree: the fourth node in tree order lists the eight C module windows, each
// with in-use flag, state, top, left, height, width).
//
// A line that is missing or not a decimal number never moves a window: the
// window keeps its designed place (see WindowPlace).
#include "shared/treefile.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace emudesk {

// Window state codes of both files.
enum WindowStateCode { StateMaximised = 0, StateNormal = 1, StateMinimised = 2 };

struct WindowGeometry {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    [[nodiscard]] bool operator==(const WindowGeometry& o) const
    {
        return top == o.top && left == o.left && height == o.height && width == o.width;
    }
};

// What to do with one window.
struct WindowPlace {
    // False when the state code is missing or not a number: the window is left
    // alone.
    bool valid = false;
    int code = StateNormal;
    // Present when all four geometry texts are decimal numbers in range
    // (height and width at least 1).
    std::optional<WindowGeometry> geometry;

    [[nodiscard]] bool maximise() const { return valid && code == StateMaximised; }
    [[nodiscard]] bool minimise() const { return valid && code == StateMinimised; }
};

// Decimal integer as the files hold it (blanks around it allowed); nullopt
// for anything else.
[[nodiscard]] std::optional<int> decimalValue(const QString& text);

// Number of lines of "icwinpos.dat" and the first line of each MDI window.
constexpr int kWinPosLines = 25;
enum MdiWindowIndex { MdiProgram = 0, MdiRegister = 1, MdiMemory = 2, MdiTrace = 3, MdiUserWatch = 4 };
constexpr int kMdiWindowCount = 5;
inline int firstWinPosLine(int mdiWindow) { return mdiWindow * 5; }

// The place of MDI window w read from lines first..first+4.
WindowPlace mdiWindowPlace(const QStringList& lines, int mdiWindow);

// --- judging the files at the start ---------------------------------------
//
// A window-place file is taken whole or not at all: one that is not what
// the IDE writes (empty, a line short or over, a value that is no number or
// out of range) is told, the windows keep their designed places, and the
// file is not written back over.

// The most either file holds: far less than this (a few hundred bytes). A
// larger file is no window-place file and is refused unread.
constexpr qint64 kWindowPlacesMaxBytes = 64 * 1024;
// "icwinpos.dat" as its reader takes it (korvan::StateLines::load): at
// most kWindowPlacesMaxBytes, text the IDE writes (UTF-8), lines judged by
// judgeMdiPlaces.
inline constexpr korvan::TreeKind kMdiPlacesKind{"a window-place file", kWindowPlacesMaxBytes, 4096, 1024, true, nullptr, false};
// What is wrong with the lines of "icwinpos.dat" as a reason ("it holds 1
// line, a window-place file 25"); empty for good ones: 25 lines, each a
// decimal number, each window's state code 0, 1 or 2, its top and left
// within +-32767, its height and width from 1 to 32767.
QString judgeMdiPlaces(const QStringList& lines);
// What is wrong with the tree of "icwinposinc.dat"; empty for a good one:
// the list node (the fourth node in tree order), and each of the first
// eight windows it lists that the file keeps (in-use flag "true") with its
// state code and its four geometry values, as above. A list of fewer
// windows keeps the places of those it lists (the others keep their
// designed places); windows after the eighth are not read.
QString judgeCWindowPlaces(const korvan::Tree& tree);
// "icwinposinc.dat" as its reader takes it (korvan::Tree::load): at most
// kWindowPlacesMaxBytes, text the IDE writes (UTF-8), the shape above.
inline constexpr korvan::TreeKind kCWindowPlacesKind{
    "a window-place file", kWindowPlacesMaxBytes, 4096, 1024, true, &judgeCWindowPlaces, false};

// "icwinposinc.dat": the list node (fourth node in tree order), or nullptr.
korvan::TreeNode* cWindowListNode(const korvan::Tree& tree);
constexpr int kCWindowCount = 8;
// Place of C module window i (0 = pcform1): invalid when the window node is
// missing, its in-use flag is not "true", or its state is not a number.
WindowPlace cWindowPlace(const korvan::Tree& tree, int i);
// Whether window i is kept by the file (in-use flag "true").
[[nodiscard]] bool cWindowInUse(const korvan::Tree& tree, int i);

// --- the save at exit ---------------------------------------------------------

// The state code of a window.
int windowStateCode(bool maximised, bool minimised);

// MDI window w into the lines of "icwinpos.dat": line b := the state code;
// a normal window (code 1) also writes top, left, height and width into lines
// b+1..b+4. A maximised or minimised window keeps the geometry lines the file
// had; where they were missing or not numbers its normal place (restored
// geometry) is written instead, so the next start has one to use. A list of
// fewer than 25 lines is filled up with empty lines first.
void storeMdiWindowPlace(QStringList& lines, int mdiWindow, int code, const WindowGeometry& current,
    const WindowGeometry& normal);

// C module window i into "icwinposinc.dat": when its in-use flag reads
// "true", the state node := code and the next four nodes := top, left,
// height, width (in every state); missing nodes are added. A window the file
// does not keep, or a tree without the list node, is left as it is. Returns
// whether the window was written.
[[nodiscard]] bool storeCWindowPlace(korvan::Tree& tree, int i, int code, const WindowGeometry& geometry);

// --- a window's first opening ------------------------------------------------

// Where a window opens so that it leaves `keep` (the buttons it would hide)
// in sight, all in screen coordinates: a window that covers part of `keep`
// goes down to just below it (gap pixels apart), its left and width kept,
// and is made shorter where the screen's bottom would cut it, down to
// minHeight. A window that covers nothing of `keep`, or that would be
// shorter than minHeight below it, keeps its place.
QRect placeClearOf(const QRect& window, const QRect& keep, const QRect& screen, int gap = 4, int minHeight = 120);

// A C module window kept clear of the program window's buttons while it
// opens. Where a window manager frames the windows, the places it gives come
// after the show: the module window gets its title bar and the main window
// (and the buttons in it) moves down by its own. So the place is worked out
// again from each report the window system gives until the window is on
// the screen framed by the window manager, and whenever the buttons move
// (the main window placed or moved, the program window moved in it). Moves
// of the module window after its opening are the user's and are left alone.
//
// Each call returns the frame rectangle the window is to take (its left
// kept; shorter where the screen's bottom would cut it), or nothing when it
// stays where it is.
class ModuleWindowOpening {
public:
    // What the window system reports, all in screen coordinates.
    struct Report {
        QRect frame;   // the module window with its frame
        QRect client;  // the module window without its frame
        QRect keep;    // the program window's buttons (invalid when not shown)
        QRect screen;  // the available geometry of the window's screen
    };
    // The window is shown: its opening begins.
    [[nodiscard]] std::optional<QRect> shown(const Report& r);
    // The window moved or changed its size (the window manager framing or
    // placing it, or the program's own move).
    [[nodiscard]] std::optional<QRect> moved(const Report& r);
    // The window reached the screen: a window manager has placed it by now
    // (a report of its frame may still follow).
    [[nodiscard]] std::optional<QRect> mapped(const Report& r);
    // The buttons moved while the window is shown.
    [[nodiscard]] std::optional<QRect> buttonsMoved(const Report& r);
    [[nodiscard]] bool opening() const { return m_opening; }

private:
    [[nodiscard]] static std::optional<QRect> clearOf(const Report& r);
    bool m_opening = false;
    bool m_mapped = false;
};

} // namespace emudesk
