#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

namespace korvan::commands {

namespace {

// The dynamic properties that tie a bound button to its command.
constexpr const char* kCommand = "korvanCommand";
constexpr const char* kFollowsVisible = "korvanFollowsVisible";
// The mark of an action made here as a command.
constexpr const char* kIsCommand = "korvanIsCommand";
// The mark of a window whose typed characters run a command.
constexpr const char* kTypingKeys = "korvanTypingKeys";
// The group through which a menu shuts its items.
constexpr const char* kGate = "korvanGate";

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
    a->setProperty(kIsCommand, true);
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
    Door(QAbstractButton* button, QAction* command, bool bound, bool followVisible)
        : QObject(button), m_button(button), m_command(command), m_bound(bound), m_followVisible(followVisible)
    {
        if (m_bound)
            connect(command, &QAction::changed, this, &Door::follow);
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

    QAbstractButton* m_button;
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
            m_command->trigger();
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
        if (event->type() != QEvent::KeyPress)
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
        if (event->type() != QEvent::KeyPress || m_inside)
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

} // namespace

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
    QObject::connect(close, &QAction::triggered, window, [window] {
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
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(window, &QWidget::customContextMenuRequested, popup,
            [window, popup](const QPoint& p) { popup->popup(window->mapToGlobal(p)); });
    }
    if (popup) {
        if (!popup->actions().isEmpty())
            popup->addSeparator();
        popup->addAction(close);
    }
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
        // The click has set the state already: the command runs with it.
        QObject::connect(button, &QAbstractButton::clicked, command, [command](bool checked) {
            if (command->isEnabled())
                emit command->triggered(checked);
        });
    } else {
        QObject::connect(button, &QAbstractButton::clicked, command, [command] { command->trigger(); });
    }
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

void setEnabled(QObject* control, bool on)
{
    if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->menuAction()->setEnabled(on);
        menu->setEnabled(on);
    } else if (QAction* command = commandOf(control)) {
        command->setEnabled(on);
    } else if (auto* w = qobject_cast<QWidget*>(control)) {
        w->setEnabled(on);
    }
}

bool isEnabled(const QObject* control)
{
    if (const QAction* command = commandOf(control))
        return command->isEnabled();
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
