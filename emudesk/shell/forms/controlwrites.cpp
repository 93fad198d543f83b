/*
 * Applies the enable, visibility, text and line changes that Emudesk::apply passes on: the first
 * two go through the shared command layer, the others by the control's Qt class.
 */
#include "emudesk/shell/forms/controlwrites.h"

#include "shared/forms/commanddoors.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace emudesk::controlwrites {

void setEnabled(QObject* o, bool enabled)
{
    korvan::commands::setEnabled(o, enabled);
}

void setVisible(QObject* o, bool visible)
{
    korvan::commands::setVisible(o, visible);
}

void setText(QObject* o, const QString& text)
{
    // A null object or a kind not listed matches no cast, so the write is dropped silently.
    if (auto* menu = qobject_cast<QMenu*>(o))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(o))
        action->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(text);
}

void setLines(QObject* o, const QStringList& lines)
{
    if (auto* l = qobject_cast<QListWidget*>(o)) {
        // addItems appends, so the old rows must go first.
        l->clear();
        l->addItems(lines);
    } else if (auto* t = qobject_cast<QTextEdit*>(o)) {
        t->setPlainText(lines.join(QLatin1Char('\n')));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
        // QPlainTextEdit does not derive from QTextEdit, hence its own branch; an empty list
        // leaves the view empty.
        p->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

} // namespace emudesk::controlwrites
