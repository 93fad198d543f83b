#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

#include <algorithm>

namespace korvan::commands {

namespace {

// The dynamic properties that tie a bound button to its command.
constexpr const char* kCommand = "korvanCommand";
constexpr const char* kFollowsVisible = "korvanFollowsVisible";
// The mark of a control whose enabled state follows its command's (a
// button, a tool button, a combo box).
constexpr const char* kFollowsCommand = "korvanFollowsCommand";
// The mark of an action made here as a command.
constexpr const char* kIsCommand = "korvanIsCommand";
// The mark of a window whose typed characters run a command.
constexpr const char* kTypingKeys = "korvanTypingKeys";
// The group through which a menu shuts its items.
constexpr const char* kGate = "korvanGate";
// A command's verdict on the run going on: whether its handlers may run.
constexpr const char* kRunOpen = "korvanRunOpen";
// The connections made here, by signal (a map of signature to count), and
// the reasons of those that run no command (signature to list).
constexpr const char* kConnections = "korvanConnections";
constexpr const char* kReasons = "korvanNoCommandReasons";
// The pop-up a right click on a control opens.
constexpr const char* kPopup = "korvanPopup";

// How many Holds live.
int g_holds = 0;

RefusedRunHook& refusedRunHook()
{
    static RefusedRunHook hook;
    return hook;
}

// The door made here whose use is running its command now.
QPointer<const QObject>& currentDoor()
{
    static QPointer<const QObject> door;
    return door;
}

template <typename Signal>
void note(const QObject* sender, Signal signal)
{
    detail::noteConnection(sender, QMetaMethod::fromSignal(signal));
}

// The widget that gets a control's mouse events: a scroll area's viewport.
QWidget* mouseTarget(QWidget* control)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        return area->viewport();
    return control;
}

// A run of command through door, a door made here: the gate learns which
// door ran it. A disabled command's trigger runs nothing.
void runThrough(const QObject* door, QAction* command)
{
    const QPointer<const QObject> before = currentDoor();
    currentDoor() = door;
    command->trigger();
    currentDoor() = before;
}

// The first thing every run of a command does: its verdict, taken once for
// all of its handlers (a handler that disables its own command does not
// refuse the handlers after it), told to the hook when it refuses.
void gateRuns(QAction* a)
{
    QObject::connect(a, &QAction::triggered, a, [a] {
        const bool held = g_holds > 0;
        const bool open = !held && a->isEnabled();
        a->setProperty(kRunOpen, open);
        const QObject* door = currentDoor();
        // What the handlers run is no use of the door any more.
        currentDoor() = nullptr;
        if (!open && refusedRunHook())
            refusedRunHook()({a, held, door});
    });
    detail::noteConnection(a, QMetaMethod::fromSignal(&QAction::triggered));
}

// A tool button shows its text with mnemonics: "&" stands for itself.
QString buttonText(const QString& hint)
{
    return QString(hint).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The menu's items follow its entry: a disabled or hidden entry disables
// them; an enabled one gives each back its own state.
QMenu* gate(QMenu* menu)
{
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    group->setEnabled(menu->menuAction()->isEnabled());
    QObject::connect(menu->menuAction(), &QAction::enabledChanged, group, &QActionGroup::setEnabled);
    note(menu->menuAction(), &QAction::enabledChanged);
    menu->setProperty(kGate, QVariant::fromValue(static_cast<QObject*>(group)));
    return menu;
}

QActionGroup* gateOf(const QMenu* menu)
{
    return qobject_cast<QActionGroup*>(menu->property(kGate).value<QObject*>());
}

QAction* named(QAction* a, const QString& name)
{
    a->setObjectName(name);
    if (!a->property(kIsCommand).toBool()) {
        a->setProperty(kIsCommand, true);
        gateRuns(a);
    }
    return a;
}


// Hidden by the program (not only because its parent is not shown yet).
[[nodiscard]] bool explicitlyHidden(const QWidget* w)
{
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// Ties a button to its command both ways: the button shows the command's
// state, and a write to the button itself (setEnabled, and for a bound
// button that follows visibility setVisible) is a write to the command, so
// no door ever keeps a state of its own. A tool button is kept up to date by
// Qt through its default action; a bound button by follow().
class Door : public QObject {
public:
    Door(QWidget* button, QAction* command, bool bound, bool followVisible)
        : QObject(button), m_button(button), m_command(command), m_bound(bound), m_followVisible(followVisible)
    {
        button->setProperty(kFollowsCommand, true);
        if (m_bound) {
            connect(command, &QAction::changed, this, &Door::follow);
            note(command, &QAction::changed);
        }
        follow();
        button->installEventFilter(this);
    }

    void follow()
    {
        m_following = true;
        if (m_bound) {
            m_button->setEnabled(m_command->isEnabled());
            if (m_followVisible)
                m_button->setVisible(m_command->isVisible());
        } else {
            m_button->setEnabled(m_command->isEnabled());
        }
        m_following = false;
        m_ownEnabled = ownEnabled();
        m_ownShown = !m_button->isHidden();
    }

protected:
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || m_following)
            return false;
        bool wrote = false;
        if (event->type() == QEvent::EnabledChange) {
            // Only the button's own state counts: a parent that is disabled
            // or enabled changes nothing of the command.
            const bool own = ownEnabled();
            if (own != m_ownEnabled) {
                m_ownEnabled = own;
                if (own != m_command->isEnabled()) {
                    m_command->setEnabled(own);
                    wrote = true;
                }
            }
        } else if (m_followVisible && m_bound
            && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
            const bool own = !m_button->isHidden();
            if (own != m_ownShown) {
                m_ownShown = own;
                if (own != m_command->isVisible()) {
                    m_command->setVisible(own);
                    wrote = true;
                }
            }
        }
        // The command may not take the write as it was made (a shut menu
        // holds it disabled): the button shows what the command is.
        if (wrote)
            QMetaObject::invokeMethod(this, &Door::follow, Qt::QueuedConnection);
        return false;
    }

private:
    [[nodiscard]] bool ownEnabled() const { return !m_button->testAttribute(Qt::WA_ForceDisabled); }

    QWidget* m_button;
    QAction* m_command;
    bool m_bound;
    bool m_followVisible;
    bool m_following = false;
    bool m_ownEnabled = true;
    bool m_ownShown = true;
};

// The characters typed in a window, seen before its controls get them.
class TypingDoor : public QObject {
public:
    TypingDoor(QWidget* window, QAction* command) : QObject(window), m_window(window), m_command(command) {}

protected:
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != m_window)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->text().isEmpty() || !key->text().at(0).isPrint()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // A key the control leaves goes on to its parents: it runs the
        // command once.
        if (event == m_last && m_lastTarget && m_lastTarget != w && w->isAncestorOf(m_lastTarget))
            return false;
        m_last = event;
        m_lastTarget = w;
        if (m_command && m_command->isEnabled())
            runThrough(m_window, m_command);
        return false;
    }

