#include "support/doorcheck.h"
#include "support/doorparts.h"

#include "shared/forms/commanddoors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <iterator>
#include <typeinfo>

namespace korvan::test {

namespace doorparts {

bool ownClass(const QWidget* w)
{
    // Qt's classes stand in no namespace and begin with Q.
    const char* name = typeid(*w).name();
    while (*name >= '0' && *name <= '9')
        ++name;
    return *name != 'Q';
}

bool qtsOwnName(const QObject* o)
{
    const QString n = o->objectName();
    return n.startsWith(QLatin1String("qt_")) || n.startsWith(QLatin1String("_q_"));
}

bool ownName(const QObject* o)
{
    return !o->objectName().isEmpty() && !qtsOwnName(o);
}

QString windowName(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString nameOf(const QObject* o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

QString plainCaption(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t.simplified();
}

// A control by its name, or by its class and caption where it has no name.
QString controlName(const QObject* o)
{
    if (ownName(o))
        return o->objectName();
    QString caption;
    if (const auto* a = qobject_cast<const QAction*>(o))
        caption = a->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(o))
        caption = b->text();
    const QString cls = QString::fromLatin1(o->metaObject()->className());
    return caption.isEmpty() ? cls : cls + QStringLiteral(" \"") + plainCaption(caption) + QLatin1Char('"');
}

// The nearest of the windows that holds o.
const QWidget* windowOf(const QObject* o, const QList<QWidget*>& windows)
{
    for (const QObject* p = o; p; p = p->parent())
        for (const QWidget* w : windows)
            if (w == p)
                return w;
    return nullptr;
}

// The widgets of a window (not those of another program window it holds),
// the window first.
QList<QWidget*> widgetsOf(QWidget* window, const QList<QWidget*>& windows)
{
    QList<QWidget*> out{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (windowOf(w, windows) == window)
            out.append(w);
    return out;
}

// An item of a text field's own edit menu (Undo, Copy, Paste ...), which Qt
// makes and names: it edits the text and runs no command.
bool qtsEditAction(const QAction* a)
{
    static const QStringList names = {QStringLiteral("edit-undo"), QStringLiteral("edit-redo"),
        QStringLiteral("edit-cut"), QStringLiteral("edit-copy"), QStringLiteral("edit-paste"),
        QStringLiteral("edit-delete"), QStringLiteral("select-all"), QStringLiteral("edit-select-all"),
        QStringLiteral("link-copy")};
    if (!names.contains(a->objectName()))
        return false;
    const auto* menu = qobject_cast<const QMenu*>(a->parent());
    return menu && (qobject_cast<const QLineEdit*>(menu->parent()) || qobject_cast<const QTextEdit*>(menu->parent())
        || qobject_cast<const QPlainTextEdit*>(menu->parent()) || (menu->parentWidget()
            && qobject_cast<const QAbstractScrollArea*>(menu->parentWidget()->parentWidget())));
}

// Qt's own actions: a tool bar's or dock's show/hide entry, a sub-window's
// system menu, a line edit's own actions, a text field's own edit menu, the
// holder of a widget on a tool bar.
bool qtsOwnAction(const QAction* a, const QList<QWidget*>& owners)
{
    if (a->isSeparator() || a->menu() || qtsOwnName(a) || qobject_cast<const QWidgetAction*>(a) || qtsEditAction(a))
        return true;
    // An item of the edit menu Qt makes for a text field and names so.
    if (const auto* menu = qobject_cast<const QMenu*>(a->parent()); menu && menu->objectName() == QLatin1String("qt_edit_menu"))
        return true;
    for (const QWidget* w : owners) {
        if (const auto* bar = qobject_cast<const QToolBar*>(w); bar && bar->toggleViewAction() == a)
            return true;
        if (const auto* dock = qobject_cast<const QDockWidget*>(w); dock && dock->toggleViewAction() == a)
            return true;
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w); sub && sub->systemMenu()
            && sub->systemMenu()->actions().contains(const_cast<QAction*>(a)))
            return true;
    }
    return qobject_cast<const QLineEdit*>(a->parent());
}

// The widgets that hold an action: its parent, the menus, bars and
// controls that show it, and the widgets that hold those menus.
QList<QWidget*> actionOwners(const QAction* a)
{
    QList<QWidget*> owners;
    if (auto* w = qobject_cast<QWidget*>(a->parent()))
        owners.append(w);
    for (QObject* o : a->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) {
            owners.append(w);
            if (auto* menu = qobject_cast<QMenu*>(w))
                for (QWidget* p = menu->parentWidget(); p; p = p->parentWidget())
                    owners.append(p);
        }
    return owners;
}

// Qt's own dialogs (a file or message box left open) are no program window.
bool programWindow(const QWidget* w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return !(cls == QLatin1String("QFileDialog") || cls == QLatin1String("QMessageBox")
        || cls == QLatin1String("QInputDialog") || cls == QLatin1String("QColorDialog")
        || cls == QLatin1String("QFontDialog") || cls == QLatin1String("QPrintDialog"));
}

} // namespace doorparts

namespace {

using namespace doorparts;

// --- The keys that are no commands -------------------------------------------
//
// Every key chord of chords() (below the list) is pressed on every control
// of a program window that can have the keyboard. A control (or an event
// filter on it or on one of its parents) that takes a key runs something a
// command's door should run, unless this list names the key for that kind
// of control, with its reason. Keys named here are never pressed there.

bool typing(const QKeyEvent& k)
{
    return !k.text().isEmpty() && k.text().at(0).isPrint() && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool oneOf(const QKeyEvent& k, std::initializer_list<int> keys)
{
    for (int key : keys)
        if (k.key() == key)
            return true;
    return false;
}

bool matchesAny(const QKeyEvent& k, std::initializer_list<QKeySequence::StandardKey> keys)
{
    for (QKeySequence::StandardKey key : keys)
        if (k.matches(key))
            return true;
    return false;
}

// A text field: one the user types into, or a read-only one (which takes
// the editing keys and changes nothing).
bool textField(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* c = qobject_cast<const QComboBox*>(w);
    return c && c->isEditable();
}

bool readOnlyText(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(w))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return e->isReadOnly();
    return false;
}

// A control that shows lines or text to read, select and copy.
bool view(const QWidget* w)
{
    if (qobject_cast<const QAbstractItemView*>(w))
        return true;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
    return readOnlyText(w);
}

bool inDialog(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QDialog*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

struct NoCommandKey {
    const char* keys;
    const char* reason;
    std::function<bool(const QWidget* w, const QKeyEvent& k)> applies;
};

const QList<NoCommandKey>& noCommandKeys()
{
    static const QList<NoCommandKey> list = {
        {"arrows, Home, End, Page Up/Down, Tab (any modifiers)",
            "move the keyboard: along a line, a list, a page, from field to field or tab to tab (with Shift they "
            "select)",
            [](const QWidget*, const QKeyEvent& k) {
                return oneOf(k, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab});
            }},
        {"characters, Return, Enter, Backspace, Delete, Insert and the editing chords in a text field",
            "text editing: typing, new line, deleting, overwrite, cut, copy, paste, undo, redo, select all (a "
            "read-only field takes them and changes nothing)",
            [](const QWidget* w, const QKeyEvent& k) {
                return textField(w)
                    && (typing(k) || oneOf(k, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Delete,
                                                  Qt::Key_Insert})
                        || matchesAny(k, {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                             QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll,
                                             QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
                                             QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                                             QKeySequence::Deselect}));
            }},
        {"characters, Space, Backspace, F2, Copy and Select All in a list, grid, tree or read-only text",
            "the keyboard's reading: find a line by its first letter, select (or, where the program made it so, "
            "click) the current line, page, open a cell for editing, copy, select all",
            [](const QWidget* w, const QKeyEvent& k) {
                return view(w)
                    && (typing(k) || oneOf(k, {Qt::Key_Space, Qt::Key_Backspace, Qt::Key_F2})
                        || matchesAny(k, {QKeySequence::Copy, QKeySequence::SelectAll}));
            }},
        {"Space on a button or a group box, Return and Enter on a push button",
            "the button's own press (or the group box's check): it runs what its click runs, and its click is a "
            "door checked as such",
            [](const QWidget* w, const QKeyEvent& k) {
                return (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w))
                    && (oneOf(k, {Qt::Key_Space, Qt::Key_Select})
                        || (qobject_cast<const QPushButton*>(w) && oneOf(k, {Qt::Key_Return, Qt::Key_Enter})));
            }},
        {"characters, Space, F4 in a combo box", "choose an item: by its first letter, or open the list",
            [](const QWidget* w, const QKeyEvent& k) {
                return qobject_cast<const QComboBox*>(w) && (typing(k) || oneOf(k, {Qt::Key_Space, Qt::Key_F4}));
            }},
        {"Esc, Return and Enter in a dialog",
            "answer the dialog: Esc is its Cancel, Return its default button (a door checked as such)",
            [](const QWidget* w, const QKeyEvent& k) {
                return inDialog(w) && oneOf(k, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter});
            }},
        {"characters typed in a window that previews them (commands::addTypingKeys)",
            "they are doors of that window's command and reach the control as typed",
            [](const QWidget* w, const QKeyEvent& k) { return commands::takesTypingKeys(w->window()) && typing(k); }},
    };
    return list;
}

