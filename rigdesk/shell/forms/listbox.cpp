#include "rigdesk/shell/forms/listbox.h"

#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QKeySequence>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace rigdesk {

ListBox::ListBox(Keys keys, const QString& name, QWidget* parent) : QListWidget(parent)
{
    setObjectName(name);
    if (keys == Keys::MoveClicks) {
        korvan::commands::addMoveClick(this, [this] { emit clicked(); });
        return;
    }
    korvan::commands::addSpaceClick(this, [this] { return chooseCurrent(); });
    // Enter is a command of the list alone: it reaches no other control.
    m_choose = korvan::commands::addKeyCommand(this, name + QStringLiteral("choosekey"), QStringLiteral("Choose"),
        QKeySequence(Qt::Key_Return));
    m_choose->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_choose->setShortcutContext(Qt::WidgetShortcut);
    // Enter on a list with no current row chooses nothing, and says nothing.
    connect(m_choose, &QAction::triggered, this, [this] { (void)chooseCurrent(); });
}

bool ListBox::chooseCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return false;
    emit chosen(row);
    return true;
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
