#pragma once
// The emudesk program: its shared state and its 47 windows, created once in
// a fixed order with the main window first. The program entry and the tests
// build the same object; the tests hand it a ScriptedPrompter and a
// ManualClock.
#include "emudesk/state/emudeskstate.h"
#include "emudesk/shell/startup.h"
#include "emudesk/sfrtables/targetimages.h"

#include "shared/messagebus.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>

class QWidget;

namespace korvan {
class Clock;
class Prompter;
} // namespace korvan

namespace emudesk {

class Tpmainwin;
class Tptrace;
class Tpmemory;
class Tpprogram;
class Tpconfigure;
class TKeyPad;
class Tpregister;
class Tpwatch;
class Tpdirsettingmain;
class Tplistfile;
class Tpwatchcadx;
class Tpobjandrom;
class Tpmainlcd;
class Tplcddisplay;
class Tpreaddebug;
class Tpreadmemory;
class Tpfunctiontest;
class Tptestpanel;
class Tperrorice;
class Tpversionup;
class Tppasscount;
class Tpobjdownloadform;
class Tpdebugfind;
class Tpdebugerrorfind;
class Tpemudesk8bitforotp;
class Tpembeddedselect;
class Tprisc8bit;
class Tpdos;
class Tplist;
class Tphex;
class Tp8bitwatch;
class Tpassemblerokerror;
class Tpchex;
class Tpcconfigure;
class Tpcprogram;
class Tpcmodule;
class Tpcform1;
class Tpcformn1;
class Tpcform2;
class Tpcform3;
class Tpcform4;
class Tpcform5;
class Tpcform6;
class Tpcform7;
class Tpcform8;
class Tpuserwatch;
class Tpuserwatchselect;
class RunControlUi;
class LcdReader;
class ObjDownloadUi;
class HexDownloadUi;
class AssemblerMenu;
class BreakpointsUi;
class RomFileUi;
class CModeUi;
class ModuleWindowPlaces;

class Emudesk : public QObject, public StartupView {
    Q_OBJECT
public:
    Emudesk(korvan::Prompter& prompter, korvan::Clock& clock, QObject* parent = nullptr);
    ~Emudesk() override;

    EmudeskState state;
    korvan::Prompter& prompter;
    korvan::Clock& clock;
    korvan::MessageBus bus;
    // The register, debug and memory images of the last stop, which the
    // register window is built from.
    TargetImages targetimages;

    // The windows, in creation order.
    Tpmainwin* pmainwin = nullptr;
    Tptrace* ptrace = nullptr;
    Tpmemory* pmemory = nullptr;
    Tpprogram* pprogram = nullptr;
    Tpconfigure* pconfigure = nullptr;
    TKeyPad* KeyPad = nullptr;
    Tpregister* pregister = nullptr;
    Tpwatch* pwatch = nullptr;
    Tpdirsettingmain* pdirsettingmain = nullptr;
    Tplistfile* plistfile = nullptr;
    Tpwatchcadx* pwatchcadx = nullptr;
    Tpobjandrom* pobjandrom = nullptr;
    Tpmainlcd* pmainlcd = nullptr;
    Tplcddisplay* plcddisplay = nullptr;
    Tpreaddebug* preaddebug = nullptr;
    Tpreadmemory* preadmemory = nullptr;
    Tpfunctiontest* pfunctiontest = nullptr;
    Tptestpanel* ptestpanel = nullptr;
    Tperrorice* perrorice = nullptr;
    Tpversionup* pversionup = nullptr;
    Tppasscount* ppasscount = nullptr;
    Tpobjdownloadform* pobjdownloadform = nullptr;
    Tpdebugfind* pdebugfind = nullptr;
    Tpdebugerrorfind* pdebugerrorfind = nullptr;
    Tpemudesk8bitforotp* pemudesk8bitforotp = nullptr;
    Tpembeddedselect* pembeddedselect = nullptr;
    Tprisc8bit* prisc8bit = nullptr;
    Tpdos* pdos = nullptr;
    Tplist* plist = nullptr;
    Tphex* phex = nullptr;
    Tp8bitwatch* p8bitwatch = nullptr;
    Tpassemblerokerror* passemblerokerror = nullptr;
    Tpchex* pchex = nullptr;
    Tpcconfigure* pcconfigure = nullptr;
    Tpcprogram* pcprogram = nullptr;
    Tpcmodule* pcmodule = nullptr;
    Tpcform1* pcform1 = nullptr;
    Tpcformn1* pcformn1 = nullptr;
    Tpcform2* pcform2 = nullptr;
    Tpcform3* pcform3 = nullptr;
    Tpcform4* pcform4 = nullptr;
    Tpcform5* pcform5 = nullptr;
    Tpcform6* pcform6 = nullptr;
    Tpcform7* pcform7 = nullptr;
    Tpcform8* pcform8 = nullptr;
    Tpuserwatch* puserwatch = nullptr;
    Tpuserwatchselect* puserwatchselect = nullptr;