bool noCommand(const QWidget* w, const QKeyEvent& k)
{
    for (const NoCommandKey& row : noCommandKeys())
        if (row.applies(w, k))
            return true;
    // The edit field of a combo or spin box hands the box what it leaves.
    const QWidget* box = w->parentWidget();
    if (box && (qobject_cast<const QComboBox*>(box) || qobject_cast<const QAbstractSpinBox*>(box)))
        return noCommand(box, k);
    return false;
}

struct Chord {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The chords tried on a window and on a control of the program's own
// class, where a keyPressEvent of the program's may test any modifiers: the
// function keys, letters, digits and the editing and answering keys, each
// with every set of the four modifiers (Shift, Ctrl, Alt, Meta), and the
// moving keys (which are no commands with any). On a control of Qt's own
// class only an event filter can take a key (one over the whole application
// is met at the window): those keys with the usual modifiers.
const QList<Chord>& chords(bool everyModifier)
{
    static const QList<Chord> usual = [] {
        QList<Chord> out;
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f)
            for (Qt::KeyboardModifiers m : {none, shift, ctrl, alt, ctrl | shift})
                out.append({f, m, QString()});
        for (int c = Qt::Key_A; c <= Qt::Key_Z; ++c) {
            out.append({c, none, QString(QChar(c)).toLower()});
            for (Qt::KeyboardModifiers m : {ctrl, alt, ctrl | shift, ctrl | alt | shift})
                out.append({c, m, QString()});
        }
        for (int c = Qt::Key_0; c <= Qt::Key_9; ++c) {
            out.append({c, none, QString(QChar(c))});
            for (Qt::KeyboardModifiers m : {ctrl, alt})
                out.append({c, m, QString()});
        }
        for (int k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete,
                 Qt::Key_Insert})
            for (Qt::KeyboardModifiers m : {none, shift, ctrl})
                out.append({k, m, k == Qt::Key_Space && m != ctrl ? QStringLiteral(" ") : QString()});
        for (int k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                 Qt::Key_PageDown, Qt::Key_Tab})
            out.append({k, none, QString()});
        return out;
    }();
    static const QList<Chord> every = [] {
        QList<Chord> out;
        QList<Qt::KeyboardModifiers> sets;
        for (int bits = 0; bits < 16; ++bits) {
            Qt::KeyboardModifiers m = Qt::NoModifier;
            if (bits & 1)
                m |= Qt::ShiftModifier;
            if (bits & 2)
                m |= Qt::ControlModifier;
            if (bits & 4)
                m |= Qt::AltModifier;
            if (bits & 8)
                m |= Qt::MetaModifier;
            sets.append(m);
        }
        // What the key types with these modifiers: a character only without
        // Ctrl, Alt and Meta.
        const auto typed = [](int key, Qt::KeyboardModifiers m) {
            if (m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return QString();
            if (key >= Qt::Key_A && key <= Qt::Key_Z)
                return m & Qt::ShiftModifier ? QString(QChar(key)) : QString(QChar(key)).toLower();
            if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(m & Qt::ShiftModifier))
                return QString(QChar(key));
            return key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        };
        QList<int> keys;
        for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f)
            keys << f;
        for (int c = Qt::Key_A; c <= Qt::Key_Z; ++c)
            keys << c;
        for (int c = Qt::Key_0; c <= Qt::Key_9; ++c)
            keys << c;
        keys << Qt::Key_Escape << Qt::Key_Return << Qt::Key_Enter << Qt::Key_Space << Qt::Key_Backspace
             << Qt::Key_Delete << Qt::Key_Insert;
        for (int k : keys)
            for (Qt::KeyboardModifiers m : sets)
                out.append({k, m, typed(k, m)});
        for (int k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                 Qt::Key_PageDown, Qt::Key_Tab})
            out.append({k, Qt::NoModifier, QString()});
        return out;
    }();
    return everyModifier ? every : usual;
}

