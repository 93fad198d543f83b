/*
 * Reaches the controls of a window by object name and reads, fills, enables or focuses them
 * whatever their widget type. Apart from showWindow, the helpers go through find, which gives null
 * for a null window or an unknown name; reading then yields an empty list, and filling or focusing
 * does nothing.
 */
#include "emudesk/assembler/forms/assemblercontext.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"

#include <QAction>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace emudesk::controls {

namespace {
// The window a control belongs to: the nearest ancestor that is a window of
// its own or an MDI child.
[[nodiscard]] bool belongsTo(const QObject* object, const QWidget* form)
{
    // Climbs from the object's parent until it meets form or another window. The object itself is
    // not tested, so a child window can be found by its own name while the controls inside it are
    // refused.
    for (const QObject* p = object->parent(); p; p = p->parent()) {
        if (p == form)
            return true;
        // A menu is a window of its own but belongs to its owner's items.
        const auto* w = qobject_cast<const QWidget*>(p);
        if (w && !qobject_cast<const QMenu*>(w)
            && (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget())))
            return false;
    }
    return false;
}

QStringList textLines(const QString& text)
{
    // Splitting an empty string would give one empty line, so an empty edit is made to count as no
    // lines. A text ending in a line break does keep a last empty entry: "a\n" gives "a" and "".
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}
} // namespace

QObject* find(QWidget* form, const QString& name)
{
    if (!form)
        return nullptr;
    // The first match inside form wins; controls of the same name in nested windows are skipped.
    for (QObject* o : form->findChildren<QObject*>(name))
        if (belongsTo(o, form))
            return o;
    return nullptr;
}

void setEnabled(QWidget* form, const QString& name, bool on)
{
    korvan::commands::setEnabled(find(form, name), on);
}

void setEnabled(QWidget* form, std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        setEnabled(form, QLatin1String(name), on);
}

bool isEnabled(QWidget* form, const QString& name)
{
    return korvan::commands::isEnabled(find(form, name));
}

QStringList lines(QWidget* form, const QString& name)
{
    QObject* o = find(form, name);
    if (auto* list = qobject_cast<QListWidget*>(o)) {
        QStringList out;
        out.reserve(list->count());
        // One entry per row, so an index into the result is also the row number in the box.
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(o))
        return textLines(edit->toPlainText());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(o))
        return textLines(plain->toPlainText());
    return {};
}

void setLines(QWidget* form, const QString& name, const QStringList& newLines)
{
    QObject* o = find(form, name);
    if (auto* list = qobject_cast<QListWidget*>(o)) {
        list->clear();
        list->addItems(newLines);
    } else if (auto* edit = qobject_cast<QTextEdit*>(o)) {
        edit->setPlainText(newLines.join(QLatin1Char('\n')));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(o)) {
        plain->setPlainText(newLines.join(QLatin1Char('\n')));
    }
}

void clear(QWidget* form, const QString& name)
{
    // An empty list empties a list box and joins to an empty text for the edits.
    setLines(form, name, {});
}

void showWindow(QWidget* window)
{
    korvan::openWindow(window);
}

void focus(QWidget* form, const QString& name)
{
    if (auto* w = qobject_cast<QWidget*>(find(form, name)))
        w->setFocus();
}

} // namespace emudesk::controls
