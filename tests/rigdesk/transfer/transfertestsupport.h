#pragma once
// Fixtures of the programmer's transfer tests: the shell state with a chip
// chosen from the installed trees, a download window without widgets, the
// simulated boards, and the frames the board must see, written out byte by
// byte here (never with the programs' frame builders).
#include "../shell/quietwindows.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/state/shellcontext.h"
#include "rigdesk/transfer/downloadview.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transferworker.h"
#include "support/boardports.h"

#include "shared/findstep.h"
#include "shared/installfolder.h"
#include "support/scriptedprompter.h"
#include "support/recordinglauncher.h"
#include "shared/selectiontree.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "support/testinstall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>

#include <algorithm>

namespace transfertest {

using boardsim::BoardMode;
using boardsim::Space;

// The download window's controls as plain data.
struct FakeView : rigdesk::DownloadView {
    QHash<QString, QStringList> lists;
    QString page;
    QHash<QString, bool> tabs;
    QHash<QString, QList<int>> progress;   // every value given, -1 for the maximum
    QHash<QString, QStringList> labels;    // every text given
    int menusChangedCount = 0;
    bool versionPageShown = false;

    QStringList lines(const QString& control) const override { return lists.value(control); }
    void setLines(const QString& control, const QStringList& l) override { lists[control] = l; }
    void appendLine(const QString& control, const QString& line) override { lists[control].append(line); }
    void showPage(const QString& p) override { page = p; }
    void setTabVisible(const QString& p, bool visible) override { tabs[p] = visible; }
    void setProgress(const QString& bar, int value) override { progress[bar].append(value); }
    void setLabel(const QString& label, const QString& text) override { labels[label].append(text); }
    void menusChanged() override { ++menusChangedCount; }
    void stopwatchChanged() override {}
    void showVersionPage() override { versionPageShown = true; }

    QStringList fronts;                     // every text area brought in front, in order
    QHash<QString, QString> captions;
    QHash<QString, bool> searchDown;        // a dialog's option; down when not set
    struct FindRun {
        QString dialog, edit, text;
        int caret = 0;
        bool found = false;
        int selStart = 0, selLength = 0;    // the selection the step made
    };
    QList<FindRun> finds;
    void bringToFront(const QString& control) override { fronts.append(control); }
    QString caption(const QString& control) const override { return captions.value(control); }
    void setCaption(const QString& control, const QString& text) override { captions[control] = text; }
    bool findSearchDown(const QString& dialog) const override { return searchDown.value(dialog, true); }
    void runFind(const QString& dialog, const QString& edit, int caret, const QString& text) override
    {
        FindRun run{dialog, edit, text, caret};
        korvan::FindPair pair;
        const korvan::FindOutcome out = korvan::findinrichedit(lists.value(edit).join(QStringLiteral("\r\n")), caret,
            0, korvan::FindRequest{text, findSearchDown(dialog), false}, pair);
        run.found = out.found;
        run.selStart = out.selStart;
        run.selLength = out.selLength;
        finds.append(run);
    }
};

// The shell's windows: the mask option page and the warning window.
struct FakeWindows : rigtest::QuietWindows {
    FakeView* view = nullptr;
    QStringList warnings;
    int maskShown = 0;
    void showMaskWrite(const QStringList& lines) override
    {
        ++maskShown;
        view->lists[QStringLiteral("maskwriteedit")] = lines;
        view->page = QStringLiteral("masksheet");
    }
    void showWarning(const QString& line) override { warnings.append(line); }