QString chordText(const Chord& c)
{
    return QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString(QKeySequence::PortableText);
}

// --- Names -------------------------------------------------------------------








// Where a user reads o's caption beside others: its window, or a dialog of
// the window that holds it (a dialog's buttons are its own commands). A
// menu, a window of its own, belongs to the widget that holds it.
const QObject* sceneOf(const QObject* o, const QList<QWidget*>& windows)
{
    for (const QObject* p = o->parent(); p; p = p->parent()) {
        const auto* w = qobject_cast<const QWidget*>(p);
        if (!w)
            continue;
        if (windows.contains(const_cast<QWidget*>(w)))
            return w;
        if (w->isWindow() && !qobject_cast<const QMenu*>(w))
            return w;
    }
    return nullptr;
}

// What a user reads as the command's name: "&" marks and blanks aside, case
// aside.
QString caption(const QString& text)
{
    return plainCaption(text).toLower();
}

// --- Handlers seen from outside ----------------------------------------------

// How many connections a signal of o has: QObject::receivers, reached
// through a class of its own.
struct Receivers : QObject {
    static int of(const QObject* o, const char* signal)
    {
        int (QObject::*count)(const char*) const = &Receivers::receivers;
        return (o->*count)(signal);
    }
};

const char* const kButtonSignals[] = {SIGNAL(clicked(bool)), SIGNAL(pressed()), SIGNAL(released()),
    SIGNAL(toggled(bool)), SIGNAL(triggered(QAction*))};
