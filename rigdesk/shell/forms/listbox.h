#pragma once
// A list box of the Select IC window: a click on a row is a door of the
// list's command (korvan::commands::addLinesCommand), and so is a keyboard
// move to another row. Rows set from code run nothing.
#include <QListWidget>

namespace rigdesk {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Sets the current row without running the list's command.
    void setRow(int row);
};

} // namespace rigdesk