private:
    QWidget* m_window;
    QPointer<QAction> m_command;
    const QEvent* m_last = nullptr;
    QPointer<QWidget> m_lastTarget;
};

// Space on a list's current line: the keyboard's click on it.
class SpaceClick : public QObject {
public:
    SpaceClick(QAbstractItemView* list, std::function<bool()> click) : QObject(list), m_click(std::move(click)) {}

protected:
    [[nodiscard]] bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || g_holds > 0)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && m_click();
    }

private:
    std::function<bool()> m_click;
};

// A key that moves a list to another line: a click on the line reached.
class MoveClick : public QObject {
public:
    MoveClick(QAbstractItemView* list, std::function<void()> moved)
        : QObject(list), m_list(list), m_moved(std::move(moved))
    {
    }

protected:
    [[nodiscard]] bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || m_inside || g_holds > 0)
            return false;
        const QModelIndex before = m_list->currentIndex();
        // The list's own handling first (a key it ignores still goes on to
        // its parents: the event stays as the list left it).
        m_inside = true;
        static_cast<QObject*>(m_list)->event(event);
        m_inside = false;
        if (m_list->currentIndex() != before)
            m_moved();
        return true;
    }

private:
    QAbstractItemView* m_list;
    std::function<void()> m_moved;
    bool m_inside = false;
};

// A press of the left mouse button on a control: a door of its command.
class PressDoor : public QObject {
public:
    PressDoor(QWidget* control, QAction* command) : QObject(control), m_control(control), m_command(command) {}

protected:
    [[nodiscard]] bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton && m_command)
            runThrough(m_control, m_command);
        return false;
    }

private:
    QWidget* m_control;
    QPointer<QAction> m_command;
};

