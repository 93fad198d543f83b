// The door check's look at every handler a program's controls run, and its
// use of the mouse on them (doorparts.h).
#include "support/doorparts.h"

#include "shared/forms/commanddoors.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QAbstractSlider>
#include <QItemSelectionModel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidgetAction>

#include <functional>
#include <memory>

namespace korvan::test::doorparts {

namespace {

// --- Qt's own connections ----------------------------------------------------
//
// A control's handlers are counted against the same kind of control built
// here as Qt builds it: what Qt connects to its own signals (an editable
// combo box to its line edit, a view to its selection model, a scroll area
// to its bars, a menu to its items) is no handler of the program's.

// The nearest class of o's that Qt declares: the one a reference is made
// of, and whose signals are judged (a form's own signals are its wiring, and
// what emits them is judged where it is).
const QMetaObject* qtClass(const QObject* o)
{
    const QMetaObject* m = o->metaObject();
    while (m && m->className()[0] != 'Q')
        m = m->superClass();
    return m;
}

bool hasModel(const QObject* o)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(o);
    return view && view->model();
}

// What decides Qt's own connections beyond the class.
QString stateKey(const QObject* o)
{
    QString key = QString::fromLatin1(qtClass(o)->className());
    if (const auto* box = qobject_cast<const QComboBox*>(o); box && box->isEditable())
        key += QStringLiteral(":editable");
    if (hasModel(o))
        key += QStringLiteral(":model");
    if (qobject_cast<const QMdiSubWindow*>(o) && qobject_cast<const QMdiArea*>(o->parent() ? o->parent()->parent() : nullptr))
        key += QStringLiteral(":inarea");
    // A main window tells its tool bars of its icon size and button style;
    // a tool bar tells each of its buttons, and its separators of its
    // orientation.
    if (const auto* main = qobject_cast<const QMainWindow*>(o))
        key += QStringLiteral(":bars%1").arg(main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly).size());
    if (const auto* bar = qobject_cast<const QToolBar*>(o)) {
        int buttons = 0;
        int separators = 0;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                ++separators;
            else if (!qobject_cast<QWidgetAction*>(a))
                ++buttons;
        }
        key += QStringLiteral(":buttons%1:separators%2").arg(buttons).arg(separators);
    }
    return key;
}

class References {
public:
    References() { m_holder.setObjectName(QStringLiteral("doorcheckreferences")); }

    // The object that stands for o as Qt builds it: the matching child of
    // its parent's reference (a combo box's line edit, a view's bars), else
    // a new object of its class. nullptr where the check knows no such
    // class.
    const QObject* of(const QObject* o)
    {
        if (const auto it = m_byObject.constFind(o); it != m_byObject.constEnd())
            return it.value();
        const QObject* ref = nullptr;
        // A tool bar is made with its buttons (fresh), wherever it stands.
        if (const QObject* parent = o->parent(); parent && !qobject_cast<const QToolBar*>(o)) {
            if (const QObject* parentRef = of(parent))
                ref = matchingChild(parentRef, parent, o);
        }
        if (!ref)
            ref = fresh(o);
        m_byObject.insert(o, ref);
        return ref;
    }

private:
    // The child of parentRef that stands where o stands among parent's
    // children: the same class, the same place among those of its class.
    static const QObject* matchingChild(const QObject* parentRef, const QObject* parent, const QObject* o)
    {
        const QMetaObject* cls = o->metaObject();
        if (cls != qtClass(o))
            return nullptr;  // a class of the program's own: never Qt's child
        int place = 0;
        for (const QObject* c : parent->children()) {
            if (c == o)
                break;
            if (c->metaObject() == cls)
                ++place;
        }
        for (const QObject* c : parentRef->children())
            if (c->metaObject() == cls && place-- == 0)
                return c;
        return nullptr;
    }

    const QObject* fresh(const QObject* o)
    {
        const QString key = stateKey(o);
        if (const auto it = m_byKey.constFind(key); it != m_byKey.constEnd())
            return it.value();
        QObject* made = make(o);
        m_byKey.insert(key, made);
        return made;
    }

