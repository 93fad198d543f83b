#include "emudesk/shell/systemtimer.h"

#include "emudesk/shell/sourceedit.h"

#include "shared/clock.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

namespace emudesk {

namespace timertext {
QString fileChanged(const QString& path)
{
    return korvan::shownPath(path) + QStringLiteral("has been changed,do you need update file?");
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
            // The close is forced on the user; the reason goes where a
            // terminal or a log keeps it.
            const korvan::TreeNode* chip =
                watchedChip(s.updateselecttree, s.selectedgroupindex, s.selectedchipindex);
            qWarning("emudesk: %s no longer selects the chip emudesk was started for (%s); emudesk closes.",
                qPrintable(korvan::shownPath(korvan::installPath(QStringLiteral("icselectend.dat")))),
                qPrintable(chip ? chip->text() : QString()));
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

bool WatchedCopy::due(const QString& from, const QString& to)
{
    // The stamp and size, and the file's identity: the programs save whole
    // files by renaming a new file over the old, so a save within the stamp's
    // resolution that keeps the size still shows.
    // The mode and the change time too: a file whose read right is given
    // back, or a pipe replaced by a file of the same name, is read again.
    struct stat st;
    QString seen;
    if (::stat(QFile::encodeName(from).constData(), &st) == 0)
        seen = korvan::fileStamp(from)
            + QStringLiteral("/%1/%2/%3/%4/%5.%6")
                  .arg(st.st_size)
                  .arg(st.st_dev)
                  .arg(st.st_ino)
                  .arg(st.st_mode)
                  .arg(st.st_ctim.tv_sec)
                  .arg(st.st_ctim.tv_nsec);
    if (m_settled && seen == m_seen && (m_told || QFileInfo::exists(to)))
        return false;
    m_seen = seen;
    return true;
}

bool SystemTimer::pollicselectend()
{
    const QString end = korvan::installPath(QStringLiteral("icselectend.dat"));
    const QString check = korvan::installPath(QStringLiteral("icselectcheck.dat"));
    // rigdesk rewrites the file only when a chip is chosen; an idle IDE
    // copies and parses it (a large tree is large) only when it changed.
    if (m_selectionCopy.due(end, check)) {
        // A missing source leaves the last copy in place. rigdesk saves
        // whole files, and the copy is written whole too, so the copy is
        // never half a file.
        if (!copywatched(end, check, m_selectionCopy))
            return watchedChipDeselected(
                m_state.updateselecttree, m_state.selectedgroupindex, m_state.selectedchipindex);
        QString error;
        const bool loaded = m_state.updateselecttree.load(check, &error);
        if (!loaded)
            korvan::prompts::fileNotRead(m_prompter, check, error);
        // A copy that is there but cannot be read is told once, until the
        // selection changes again; a missing copy every second.
        m_selectionCopy.settle(loaded || QFileInfo::exists(check));
    }
    return watchedChipDeselected(m_state.updateselecttree, m_state.selectedgroupindex, m_state.selectedchipindex);
}

void SystemTimer::pollstatus()
{
    const QString status = korvan::installPath(QStringLiteral("systemstatus.dat"));
    const QString copy = korvan::installPath(QStringLiteral("systemstatus2.dat"));
    // rigdesk writes the status file on its ICE command and its port
    // choice; between those an idle IDE writes nothing.
    if (m_statusCopy.due(status, copy) && copywatched(status, copy, m_statusCopy)) {
        if (!QFileInfo(copy).isFile()) {
            korvan::prompts::fileNotFound(m_prompter, status);
        } else {
            korvan::StatusFile loaded;
            // A copy whose key 3 is not a number is no change: the tree and
            // the port stay as last loaded.
            if (loaded.load(copy) && loaded.comPort())
                m_state.statustree.tree().copyFrom(loaded.tree());
        }
        m_statusCopy.settle(QFileInfo(copy).isFile());
    }
    if (const auto port = m_state.statustree.comPort())
        m_state.icelink.comport = *port;
}

bool SystemTimer::copywatched(const QString& from, const QString& to, WatchedCopy& copy)
{
    const bool missing = !QFileInfo::exists(from) && korvan::unreachableReason(from).isEmpty();
    if (missing)
        return true;
    QByteArray bytes;
    QString error;
    if (!korvan::readFileBytes(from, bytes, &error)) {
        // The file rigdesk writes is not a file the IDE can read: said once,
        // about that file; the box comes again only when the file changes.
        copy.told();
        korvan::prompts::fileNotRead(m_prompter, from, error);
        return false;
    }
    if (!korvan::saveFileAtomic(to, bytes, &error)) {
        copy.told();
        korvan::prompts::saveFailed(m_prompter, error);
        return false;
    }
    return true;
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
    s.programfilestamp = m_newprogramstamp;
    s.programfilechanged = 0;
    const QString path = s.programfilepath;
    if (m_prompter.messageBox(korvan::Prompter::NoIcon, timertext::kUpdateCaption, timertext::fileChanged(path),
            korvan::Prompter::Yes | korvan::Prompter::No)
        != korvan::Prompter::Yes)
        return;
    QByteArray bytes;
    QString error;
    if (!korvan::readFileBytes(korvan::localPath(path), bytes, &error)) {
        m_prompter.messageBox(korvan::Prompter::Critical, QStringLiteral("file not read"), error, korvan::Prompter::Ok);
        return;
    }
    m_view.setProgramText({path, bytes});
}

void SystemTimer::askHexReload()
{
    EmudeskState& s = m_state;
    s.hexfilestamp = m_newhexstamp;
    s.hexfilechanged = 0;
    if (m_prompter.messageBox(korvan::Prompter::NoIcon, timertext::kUpdateCaption,
            timertext::fileChanged(s.hexcodefileinctext), korvan::Prompter::Yes | korvan::Prompter::No)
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
