#include "rigdesk/shell/forms/listbox.h"

#include "shared/forms/commanddoors.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace rigdesk {

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    korvan::commands::addMoveClick(this, [this] { emit clicked(); });
}

void ListBox::setRow(int row)
{
    const QSignalBlocker block(this);
    if (row < 0 || row >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(row);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit mouseDown(currentRow());
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit clicked();
}

} // namespace rigdesk
