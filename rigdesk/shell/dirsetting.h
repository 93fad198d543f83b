#pragma once
// The directory setting: points the selected chip's "emulatorpath" key at
// another folder. The folder is taken as the process's current directory,
// as the window always did, so later relative file operations of rigdesk
// start from it too.
#include <QString>
#include <QStringList>

namespace rigdesk {

struct RigdeskState;

// One row of the folder list: the folder's full local path and its indent
// (0 for the root, one more for every level).
struct FolderRow {
    QString path;
    int depth = 0;
};

class DirectorySetting {
public:
    explicit DirectorySetting(RigdeskState& state) : m_state(state) {}

    // Runs on every show. Returns the folder the list opens, or an empty
    // text when it stays where it is (a message has been shown then).
    QString formShow();
    // OK with the highlighted row's folder (not necessarily the opened
    // one). True when the key was written and the window closes.
    [[nodiscard]] bool dirokClick(const QString& highlighted);

    // The directory text shown in the label.
    const QString& shownDirectory() const { return m_shownDirectory; }
    [[nodiscard]] bool firstShown() const { return m_firstShown; }

    // The rows of the folder list opened on folder: its ancestors from the
    // root down to it, then its subfolders in name order.
    static QList<FolderRow> folderRows(const QString& folder);
    // The value written into "emulatorpath" for a local folder: a folder
    // inside the installation folder in the installation's Windows form
    // (the form every tree path has, so the tree stays valid where the
    // installation moves), any other folder as the absolute local path.
    // No trailing separator except for a root.
    static QString keyValueFor(const QString& localFolder);

private:
    RigdeskState& m_state;
    QString m_shownDirectory;
    bool m_firstShown = false;
};

} // namespace rigdesk
