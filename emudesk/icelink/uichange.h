#pragma once
// What the ICE actions change in the windows. The actions run on worker
// threads and never touch a widget: they describe each change (a control of
// a window, named by the window's instance name and the control's object
// name, or a step that a window built elsewhere carries out) and hand the
// list to an IceView, which applies it on the user-interface thread in the
// order given. A control that does not exist (yet) is skipped.
#include <QList>
#include <QString>
#include <QStringList>

namespace emudesk {

// Steps that windows of other parts of the program carry out.
enum class UiCall {
    StopUserWatchRefresh,  // stopuserwatchrefresh
    BoardSlotsCleared,     // a reset emptied the board's breakpoint slots of UiChange::value (a bit a slot)
    WatchReadFailed,       // the user watch's read ended short: its grid shown from the images as they
                           // now are (what did not come as not read), the continuous refresh off
    FocusListing,          // the keyboard focus to the program window's listing
    ShowThenHide,          // the window (UiChange::window) shown when hidden, then hidden again
    ClearCStopMarks,       // the stop marks of the loaded C module windows removed
    LcdGraphRun,           // the LCD graph's Run command
    StartLcdGraph,         // startlcdgraph: the LCD graph's repainting, unless it already runs
    RefreshDebugWindows,   // refreshdebugwindows: memory, register and user-watch windows
    RefreshMemoryWindow,   // refreshmemorywindow alone, its grid hidden meanwhile
    FillTraceTable,        // filltracetable, the trace grid hidden meanwhile
    ShowStopLine,          // showstopline
    ShowStopLineAfterStep, // a step's focus thread: showstopline, then steprefreshpending := 0
    ProgramWindowToTop,    // unless the program, register, memory or trace window is maximised
    ArmBreakClear,         // once after an assembly: "BP clear on screen and HW ICE" enabled,
                           // the hidden "BP Insert/Delete Initial" disabled
    SaveFailed,            // a file was not saved: the error box with UiChange::text (the file and why)
    LineHeld,              // who holds the serial line now (UiChange::value: a LineState)
};

// What UiCall::LineHeld tells: the commands that would start another read
// are shut while the line is held; those that take it from a holder that
// gives way (run keys, breakpoint sends, downloads) only while one that
// does not give way holds it.
enum class LineState { Free = 0, GivesWay = 1, Held = 2 };

struct UiChange {
    enum Kind {
        Enabled,     // flag
        Visible,     // flag; an empty control name means the window itself
        Text,        // text: a label's, button's or item's caption; the window's caption
        Lines,       // lines replace the control's lines (none: emptied)
        AppendLines, // lines added at the end
        Value,       // value: a progress bar's position
        Front,       // the control comes to the front of the place it shares with others
                     // (a page of a page control, a list lying over an edit)
        Call,        // call (window: the window it concerns, if any)
    };

    QString window;
    QString control;
    Kind kind = Enabled;
    bool flag = false;
    int value = 0;
    QString text;
    QStringList lines;
    UiCall call = UiCall::FocusListing;

    static UiChange enable(const QString& w, const QString& c, bool on)
    {
        UiChange u;
        u.window = w;
        u.control = c;
        u.kind = Enabled;
        u.flag = on;
        return u;
    }
    static UiChange show(const QString& w, const QString& c, bool on)
    {
        UiChange u = enable(w, c, on);
        u.kind = Visible;
        return u;
    }
    static UiChange showWindow(const QString& w, bool on) { return show(w, QString(), on); }
    static UiChange setText(const QString& w, const QString& c, const QString& t)
    {
        UiChange u;
        u.window = w;
        u.control = c;
        u.kind = Text;
        u.text = t;
        return u;
    }
    static UiChange setLines(const QString& w, const QString& c, const QStringList& l)
    {
        UiChange u;
        u.window = w;
        u.control = c;
        u.kind = Lines;
        u.lines = l;
        return u;
    }
    static UiChange appendLines(const QString& w, const QString& c, const QStringList& l)
    {
        UiChange u = setLines(w, c, l);
        u.kind = AppendLines;
        return u;
    }
    static UiChange setValue(const QString& w, const QString& c, int v)
    {
        UiChange u;
        u.window = w;
        u.control = c;
        u.kind = Value;
        u.value = v;
        return u;
    }
    static UiChange front(const QString& w, const QString& c)
    {
        UiChange u;
        u.window = w;
        u.control = c;
        u.kind = Front;
        return u;
    }
    static UiChange run(UiCall call, const QString& w = QString())
    {
        UiChange u;
        u.window = w;
        u.kind = Call;
        u.call = call;
        return u;
    }

    // The line's holder changed.
    static UiChange lineHeld(LineState state)
    {
        UiChange u = run(UiCall::LineHeld);
        u.value = int(state);
        return u;
    }

    // A worker's file that could not be saved, reported on the UI thread.
    static UiChange saveFailed(const QString& error)
    {
        UiChange u = run(UiCall::SaveFailed);
        u.text = error;
        return u;
    }

    [[nodiscard]] bool operator==(const UiChange& o) const
    {
        return window == o.window && control == o.control && kind == o.kind && flag == o.flag && value == o.value
            && text == o.text && lines == o.lines && (kind != Call || call == o.call);
    }
};

using UiChanges = QList<UiChange>;

// Where the changes go. The program's view applies them on the UI thread:
// posted in order from a worker, at once when called on the UI thread.
class IceView {
public:
    virtual ~IceView() = default;
    virtual void post(const UiChanges& changes) = 0;
    void post(const UiChange& change) { post(UiChanges{change}); }
};

// Instance names of the windows the ICE actions change.
namespace icewin {
inline const QString pmainwin = QStringLiteral("pmainwin");
inline const QString pprogram = QStringLiteral("pprogram");
inline const QString preaddebug = QStringLiteral("preaddebug");
inline const QString preadmemory = QStringLiteral("preadmemory");
inline const QString pmainlcd = QStringLiteral("pmainlcd");
inline const QString plcddisplay = QStringLiteral("plcddisplay");
inline const QString perrorice = QStringLiteral("perrorice");
inline const QString pconfigure = QStringLiteral("pconfigure");
inline const QString pobjdownloadform = QStringLiteral("pobjdownloadform");
inline const QString pobjandrom = QStringLiteral("pobjandrom");
inline const QString pversionup = QStringLiteral("pversionup");
inline const QString ppasscount = QStringLiteral("ppasscount");
inline const QString pdebugfind = QStringLiteral("pdebugfind");
// C module window i (0 = pcform1).
inline QString pcform(int i)
{
    return QStringLiteral("pcform%1").arg(i + 1);
}
} // namespace icewin

} // namespace emudesk
