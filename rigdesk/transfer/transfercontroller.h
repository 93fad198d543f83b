#pragma once
// The download window's logic: the board port buttons and the COM choice,
// the transfer commands with their common scheme (page, port, mode probe,
// menu lock, one new thread per request), the stop items and the stop
// button, the lock and unlock of the transfer controls of every window,
// the OTP and body menu sets, the window's 10 ms timer (queued chain, mask
// watch, stopwatch, settle delay) and the window's creation and close.
//
// It lives on the user-interface thread; the transfer threads it starts
// report to it through queued signals.
#include "rigdesk/state/shellcontext.h"
#include "rigdesk/transfer/boardlink.h"
#include "rigdesk/transfer/downloadview.h"
#include "rigdesk/transfer/onekeysequence.h"
#include "rigdesk/transfer/pagecommands.h"
#include "rigdesk/transfer/transferflags.h"
#include "rigdesk/transfer/transferplans.h"

#include "link/transferend.h"

#include <QHash>
#include <QObject>
#include <QThread>

#include <map>
#include <memory>
#include <vector>

namespace rigdesk {

class TransferWorker;

// One transfer command of the download window.
struct TransferCommand {
    QString item;      // menu item
    QString caption;
    TransferThread thread;
    bool lower = false;   // priority one step below normal
    bool settle = false;  // the settle delay starts with the thread
    QString page;         // brought forward; empty for the erase commands
    int otpSheet = 0;     // 1: show the "OTP EXE" tab first, 2: the "OTP Body" tab
    QStringList clears;   // read-back controls cleared before the start
    QString writeList;    // a list that must not be empty ("Download 8 bit", "Download 4 bit")
};

// The 23 commands, the 12 stop items, and the controls the lock disables.
const std::vector<TransferCommand>& transfercommands();
// The version window's four commands (download and upload of the ICE
// board's and the download board's version record).
const std::vector<TransferCommand>& versioncommands();
// A command of either window by its menu item, or by its thread class.
const TransferCommand* transfercommand(const QString& item);
const TransferCommand* transfercommand(TransferThread thread);
const std::vector<std::pair<QString, TransferThread>>& transferstopitems();
// A transfer as its messages name it: the menu it is in and its item.
korvan::link::TransferWords transferwords(TransferThread thread);
// A page side's progress bar and the address label beside it.
struct ProgressSide {
    QString bar;
    QString label;
};
// The sides of the download window a transfer of the class shows its
// progress on (none for the erase threads), and every side of the window.
QList<ProgressSide> progresssides(TransferThread thread);
const QList<ProgressSide>& downloadprogresssides();
const QStringList& transfermenuitems();
const QStringList& transfertestmenuitems();

class TransferController : public QObject {
    Q_OBJECT
public:
    TransferController(ShellContext& context, DownloadView& view, korvan::Clock& clock = korvan::Clock::system(),
        QObject* parent = nullptr);
    ~TransferController() override;

    BoardLink& link() { return m_link; }
    TransferFlags& flags() { return m_flags; }
    DownloadTimerState& timer() { return m_timer; }
    RigdeskState& state() { return m_ctx.state; }

    // Window-wide bytes.
    quint8 downloadtestmode = 0;
    quint8 maskfullview = 0;

    // The enabled states of the transfer controls of the download, LCD and
    // version windows, by object name; a control not listed keeps its own.
    const QHash<QString, bool>& menuStates() const { return m_menus; }
    [[nodiscard]] bool menuEnabled(const QString& name) const { return m_menus.value(name, true); }
    void setMenuEnabled(const QString& name, bool enabled);

    // `FormCreate`; `FormCloseQuery` (true: the window may hide).
    void FormCreate();
    [[nodiscard]] bool FormCloseQuery();

    // The top panel.
    void opencomClick();
    void closecomClick();
    // A user's choice in "communication port": the status file's key 3.
    void comportselectionClick(int index);
    // The group's index changed (by a choice or from the status file).
    void comportChanged(int index);
    void stopdownupClick();
    void testtogglebuttonClick();

    // The timer.
    void systemtimerTimer();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Button2Click();