const char* const kGroupSignals[] = {SIGNAL(buttonClicked(QAbstractButton*)), SIGNAL(idClicked(int)),
    SIGNAL(buttonPressed(QAbstractButton*)), SIGNAL(idPressed(int)), SIGNAL(buttonReleased(QAbstractButton*)),
    SIGNAL(idReleased(int)), SIGNAL(buttonToggled(QAbstractButton*,bool)), SIGNAL(idToggled(int,bool))};

int connections(const QObject* o, const char* signal)
{
    // A signal the class does not have counts nothing.
    const QByteArray normal = QMetaObject::normalizedSignature(signal + 1);
    if (o->metaObject()->indexOfSignal(normal.constData()) < 0)
        return 0;
    return Receivers::of(o, signal);
}

// The connections a button of a kind has of Qt's own and of the doors':
// counted on buttons built here the way the program builds its doors.
class ReferenceButtons {
public:
    ReferenceButtons()
    {
        m_holder.setObjectName(QStringLiteral("doorcheckreference"));
        auto* bar = new QToolBar(&m_holder);
        auto* command = commands::addCommand(&m_holder, QStringLiteral("reference"), QStringLiteral("reference"));
        m_tool = commands::addToolButton(bar, command, QStringLiteral("referencetool"), QString());
        for (int k = 0; k < 3; ++k) {
            QAbstractButton* raw = make(k);
            QAbstractButton* bound = make(k);
            commands::bindButton(bound, commands::addCommand(&m_holder, QStringLiteral("reference%1").arg(k),
                                            QStringLiteral("reference")));
            m_raw[k] = raw;
            m_bound[k] = bound;
        }
        auto* group = new QButtonGroup(&m_holder);
        group->addButton(make(2));
        m_group = group;
    }

