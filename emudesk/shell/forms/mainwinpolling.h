#pragma once
// The main window's system timer and close query, bound to the windows: the
// headless SystemTimer and ExitPath do the work, this object answers what
// they ask of the windows.
#include "emudesk/shell/exitpath.h"
#include "emudesk/shell/systemtimer.h"

namespace emudesk {

class Emudesk;
class Tpmainwin;

class MainWinPolling : public SystemTimerView, public ExitView {
public:
    MainWinPolling(Tpmainwin& mainwin, Emudesk& desk);

    SystemTimer& timer() { return m_timer; }
    ExitPath& exitpath() { return m_exit; }
    // A close query is under way (its question may be open).
    [[nodiscard]] bool closing() const { return m_closing; }
    void setClosing(bool on) { m_closing = on; }

    // SystemTimerView
    [[nodiscard]] bool programEditorHasFocus() const override;
    [[nodiscard]] bool hexEditorHasFocus() const override;
    [[nodiscard]] bool hexButtonVisible() const override;
    void setProgramText(const EditorSource& source) override;
    void runWaitingSave() override;
    void closeMainWindow() override;
    [[nodiscard]] bool closeQueryRunning() const override { return m_closing; }

    // ExitView
    [[nodiscard]] bool programModified() const override;
    void bringWindowsToFront() override;
    [[nodiscard]] bool saveProgram() override;
    WindowSnapshot mdiWindow(int mdiWindow) const override;
    WindowSnapshot cWindow(int i) const override;

private:
    Tpmainwin& m_mainwin;
    Emudesk& m_desk;
    SystemTimer m_timer;
    ExitPath m_exit;
    bool m_closing = false;
};

} // namespace emudesk
