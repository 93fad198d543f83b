#include "shared/forms/keptwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>

namespace korvan {

namespace {

constexpr char kClosed[] = "korvanClosedByItsUser";

// The sub-window an MDI area makes around a plain widget deletes itself and
// the widget when it is closed; this one is only hidden. Its close still
// asks the form, which may refuse, but leaves the form shown inside it: the
// next show of the sub-window, from a View item, a tile or the start-up's
// window places, brings the form back as it was, where it was, in the state
// (normal, maximised, minimised) it was closed in.
class KeptSubWindow : public QMdiSubWindow {
public:
    KeptSubWindow() { setAttribute(Qt::WA_DeleteOnClose, false); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (QWidget* form = widget()) {
            QCloseEvent asked;
            QCoreApplication::sendEvent(form, &asked);
            if (!asked.isAccepted()) {
                event->ignore();
                return;
            }
        }
        setProperty(kClosed, true);
        event->accept();
    }
    void showEvent(QShowEvent* event) override
    {
        setProperty(kClosed, false);
        QMdiSubWindow::showEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        QMdiSubWindow::hideEvent(event);
        // A window off the screen is not the one the area's keys and menus
        // act on.
        QMdiArea* area = mdiArea();
        if (!event->spontaneous() && area && area->activeSubWindow() == this)
            area->setActiveSubWindow(nullptr);
    }
};

// Hides the partner of a window that is hidden.
class ClosePartner : public QObject {
public:
    ClosePartner(QWidget* window, QWidget* partner) : QObject(window), m_partner(partner)
    {
        window->installEventFilter(this);
    }
    [[nodiscard]] bool eventFilter(QObject*, QEvent* event) override
    {
        // A spontaneous hide is a window system's (a minimise): the pair
        // keeps its partner.
        if (event->type() == QEvent::Hide && !event->spontaneous() && m_partner && m_partner->isVisible())
            m_partner->hide();
        return false;
    }

private:
    QPointer<QWidget> m_partner;
};

} // namespace

void closeTogether(QWidget* first, QWidget* second)
{
    if (!first || !second || first == second)
        return;
    new ClosePartner(first, second);
    new ClosePartner(second, first);
}

void keepOnClose(QWidget* window)
{
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose, false);
}

bool isClosedKeptWindow(const QWidget* window)
{
    return window && window->isHidden() && window->property(kClosed).toBool();
}

QMdiSubWindow* addKeptSubWindow(QMdiArea* area, QWidget* form)
{
    keepOnClose(form);
    auto* sub = new KeptSubWindow;
    sub->setWidget(form);
    area->addSubWindow(sub);
    return sub;
}

} // namespace korvan
