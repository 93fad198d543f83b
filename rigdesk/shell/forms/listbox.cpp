#include "rigdesk/shell/forms/listbox.h"

#include "shared/forms/commanddoors.h"

#include <QSignalBlocker>

namespace rigdesk {

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    // A keyboard move to another row is the keyboard's click on it.
    korvan::commands::addMoveClick(this, [this] {
        for (const auto& [command, use] : korvan::commands::lineCommands(this))
            if (use == korvan::commands::LineUse::Click)
                command->trigger();
    });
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