    bool downloadVisible = true;
    QString downloadCaption;
    QStringList calls;   // the hooks of other windows, in order
    QString romFile;     // what the ROM window's dialog gives
    bool romPut = true;  // whether the ROM window puts the ROM to the system
    int selectChanges = 0;
    bool downloadWindowVisible() const override { return downloadVisible; }
    void setDownloadWindowVisible(bool visible) override { downloadVisible = visible; }
    void setDownloadCaption(const QString& caption) override { downloadCaption = caption; }
    void selectWindowChanged() override { ++selectChanges; }
    // A body's load: the file's lines on its page, as the program's own
    // door puts a whole body there (its judging is the program's, tested
    // with the program's windows).
    rigdesk::BodyTake takebody(const QString& path, bool fourBit) override
    {
        calls.append(QStringLiteral("takebody"));
        QStringList lines;
        if (!korvan::readTextLines(korvan::localPath(path), lines))
            return rigdesk::BodyTake::Refused;
        view->lists[fourBit ? QStringLiteral("bit4write") : QStringLiteral("bodywriteedit")] = lines;
        view->lists[fourBit ? QStringLiteral("bit4writebox") : QStringLiteral("bodywriteeditbox")] = lines;
        view->page = fourBit ? QStringLiteral("bit4cpusheet") : QStringLiteral("bodycodesheet");
        return rigdesk::BodyTake::Taken;
    }
    rigdesk::BodyTake putbody(const QString&, const QStringList& lines, bool fourBit) override
    {
        calls.append(QStringLiteral("putbody"));
        view->lists[fourBit ? QStringLiteral("bit4writebox") : QStringLiteral("bodywriteeditbox")] = lines;
        return rigdesk::BodyTake::Taken;
    }
    QString loadRomForDownload() override
    {
        calls.append(QStringLiteral("loadRomForDownload"));
        return romFile;
    }
    bool putRomToSystem() override
    {
        calls.append(QStringLiteral("putRomToSystem"));
        return romPut;
    }
    void loadOptionFileToSystem() override { calls.append(QStringLiteral("loadOptionFileToSystem")); }
    void showOtpConfigure() override { calls.append(QStringLiteral("showOtpConfigure")); }
    void showOtpTransferView() override { calls.append(QStringLiteral("showOtpTransferView")); }
};

struct Rig {
    // clock: the board link's (the real one when not given).
    explicit Rig(BoardMode mode = BoardMode::Download, boardsim::BoardKind kind = boardsim::BoardKind::Download,
        korvan::Clock& clock = korvan::Clock::system())
        : boards(mode, kind), controller{context, view, clock}
    {
        windows.view = &view;
        controller.firstpassfolder = install.home();
    }

    korvan::test::TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    rigdesk::RigdeskState state{prompter, launcher};
    FakeView view;
    FakeWindows windows;
    rigdesk::ShellContext context{state, windows};
    boardsim::InProcessBoards boards;
    rigdesk::TransferController controller;

    boardsim::BoardModel& board() { return boards.board(1); }

    // The chip as the chip selection leaves it: its nodes, type and values.
    bool choose(const QString& name, int type)
    {
        if (!state.selecttree.load(install.path(QStringLiteral("icselect.dat")))
            || !state.microtree.load(install.path(QStringLiteral("opticselect.dat"))))
            return false;
        korvan::TreeNode* root = state.selecttree.first();
        for (int g = 0; root && g < root->childCount(); ++g)
            for (int c = 0; c < root->child(g)->childCount(); ++c) {
                korvan::TreeNode* chip = root->child(g)->child(c);
                if (chip->text() != name || korvan::keyValue(chip, QStringLiteral("confirmid")) != QString::number(type))
                    continue;
                state.selectedchipnode = chip;
                state.selectedoptionnode = korvan::chipAt(state.microtree, g, c);
                state.chiptype = QString::number(type);
                state.touchprogramonvalue = korvan::keyValue(chip, QStringLiteral("touchprogramon"));
                state.xilinxselectvalue = korvan::keyValue(chip, QStringLiteral("xilinxselect"));
                state.xilinx2selectvalue = korvan::keyValue(chip, QStringLiteral("xilinx2select"));
                return true;
            }
        return false;
    }

    // The download window's 10 ms timer runs a tick a turn of drive()'s
    // loop; given a clock (the program's own, which the transfer's sleeps
    // move), a tick each 10 ms of that clock, so what a transfer counts in
    // ticks takes the same time on that clock however fast the loop turns.
    korvan::Clock* timerClock = nullptr;

