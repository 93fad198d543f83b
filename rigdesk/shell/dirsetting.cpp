/*
 * Keeps three things in step: the process's current directory, the directory text for the label,
 * and the chip's key in the selection tree. The first show goes from key to process, changing into
 * the folder the key names; OK goes the other way, from the highlighted folder through the process
 * to the key, then saves the tree. Both read the directory back from the system after changing it,
 * so what is shown and stored is what the system reports, not what was asked for.
 */
#include "rigdesk/shell/dirsetting.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/state/rigdeskstate.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"

#include <QDir>
#include <QFileInfo>

namespace rigdesk {

namespace {

const QString kEmulatorPath = QStringLiteral("emulatorpath");

// The current directory as the system returns it; empty when it cannot be
// read (it was removed under the process).
QString currentDirectory()
{
    const QString dir = QDir::currentPath();
    return QFileInfo(dir).isDir() ? QDir::cleanPath(dir) : QString();
}

} // namespace

QString DirectorySetting::formShow()
{
    korvan::Prompter& prompter = m_state.prompter;
    // The flag is set before the key is tried, so a failed first show is not repeated: later shows
    // skip the key and just return the current directory, leaving the label text alone.
    if (!m_firstShown) {
        m_firstShown = true;
        const QString p = korvan::keyValue(m_state.selectedchipnode, kEmulatorPath);
        const QString local = korvan::localPath(p);
        if (p.isEmpty() || !QFileInfo(local).isDir() || !QDir::setCurrent(local)) {
            prompter.showMessage(QStringLiteral("Setting  ") + korvan::shownPath(p) + QStringLiteral("    fail  "));
            return {};
        }
        const QString back = currentDirectory();
        if (back.isEmpty()) {
            prompter.showMessage(QStringLiteral("Getting  ") + korvan::shownPath(p) + QStringLiteral("    fail  "));
            return {};
        }
        m_shownDirectory = back;
        return back;
    }
    const QString back = currentDirectory();
    if (back.isEmpty()) {
        prompter.showMessage(QStringLiteral("Directory getting fail"));
        return {};
    }
    return back;
}

bool DirectorySetting::dirokClick(const QString& highlighted)
{
    korvan::Prompter& prompter = m_state.prompter;
    // The change of directory stands last because it alone has an effect; an empty or vanished
    // folder stops the test before it.
    if (highlighted.isEmpty() || !QFileInfo(highlighted).isDir() || !QDir::setCurrent(highlighted)) {
        prompter.showMessage(QStringLiteral("Directory settings fail"));
        return false;
    }
    const QString back = currentDirectory();
    if (back.isEmpty()) {
        prompter.showMessage(QStringLiteral("Directory getting fail"));
        return false;
    }
    reloadselectedfilekeys(m_state);
    m_shownDirectory = back;
    // Without a selected chip there is no key to point anywhere; writing
    // nothing and reporting success would lose the user's choice silently.
    if (!setExistingKey(m_state.selectedchipnode, kEmulatorPath, keyValueFor(back))) {
        prompter.showMessage(QStringLiteral("Directory settings fail"));
        return false;
    }
    return saveSelectionTree(m_state, QStringLiteral("The chip's \"emulatorpath\" does not name the folder."));
}

QList<FolderRow> DirectorySetting::folderRows(const QString& folder)
{
    QList<FolderRow> rows;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList chain;
    // Climbs to the root, prepending each level: "/a/b" gives "/", "/a", "/a/b" at depths 0 to 2,
    // so its subfolders get depth 3, the chain's size.
    for (QDir d(clean);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    for (int i = 0; i < chain.size(); ++i)
        rows.append({chain.at(i), i});
    const QStringList subfolders =
        QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders)
        rows.append({QDir(clean).filePath(name), int(chain.size())});
    return rows;
}

QString DirectorySetting::keyValueFor(const QString& localFolder)
{
    const QString folder = QDir::cleanPath(localFolder);
    const QString home = QDir::cleanPath(korvan::korvanHome());
    if (folder == home)
        return QStringLiteral("c:\\Program Files\\KORVAN ICE");
    // The added slash keeps out siblings: with home "/opt/ice", "/opt/ice2" does not match, while
    // "/opt/ice/x/y" leaves "x/y", stored as "x\y" behind the Windows prefix.
    if (folder.startsWith(home + QLatin1Char('/'))) {
        QString rest = folder.mid(home.size() + 1);
        rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return QStringLiteral("c:\\Program Files\\KORVAN ICE\\") + rest;
    }
    return folder;
}

} // namespace rigdesk