    QObject* make(const QObject* o)
    {
        const QString cls = QString::fromLatin1(qtClass(o)->className());
        QWidget* w = nullptr;
        if (cls == QLatin1String("QComboBox")) {
            auto* box = new QComboBox(&m_holder);
            box->setEditable(static_cast<const QComboBox*>(o)->isEditable());
            w = box;
        } else if (cls == QLatin1String("QMdiSubWindow")) {
            auto* sub = new QMdiSubWindow;
            if (stateKey(o).endsWith(QLatin1String(":inarea"))) {
                auto* area = new QMdiArea(&m_holder);
                area->addSubWindow(sub);
            } else {
                sub->setParent(&m_holder);
            }
            return sub;
        } else if (cls == QLatin1String("QMainWindow")) {
            auto* main = new QMainWindow(&m_holder);
            const qsizetype bars =
                static_cast<const QMainWindow*>(o)->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly).size();
            for (qsizetype i = 0; i < bars; ++i)
                main->addToolBar(new QToolBar(main));
            return main;
        } else if (cls == QLatin1String("QToolBar")) {
            auto* bar = new QToolBar(&m_holder);
            for (QAction* a : static_cast<const QToolBar*>(o)->actions()) {
                if (a->isSeparator())
                    bar->addSeparator();
                else if (!qobject_cast<QWidgetAction*>(a))
                    bar->addAction(new QAction(bar));
            }
            return bar;
        } else if (cls == QLatin1String("QItemSelectionModel")) {
            // A view's own: made with the view's model.
            auto* view = new QTableView(&m_holder);
            view->setModel(new QStandardItemModel(1, 1, view));
            return view->selectionModel();
        } else {
            w = makeWidget(cls);
            if (!w) {
                QObject* plain = makeObject(cls);
                if (plain)
                    plain->setParent(&m_holder);
                return plain;
            }
            w->setParent(&m_holder);
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && hasModel(o) && !view->model())
            view->setModel(new QStandardItemModel(1, 1, view));
        return w;
    }

    static QWidget* makeWidget(const QString& cls)
    {
        static const QHash<QString, std::function<QWidget*()>> widgets = {
            {QStringLiteral("QWidget"), [] { return new QWidget; }},
            {QStringLiteral("QFrame"), [] { return new QFrame; }},
            {QStringLiteral("QLabel"), [] { return new QLabel; }},
            {QStringLiteral("QMainWindow"), [] { return new QMainWindow; }},
            {QStringLiteral("QDialog"), [] { return new QDialog; }},
            {QStringLiteral("QGroupBox"), [] { return new QGroupBox; }},
            {QStringLiteral("QLineEdit"), [] { return new QLineEdit; }},
            {QStringLiteral("QTextEdit"), [] { return new QTextEdit; }},
            {QStringLiteral("QPlainTextEdit"), [] { return new QPlainTextEdit; }},
            {QStringLiteral("QSpinBox"), [] { return new QSpinBox; }},
            {QStringLiteral("QListWidget"), [] { return new QListWidget; }},
            {QStringLiteral("QListView"), [] { return new QListView; }},
            {QStringLiteral("QTableWidget"), [] { return new QTableWidget; }},
            {QStringLiteral("QTableView"), [] { return new QTableView; }},
            {QStringLiteral("QTreeWidget"), [] { return new QTreeWidget; }},
            {QStringLiteral("QTreeView"), [] { return new QTreeView; }},
            {QStringLiteral("QHeaderView"), [] { return new QHeaderView(Qt::Horizontal); }},
            {QStringLiteral("QTabWidget"), [] { return new QTabWidget; }},
            {QStringLiteral("QTabBar"), [] { return new QTabBar; }},
            {QStringLiteral("QStackedWidget"), [] { return new QStackedWidget; }},
            {QStringLiteral("QSplitter"), [] { return new QSplitter; }},
            {QStringLiteral("QScrollArea"), [] { return new QScrollArea; }},
            {QStringLiteral("QScrollBar"), [] { return new QScrollBar; }},
            {QStringLiteral("QMdiArea"), [] { return new QMdiArea; }},
            {QStringLiteral("QMenu"), [] { return new QMenu; }},
            {QStringLiteral("QMenuBar"), [] { return new QMenuBar; }},
            {QStringLiteral("QToolBar"), [] { return new QToolBar; }},
            {QStringLiteral("QStatusBar"), [] { return new QStatusBar; }},
            {QStringLiteral("QDockWidget"), [] { return new QDockWidget; }},
            {QStringLiteral("QProgressBar"), [] { return new QProgressBar; }},
            {QStringLiteral("QPushButton"), [] { return new QPushButton; }},
            {QStringLiteral("QToolButton"), [] { return new QToolButton; }},
            {QStringLiteral("QCheckBox"), [] { return new QCheckBox; }},
            {QStringLiteral("QRadioButton"), [] { return new QRadioButton; }},
        };
        const auto it = widgets.constFind(cls);
        return it == widgets.constEnd() ? nullptr : it.value()();
    }

    static QObject* makeObject(const QString& cls)
    {
        if (cls == QLatin1String("QTimer"))
            return new QTimer;
        if (cls == QLatin1String("QButtonGroup"))
            return new QButtonGroup;
        if (cls == QLatin1String("QActionGroup"))
            return new QActionGroup(nullptr);
        return nullptr;
    }

    QWidget m_holder;
    QHash<const QObject*, const QObject*> m_byObject;
    QHash<QString, const QObject*> m_byKey;
};

