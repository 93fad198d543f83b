#pragma once
// A list box of the Select IC window: a click on a row is a door of the
// list's command (korvan::commands::addLinesCommand). What its keys do is
// chosen when it is made: a keyboard move to another row is a click (a list
// whose rows only show something), or the keys only move, and Space or
// Enter on the row the keyboard is on is its click (a list whose click
// writes: a row passed on the way is never chosen). The current row is the
// one that has the keyboard, and it shows selected. Rows set from code run
// nothing.
#include <QListWidget>

class QAction;

namespace rigdesk {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    enum class Keys {
        MoveClicks,    // a move to another row is a click on it
        ChooseByKeys,  // moves only move; Space or Enter clicks the row
    };
    explicit ListBox(Keys keys, const QString& name, QWidget* parent = nullptr);

    // Sets the current row without running the list's command.
    void setRow(int row);
    // ChooseByKeys: the command of Enter on the list (nullptr otherwise).
    QAction* chooseCommand() const { return m_choose; }

private:
    // The keyboard's click on the current row: runs the list's command;
    // false when there is no row to click.
    [[nodiscard]] bool clickCurrent();
    QAction* m_choose = nullptr;
};

} // namespace rigdesk