    // A button of the kind of b as the doors build it (bound) or as Qt makes
    // it (raw).
    const QAbstractButton* like(const QAbstractButton* b, bool bound) const
    {
        if (qobject_cast<const QToolButton*>(b))
            return m_tool;
        const int k = qobject_cast<const QCheckBox*>(b) ? 1 : qobject_cast<const QRadioButton*>(b) ? 2 : 0;
        return bound ? m_bound[k] : m_raw[k];
    }
    const QButtonGroup* group() const { return m_group; }

private:
    QAbstractButton* make(int kind)
    {
        if (kind == 1)
            return new QCheckBox(&m_holder);
        if (kind == 2)
            return new QRadioButton(&m_holder);
        return new QPushButton(&m_holder);
    }

    QWidget m_holder;
    QToolButton* m_tool = nullptr;
    QAbstractButton* m_raw[3] = {};
    QAbstractButton* m_bound[3] = {};
    QButtonGroup* m_group = nullptr;
};

// The signal of b with more connections than its reference has: a handler
// of its own.
QString ownHandler(const QObject* b, const QObject* reference, const char* const* sigs, int count)
{
    for (int i = 0; i < count; ++i)
        if (connections(b, sigs[i]) > connections(reference, sigs[i]))
            return QString::fromLatin1(QMetaObject::normalizedSignature(sigs[i] + 1));
    return QString();
}

// --- What the windows hold ---------------------------------------------------


// Qt's own buttons: a tab row's arrows, a tool bar's extension, a dock's
// title buttons, a line edit's clear button.
bool qtsOwnButton(const QAbstractButton* b)
{
    if (qtsOwnName(b))
        return true;
    const QWidget* parent = b->parentWidget();
    return qobject_cast<const QTabBar*>(parent) || qobject_cast<const QLineEdit*>(parent)
        || qobject_cast<const QDockWidget*>(parent) || qobject_cast<const QAbstractItemView*>(parent);
}


// Where a user meets an action: the menus and bars that show it.
QString shownIn(const QAction* a)
{
    QStringList places;
    for (const QObject* o : a->associatedObjects())
        if (qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o) || qobject_cast<const QToolBar*>(o)) {
            // A menu with no name of its own by the control that holds it.
            QString place = nameOf(o);
            if (!ownName(o) && o->parent() && ownName(o->parent()))
                place += QStringLiteral(" of ") + o->parent()->objectName();
            places << place;
        }
    return places.isEmpty() ? QString() : QStringLiteral(" in ") + places.join(QStringLiteral(", "));
}