// How many connections a signal of o has: QObject::receivers, reached
// through a class of its own.
struct Receivers : QObject {
    static int of(const QObject* o, const QMetaMethod& signal)
    {
        const QByteArray name = QByteArray("2") + signal.methodSignature();
        int (QObject::*count)(const char*) const = &Receivers::receivers;
        return (o->*count)(name.constData());
    }
};

// The signals judged elsewhere, with faults of their own: a button's
// click, press, release and toggle and its group's (the buttons' check),
// a menu's, menu bar's and tool bar's item chosen (the holders' check).
bool judgedElsewhere(const QObject* o, const QMetaMethod& signal)
{
    const QByteArray name = signal.name();
    if (qobject_cast<const QAbstractButton*>(o))
        return name == "clicked" || name == "pressed" || name == "released" || name == "toggled"
            || name == "triggered";
    if (qobject_cast<const QButtonGroup*>(o))
        return true;
    if (qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o))
        return name == "triggered";
    if (qobject_cast<const QToolBar*>(o))
        return name == "actionTriggered";
    return false;
}

// A model tells its views what changed; a handler of its signals follows
// data, whoever changed it (the program itself mostly), and no control's
// use: a user's change of a line comes through the view's own signals.
// Qt's own helpers of a control (a combo box's pop-up list, a scroll
// area's bars' holders) are judged as parts of the control they serve.
bool judged(const QObject* o)
{
    if (qobject_cast<const QAbstractItemModel*>(o) || qobject_cast<const QAction*>(o)
        || qobject_cast<const QShortcut*>(o))
        return false;
    return o->isWidgetType() || qobject_cast<const QTimer*>(o) || qobject_cast<const QItemSelectionModel*>(o)
        || qobject_cast<const QActionGroup*>(o);
}

// A control by its name, where it has none by the nearest named control
// that holds it.
QString pathName(const QObject* o, const QWidget* window)
{
    QString name = controlName(o);
    if (ownName(o))
        return name;
    for (const QObject* p = o->parent(); p && p != window; p = p->parent())
        if (ownName(p))
            return p->objectName() + QLatin1Char('/') + name;
    return name;
}

// Whether o lies inside a pop-up Qt makes for a control (a combo box's
// list, made when it first opens): Qt's wiring of its own parts. A menu is
// the program's.
bool insideQtsPopup(const QObject* o, const QWidget* window)
{
    for (const QObject* p = o->parent(); p && p != window; p = p->parent()) {
        const auto* w = qobject_cast<const QWidget*>(p);
        if (w && w->windowType() == Qt::Popup && !qobject_cast<const QMenu*>(w))
            return true;
    }
    return false;
}