// A right click anywhere in a window opens its pop-up: on every control of
// it, those made later too (the editor a cell opens when typing starts).
class PopupEverywhere : public QObject {
public:
    PopupEverywhere(QWidget* window, QMenu* popup) : QObject(window), m_popup(popup) { watch(window); }

protected:
    [[nodiscard]] bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu && m_popup) {
            m_popup->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && child != m_popup)
                watch(static_cast<QWidget*>(child));
        }
        return false;
    }

private:
    void watch(QWidget* w)
    {
        if (w == m_popup)
            return;
        w->removeEventFilter(this);
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child != m_popup && !m_popup->isAncestorOf(child)) {
                child->removeEventFilter(this);
                child->installEventFilter(this);
            }
    }

    QPointer<QMenu> m_popup;
};

// The text menus of a window's editors (Copy, Select All ...), which a right
// click on them opens instead of the window's pop-up, end with the window's
// Close too: a window filled by a text shows its Close wherever it is
// clicked.
class EditMenusWithClose : public QObject {
public:
    EditMenusWithClose(QWidget* window, QAction* close) : QObject(window), m_close(close) { watch(window); }

protected:
    [[nodiscard]] bool eventFilter(QObject* o, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && !qobject_cast<QMenu*>(child))
                watch(static_cast<QWidget*>(child));
            return false;
        }
        if (event->type() != QEvent::ContextMenu || !m_close || !o->isWidgetType())
            return false;
        QMenu* menu = standardMenuOf(static_cast<QWidget*>(o));
        if (!menu)
            return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addAction(m_close);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    // The text menu a right click on w opens, made afresh; nullptr when w
    // opens none of its own (another pop-up, or none).
    static QMenu* standardMenuOf(QWidget* w)
    {
        // A text view's clicks come to its viewport.
        QWidget* owner = w;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            owner = area;
        if (owner->contextMenuPolicy() != Qt::DefaultContextMenu)
            return nullptr;
        if (auto* t = qobject_cast<QTextEdit*>(owner))
            return t->createStandardContextMenu();
        if (auto* p = qobject_cast<QPlainTextEdit*>(owner))
            return p->createStandardContextMenu();
        if (auto* l = qobject_cast<QLineEdit*>(owner))
            return l->createStandardContextMenu();
        return nullptr;
    }

    void watch(QWidget* w)
    {
        w->removeEventFilter(this);
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>())
            if (!qobject_cast<QMenu*>(child)) {
                child->removeEventFilter(this);
                child->installEventFilter(this);
            }
    }

    QPointer<QAction> m_close;
};

// A use of a line of a view: a door of its command.
class LineDoor : public QObject {
public:
    LineDoor(QAbstractItemView* view, QAction* command, LineUse use, std::function<bool(const QModelIndex&)> takes)
        : QObject(view), m_view(view), m_command(command), m_use(use), m_takes(std::move(takes))
    {
        const auto run = [this](const QModelIndex& index) {
            if (!m_command || !this->takes(index))
                return;
            // The line used is the one the command reads.
            if (m_view->currentIndex() != index && m_view->selectionModel())
                m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            runThrough(m_view, m_command);
        };
        switch (use) {
        case LineUse::Click:
            connect(view, &QAbstractItemView::clicked, this, run);
            note(view, &QAbstractItemView::clicked);
            break;
        case LineUse::DoubleClick:
            connect(view, &QAbstractItemView::doubleClicked, this, run);
            note(view, &QAbstractItemView::doubleClicked);
            break;
        case LineUse::Press:
            connect(view, &QAbstractItemView::pressed, this, run);
            note(view, &QAbstractItemView::pressed);
            break;
        }
    }
    QAction* command() const { return m_command; }
    LineUse use() const { return m_use; }
    [[nodiscard]] bool takes(const QModelIndex& index) const { return index.isValid() && (!m_takes || m_takes(index)); }

private:
    QAbstractItemView* m_view;
    QPointer<QAction> m_command;
    LineUse m_use;
    std::function<bool(const QModelIndex&)> m_takes;
};

// The line doors of view (a LineDoor has no meta-object of its own, so
// findChildren cannot tell it from the view's other children).
QList<const LineDoor*> lineDoors(const QAbstractItemView* view)
{
    QList<const LineDoor*> out;
    for (const QObject* child : view->children())
        if (const auto* door = dynamic_cast<const LineDoor*>(child))
            out.append(door);
    return out;
}

