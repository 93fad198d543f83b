#include "emudesk/shell/systemtimer.h"

#include "emudesk/shell/sourceedit.h"
#include "emudesk/state/startuptext.h"

#include "shared/clock.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace emudesk {

namespace timertext {
namespace {
QString fileChanged(const QString& path)
{
    return korvan::shownPath(path) + QStringLiteral(" has been changed,do you need update file?");
}
} // namespace

QString programFileChanged(const QString& path)
{
    return fileChanged(path)
        + QStringLiteral("\n Yes: the program editor reads the file again; what was typed and not saved is lost."
                         "\n No: the program editor keeps its text, and a Save writes it over the file.\n");
}

QString hexFileChanged(const QString& path)
{
    return fileChanged(path)
        + QStringLiteral("\n Yes: the C project is read again (the HEX download window takes the file, the module "
                         "windows their listing) and its breakpoints are cleared.\n No: everything stays as it is.\n");
}

QString deselected(const QString& copyPath, const QString& startedFor, const QString& selected)
{
    return korvan::shownPath(copyPath)
        + QStringLiteral("\n no longer selects the chip emudesk was started for (%1): %2.\n emudesk closes.\n")
              .arg(startedFor,
                  selected.isEmpty() ? QStringLiteral("it selects no chip")
                                     : QStringLiteral("the programmer selected %1").arg(selected));
}
} // namespace timertext

const korvan::TreeNode* watchedChip(const korvan::Tree& tree, int group, int chip)
{
    if (group < 0 || chip < 0)
        return nullptr;
    const korvan::TreeNode* node = tree.first() ? tree.first()->firstChild() : nullptr;
    for (int i = 0; node && i < group; ++i)
        node = node->nextSibling();
    node = node ? node->firstChild() : nullptr;
    for (int i = 0; node && i < chip; ++i)
        node = node->nextSibling();
    return node;
}

bool watchedChipDeselected(const korvan::Tree& tree, int group, int chip)
{
    const korvan::TreeNode* node = watchedChip(tree, group, chip);
    const korvan::TreeNode* key = node ? node->firstChild() : nullptr;
    const korvan::TreeNode* value = key ? key->firstChild() : nullptr;
    return value && value->text() == QLatin1String("false");
}

SystemTimer::SystemTimer(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock, SystemTimerView& view)
    : m_state(state), m_prompter(prompter), m_clock(clock), m_view(view), m_lastTickMs(clock.nowMs())
{
}

void SystemTimer::setEnabled(bool on)
{
    if (on && !m_enabled)
        m_lastTickMs = m_clock.nowMs();
    m_enabled = on;
}

int SystemTimer::runDueTicks()
{
    if (!m_enabled || m_inTick)
        return 0;
    const qint64 now = m_clock.nowMs();
    const qint64 due = (now - m_lastTickMs) / kIntervalMs;
    if (due <= 0)
        return 0;
    m_lastTickMs += due * kIntervalMs;
    const int count = int(std::min<qint64>(due, kMaxCatchUp));
    int run = 0;
    for (; run < count && m_enabled; ++run)
        tick();
    return run;
}

void SystemTimer::tick()
{
    if (!m_enabled || m_inTick)
        return;
    // A question of this tick keeps the message loop running, and with it
    // the window's timer: those nested calls must not start another tick
    // (nor open a second box over the first).
    m_inTick = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inTick};

    EmudeskState& s = m_state;
    // 1. One second.
    if (++s.systemtick >= 10) {
        if (pollicselectend() && s.deselectclose != 1) {
            s.deselectclose = 1;
            // The close is forced on the user: it is told why first.
            const korvan::TreeNode* chip =
                watchedChip(s.updateselecttree, s.selectedgroupindex, s.selectedchipindex);
            const korvan::SelectedChip now = korvan::findSelectedChip(s.updateselecttree);
            m_prompter.messageBox(korvan::Prompter::Information, timertext::kDeselectedCaption,
                timertext::deselected(korvan::installPath(QStringLiteral("icselectend.dat")),
                    chip ? chip->text() : QString(), now.valid() ? now.chipNode->text() : QString()),
                korvan::Prompter::Ok);
        }
        s.systemtick = 0;
        ++s.secondpair;
    }
    // 2. Two seconds.
    if (s.secondpair >= 2) {
        s.secondpair = 0;
        pollstatus();
    }
    // 3. Twice a second: outside changes of the file in the editor.
    if (s.systemtick == 0 || s.systemtick == 5)
        changeCheck();
    // 4. The chip was deselected: close for good.
    if (s.deselectclose == 1 && !m_view.closeQueryRunning()) {
        m_enabled = false;
        m_view.closeMainWindow();
        return;
    }
    // 5, 6. Reload questions.
    if (s.programfilechanged == 1)
        askProgramReload();
    if (s.hexfilechanged == 1)
        askHexReload();
    // 7, 8.
    assemblerAndDownloadStep();
    userWatchStep();
}