QStringList actionFaults(QWidget* window, const QList<QWidget*>& widgets, const QList<QWidget*>& windows,
    const QString& where)
{
    QStringList faults;
    QList<QAction*> actions;
    for (QAction* a : window->findChildren<QAction*>())
        if (windowOf(a, windows) == window)
            actions.append(a);
    for (QWidget* w : widgets)
        for (QAction* a : w->actions())
            if (!actions.contains(a))
                actions.append(a);
    for (QAction* a : actions) {
        if (qtsOwnAction(a, actionOwners(a)) || commands::isCommand(a))
            continue;
        // The action of a tool button made apart: named as the tool button's.
        bool ofToolButton = false;
        for (QObject* o : a->associatedObjects())
            if (auto* tool = qobject_cast<QToolButton*>(o); tool && tool->defaultAction() == a)
                ofToolButton = true;
        if (ofToolButton)
            continue;
        const QString key = a->shortcut().isEmpty()
            ? QString()
            : QStringLiteral(", key ") + a->shortcut().toString(QKeySequence::PortableText);
        faults << where + controlName(a) + shownIn(a) + key
                + QStringLiteral(" is an action made apart from the commands: make it a command (korvan::commands) "
                                 "or a door of one");
    }
    return faults;
}

QStringList buttonFaults(QWidget* window, const QList<QWidget*>& widgets, const QList<QWidget*>& windows,
    const QString& where, const ReferenceButtons& reference)
{
    QStringList faults;
    QHash<QString, QAction*> items;
    const auto addItems = [&items](const QList<QAction*>& actions) {
        for (QAction* a : actions)
            if (!a->isSeparator() && !a->menu() && ownName(a) && !caption(a->text()).isEmpty())
                items.insert(caption(a->text()), a);
    };
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (sceneOf(menu, windows) == window)
            addItems(menu->actions());
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (sceneOf(bar, windows) == window)
            addItems(bar->actions());
    constexpr int kSignals = int(std::size(kButtonSignals));
    constexpr int kGroup = int(std::size(kGroupSignals));
    for (QWidget* w : widgets) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || qtsOwnButton(b))
            continue;
        const QString name = where + controlName(b);
        QAction* command = commands::commandOf(b);
        if (auto* tool = qobject_cast<QToolButton*>(b)) {
            if (!tool->defaultAction())
                faults << name + QStringLiteral(" is a tool button with a command of its own: make it the door of an "
                                                "action");
            else if (!commands::isCommand(tool->defaultAction()))
                faults << name + QStringLiteral(" runs the action ") + controlName(tool->defaultAction())
                        + QStringLiteral(", made apart from the commands: make it the door of a command");
        } else if (command && !commands::isCommand(command)) {
            faults << name + QStringLiteral(" is bound to the action ") + controlName(command)
                    + QStringLiteral(", made apart from the commands");
        }
        const QString own = ownHandler(b, reference.like(b, command != nullptr), kButtonSignals, kSignals);
        if (!own.isEmpty())
            faults << name
                    + (command ? QStringLiteral(" runs a handler of its own on ") + own
                                 + QStringLiteral(" beside its command ") + nameOf(command)
                               : QStringLiteral(" runs a handler of its own on ") + own
                                 + QStringLiteral(": make it the door of a command (bindButton)"));
        if (const QButtonGroup* group = b->group()) {
            const QString byGroup = ownHandler(group, reference.group(), kGroupSignals, kGroup);
            if (!byGroup.isEmpty())
                faults << name + QStringLiteral(" runs a handler of its button group on ") + byGroup
                        + QStringLiteral(": make each button the door of a command (bindButton)");
        }
        if (!ownName(b) || sceneOf(b, windows) != window)
            continue;
        for (const QString& shown : {b->text(), b->toolTip()}) {
            QAction* item = items.value(caption(shown));
            if (item && item != command)
                faults << name + QStringLiteral(" shows the caption of the item ") + item->objectName()
                        + QStringLiteral(" (\"") + shown.trimmed() + QStringLiteral("\") but is not a door of its command");
        }
    }
    return faults;
}

