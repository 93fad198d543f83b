#pragma once
// A list box that reports a mouse press (after the row under the mouse has
// become current) and a click: a mouse release on a row, or a keyboard move
// to another row. Rows set from code report nothing.
#include <QListWidget>

namespace rigdesk {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Sets the current row without reporting a click.
    void setRow(int row);

signals:
    void mouseDown(int row);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace rigdesk