bool PolledCopy::due(const QString& mark, const QString& copy) const
{
    return !m_polled || mark != m_mark || (m_copied && !QFileInfo::exists(copy));
}

namespace {
// What the user is told when the selection's copy no longer holds the chip
// the IDE was started for at its place: the IDE cannot tell whether that
// chip is still selected, so it does not close on it.
QString noWatchedChip(const QString& path, int group, int chip)
{
    return korvan::shownPath(path)
        + QStringLiteral("\n holds no chip at the place of the chip emudesk was started for (series %1, chip %2): "
                         "it is not the selection tree emudesk was started with.\n emudesk does not close on a new "
                         "chip selection until rigdesk writes the file again.\n please confirm.\n")
              .arg(group + 1)
              .arg(chip + 1);
}
} // namespace

bool loadStatusFile(EmudeskState& state, korvan::Prompter& prompter, korvan::StatusFile& fresh, QByteArray* bytes)
{
    const QString path = korvan::installPath(QStringLiteral("systemstatus.dat"));
    // The mark before the read: a change made while it reads is read again.
    const QString mark = korvan::fileChangeMark(path);
    QString error;
    if (!fresh.load(path, &error, bytes)) {
        if (state.statusfiletold.toTell(mark)) {
            if (fresh.fault() == korvan::StatusFile::Fault::PortNotNumber) {
                prompter.messageBox(korvan::Prompter::Warning, startuptext::kKeyValueCaption,
                    startuptext::notANumber(path, QStringLiteral("3"), fresh.faultPortText()), korvan::Prompter::Ok);
            } else {
                korvan::prompts::fileNotRead(prompter, path, error);
            }
        }
        return false;
    }
    state.statusfiletold.good();
    return true;
}

bool SystemTimer::pollicselectend()
{
    EmudeskState& s = m_state;
    const QString end = korvan::installPath(QStringLiteral("icselectend.dat"));
    const QString check = korvan::installPath(QStringLiteral("icselectcheck.dat"));
    // rigdesk rewrites the file only when a chip is chosen; an idle IDE
    // reads it (a large tree is large) only when it changed.
    const QString mark = korvan::fileChangeMark(end);
    if (m_selectionCopy.due(mark, check)) {
        // Judged before it is copied: read as a selection tree (its size
        // looked at first, its text before it is parsed), and the watched
        // chip's place looked up. What is wrong is told once, naming the
        // file rigdesk writes; the tree as last taken stays.
        korvan::Tree fresh;
        QByteArray bytes;
        QString error;
        bool copied = false;
        if (!fresh.load(end, korvan::treekinds::selection, bytes, &error)) {
            if (m_selectionTold.toTell(mark))
                korvan::prompts::fileNotRead(m_prompter, end, error);
        } else if (s.selectedgroupindex >= 0 && !watchedChip(fresh, s.selectedgroupindex, s.selectedchipindex)) {
            if (m_selectionTold.toTell(mark))
                m_prompter.messageBox(korvan::Prompter::Warning, korvan::prompts::kFileNotReadCaption,
                    noWatchedChip(end, s.selectedgroupindex, s.selectedchipindex), korvan::Prompter::Ok);
        } else {
            m_selectionTold.good();
            s.updateselecttree.copyFrom(fresh);
            copied = savecopy(check, bytes);
        }
        m_selectionCopy.polled(mark, copied);
    }
    return watchedChipDeselected(s.updateselecttree, s.selectedgroupindex, s.selectedchipindex);
}

void SystemTimer::pollstatus()
{
    const QString status = korvan::installPath(QStringLiteral("systemstatus.dat"));
    const QString copy = korvan::installPath(QStringLiteral("systemstatus2.dat"));
    // rigdesk writes the status file on its ICE command and its port
    // choice; between those an idle IDE reads and writes nothing.
    const QString mark = korvan::fileChangeMark(status);
    if (m_statusCopy.due(mark, copy)) {
        korvan::StatusFile fresh;
        QByteArray bytes;
        bool copied = false;
        // A file that is not judged good is no change: the tree and the port
        // stay as last taken.
        if (loadStatusFile(m_state, m_prompter, fresh, &bytes)) {
            m_state.statustree.copyFrom(fresh);
            copied = savecopy(copy, bytes);
        }
        m_statusCopy.polled(mark, copied);
    }
    if (const auto port = m_state.statustree.comPort())
        m_state.icelink.comport = *port;
}