// Menus, bars and groups that run something for whichever of their items
// is chosen, beside the items' commands.
QStringList holderFaults(const QList<QWidget*>& widgets, const QString& where)
{
    QStringList faults;
    const QMenu menu;
    const QMenuBar menuBar;
    const QToolBar toolBar;
    const QActionGroup group(nullptr);
    static const char* const menuSignals[] = {SIGNAL(triggered(QAction*))};
    static const char* const barSignals[] = {SIGNAL(actionTriggered(QAction*))};
    for (QWidget* w : widgets) {
        QString own;
        if (qobject_cast<QMenu*>(w))
            own = ownHandler(w, &menu, menuSignals, 1);
        else if (qobject_cast<QMenuBar*>(w))
            own = ownHandler(w, &menuBar, menuSignals, 1);
        else if (qobject_cast<QToolBar*>(w))
            own = ownHandler(w, &toolBar, barSignals, 1);
        if (!own.isEmpty())
            faults << where + controlName(w) + QStringLiteral(" runs a handler of its own on ") + own
                    + QStringLiteral(" for its items: connect each item's command");
        for (QActionGroup* g : w->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly)) {
            const QString byGroup = ownHandler(g, &group, menuSignals, 1);
            if (!byGroup.isEmpty())
                faults << where + controlName(g) + QStringLiteral(" (an action group of ") + controlName(w)
                        + QStringLiteral(") runs a handler of its own on ") + byGroup;
        }
    }
    return faults;
}

// Records where a key sent by the check stopped: the last control that saw
// it (an event filter of the application runs before every step).
class KeyTrail : public QObject {
public:
    KeyTrail() { qApp->installEventFilter(this); }
    ~KeyTrail() override { qApp->removeEventFilter(this); }
    void begin(const QEvent* event)
    {
        m_event = event;
        m_last = nullptr;
    }
    QObject* last() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event == m_event)
            m_last = watched;
        return false;
    }

private:
    const QEvent* m_event = nullptr;
    QPointer<QObject> m_last;
};

// A control that can have the keyboard (the window itself always: keys
// with nowhere else to go reach it). Menus are checked by their items.
bool takesKeyboard(const QWidget* w, const QWidget* window)
{
    // A pop-up (a combo box's list, a menu) is the control's own.
    if (!w->isEnabled() || w->window()->windowType() == Qt::Popup)
        return false;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (qobject_cast<const QMenu*>(p) || qobject_cast<const QMenuBar*>(p))
            return false;
    return w == window || w->focusPolicy() != Qt::NoFocus;
}

QStringList keyFaults(QWidget* window, const QList<QWidget*>& widgets, const QList<QWidget*>& windows)
{
    QStringList faults;
    QSet<QString> seen;
    KeyTrail trail;
    // No key the check presses runs a command: each run is refused, and one
    // that no door of the control made is a fault.
    HeldRuns runs;
    for (QWidget* target : widgets) {
        if (!takesKeyboard(target, window))
            continue;
        const QPointer<QWidget> guard(target);
        for (const Chord& c : chords(target == window || ownClass(target))) {
            if (!guard)
                break;
            // The press: the releases of Qt's own controls say nothing (a
            // key's release runs no command here; the sources are checked
            // for any handler of it). It comes as from the keyboard, past
            // the shortcuts: a command's own key is no fault, and is not
            // run.
            QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
            if (noCommand(target, event))
                continue;
            QSpontaneKeyEvent::setSpontaneous(&event);
            trail.begin(&event);
            // As the keyboard hands it in (sendEvent would make it one of the
            // program's own, which goes to the shortcuts first).
            qApp->notify(target, &event);
            // Once for each key and command in a window, at the first
            // control it ran from.
            for (const QString& command : runs.takePastDoorsOf(guard)) {
                const QString key = QStringLiteral("run:") + chordText(c) + QLatin1Char(':') + command;
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                faults << windowName(window) + QLatin1Char('/') + (guard ? controlName(guard) : QString())
                        + QStringLiteral(": the key ") + chordText(c) + QStringLiteral(" ran the command ") + command
                        + QStringLiteral(", of which it is no key: make it the command's key (addKeyCommand)");
            }
            if (!event.isAccepted())
                continue;
            // Named in its own window: a key left by a window inside another
            // (a sub-window) goes on to the outer one.
            QObject* at = trail.last() ? trail.last() : target;
            // A key a control left, taken by a parent as its own.
            if (auto* taker = qobject_cast<QWidget*>(at); taker && taker != target && noCommand(taker, event))
                continue;
            const QWidget* own = windowOf(at, windows);
            const QString who = !own ? controlName(at)
                : at == own          ? windowName(own)
                                     : windowName(own) + QLatin1Char('/') + controlName(at);
            const QString line = who + QStringLiteral(" takes the key ") + chordText(c)
                + QStringLiteral(" itself: make it the key of a command (addKeyCommand), or name it with its reason "
                                 "among the keys that are no commands");
            if (!seen.contains(line)) {
                seen.insert(line);
                faults << line;
            }
        }
    }
    return faults;
}