    // Menu sets.
    void locktransfermenus();
    void unlocktransfermenus();
    void set8bitbodymenus();
    void set4bitbodymenus();
    void setotpmenus();
    void enableotpmenus();
    void enableotpmenus8bit();
    void showotpexesheet();
    void showotpbodysheet();
    void enabletestmenus();
    void disabletestmenus();

    // A transfer command of the download or the version window by its menu
    // item (false: no such command).
    [[nodiscard]] bool command(const QString& item);
    void bodycodedownloadClick() { (void)command(QStringLiteral("bodycodedownload")); } // a listed item
    void download4bitClick() { (void)command(QStringLiteral("download4bit")); } // a listed item
    void downloadmaskClick() { (void)command(QStringLiteral("downloadmask")); } // a listed item
    // A stop item by its name (false: no such item).
    [[nodiscard]] bool stopitem(const QString& item);
    // The version window's "Stop version download or  upload".
    void stopdownoruploadClick();

    // A transfer started by a one-key sequence: the port, the mode probe,
    // the menus locked and the thread started (at the priority above
    // normal when higher). False when it did not start.
    [[nodiscard]] bool startchained(TransferThread kind, bool higher);
    // The one-key sequences, started after "Mask Option Code" started.
    void startMaskOptionFastKeyThread();
    void startMaskOptionTestKeyThread();
    OneKeySequence& sequence() { return m_sequence; }

    // Bars back to 0 and their address labels to "0H": the sides of a
    // transfer that is about to go to the board, or every side of the
    // window once another chip is selected. A bar never shows what a
    // transfer of another time, or of another chip, reached.
    void resetprogress(TransferThread kind);
    void resetallprogress();
    // Another chip was chosen: every read-back of the window (its lists and
    // views) is emptied, so nothing the last chip's board sent stays to be
    // checked or compared as this chip's.
    void forgetreadbacks();

    // The page commands (Check Blank, Compare, file loads ...).
    PageCommands& pages() { return m_pages; }

    // Where the 4-bit read-backs leave their first pass ("downloadtemp.dat"
    // of this folder); empty: the current folder.
    QString firstpassfolder;

    // No thread of the class runs: its stop request reads 1 and its last
    // thread object has ended.
    [[nodiscard]] bool transferidle(TransferThread kind) const;

    // A transfer thread object is still running.
    [[nodiscard]] bool workerRunning() const;
    // The last thread object of a class, null before the first request.
    TransferWorker* worker(TransferThread kind) const;
    // Waits (processing nothing) until every thread object has ended.
    [[nodiscard]] bool waitForWorkers(int timeoutMs);

private:
    // How a command is started: by its menu item, or by a one-key sequence
    // (no page, no empty-list test, the port closed on the wrong mode).
    struct StartOptions {
        bool chained = false;
        QThread::Priority priority = QThread::NormalPriority;
    };
    [[nodiscard]] bool starttransfer(const TransferCommand& c, const StartOptions& options);
    std::unique_ptr<TransferWorker> makeworker(const TransferCommand& c, PlanError& error, bool& planned);
    [[nodiscard]] bool refuse(const TransferCommand& c);
    void adoptworker(TransferThread kind, std::unique_ptr<TransferWorker> worker, QThread::Priority priority);
    void onEndSteps(int kind);
    void onDumpToView(const QString& list, const QString& view, bool firstPass);
    void onVersionReadStarted();
    void onVersionLineRead(const QString& line, bool whole);
    void onMessage(const QString& caption, const QString& text);
    void applyMenus(const QStringList& names, bool enabled);
    void resetsides(const QList<ProgressSide>& sides);
    int keyValue(const QString& key) const;
    QStringList maskidlines() const;

    ShellContext& m_ctx;
    DownloadView& m_view;
    BoardLink m_link;
    TransferFlags m_flags;
    DownloadTimerState m_timer;
    QHash<QString, bool> m_menus;
    std::vector<std::unique_ptr<TransferWorker>> m_workers;
    std::map<TransferThread, TransferWorker*> m_current;
    OneKeySequence m_sequence;
    PageCommands m_pages;
    bool m_otpCompareDue = false;
};

} // namespace rigdesk