bool SystemTimer::savecopy(const QString& to, const QByteArray& bytes)
{
    QString error;
    if (korvan::saveFileAtomic(to, bytes, &error))
        return true;
    korvan::prompts::saveFailed(m_prompter, error);
    return false;
}

void SystemTimer::changeCheck()
{
    EmudeskState& s = m_state;
    if (s.clanguagebuttontext == QLatin1String("false")) {
        if (m_view.programEditorHasFocus() && s.programfilechanged == 0 && s.programfileloaded == 1) {
            const QString stamp = korvan::fileStamp(korvan::localPath(s.programfilepath));
            if (stamp != s.programfilestamp) {
                s.programfilechanged = 1;
                m_newprogramstamp = stamp;
            }
        }
    } else if (m_view.hexEditorHasFocus() && s.hexfilechanged == 0 && s.hexfileloaded == 1) {
        const QString stamp = korvan::fileStamp(korvan::localPath(s.hexcodefileinctext));
        if (stamp != s.hexfilestamp) {
            s.hexfilechanged = 1;
            m_newhexstamp = stamp;
        }
    }
}

void SystemTimer::askProgramReload()
{
    EmudeskState& s = m_state;
    ProgramChangeQuestion& question = s.programchangequestion;
    s.programfilechanged = 0;
    // Save is asking about this very change ("file changed"): no second
    // box. Its answer settles the change for the watch too (a write gives
    // the file a new stamp, a No records this one).
    if (question.asking == ProgramChangeQuestion::Asker::Save)
        return;
    s.programfilestamp = m_newprogramstamp;
    const QString path = s.programfilepath;
    question.asking = ProgramChangeQuestion::Asker::Watch;
    question.savewaiting = false;
    const bool reload = m_prompter.messageBox(korvan::Prompter::NoIcon, timertext::kUpdateCaption,
                            timertext::programFileChanged(path), korvan::Prompter::Yes | korvan::Prompter::No)
        == korvan::Prompter::Yes;
    question.asking = ProgramChangeQuestion::Asker::None;
    const bool saveWaiting = std::exchange(question.savewaiting, false);
    if (!reload) {
        // The editor's text is kept over this change: a Save writes it
        // without asking about the change again, the one pressed while
        // this box was open at once.
        if (!s.editorsource.isEmpty())
            s.editorsource.keptstamp = m_newprogramstamp;
        if (saveWaiting)
            m_view.runWaitingSave();
        return;
    }
    // The editor takes the file's text: a Save pressed meanwhile has
    // nothing left to write.
    QByteArray bytes;
    const korvan::UserTextRead read = readProgramSource(path, bytes);
    if (read.outcome == korvan::UserTextRead::Refused) {
        // What the file holds now is no source: the editor keeps its text.
        tellRefusedSource(m_prompter, path, read);
        return;
    }
    if (!read.ok()) {
        m_prompter.messageBox(korvan::Prompter::Critical, korvan::prompts::kFileNotReadCaption, read.error,
            korvan::Prompter::Ok);
        return;
    }
    m_view.setProgramText({path, bytes, {}});
}

void SystemTimer::askHexReload()
{
    EmudeskState& s = m_state;
    s.hexfilestamp = m_newhexstamp;
    s.hexfilechanged = 0;
    if (m_prompter.messageBox(korvan::Prompter::NoIcon, timertext::kUpdateCaption,
            timertext::hexFileChanged(s.hexcodefileinctext), korvan::Prompter::Yes | korvan::Prompter::No)
        == korvan::Prompter::Yes)
        callHook(s.hooks.reloadhexfile);
}

void SystemTimer::assemblerAndDownloadStep()
{
    EmudeskState& s = m_state;
    if (s.assembleanddownload != 2)
        return;
    // The ROM build after the assembly holds the download commands (and, for
    // a touch-pad chip, the serial line) until it ends.
    if (s.romafterassembly == 1)
        return;
    // The C-language mode never downloads.
    if (m_view.hexButtonVisible()) {
        s.assembleanddownload = 0;
        return;
    }
    callHook(s.hooks.menuobjdownloadClick);
    // A download that started has moved the state on. One that refused has
    // shown why; asking again on every tick would stack its refusal, so the
    // follow-up ends here and the user downloads by hand.
    int refused = 2;
    s.assembleanddownload.compare_exchange_strong(refused, 0);
}

void SystemTimer::userWatchStep()
{
    EmudeskState& s = m_state;
    if (s.userwatchrunning != 1)
        return;
    if (s.userwatchtick > 5) {
        callHook(s.hooks.userwatchrefresh);
        s.userwatchtick = 0;
    } else {
        ++s.userwatchtick;
    }
}

} // namespace emudesk