QString signalText(const QMetaMethod& m)
{
    return QString::fromLatin1(m.methodSignature());
}

// --- The actions' handlers ---------------------------------------------------

// The connections Qt makes to an action's signals where it shows the
// action: counted on an action shown in the same kinds of places, built
// here.
class ActionReferences {
public:
    const QAction* like(const QAction* a)
    {
        QStringList kinds;
        for (const QObject* o : a->associatedObjects())
            if (o->isWidgetType())
                kinds << QString::fromLatin1(qtClass(o)->className());
        if (a->actionGroup())
            kinds << QStringLiteral("group");
        if (a->menu())
            kinds << QStringLiteral("entry");
        kinds.sort();
        const QString key = kinds.join(QLatin1Char(','));
        if (const auto it = m_byKey.constFind(key); it != m_byKey.constEnd())
            return it.value();
        QAction* ref = nullptr;
        if (kinds.contains(QStringLiteral("entry"))) {
            auto* menu = new QMenu(&m_holder);
            ref = menu->menuAction();
        } else {
            ref = new QAction(&m_holder);
        }
        for (const QString& kind : kinds) {
            QWidget* shows = nullptr;
            if (kind == QLatin1String("QMenu"))
                shows = new QMenu(&m_holder);
            else if (kind == QLatin1String("QMenuBar"))
                shows = new QMenuBar(&m_holder);
            else if (kind == QLatin1String("QToolBar"))
                shows = new QToolBar(&m_holder);
            else if (kind == QLatin1String("QToolButton")) {
                auto* tool = new QToolButton(&m_holder);
                tool->setDefaultAction(ref);
                continue;
            } else if (kind == QLatin1String("group")) {
                auto* group = new QActionGroup(&m_holder);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
                group->addAction(ref);
                continue;
            } else if (kind != QLatin1String("entry")) {
                shows = new QWidget(&m_holder);
            }
            if (shows)
                shows->addAction(ref);
        }
        m_byKey.insert(key, ref);
        return ref;
    }

private:
    QWidget m_holder;
    QHash<QString, const QAction*> m_byKey;
};

} // namespace

QStringList handlerFaults(QWidget* window, const QList<QWidget*>& windows)
{
    QStringList faults;
    References references;
    ActionReferences actionReferences;
    const QString where = windowName(window) + QLatin1Char('/');
    const int objectSignals = QObject::staticMetaObject.methodCount();
    QList<QObject*> objects{window};
    for (QObject* o : window->findChildren<QObject*>())
        if (windowOf(o, windows) == window && !insideQtsPopup(o, window))
            objects.append(o);
    for (QObject* o : objects) {
        if (auto* a = qobject_cast<QAction*>(o)) {
            // A command's handlers are connected through onRun and
            // onChange; any other is a second handler of its own.
            if (!commands::isCommand(a) || qtsOwnAction(a, actionOwners(a)))
                continue;
            const QAction* ref = actionReferences.like(a);
            for (const QMetaMethod& m :
                {QMetaMethod::fromSignal(&QAction::triggered), QMetaMethod::fromSignal(&QAction::toggled)}) {
                const int own = Receivers::of(a, m) - Receivers::of(ref, m) - commands::connectionsMade(a, m);
                if (own > 0)
                    faults << where + controlName(a) + QStringLiteral(" runs a handler on ") + signalText(m)
                            + QStringLiteral(" that is not connected through the one place every command runs "
                                             "through (korvan::commands::onRun or onChange)");
            }
            continue;
        }
        if (!judged(o))
            continue;
        const QMetaObject* cls = qtClass(o);
        const QObject* ref = references.of(o);
        if (!cls || !ref)
            continue;
        for (int i = objectSignals; i < cls->methodCount(); ++i) {
            const QMetaMethod m = cls->method(i);
            if (m.methodType() != QMetaMethod::Signal || judgedElsewhere(o, m))
                continue;
            const int refIndex = ref->metaObject()->indexOfSignal(m.methodSignature().constData());
            const int qts = refIndex < 0 ? 0 : Receivers::of(ref, ref->metaObject()->method(refIndex));
            const int own = Receivers::of(o, m) - qts - commands::connectionsMade(o, m);
            if (own > 0)
                faults << where + pathName(o, window) + QStringLiteral(" runs a handler of its own on ")
                        + signalText(m)
                        + QStringLiteral(": make it a door of a command (korvan::commands), or connect it with "
                                         "the reason it runs none (connectNoCommand)");
        }
    }
    return faults;
}

