#pragma once
// The LCD graph without its window: the dot map (two-plane and one-plane
// forms), the `.lcd` file, the black-and-white bitmap import, the editor's
// modes and mouse actions, and the run mode's repaint of the dots whose
// (common, segment) pair changed. Painting goes through the callbacks, so
// the window draws and the tests record.
#include "chip/lcdgraph/lcddecoders.h"

#include <QByteArray>

#include <array>
#include <functional>

namespace emudesk {

constexpr int kLcdColumns = 120;
constexpr int kLcdRows = 90;
constexpr int kLcdDots = kLcdColumns * kLcdRows;
constexpr int kLcdTwoPlaneFileSize = 1 + 2 * kLcdDots;

enum class LcdMode { Draw = 4, Fill = 5, Block = 6, Running = 7, Probe = 8 };
// NotRead: a run's dot whose LCD RAM byte the last read did not bring.
enum class LcdColour { White, Black, Red, NotRead };
enum class LcdButton { Left, Right, Other };

struct LcdDot {
    int column = 0;
    int row = 0;
    [[nodiscard]] bool inGrid() const { return column >= 0 && column < kLcdColumns && row >= 0 && row < kLcdRows; }
};

class LcdGraphCore {
public:
    LcdGraphCore();

    // Painters: `filllcdcell` (edit view), `paintlcddot` (run view), the grid
    // lines (white in run mode, the menu colour otherwise), and the combo
    // boxes showing a new selection.
    std::function<void(int column, int row, LcdColour)> fillCell;
    std::function<void(int column, int row, LcdColour)> paintDot;
    std::function<void(bool white)> drawGrid;
    std::function<void(int common, int segment)> selectionShown;

    // The planes.
    std::array<quint8, kLcdDots> lcdcommonplane{};
    std::array<quint8, kLcdDots> lcdsegmentplane{};
    std::array<quint8, kLcdDots> lcdcodeplane{};
    bool lcdtwoplaneform = true;
    static int index(int column, int row) { return row * kLcdColumns + column; }

    // The selection: combo item indexes, 0 = "*".
    int lcdselcommon = 1;
    int lcdselsegment = 1;
    LcdMode lcdgraphstate = LcdMode::Draw;
    LcdDot lcdpointerdot;
    LcdDot lcdblockstart;
    LcdDot lcdblockend;
    bool lcdmousedown = false;
    bool lcdleftbutton = false;
    bool lcdrightbutton = false;

    [[nodiscard]] bool assigned(int i) const;
    [[nodiscard]] bool matches(int i) const;
    LcdColour editColour(int i) const;
    // Common and segment of an assigned dot in the current form.
    int dotCommon(int i) const;
    int dotSegment(int i) const;

    // `loadlcddotmap` from a file's bytes; lcdexe = the chip's "lcdexe" is 1.
    void loadDotMap(const QByteArray& file, bool lcdexe);
    // The bytes "Save LCD" writes: two-plane form when lcdexe, else one-plane.
    QByteArray saveBytes(bool lcdexe) const;
    // "Load Bmp" after the file was read; false (map unchanged) for a file of
    // another type or size, or one that ends before its last row.
    [[nodiscard]] bool importBitmap(const QByteArray& file);
    // Whether a file's header is that of a 120 x 90 black-and-white bitmap.
    [[nodiscard]] static bool bitmapHeaderFits(const QByteArray& file);
    // The bytes such a bitmap holds: headers and palette, then 90 rows of 16.
    static constexpr int kBitmapBytes = 62 + 16 * kLcdRows;
    // "Clear" after Yes.
    void clearMap();
    // `CommonChange` / `SegmentChange`: both item indexes.
    void setSelection(int common, int segment);
    void setMode(LcdMode mode);
    void paintEditView();

    // Mouse on `Image1`, in its pixel coordinates.
    void mouseMove(int x, int y);
    void mouseDown(LcdButton button);
    void mouseUp();

    // Run mode: Run's / `startlcdgraph`'s steps on the tables and the view
    // (the caller switches the timer); Stop; one timer tick's repaint.
    void startRun();
    void stopRun();
    void repaint();
    LcdOnBits bits;

private:
    [[nodiscard]] bool anySelection() const { return lcdselcommon != 0 || lcdselsegment != 0; }
    int selCommon() const;
    [[nodiscard]] bool selectionFitsCode() const;
    void assign(int i);
    void unassign(int i);
    void drawAction(const LcdDot& dot);
    void probeAction(const LcdDot& dot);
    void fillRegion(const LcdDot& start);
    void fill(int i, LcdColour colour);
    LcdOnBits m_shown;
};

} // namespace emudesk