// Ties a control that is no button to its command: the command knows its
// doors, commandOf() finds the command.
void tie(QWidget* control, QAction* command)
{
    control->setProperty(kCommand, QVariant::fromValue(static_cast<QObject*>(command)));
    control->addAction(command);
}

} // namespace

namespace detail {

bool held()
{
    return g_holds > 0;
}

bool mayRun(const QAction* command)
{
    const QVariant open = command->property(kRunOpen);
    return open.isValid() ? open.toBool() : g_holds == 0 && command->isEnabled();
}

void noteConnection(const QObject* sender, const QMetaMethod& signal, const char* reason)
{
    auto* o = const_cast<QObject*>(sender);
    const QString key = QString::fromLatin1(signal.methodSignature());
    QVariantMap made = o->property(kConnections).toMap();
    made.insert(key, made.value(key).toInt() + 1);
    o->setProperty(kConnections, made);
    if (reason) {
        QVariantMap reasons = o->property(kReasons).toMap();
        QStringList list = reasons.value(key).toStringList();
        list.append(QString::fromUtf8(reason));
        reasons.insert(key, list);
        o->setProperty(kReasons, reasons);
    }
}

} // namespace detail

RefusedRunHook setRefusedRunHook(RefusedRunHook hook)
{
    RefusedRunHook before = std::move(refusedRunHook());
    refusedRunHook() = std::move(hook);
    return before;
}

Hold::Hold()
{
    ++g_holds;
}

Hold::~Hold()
{
    --g_holds;
}

int connectionsMade(const QObject* sender, const QMetaMethod& signal)
{
    return sender ? sender->property(kConnections).toMap().value(QString::fromLatin1(signal.methodSignature())).toInt()
                  : 0;
}

QStringList noCommandReasons(const QObject* sender, const QMetaMethod& signal)
{
    return sender ? sender->property(kReasons).toMap().value(QString::fromLatin1(signal.methodSignature())).toStringList()
                  : QStringList();
}

QMenu* addMenu(QMenuBar* bar, const QString& menuName, const QString& entryName, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(menuName);
    named(menu->menuAction(), entryName);
    return gate(menu);
}

QMenu* addMenu(QMenu* parent, const QString& menuName, const QString& entryName, const QString& caption)
{
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(menuName);
    named(menu->menuAction(), entryName);
    // The submenu's entry is an item of its parent: shut with it.
    if (QActionGroup* g = gateOf(parent))
        g->addAction(menu->menuAction());
    return gate(menu);
}

QMenu* addPopup(QWidget* owner, const QString& name)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    return gate(menu);
}

QAction* addItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = named(menu->addAction(caption), name);
    if (QActionGroup* g = gateOf(menu))
        g->addAction(a);
    return a;
}

QAction* addItem(QMenuBar* bar, const QString& name, const QString& caption)
{
    return named(bar->addAction(caption), name);
}

QAction* addToolCommand(QToolBar* bar, const QString& name, const QString& hint)
{
    auto* a = new QAction(buttonText(hint), bar);
    addToolButton(bar, named(a, name), name, hint);
    return a;
}

QAction* addKeyCommand(QObject* owner, const QString& name, const QString& caption, const QKeySequence& key)
{
    auto* a = new QAction(caption, owner);
    a->setShortcut(key);
    if (auto* w = qobject_cast<QWidget*>(owner))
        w->addAction(a);
    return named(a, name);
}

QAction* closeCommandOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    for (QAction* a : window->actions())
        if (isCommand(a) && a->shortcuts().contains(QKeySequence(Qt::Key_Escape)))
            return a;
    return nullptr;
}

QAction* addCloseKey(QWidget* window)
{
    if (QAction* own = closeCommandOf(window))
        return own;
    QAction* close = addKeyCommand(window, window->objectName() + QStringLiteral("closekey"), QStringLiteral("Close"),
        QKeySequence(Qt::Key_Escape));
    onRun(close, window, [window] {
        // A window a close question kept open keeps the keyboard.
        if (window->close())
            handKeyboardBack(window);
    });
    if (auto* main = qobject_cast<QMainWindow*>(window))
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()); bar && !bar->actions().isEmpty()) {
            bar->addAction(close);
            return close;
        }
    // The window's own pop-up menu (addPopup), else one of its own.
    QMenu* popup = nullptr;
    for (QMenu* m : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (m->property(kGate).isValid())
            popup = m;
    if (!popup && window->contextMenuPolicy() == Qt::DefaultContextMenu) {
        popup = addPopup(window, window->objectName() + QStringLiteral("closepopup"));
        addPopupOn(window, popup);
    }
    if (popup) {
        if (!popup->actions().isEmpty())
            popup->addSeparator();
        popup->addAction(close);
    }
    new EditMenusWithClose(window, close);
    return close;
}