QStringList applicationKeyFaults(const QList<QWidget*>& windows)
{
    QStringList faults;
    const auto inProgram = [&windows](const QObject* o) { return windowOf(o, windows) != nullptr; };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (inProgram(top))
            continue;
        QList<QAction*> actions = top->findChildren<QAction*>();
        for (QWidget* w : top->findChildren<QWidget*>() + QList<QWidget*>{top})
            for (QAction* a : w->actions())
                if (!actions.contains(a))
                    actions.append(a);
        const QString where = windowName(top) + QLatin1Char('/');
        for (QAction* a : actions) {
            if (a->shortcut().isEmpty() || a->shortcutContext() != Qt::ApplicationShortcut || inProgram(a)
                || qtsOwnAction(a, actionOwners(a)))
                continue;
            faults << where + controlName(a) + QStringLiteral(" (")
                    + a->shortcut().toString(QKeySequence::PortableText)
                    + QStringLiteral(") is a key of the whole program on a window that is none of its windows: make "
                                     "it the key of a command of one of them");
        }
        for (QShortcut* key : top->findChildren<QShortcut*>())
            if (key->context() == Qt::ApplicationShortcut && !inProgram(key))
                faults << where + controlName(key) + QStringLiteral(" (")
                        + key->key().toString(QKeySequence::PortableText)
                        + QStringLiteral(") is a key of the whole program on a window that is none of its windows");
    }
    return faults;
}

namespace {

// --- The mouse ---------------------------------------------------------------

// Closes what a use of the mouse opened (a pop-up, a box a handler ran with
// exec()) while its handler waits for it, and names each item of a pop-up
// made apart from the commands.
class OpenedCloser : public QObject {
public:
    OpenedCloser()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { closeOpened(); });
        m_timer.start();
    }
    void closeOpened()
    {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            if (auto* menu = qobject_cast<QMenu*>(popup); menu && !qtsOwnName(menu))
                for (QAction* a : menu->actions())
                    if (!a->isSeparator() && !a->menu() && !commands::isCommand(a)
                        && !qtsOwnAction(a, actionOwners(a)))
                        m_apart << plainCaption(a->text());
            popup->close();
            if (QApplication::activePopupWidget() == popup)
                break;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }
    QStringList takeApart()
    {
        QStringList out = m_apart;
        m_apart.clear();
        return out;
    }

private:
    QTimer m_timer;
    QStringList m_apart;
};

// While it lives, a use of the mouse on one control stays there: what the
// control leaves does not go on to the controls that hold it (each of them
// is a target of its own; on the way up a right click would open the
// window's pop-up again at every control).
class StaysAt : public QObject {
public:
    explicit StaysAt(const QWidget* at) : m_at(at) { qApp->installEventFilter(this); }
    ~StaysAt() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        const auto* w = qobject_cast<const QWidget*>(watched);
        return m_at && w && w != m_at && w->isAncestorOf(m_at);
    }

private:
    QPointer<const QWidget> m_at;
};

struct MouseUse {
    const char* name;
    std::function<void(QWidget* at, const QPoint& pos)> use;
};