// The buttons a user presses: push and tool buttons of the program's own
// (not the arrows of a tab row, not Qt's own).
QList<QAbstractButton*> buttonsOf(QWidget* window, const QList<QWidget*>& windows)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!ownName(b) || windowOf(b, windows) != window || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
            out.append(b);
    }
    return out;
}

} // namespace

QStringList doorBuildFaults(const QList<QWidget*>& windows)
{
    QStringList faults;
    const ReferenceButtons reference;
    for (QWidget* window : windows) {
        if (!window || !programWindow(window))
            continue;
        const QString where = windowName(window) + QLatin1Char('/');
        const QList<QWidget*> widgets = widgetsOf(window, windows);
        faults += actionFaults(window, widgets, windows, where);
        faults += buttonFaults(window, widgets, windows, where, reference);
        faults += holderFaults(widgets, where);
        for (QShortcut* key : window->findChildren<QShortcut*>())
            if (windowOf(key, windows) == window)
                faults << where + controlName(key) + QStringLiteral(" (")
                        + key->key().toString(QKeySequence::PortableText)
                        + QStringLiteral(") is a key of its own: make it the key of a command (addKeyCommand)");
        faults += keyFaults(window, widgets, windows);
        faults += handlerFaults(window, windows);
        faults += mouseFaults(window, windows);
    }
    // The pop-ups the keys and the mouse opened and that Qt deletes once
    // closed (a window's menu of its bars, a field's edit menu) go now: the
    // program is left with the objects it had.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    faults += applicationKeyFaults(windows);
    faults.removeDuplicates();
    return faults;
}

QStringList doorStateFaults(const QList<QWidget*>& windows)
{
    QStringList faults;
    for (QWidget* window : windows) {
        const QString where = windowName(window) + QLatin1Char('/');
        for (QAbstractButton* b : buttonsOf(window, windows)) {
            const QAction* command = commands::commandOf(b);
            if (!command)
                continue;
            if (b->isEnabled() != command->isEnabled())
                faults << where + b->objectName() + QStringLiteral(" is ") + (b->isEnabled() ? "enabled" : "disabled")
                        + QStringLiteral(" but its command ") + nameOf(command) + QStringLiteral(" is not");
            // A tool bar shows its buttons by their commands, and hides those
            // it has no room for: only a bound button's own visibility counts.
            const bool onToolBar = qobject_cast<QToolBar*>(b->parentWidget());
            if (!onToolBar && commands::followsVisibility(b) && b->isHidden() == command->isVisible())
                faults << where + b->objectName() + QStringLiteral(" is ") + (b->isHidden() ? "hidden" : "shown")
                        + QStringLiteral(" but its command ") + nameOf(command) + QStringLiteral(" is not");
        }
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (windowOf(menu, windows) != window || menu->menuAction()->isEnabled())
                continue;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled())
                    faults << where + nameOf(a) + QStringLiteral(" is enabled in the shut menu ") + nameOf(menu)
                            + QStringLiteral(": its other doors stay open");
        }
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace korvan::test
