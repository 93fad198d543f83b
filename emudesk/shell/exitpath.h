#pragma once
// The close of emudesk (`Tpmainwin::FormCloseQuery`): the save question for a
// modified program, the stop of the worker threads, the window places written
// to "icwinpos.dat" and "icwinposinc.dat" (each only when it was read at the
// start), and key 0 of the status file set
// back to "0" (copied to "systemstatusend.dat") so that rigdesk may start the
// IDE again.
#include "emudesk/state/emudeskstate.h"
#include "emudesk/state/windowplaces.h"

#include <QString>

namespace korvan {
class Prompter;
}

namespace emudesk {

// A window as the close query finds it.
struct WindowSnapshot {
    bool maximised = false;
    bool minimised = false;
    WindowGeometry geometry;       // where it is now
    WindowGeometry normalGeometry; // where it goes back to when restored
    int code() const { return windowStateCode(maximised, minimised); }
};

// What the close query asks of the windows.
class ExitView {
public:
    virtual ~ExitView() = default;
    // The program editor's text was changed since it was loaded or saved.
    [[nodiscard]] virtual bool programModified() const = 0;
    // Brings the visible ones of the windows that may hide the question to
    // the front, in the order the question expects.
    virtual void bringWindowsToFront() = 0;
    // Runs Save; true when the editor's text is now saved.
    [[nodiscard]] virtual bool saveProgram() = 0;
    // MDI window by MdiWindowIndex; C module window i (0 = pcform1).
    virtual WindowSnapshot mdiWindow(int mdiWindow) const = 0;
    virtual WindowSnapshot cWindow(int i) const = 0;
};

namespace exittext {
// "ICE" + the selected chip's name + ".exe Leaving and file saving confirm ".
QString questionCaption(const korvan::TreeNode* selectedchip);
inline const QString kPositionsNotSavedCaption = QStringLiteral("window positions not saved");
inline const QString kStatusNotSavedCaption = QStringLiteral("status not saved");
} // namespace exittext

class ExitPath {
public:
    ExitPath(EmudeskState& state, korvan::Prompter& prompter, ExitView& view);

    // The whole close query. True: the window may close.
    [[nodiscard]] bool FormCloseQuery();

    // The steps, also on their own.
    // `savecwindowpositions`: the C module windows into cwindowpositiontree.
    void savecwindowpositions();
    // The MDI windows into winposedit.
    void storeMdiWindowPositions();
    // Both position files written; a file that cannot be written is reported
    // and does not stop the close. True when both were written.
    [[nodiscard]] bool saveWindowPositions();
    // Key 0 of "systemstatus.dat" := "0", then the copy to
    // "systemstatusend.dat", made of the file read now and judged good; a
    // file that is not is left as it is (told once), and so is the copy.
    // Failures are reported.
    void writeStatusClosed();

    // The workers still running after the bounded wait of the last close.
    QStringList unstoppedWorkers() const { return m_unstopped; }

private:
    void reportSaveFailure(const QString& caption, const QString& error);

    EmudeskState& m_state;
    korvan::Prompter& m_prompter;
    ExitView& m_view;
    QStringList m_unstopped;
};

} // namespace emudesk