    // Run control's side of the windows (Reset, the read windows, the
    // error window feed).
    std::unique_ptr<RunControlUi> runcontrolui;
    // The LCD RAM read of the ICE LCD window, registered with the run
    // control; it goes before the run control (whose workers have ended).
    std::unique_ptr<LcdReader> lcdreader;
    // The OBJ Download window's transfers.
    std::unique_ptr<ObjDownloadUi> objdownloadui;
    std::unique_ptr<HexDownloadUi> hexdownloadui;
    // The ROM File window's commands and the ROM text build.
    std::unique_ptr<RomFileUi> romfileui;

    // The Assembler command with its three paths, back ends and error
    // locator (the hook assemblermenuClick runs it).
    std::unique_ptr<AssemblerMenu> assembler;

    // The breakpoint table, the listing clicks, the pass-count window and
    // the Break Point menu.
    std::unique_ptr<BreakpointsUi> breakpoints;

    // The C-language mode: the C project, its windows, the stop on its C
    // line and breakpoints on C lines.
    std::unique_ptr<CModeUi> cmodeui;

    // The module windows' places: clear of the program window's buttons
    // once the window manager has placed the windows.
    std::unique_ptr<ModuleWindowPlaces> moduleplaces;

    // Every window in creation order, and one by its instance name.
    const QList<QWidget*>& windows() const { return m_windows; }
    QWidget* form(const QString& instance) const { return m_byName.value(instance); }
    // What moves and sizes on screen: the MDI sub-window of an MDI child, the
    // window itself otherwise.
    QWidget* frameOf(QWidget* form) const;
    // C module window i (0 = pcform1) and MDI window by MdiWindowIndex.
    QWidget* cform(int i) const;
    QWidget* mdiForm(int mdiWindow) const;

    // Show: show the window and bring it to the front. Show and restore:
    // also set a minimised window back to normal.
    void showForm(QWidget* form);
    void showAndRestore(QWidget* form);
    // After the start-up: the keys in the program window's editor, where
    // the program window is the one in front and no window of the IDE's own
    // (a C module window) took them.
    void keysToProgramAfterStart();

    // Control names that apply() did not find (a window without the control).
    QStringList missingControls;

    // StartupView
    void showThenHide(const QStringList& windows) override;
    void showMainWindow() override;
    void maximiseMainWindow() override;
    void restoreCWindow(int i, const WindowPlace& place) override;
    void restoreMdiWindow(int mdiWindow, const WindowPlace& place) override;
    void spreadPiledMdiWindows() override;
    void fitProgramEditor() override;
    void resizeWindow(const QString& window, int width, int height) override;
    void setMainCaption(const QString& caption) override;
    void setProgramText(const EditorSource& source) override;
    void setTraceRamLayout() override;
    void refreshRegisterWindow() override;
    void loadCProject() override;
    void apply(const ControlChanges& changes) override;

    // A control of a window by object name, not looking into other windows.
    QObject* control(QWidget* form, const QString& name) const;

    // Every hook the wiring sets is set; one that is not stops the program,
    // naming it (the constructor's last step, in every build).
    void checkHooks();

protected:
    // A window that had the keyboard and goes away hands it back to the
    // main window.
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control of a child window that takes the keys when it is shown.
    static QWidget* keyTarget(QWidget* form);
    void registerForm(QWidget* form);
    void addMdiChild(QWidget* form);
    void createWindows();
    void updateCaptionOnBus(const QString& caption);
    void wireRegisterWindow();
    // The fills after a stop of the memory and trace windows.
    void wireMemoryAndTraceWindows();
    // The program window's links to the windows around it (programwiring.cpp).
    void wireProgramWindow();
    void wireRunControlToShell();
    void wireAssembler();
    // The breakpoints and the Break Point menu (breakpointwiring.cpp).
    void wireBreakpoints();
    QList<QWidget*> m_windows;
    QHash<QString, QWidget*> m_byName;
    QString m_busCaption;
};

} // namespace emudesk
