#include "shared/forms/qtprompter.h"
#include "shared/forms/mainbars.h"
#include "shared/installfolder.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

namespace korvan {

namespace {
// The window of a BoxOwner that lives now (UI thread only).
QPointer<QWidget> g_owner;

QWidget* activeParent()
{
    if (g_owner && g_owner->isVisible())
        return g_owner;
    return keyboardWindow();
}

// Every box hands the keyboard back, when it closes, to the window that had
// it. A desktop's window manager would do so for a box it knows to belong
// to that window; without one (or with one that gives the keyboard to
// whichever window is under the pointer) the keyboard would go nowhere and
// the program's keys, F5 or F6, with it.
//
// The same holds for the boxes a dialog opens over itself while it stays
// open (a file dialog's "... already exists. Do you want to replace it?"
// answered No): the keyboard goes back to the dialog.
class NestedBoxWatch : public QObject {
public:
    explicit NestedBoxWatch(QObject* parent) : QObject(parent) {}
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* box = static_cast<QWidget*>(watched);
        QWidget* owner = box->isWindow() && box->parentWidget() ? box->parentWidget()->window() : nullptr;
        if (!qobject_cast<QDialog*>(owner))
            return false;
        const QPointer<QWidget> dialog(owner);
        QTimer::singleShot(0, this, [dialog] {
            // Only while the dialog is the modal window on top: a box that
            // closed the dialog with it leaves the keyboard to KeyboardBack.
            if (dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog)
                dialog->activateWindow();
        });
        return false;
    }
};

class KeyboardBack {
public:
    // The window the program gave the keyboard to last: one opened just
    // before the box may not have it yet (a window system hands it over a
    // moment later), and takes it after the box.
    KeyboardBack() : m_window(keyboardWindow()), m_focus(QApplication::focusWidget())
    {
        if (qApp) {
            m_nested = new NestedBoxWatch(qApp);
            qApp->installEventFilter(m_nested);
        }
    }
    ~KeyboardBack()
    {
        delete m_nested;
        if (!m_window || !m_window->isVisible())
            return;
        if (m_focus && m_focus->window() == m_window && m_focus->isVisible())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
        openWindow(m_window);
    }
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    QPointer<NestedBoxWatch> m_nested;
};

QMessageBox::StandardButtons toQt(Prompter::Buttons b)
{
    QMessageBox::StandardButtons out;
    if (b & Prompter::Ok) out |= QMessageBox::Ok;
    if (b & Prompter::Cancel) out |= QMessageBox::Cancel;
    if (b & Prompter::Yes) out |= QMessageBox::Yes;
    if (b & Prompter::No) out |= QMessageBox::No;
    if (b & Prompter::Abort) out |= QMessageBox::Abort;
    if (b & Prompter::Retry) out |= QMessageBox::Retry;
    if (b & Prompter::Ignore) out |= QMessageBox::Ignore;
    if (!out)
        out = QMessageBox::Ok;
    return out;
}

Prompter::Button fromQt(int b)
{
    switch (b) {
    case QMessageBox::Ok: return Prompter::Ok;
    case QMessageBox::Cancel: return Prompter::Cancel;
    case QMessageBox::Yes: return Prompter::Yes;
    case QMessageBox::No: return Prompter::No;
    case QMessageBox::Abort: return Prompter::Abort;
    case QMessageBox::Retry: return Prompter::Retry;
    case QMessageBox::Ignore: return Prompter::Ignore;
    default: return Prompter::Cancel;
    }
}

QMessageBox::Icon toQtIcon(Prompter::Icon i)
{
    switch (i) {
    case Prompter::Information: return QMessageBox::Information;
    case Prompter::Warning: return QMessageBox::Warning;
    case Prompter::Critical: return QMessageBox::Critical;
    case Prompter::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

QString dialogCaption(Prompter::Icon i)
{
    switch (i) {
    case Prompter::Information: return QStringLiteral("Information");
    case Prompter::Warning: return QStringLiteral("Warning");
    case Prompter::Critical: return QStringLiteral("Error");
    case Prompter::Question: return QStringLiteral("Confirm");
    default: return QApplication::applicationName();
    }
}
} // namespace

BoxOwner::BoxOwner(QWidget* window) : m_previous(g_owner)
{
    g_owner = window;
}

BoxOwner::~BoxOwner()
{
    g_owner = m_previous;
}

Prompter::Button QtPrompter::messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons)
{
    const KeyboardBack back;
    // A box that asks only in its caption ("confirm for leaving download")
    // would be a bare Yes/No where no caption is drawn: the caption is then
    // its text as well.
    QMessageBox box(toQtIcon(icon), caption, text.isEmpty() ? caption : text, toQt(buttons), activeParent());
    return fromQt(box.exec());
}

Prompter::Button QtPrompter::messageDialog(Icon icon, const QString& text, Buttons buttons)
{
    const KeyboardBack back;
    QMessageBox box(toQtIcon(icon), dialogCaption(icon), text, toQt(buttons), activeParent());
    return fromQt(box.exec());
}

QString QtPrompter::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    const KeyboardBack back;
    return QFileDialog::getOpenFileName(activeParent(), caption, localPath(folder), filter);
}

QString QtPrompter::saveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    const KeyboardBack back;
    return QFileDialog::getSaveFileName(activeParent(), caption, localPath(folder), filter);
}

QString QtPrompter::folderName(const QString& caption, const QString& folder)
{
    const KeyboardBack back;
    return QFileDialog::getExistingDirectory(activeParent(), caption, localPath(folder));
}

QString QtPrompter::inputText(const QString& caption, const QString& label, const QString& text, bool* ok)
{
    const KeyboardBack back;
    return QInputDialog::getText(activeParent(), caption, label, QLineEdit::Normal, text, ok);
}

bool QtPrompter::choosePrinter(QPrinter& printer)
{
    const KeyboardBack back;
    QPrintDialog dialog(&printer, activeParent());
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompter::chooseFont(QFont& font)
{
    const KeyboardBack back;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, activeParent());
    if (ok)
        font = chosen;
    return ok;
}

bool QtPrompter::chooseColor(QColor& color)
{
    const KeyboardBack back;
    const QColor chosen = QColorDialog::getColor(color, activeParent());
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

QtPrompter& QtPrompter::instance()
{
    static QtPrompter prompter;
    return prompter;
}

} // namespace korvan