void send(QWidget* at, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& pos)
{
    if (!at)
        return;
    QMouseEvent e(type, QPointF(pos), QPointF(at->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(at, &e);
}

const QList<MouseUse>& mouseUses()
{
    static const QList<MouseUse> uses = {
        {"a click",
            [](QWidget* at, const QPoint& pos) {
                const QPointer<QWidget> guard(at);
                send(at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pos);
                send(guard, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pos);
            }},
        {"a double click",
            [](QWidget* at, const QPoint& pos) {
                const QPointer<QWidget> guard(at);
                send(at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pos);
                send(guard, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pos);
                send(guard, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pos);
                send(guard, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pos);
            }},
        {"a right click",
            [](QWidget* at, const QPoint& pos) {
                const QPointer<QWidget> guard(at);
                send(at, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, pos);
                send(guard, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, pos);
                if (!guard)
                    return;
                // A control of Qt's own class that the program gave no pop-up
                // opens none of Qt's own either (a bar's scroll menu, a
                // field's edit menu): event filters see the right click all
                // the same, and what the control leaves goes on to its parents.
                const bool qts = !ownClass(at) && at->contextMenuPolicy() == Qt::DefaultContextMenu
                    && !commands::popupOf(at) && !(at->parentWidget() && commands::popupOf(at->parentWidget()));
                if (qts)
                    at->setContextMenuPolicy(Qt::PreventContextMenu);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, at->mapToGlobal(pos));
                QCoreApplication::sendEvent(at, &menu);
                if (qts && guard)
                    at->setContextMenuPolicy(Qt::DefaultContextMenu);
            }},
    };
    return uses;
}

// What a use of the mouse moves of a window's controls, kept before the
// probe and put back after each use (the handlers of the controls run
// nothing meanwhile: the commands are held): a check mark, a command's
// state, a line or cell made current or selected, a combo box's item, a
// tab, a page, a bar's place, the sub-window in front, the keyboard.
class ControlStates {
public:
    explicit ControlStates(const QList<QWidget*>& widgets) : m_focus(QApplication::focusWidget())
    {
        for (QWidget* w : widgets) {
            // The order of its controls (a tool bar pressed, a sub-window
            // brought forward moves to the end): the program finds its
            // commands in it.
            QList<QPointer<QWidget>> order;
            for (QObject* child : w->children())
                if (child->isWidgetType())
                    order.append(static_cast<QWidget*>(child));
            if (order.size() > 1)
                m_orders.append({w, order});
            for (QAction* a : w->actions())
                if (a->isCheckable())
                    m_actions.append({a, a->isChecked()});
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
                m_buttons.append({b, b->isChecked()});
            else if (auto* box = qobject_cast<QComboBox*>(w))
                m_combos.append({box, box->currentIndex()});
            else if (auto* tabs = qobject_cast<QTabBar*>(w))
                m_tabs.append({tabs, tabs->currentIndex()});
            else if (auto* stack = qobject_cast<QStackedWidget*>(w))
                m_stacks.append({stack, stack->currentIndex()});
            else if (auto* bar = qobject_cast<QAbstractSlider*>(w))
                m_sliders.append({bar, bar->value()});
            else if (auto* area = qobject_cast<QMdiArea*>(w))
                m_areas.append({area, area->activeSubWindow()});
            else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->selectionModel())
                m_views.append({view, QPersistentModelIndex(view->currentIndex()), view->selectionModel()->selection()});
            else if (auto* text = qobject_cast<QTextEdit*>(w))
                m_texts.append({text, text->textCursor().anchor(), text->textCursor().position()});
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
                m_plains.append({plain, plain->textCursor().anchor(), plain->textCursor().position()});
            else if (auto* line = qobject_cast<QLineEdit*>(w))
                m_lines.append({line, line->selectionStart(), line->cursorPosition(), line->selectionLength()});
        }
    }

    void restore()
    {
        for (const auto& [a, checked] : std::as_const(m_actions))
            if (a && a->isChecked() != checked)
                a->setChecked(checked);
        for (const auto& [b, checked] : std::as_const(m_buttons))
            if (b && b->isChecked() != checked)
                b->setChecked(checked);
        for (const auto& [box, index] : std::as_const(m_combos))
            if (box && box->currentIndex() != index)
                box->setCurrentIndex(index);
        for (const auto& [tabs, index] : std::as_const(m_tabs))
            if (tabs && tabs->currentIndex() != index)
                tabs->setCurrentIndex(index);
        for (const auto& [stack, index] : std::as_const(m_stacks))
            if (stack && stack->currentIndex() != index)
                stack->setCurrentIndex(index);
        for (const auto& [bar, value] : std::as_const(m_sliders))
            if (bar && bar->value() != value)
                bar->setValue(value);
        for (const auto& [area, front] : std::as_const(m_areas))
            if (area && front && area->activeSubWindow() != front)
                area->setActiveSubWindow(front);
        for (const View& v : std::as_const(m_views)) {
            if (!v.view || !v.view->selectionModel())
                continue;
            QItemSelectionModel* model = v.view->selectionModel();
            if (model->currentIndex() != v.current)
                model->setCurrentIndex(v.current, QItemSelectionModel::NoUpdate);
            if (model->selection() != v.selection)
                model->select(v.selection, QItemSelectionModel::ClearAndSelect);
        }
        // The text cursor and its selection: a double click selects a word.
        for (const TextPlace& t : std::as_const(m_texts))
            if (t.edit && (t.edit->textCursor().anchor() != t.anchor || t.edit->textCursor().position() != t.position))
                t.edit->setTextCursor(cursorAt(t.edit->document(), t.anchor, t.position));
        for (const PlainPlace& t : std::as_const(m_plains))
            if (t.edit && (t.edit->textCursor().anchor() != t.anchor || t.edit->textCursor().position() != t.position))
                t.edit->setTextCursor(cursorAt(t.edit->document(), t.anchor, t.position));
        for (const LinePlace& l : std::as_const(m_lines)) {
            if (!l.edit || (l.edit->selectionStart() == l.start && l.edit->cursorPosition() == l.cursor
                               && l.edit->selectionLength() == l.length))
                continue;
            l.edit->deselect();
            if (l.length > 0)
                l.edit->setSelection(l.cursor == l.start ? l.start + l.length : l.start,
                    l.cursor == l.start ? -l.length : l.length);
            else
                l.edit->setCursorPosition(l.cursor);
        }
        if (m_focus && QApplication::focusWidget() != m_focus)
            m_focus->setFocus(Qt::OtherFocusReason);
        for (const auto& [parent, order] : std::as_const(m_orders)) {
            if (!parent)
                continue;
            QList<QPointer<QWidget>> now;
            for (QObject* child : parent->children())
                if (child->isWidgetType())
                    now.append(static_cast<QWidget*>(child));
            if (now == order)
                continue;
            // Each before the one that followed it, from the last on (a
            // window among them keeps its place: the others go round it).
            for (qsizetype i = order.size() - 2; i >= 0; --i)
                if (order.at(i) && order.at(i + 1) && !order.at(i)->isWindow())
                    order.at(i)->stackUnder(order.at(i + 1));
        }
    }

private:
    struct View {
        QPointer<QAbstractItemView> view;
        QPersistentModelIndex current;
        QItemSelection selection;
    };
    struct TextPlace {
        QPointer<QTextEdit> edit;
        int anchor = 0;
        int position = 0;
    };
    struct PlainPlace {
        QPointer<QPlainTextEdit> edit;
        int anchor = 0;
        int position = 0;
    };
    struct LinePlace {
        QPointer<QLineEdit> edit;
        int start = -1;
        int cursor = 0;
        int length = 0;
    };
    static QTextCursor cursorAt(QTextDocument* document, int anchor, int position)
    {
        QTextCursor c(document);
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        return c;
    }
    QList<QPair<QPointer<QWidget>, QList<QPointer<QWidget>>>> m_orders;
    QList<TextPlace> m_texts;
    QList<PlainPlace> m_plains;
    QList<LinePlace> m_lines;
    QList<QPair<QPointer<QAction>, bool>> m_actions;
    QList<QPair<QPointer<QAbstractButton>, bool>> m_buttons;
    QList<QPair<QPointer<QComboBox>, int>> m_combos;
    QList<QPair<QPointer<QTabBar>, int>> m_tabs;
    QList<QPair<QPointer<QStackedWidget>, int>> m_stacks;
    QList<QPair<QPointer<QAbstractSlider>, int>> m_sliders;
    QList<QPair<QPointer<QMdiArea>, QPointer<QMdiSubWindow>>> m_areas;
    QList<View> m_views;
    QPointer<QWidget> m_focus;
};

} // namespace

