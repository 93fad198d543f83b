#pragma once
// Windows of the shell created at start-up: the tree store pwatch, the
// directory settings window and the assemblers' working-list holder
// pwatchcadx. (The Configure window and the error window have files of
// their own.)
#include "shared/treefile.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTextEdit;
class QTreeWidget;

namespace korvan {
class Prompter;
class TreeEditBinding;
} // namespace korvan

namespace emudesk {

class EmudeskState;

// The hidden tree store: selecttree shows the selection tree, nametree the
// C-mode name tree (both held by the shared state).
class Tpwatch : public QWidget {
    Q_OBJECT
public:
    Tpwatch(EmudeskState& state, korvan::Prompter& prompter, QWidget* parent = nullptr);
    QTreeWidget* selecttree() const { return m_selecttree; }
    QTreeWidget* nametree() const { return m_nametree; }
    korvan::TreeEditBinding* selectBinding() const { return m_selectBinding; }
    // Shows the trees as they are now.
    void refreshTrees();
    // "Tree Label": shows the window with the text drawn at 10/70.
    void showTreeLabel(const QString& text);
    QString treeLabelText() const { return m_treelabeltext; }

    // Saves the read-back memory and LCD lists as the kf02 RAM files.
    void savekf02rammemorybuttonClick();
    // Loads a list file into the program window's listing and shows it.
    void loadkg01listbuttonClick();
    // What the buttons reach in other windows, set by the program.
    std::function<QStringList()> memoryLines;
    std::function<QStringList()> lcdLines;
    std::function<void(const QStringList&)> showDebugList;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EmudeskState& m_state;
    korvan::Prompter& m_prompter;
    korvan::TreeEditBinding* m_selectBinding;
    QString m_treelabeltext;
    QTreeWidget* m_selecttree;
    QTreeWidget* m_nametree;
};

// The directory settings window. Its only opener is hidden; Open, Save As and
// the file drop still point it at the user's folder.
class Tpdirsettingmain : public QWidget {
    Q_OBJECT
public:
    explicit Tpdirsettingmain(QWidget* parent = nullptr);
    // dirbox goes to the folder and dirlabel shows it.
    void showDirectory(const QString& folder);
    QString shownDirectory() const;
    int selectedIndex() const { return m_selectedindex; }

private:
    QLabel* m_dirlabel;
    QListWidget* m_dirbox;
    int m_selectedindex = -1;
};

// Working lists of the assemblers and the ROM build.
class Tpwatchcadx : public QWidget {
    Q_OBJECT
public:
    Tpwatchcadx(korvan::Prompter& prompter, QWidget* parent = nullptr);
    QTextEdit* tempedit() const { return m_tempedit; }
    QTreeWidget* cadmicrotree() const { return m_cadmicrotree; }
    korvan::TreeEditBinding* cadBinding() const { return m_cadBinding; }
    // The tree cadmicrotree shows.
    korvan::Tree cadtree;

private:
    QTextEdit* m_tempedit;
    QTreeWidget* m_cadmicrotree;
    korvan::TreeEditBinding* m_cadBinding;
};

} // namespace emudesk
