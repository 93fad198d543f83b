#include "shared/forms/keptwindow.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>

#include <utility>

namespace korvan {

namespace {

// The sub-window an MDI area makes around a plain widget deletes itself and
// the widget when it is closed; this one is only hidden. Its close still
// asks the form (which may refuse) and hides it; the next show of the
// sub-window, from a View item, a tile or the start-up's window places,
// brings the form back with it.
class KeptSubWindow : public QMdiSubWindow {
public:
    KeptSubWindow() { setAttribute(Qt::WA_DeleteOnClose, false); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted() && widget() && widget()->isHidden())
            m_formHiddenByClose = true;
    }
    void showEvent(QShowEvent* event) override
    {
        // A minimised sub-window keeps its form hidden until it is restored,
        // which shows the form by itself.
        if (std::exchange(m_formHiddenByClose, false) && widget() && !isMinimized() && !isShaded())
            widget()->show();
        QMdiSubWindow::showEvent(event);
    }

private:
    bool m_formHiddenByClose = false;
};

} // namespace

void keepOnClose(QWidget* window)
{
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose, false);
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
