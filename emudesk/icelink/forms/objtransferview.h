#pragma once
// What the transfer and read-back windows share on screen: a progress bar,
// a list lying under its read-only text view; and, for the OBJ download window
// and the HEX download window, the two sides of an OBJ page (the object to write and the read-back dump),
// each a caption, a progress bar with its address label and a list lying
// under its text view; the Find pop-up of each side with its find dialog; and
// the compare's selection of a dump entry.
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QProgressBar;
class QStackedWidget;
class QTextEdit;
class QWidget;

namespace korvan {
class FindDialog;
class Prompter;
} // namespace korvan

namespace emudesk {

struct CompareOutcome;

namespace objview {

template <typename T>
T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
template <typename T>
T* named(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A text view of the transfer windows: plain text, no wrap, both scroll bars.
QTextEdit* textView(QWidget* parent, const QString& name, bool readonly);

// A progress bar of a transfer, 0 to 100, at 0.
QProgressBar* progressBar(QWidget* parent, const QString& name);

// A list and its read-only text view in one place; the list is on top until
// the window shows the other.
struct ReadPane {
    QStackedWidget* place = nullptr;
    QListWidget* box = nullptr;
    QTextEdit* view = nullptr;
};
ReadPane buildReadPane(QWidget* parent, const QString& placeName, const QString& boxName, const QString& viewName);

// The object names of one side's controls.
struct SideNames {
    QString title;
    QString progress;
    QString label;
    QString place;
    QString box;
    QString view;
};

struct Side {
    QWidget* widget = nullptr;
    QLabel* title = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* label = nullptr;
    QStackedWidget* place = nullptr;
    QListWidget* box = nullptr;
    QTextEdit* view = nullptr; // shown over the list; its pop-up is the side's own
};
Side buildSide(QWidget* parent, const QString& caption, const SideNames& names);

// A side's pop-up menu with its "Find" item, and the find dialog behind it;
// the pop-up opens on the view's context-menu request. The caller connects
// the item and the dialog to its handlers.
struct SideFind {
    QMenu* pop = nullptr;
    QAction* find = nullptr;
    korvan::FindDialog* dialog = nullptr;
};
SideFind buildSideFind(QWidget* owner, QTextEdit* view, const QString& popName, const QString& findName,
    const QString& dialogName, bool readSide);

void showFindDialog(korvan::FindDialog* dialog);
void runFind(QTextEdit* view, korvan::FindDialog* dialog, korvan::Prompter* prompter);
// Moves the read side's cursor to where the compare found a difference and
// searches the entry from there.
void selectCompareEntry(QTextEdit* view, korvan::FindDialog* dialog, const CompareOutcome& outcome,
    korvan::Prompter* prompter);

// The texts of a list box's items, in order (none for no list box).
QStringList itemsOf(const QListWidget* list);
void showAndRestore(QWidget* window);

// A read window's commands (a menu's entry shuts the menu's items with it)
// are shut while the window is hidden, as the run keys' read-backs hide it,
// and come back to their own states when it is shown: a click or key meant
// for a window that went away runs nothing. The window starts hidden.
void shutWhileHidden(QWidget* window, const QList<QAction*>& commands);

} // namespace objview
} // namespace emudesk