    // Runs the download window's timer and the event loop until done; the
    // bound only ends a test that hangs (never under kHangBoundMs).
    bool drive(const std::function<bool()>& done, int timeoutMs = korvan::test::kHangBoundMs)
    {
        const int bound = std::max(timeoutMs, korvan::test::kHangBoundMs);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < bound) {
            timerTicks();
            QCoreApplication::processEvents();
            if (done())
                return true;
            QThread::msleep(1);
        }
        return done();
    }

    // The window timer's ticks due now.
    void timerTicks()
    {
        if (!timerClock) {
            controller.systemtimerTimer();
            return;
        }
        const qint64 now = timerClock->nowMs();
        if (m_lastTickMs < 0)
            m_lastTickMs = now;
        for (; now - m_lastTickMs >= kTimerMs; m_lastTickMs += kTimerMs)
            controller.systemtimerTimer();
    }

    bool ended(rigdesk::TransferThread kind)
    {
        rigdesk::TransferWorker* w = controller.worker(kind);
        return w && w->isFinished() && stopflag(kind) == 1;
    }
    // Drives until the thread of the class has run its end steps and the
    // menus are unlocked.
    bool runToEnd(rigdesk::TransferThread kind, int timeoutMs = korvan::test::kHangBoundMs)
    {
        return drive([this, kind] { return ended(kind); }, timeoutMs) && drive([] { return true; });
    }
    quint8 stopflag(rigdesk::TransferThread kind) const { return state.threadstopflags[std::size_t(kind)].load(); }

private:
    static constexpr qint64 kTimerMs = 10;
    qint64 m_lastTickMs = -1;
};

// The message of a transfer that lost its board, as its command names it.
inline bool isLoss(const QString& text, const QString& command)
{
    return text.startsWith(command + QStringLiteral(": the serial port was lost"));
}
inline int lossesOf(const QStringList& texts, const QString& command)
{
    return int(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return isLoss(t, command); }));
}

// ---- frames as the board must see them -------------------------------------

inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// Six groups: five of the JEDEC set-up on `select`, then lastSelect 00 00 01 00 30.
inline QByteArray erasePacket(int select, int lastSelect)
{
    QByteArray p;
    const int setup[5][3] = {{0x55, 0x55, 0xAA}, {0xAA, 0x2A, 0x55}, {0x55, 0x55, 0x80}, {0x55, 0x55, 0xAA},
        {0xAA, 0x2A, 0x55}};
    for (const auto& g : setup)
        p += bytes({select, g[0], g[1], 0x01, 0x00, g[2]});
    p += bytes({lastSelect, 0x00, 0x00, 0x01, 0x00, 0x30});
    return p;
}

inline QByteArray versionRead()
{
    return bytes({0xC6, 0x00, 0x00, 0x20, 0x00, 0x31});
}

inline QByteArray hexData(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

// A record frame: command, address low, high, count, 00, data.
inline QByteArray record(int command, int address, const QByteArray& data)
{
    return bytes({command, address & 0xFF, address >> 8, int(data.size()), 0x00}) + data;
}

// An Intel HEX data line with its checksum.
inline QString hexLine(int address, const QByteArray& data)
{
    QByteArray b = bytes({int(data.size()), address >> 8, address & 0xFF, 0x00}) + data;
    int sum = 0;
    for (char c : b)
        sum += quint8(c);
    b.append(char((-sum) & 0xFF));
    return QLatin1Char(':') + QString::fromLatin1(b.toHex().toUpper());
}

// The address and data of an Intel HEX data line.
struct HexRecord {
    int address = 0;
    QByteArray data;
};
inline HexRecord parseHexLine(const QString& line)
{
    const QByteArray b = QByteArray::fromHex(line.mid(1).toLatin1());
    if (b.size() < 5)
        return {};
    return {(quint8(b.at(1)) << 8) | quint8(b.at(2)), b.mid(4, quint8(b.at(0)))};
}

} // namespace transfertest