QAction* addCommand(QObject* owner, const QString& name, const QString& caption)
{
    return named(new QAction(caption, owner), name);
}

QAction* addButtonCommand(QAbstractButton* button)
{
    QAction* command = addCommand(button, button->objectName(), button->text());
    bindButton(button, command);
    return command;
}

QToolButton* addToolButton(QToolBar* bar, QAction* command, const QString& buttonName, const QString& hint)
{
    if (!hint.isEmpty()) {
        command->setIconText(buttonText(hint));
        command->setToolTip(hint);
    }
    bar->addAction(command);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(command));
    if (button) {
        button->setObjectName(buttonName);
        new Door(button, command, false, false);
    }
    return button;
}

void addPopupItem(QMenu* popup, QAction* command)
{
    popup->addAction(command);
}

void bindButton(QAbstractButton* button, QAction* command, bool followVisible)
{
    button->setProperty(kCommand, QVariant::fromValue(static_cast<QObject*>(command)));
    button->setProperty(kFollowsVisible, followVisible);
    // A button the program disabled (or hid) before binding it disables
    // (hides) its command.
    if (button->testAttribute(Qt::WA_ForceDisabled))
        command->setEnabled(false);
    if (followVisible && explicitlyHidden(button))
        command->setVisible(false);
    // The command knows its doors.
    button->addAction(command);
    new Door(button, command, true, followVisible);
    if (button->isCheckable()) {
        command->setCheckable(true);
        command->setChecked(button->isChecked());
        QObject::connect(button, &QAbstractButton::toggled, command, &QAction::setChecked);
        QObject::connect(command, &QAction::toggled, button, &QAbstractButton::setChecked);
        note(command, &QAction::toggled);
        // The click has set the state already: the command runs with it.
        QObject::connect(button, &QAbstractButton::clicked, command, [button, command](bool checked) {
            if (!command->isEnabled())
                return;
            const QPointer<const QObject> before = currentDoor();
            currentDoor() = button;
            emit command->triggered(checked);
            currentDoor() = before;
        });
    } else {
        QObject::connect(button, &QAbstractButton::clicked, command, [button, command] { runThrough(button, command); });
    }
}

void bindChoice(QComboBox* box, QAction* command)
{
    if (box->testAttribute(Qt::WA_ForceDisabled))
        command->setEnabled(false);
    tie(box, command);
    new Door(box, command, true, false);
    QObject::connect(box, &QComboBox::activated, command, [box, command] { runThrough(box, command); });
    note(box, &QComboBox::activated);
}

QAction* addChoiceCommand(QComboBox* box)
{
    QAction* command = addCommand(box, box->objectName(), box->objectName());
    bindChoice(box, command);
    return command;
}

void bindLines(QAbstractItemView* view, QAction* command, LineUse use, std::function<bool(const QModelIndex&)> takes)
{
    if (!commandOf(view))
        tie(view, command);
    else
        view->addAction(command);
    new LineDoor(view, command, use, std::move(takes));
}

QAction* addLinesCommand(QAbstractItemView* view, LineUse use, const QString& name,
    std::function<bool(const QModelIndex&)> takes)
{
    const QString n = name.isEmpty() ? view->objectName() : name;
    QAction* command = addCommand(view, n, n);
    bindLines(view, command, use, std::move(takes));
    return command;
}

QList<QPair<QAction*, LineUse>> lineCommands(const QAbstractItemView* view)
{
    QList<QPair<QAction*, LineUse>> out;
    for (const LineDoor* door : lineDoors(view))
        if (door->command())
            out.append({door->command(), door->use()});
    return out;
}

QModelIndex doorLine(const QAbstractItemView* view, const QAction* command)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return {};
    for (const LineDoor* door : lineDoors(view)) {
        if (door->command() != command)
            continue;
        // A long list's first lines stand for the rest.
        const int rows = std::min(model->rowCount(), 64);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                if (door->takes(index))
                    return index;
            }
    }
    return {};
}

