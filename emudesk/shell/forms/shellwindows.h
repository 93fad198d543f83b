#pragma once
// Windows of the shell created at start-up: the tree store pwatch, the
// directory settings window and the assemblers' working-list holder
// pwatchcadx. The tree editing commands of the stores come with their own
// work. (The Configure window and the error window have files of their own.)
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTextEdit;
class QTreeWidget;

namespace emudesk {

class EmudeskState;

// The hidden tree store: selecttree shows the selection tree, nametree the
// C-mode name tree (both held by the shared state).
class Tpwatch : public QWidget {
    Q_OBJECT
public:
    Tpwatch(EmudeskState& state, QWidget* parent = nullptr);
    QTreeWidget* selecttree() const { return m_selecttree; }
    QTreeWidget* nametree() const { return m_nametree; }
    // Shows the trees as they are now.
    void refreshTrees();

protected:
    void showEvent(QShowEvent* event) override;

private:
    EmudeskState& m_state;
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
    explicit Tpwatchcadx(QWidget* parent = nullptr);
    QTextEdit* tempedit() const { return m_tempedit; }

private:
    QTextEdit* m_tempedit;
};

} // namespace emudesk