struct HeldRuns::Data {
    struct Run {
        QString command;
        const QAction* action = nullptr;
        QPointer<const QObject> door;
    };
    commands::Hold hold;
    commands::RefusedRunHook before;
    QList<Run> runs;
};

HeldRuns::HeldRuns() : d(std::make_unique<Data>())
{
    d->before = commands::setRefusedRunHook([data = d.get()](const commands::RefusedRun& run) {
        data->runs.append({run.command ? run.command->objectName() : QString(), run.command, run.door});
    });
}

HeldRuns::~HeldRuns()
{
    commands::setRefusedRunHook(d->before);
}

QStringList HeldRuns::takePastDoorsOf(const QWidget* target)
{
    QStringList out;
    for (const Data::Run& run : std::as_const(d->runs)) {
        bool door = false;
        for (const QObject* p = target; p && !door; p = p->parent())
            door = (run.door && run.door == p) || commands::commandOf(p) == run.action
                || (run.action && run.action->associatedObjects().contains(const_cast<QObject*>(p)));
        if (!door && !out.contains(run.command))
            out << run.command;
    }
    d->runs.clear();
    return out;
}

QStringList mouseFaults(QWidget* window, const QList<QWidget*>& windows)
{
    QStringList faults;
    // Every control: one of the program's own classes may handle the mouse
    // itself, and an event filter (the program's, or one over the whole
    // application) may hang on any.
    const QList<QWidget*> widgets = widgetsOf(window, windows);
    QList<QPointer<QWidget>> targets{window};
    for (QWidget* w : widgets)
        if (w != window && w->isEnabled() && w->isVisibleTo(window) && w->window() == window->window())
            targets.append(w);
    HeldRuns runs;
    ControlStates states(widgets);
    OpenedCloser closer;
    QSet<QString> seen;
    for (const QPointer<QWidget>& target : targets) {
        if (!target)
            continue;
        QWidget* at = target;
        // A view's lines take the mouse on its viewport; a double click
        // there opens no editor meanwhile (Qt's own use of it).
        auto* view = qobject_cast<QAbstractItemView*>(target.data());
        const QAbstractItemView::EditTriggers triggers = view ? view->editTriggers() : QAbstractItemView::NoEditTriggers;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target.data()))
            at = area->viewport();
        if (view)
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (const MouseUse& use : mouseUses()) {
            if (!target || !at)
                break;
            {
                const StaysAt stays(at);
                use.use(at, at->rect().center());
            }
            closer.closeOpened();
            states.restore();
            for (const QString& command : runs.takePastDoorsOf(target)) {
                const QString who = target == window ? windowName(window)
                                                     : windowName(window) + QLatin1Char('/') + pathName(target, window);
                const QString line = who + QStringLiteral(": ") + QString::fromLatin1(use.name)
                    + QStringLiteral(" ran the command ") + command
                    + QStringLiteral(", of which it is no door: make the handler a door of the command "
                                     "(korvan::commands), or let it run none");
                const QString key = windowName(window) + QString::fromLatin1(use.name) + command;
                if (!seen.contains(key)) {
                    seen.insert(key);
                    faults << line;
                }
            }
            for (const QString& item : closer.takeApart())
                faults << windowName(window) + QLatin1Char('/') + (target ? pathName(target, window) : QString())
                        + QStringLiteral(": ") + QString::fromLatin1(use.name)
                        + QStringLiteral(" opened a pop-up with the item \"") + item
                        + QStringLiteral("\", made apart from the commands");
        }
        if (view && target)
            view->setEditTriggers(triggers);
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace korvan::test::doorparts