void bindReturn(QLineEdit* edit, QAction* command)
{
    tie(edit, command);
    QObject::connect(edit, &QLineEdit::returnPressed, command, [edit, command] { runThrough(edit, command); });
    note(edit, &QLineEdit::returnPressed);
}

void bindPress(QWidget* control, QAction* command)
{
    tie(control, command);
    mouseTarget(control)->installEventFilter(new PressDoor(control, command));
}

void addPopupOn(QWidget* control, QMenu* popup, bool everywhere)
{
    control->setProperty(kPopup, QVariant::fromValue(static_cast<QObject*>(popup)));
    if (everywhere) {
        new PopupEverywhere(control, popup);
        return;
    }
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, popup, [control, popup](const QPoint& at) {
        popup->popup(mouseTarget(control)->mapToGlobal(at));
    });
    note(control, &QWidget::customContextMenuRequested);
}

QMenu* popupOf(const QWidget* control)
{
    return control ? qobject_cast<QMenu*>(control->property(kPopup).value<QObject*>()) : nullptr;
}

void addTypingKeys(QWidget* window, QAction* command)
{
    window->setProperty(kTypingKeys, true);
    qApp->installEventFilter(new TypingDoor(window, command));
}

void addSpaceClick(QAbstractItemView* list, std::function<bool()> click)
{
    list->installEventFilter(new SpaceClick(list, std::move(click)));
}

void addMoveClick(QAbstractItemView* list, std::function<void()> moved)
{
    list->installEventFilter(new MoveClick(list, std::move(moved)));
}

void shutWith(QAction* command, QAction* by)
{
    auto* group = new QActionGroup(by);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    group->setEnabled(by->isEnabled());
    QObject::connect(by, &QAction::enabledChanged, group, &QActionGroup::setEnabled);
    note(by, &QAction::enabledChanged);
    group->addAction(command);
}

QAction* commandOf(const QObject* o)
{
    if (!o)
        return nullptr;
    if (auto* a = qobject_cast<QAction*>(const_cast<QObject*>(o)))
        return a;
    if (auto* m = qobject_cast<const QMenu*>(o))
        return m->menuAction();
    if (auto* t = qobject_cast<const QToolButton*>(o); t && t->defaultAction())
        return t->defaultAction();
    return qobject_cast<QAction*>(o->property(kCommand).value<QObject*>());
}

bool isCommand(const QAction* action)
{
    return action && (action->property(kIsCommand).toBool());
}

bool takesTypingKeys(const QWidget* window)
{
    return window && window->property(kTypingKeys).toBool();
}

bool followsVisibility(const QAbstractButton* button)
{
    if (auto* t = qobject_cast<const QToolButton*>(button); t && t->defaultAction())
        return true;
    return button->property(kFollowsVisible).toBool();
}

namespace {
// A control that stays enabled while its command is shut (a list or grid to
// read and scroll, a line edit to type in, a control a press runs): unlike a
// button or a combo box, it does not follow its command.
QWidget* ownState(QObject* control)
{
    auto* w = qobject_cast<QWidget*>(control);
    return w && !w->property(kFollowsCommand).toBool() ? w : nullptr;
}
} // namespace

void setEnabled(QObject* control, bool on)
{
    if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->menuAction()->setEnabled(on);
        menu->setEnabled(on);
    } else if (QAction* command = commandOf(control)) {
        command->setEnabled(on);
        // The program named the control: a control of a state of its own
        // takes the write as well, so that a write by name and one to the
        // control itself (a list shut for a busy period) meet in one state.
        if (auto* view = qobject_cast<QAbstractItemView*>(control))
            for (const auto& [lines, use] : lineCommands(view))
                lines->setEnabled(on);
        if (QWidget* w = ownState(control))
            w->setEnabled(on);
    } else if (auto* w = qobject_cast<QWidget*>(control)) {
        w->setEnabled(on);
    }
}

bool isEnabled(const QObject* control)
{
    if (const QAction* command = commandOf(control)) {
        const QWidget* w = ownState(const_cast<QObject*>(control));
        return command->isEnabled() && (!w || w->isEnabled());
    }
    if (auto* w = qobject_cast<const QWidget*>(control))
        return w->isEnabled();
    return false;
}

void setVisible(QObject* control, bool on)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    QAction* command = commandOf(control);
    if (command && (!button || followsVisibility(button)))
        command->setVisible(on);
    else if (auto* w = qobject_cast<QWidget*>(control))
        w->setVisible(on);
}

} // namespace korvan::commands
