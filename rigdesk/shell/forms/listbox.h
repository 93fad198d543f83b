#pragma once
// A list box that reports a mouse press (after the row under the mouse has
// become current) and a click: a mouse release on a row. What its keys do
// is chosen when it is made: a keyboard move to another row is a click (a
// list whose rows only show something), or the keys only move, and Space or
// Enter chooses the row the keyboard is on (a list whose click writes: a
// row passed on the way is never chosen). The current row is the one that
// has the keyboard, and it shows selected. Rows set from code report
// nothing.
#include <QListWidget>

class QAction;

namespace rigdesk {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    enum class Keys {
        MoveClicks,    // a move to another row is a click on it
        ChooseByKeys,  // moves only move; Space or Enter chooses the row
    };
    explicit ListBox(Keys keys, const QString& name, QWidget* parent = nullptr);

    // Sets the current row without reporting a click.
    void setRow(int row);
    // ChooseByKeys: the command of Enter on the list (nullptr otherwise).
    QAction* chooseCommand() const { return m_choose; }

signals:
    void mouseDown(int row);
    void clicked();
    // ChooseByKeys: Space or Enter on the current row.
    void chosen(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] bool chooseCurrent();
    QAction* m_choose = nullptr;
};

} // namespace rigdesk
