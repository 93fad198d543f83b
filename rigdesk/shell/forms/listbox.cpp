#include "rigdesk/shell/forms/listbox.h"

#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QKeySequence>
#include <QSignalBlocker>

namespace rigdesk {

ListBox::ListBox(Keys keys, const QString& name, QWidget* parent) : QListWidget(parent)
{
    setObjectName(name);
    if (keys == Keys::MoveClicks) {
        // A move that reaches no row (an empty list) clicks nothing, and says nothing.
        korvan::commands::addMoveClick(this, [this] { (void)clickCurrent(); });
        return;
    }
    korvan::commands::addSpaceClick(this, [this] { return clickCurrent(); });
    // Enter is a command of the list alone: it reaches no other control.
    m_choose = korvan::commands::addKeyCommand(this, name + QStringLiteral("choosekey"), QStringLiteral("Choose"),
        QKeySequence(Qt::Key_Return));
    m_choose->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_choose->setShortcutContext(Qt::WidgetShortcut);
    // Enter on a list with no current row chooses nothing, and says nothing.
    korvan::commands::onRun(m_choose, this, [this] { (void)clickCurrent(); });
}

bool ListBox::clickCurrent()
{
    if (currentRow() < 0)
        return false;
    for (const auto& [command, use] : korvan::commands::lineCommands(this))
        if (use == korvan::commands::LineUse::Click)
            command->trigger();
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

} // namespace rigdesk
