/*
 * Makes the controls that the transfer windows share and carries out their common actions. The
 * build functions return plain structs of pointers, while Qt parents own the widgets, so the
 * structs can be copied and dropped freely. A stacked widget holds a list and a text view in one
 * place, and the window decides which is in front. The find functions work on a view and its
 * dialog together, and a compare result is shown by moving the cursor and then running that same
 * find. A small event filter ties a window's commands to its visibility.
 */
#include "emudesk/icelink/forms/objtransferview.h"

#include "emudesk/icelink/readbackdump.h"

#include "shared/forms/mainbars.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textedits.h"
#include "shared/forms/textview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace emudesk::objview {

// The view is not put into a layout; the caller places it.
QTextEdit* textView(QWidget* parent, const QString& name, bool readonly)
{
    auto* e = named(new korvan::TextEdit(parent), name);
    e->setAcceptRichText(false);
    e->setLineWrapMode(QTextEdit::NoWrap);
    // Scroll bars that are always there keep the visible text area the same size while the text
    // grows.
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setReadOnly(readonly);
    return e;
}

QProgressBar* progressBar(QWidget* parent, const QString& name)
{
    auto* bar = named(new QProgressBar(parent), name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

// The list is added first, and a stacked widget shows its first page until told otherwise, so the
// list starts in front. The caller still has to lay out the returned place.
ReadPane buildReadPane(QWidget* parent, const QString& placeName, const QString& boxName, const QString& viewName)
{
    ReadPane p;
    p.place = named(new QStackedWidget(parent), placeName);
    p.box = named(new QListWidget(p.place), boxName);
    p.view = named(new korvan::TextEdit(p.place), viewName);
    p.view->setAcceptRichText(false);
    p.view->setReadOnly(true);
    p.view->setLineWrapMode(QTextEdit::NoWrap);
    p.place->addWidget(p.box);
    p.place->addWidget(p.view);
    return p;
}

// Stacks the caption, the progress row and the list with its view. Unlike buildReadPane it leaves
// the text view in front and editable; a window that wants it locked calls setReadOnly itself.
Side buildSide(QWidget* parent, const QString& caption, const SideNames& names)
{
    Side s;
    s.widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(s.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    s.title = named(new QLabel(caption, s.widget), names.title);
    s.title->setAlignment(Qt::AlignCenter);
    s.title->setFrameShape(QFrame::Panel);
    layout->addWidget(s.title);
    auto* row = new QHBoxLayout;
    s.progress = progressBar(s.widget, names.progress);
    s.label = named(new QLabel(QStringLiteral("0H"), s.widget), names.label);
    // Only the bar stretches; the label keeps the width its text needs.
    row->addWidget(s.progress, 1);
    row->addWidget(s.label);
    layout->addLayout(row);
    s.place = named(new QStackedWidget(s.widget), names.place);
    s.box = named(new QListWidget(s.place), names.box);
    s.view = textView(s.place, names.view, false);
    // Turns off the editor's built-in context menu and makes a right click emit a request signal,
    // which the pop-up from buildSideFind answers.
    s.view->setContextMenuPolicy(Qt::CustomContextMenu);
    s.place->addWidget(s.box);
    s.place->addWidget(s.view);
    s.place->setCurrentWidget(s.view);
    layout->addWidget(s.place, 1);
    return s;
}

// Needs a view that already exists, so call it after buildSide. The owner is the parent of the
// dialog, and the dialog is returned unconnected.
SideFind buildSideFind(QWidget* owner, QTextEdit* view, const QString& popName, const QString& findName,
    const QString& dialogName, bool readSide)
{
    SideFind f;
    f.pop = korvan::commands::addPopup(owner, popName);
    f.find = korvan::commands::addItem(f.pop, findName, QStringLiteral("Find"));
    f.dialog = named(new korvan::FindDialog(owner, readSide), dialogName);
    f.dialog->setSearchDown(true);
    korvan::commands::addPopupOn(view, f.pop);
    return f;
}

void showFindDialog(korvan::FindDialog* dialog)
{
    dialog->openWithKeyboard();
}

void runFind(QTextEdit* view, korvan::FindDialog* dialog, korvan::Prompter* prompter)
{
    // The find step takes the prompter by reference, so without one there is no search at all.
    if (prompter)
        (void)korvan::runFindStep(view, dialog->request(), dialog->pair, *prompter); // a text not found is told
}

// The order matters: the cursor is placed first, then the entry becomes the find text, and only
// then does the search run from that position.
void selectCompareEntry(QTextEdit* view, korvan::FindDialog* dialog, const CompareOutcome& outcome,
    korvan::Prompter* prompter)
{
    // A negative start counts as 0, the beginning of the text. Length 0 sets a bare cursor and
    // selects nothing.
    korvan::setCrlfSelection(view, qMax(0, outcome.selectionstart(dialog->searchDown())), 0);
    dialog->setFindText(outcome.entry);
    runFind(view, dialog, prompter);
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; list && i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

void showAndRestore(QWidget* window)
{
    korvan::openWindow(window);
}

namespace {

// Watches a window's show and hide.
class HiddenShut : public QObject {
public:
    // The window is the parent, so the filter lives exactly as long as it. Only pointers to the
    // actions are kept, so these must outlive the window's last show or hide. The first set brings
    // the actions in line with the window's present state, since no event will report it.
    HiddenShut(QWidget* window, QList<QAction*> commands) : QObject(window), m_commands(std::move(commands))
    {
        window->installEventFilter(this);
        set(window->isVisible());
    }

protected:
    // Acts on the event type before the window handles the event itself, then passes it on
    // unconsumed, so showing and hiding go on as usual.
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            set(true);
        else if (event->type() == QEvent::Hide)
            set(false);
        return QObject::eventFilter(watched, event);
    }

private:
    void set(bool shown)
    {
        for (QAction* a : m_commands)
            korvan::commands::setEnabled(a, shown);
    }
    QList<QAction*> m_commands;
};

} // namespace

void shutWhileHidden(QWidget* window, const QList<QAction*>& commands)
{
    // The result is not stored because the window owns the filter. Call this once per window and
    // list of commands.
    new HiddenShut(window, commands);
}

} // namespace emudesk::objview
