#include "emudesk/shell/forms/tperrorice.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/textedits.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace emudesk {

Tperrorice::Tperrorice(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("perrorice"));
    setWindowTitle(QStringLiteral("Message for error or warning"));
    resize(745, 168);
    auto* layout = new QVBoxLayout(this);
    m_errorreadedit = new korvan::TextEdit(this);
    m_errorreadedit->setObjectName(QStringLiteral("errorreadedit"));
    m_errorreadedit->setAcceptRichText(false);
    m_errorreadedit->setLineWrapMode(QTextEdit::NoWrap);
    m_errorreadedit->setTabChangesFocus(false);
    m_errorreadedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_errorreadedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font, 16 pixels high.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(16);
    m_errorreadedit->setFont(font);
    layout->addWidget(m_errorreadedit);

    // Where no window manager frames the window it has no close box: its
    // own button and Esc close it (hidden; the next message shows it again).
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_closebutton = new QPushButton(QStringLiteral("Close"), this);
    m_closebutton->setObjectName(QStringLiteral("errorclosebutton"));
    m_closebutton->setAutoDefault(false);
    row->addWidget(m_closebutton);
    layout->addLayout(row);
    m_close = korvan::commands::addCloseKey(this);
    korvan::commands::bindButton(m_closebutton, m_close);
}

void Tperrorice::clearIceErrors()
{
    report({IceErrorRequest::Clear, {}});
}

void Tperrorice::showIceError(const QString& text)
{
    report({IceErrorRequest::Append, text});
}

void Tperrorice::showIceNote(const QString& text)
{
    report({IceErrorRequest::Note, text});
}

void Tperrorice::report(const IceErrorRequest& request)
{
    const bool first = m_queue.push(request);
    if (QThread::currentThread() == thread()) {
        // Reports of workers queued before this one are applied first.
        takeReports();
    } else if (first) {
        QMetaObject::invokeMethod(this, &Tperrorice::takeReports, Qt::QueuedConnection);
    }
}

void Tperrorice::takeReports()
{
    const QList<IceErrorRequest> requests = m_queue.takeAll();
    bool appended = false;
    bool noted = false;
    for (const IceErrorRequest& r : requests) {
        if (r.kind == IceErrorRequest::Clear) {
            m_errorreadedit->clear();
            m_empty = true;
            continue;
        }
        (r.kind == IceErrorRequest::Note ? noted : appended) = true;
        const QString entry = iceErrorLines(r.text).join(QLatin1Char('\n'));
        QTextCursor cursor(m_errorreadedit->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(m_empty ? entry : QStringLiteral("\n") + entry);
        m_empty = false;
    }
    // Only a message brings the window up: an operation that starts empties
    // it, and a note is added to it, without taking the keyboard from the
    // window the user works in (a window shown takes it on some platforms).
    if (!appended && !(noted && isVisible()))
        return;
    if (appended)
        bringUp();
    showTextWhole();
    // The newest line in view from its first column: the caret at the end of
    // a long line would scroll every line's start out of sight.
    m_errorreadedit->moveCursor(QTextCursor::End);
    m_errorreadedit->moveCursor(QTextCursor::StartOfBlock);
    m_errorreadedit->ensureCursorVisible();
    m_errorreadedit->horizontalScrollBar()->setValue(m_errorreadedit->horizontalScrollBar()->minimum());
}

void Tperrorice::bringUp()
{
    korvan::openWindow(this);
}


void Tperrorice::showTextWhole()
{
    QTextEdit* edit = m_errorreadedit;
    const QScreen* screen = this->screen();
    if (!screen || isMaximized() || isFullScreen())
        return;
    if (layout())
        layout()->activate();
    const QRect avail = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QMargins around(geometry().left() - frame.left(), geometry().top() - frame.top(),
        frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    // What the window holds beside the text: its margins, the edit's frame
    // and scroll bars, the button row.
    const QSize chrome = size() - edit->viewport()->size();
    const int margin = int(edit->document()->documentMargin());
    const QFontMetrics fm(edit->font());
    int longest = 0;
    for (const QString& line : edit->toPlainText().split(QLatin1Char('\n')))
        longest = std::max(longest, fm.size(Qt::TextExpandTabs, line).width());
    // The line, the document's margins and room for the text cursor.
    const int wantedWidth = chrome.width() + longest + 2 * margin + 2;
    const int widest = avail.width() - around.left() - around.right();
    const bool wrap = wantedWidth > widest;
    const int width = std::max({this->width(), m_wanted.width(), std::min(wantedWidth, widest)});
    edit->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);

    // The text's height at that width, laid out apart from the window (a
    // window system may take the new width only later).
    std::unique_ptr<QTextDocument> laid(edit->document()->clone());
    laid->setDefaultFont(edit->font());
    laid->setTextWidth(wrap ? width - chrome.width() : -1);
    const int wantedHeight = chrome.height() + int(laid->size().height()) + 2;
    // Down to the screen's bottom from where the window stands (it never
    // moves up over what it keeps clear of).
    const int lowest = avail.top() + avail.height() - std::max(frame.top(), avail.top()) - around.top()
        - around.bottom();
    const int height = std::max(this->height(), std::min(wantedHeight, lowest));
    m_wanted = QSize(width, height);
    if (QSize(width, height) != size())
        resize(width, height);
    // Widened past the screen's right edge: back inside.
    const int right = avail.left() + avail.width();
    if (frame.left() + width + around.left() + around.right() > right)
        move(std::max(avail.left(), right - width - around.left() - around.right()), frame.top());
}

QRect Tperrorice::barsOnScreen() const
{
    return qobject_cast<const QMainWindow*>(parentWidget()) ? korvan::barsOf(parentWidget()) : QRect();
}

ModuleWindowOpening::Report Tperrorice::placeReport() const
{
    ModuleWindowOpening::Report r;
    r.frame = frameGeometry();
    r.client = geometry();
    r.keep = barsOnScreen();
    if (const QScreen* s = screen())
        r.screen = s->availableGeometry();
    return r;
}

void Tperrorice::keepClearOfBars(const std::optional<QRect>& frame)
{
    if (!frame || isMaximized() || isMinimized() || isFullScreen())
        return;
    const QRect was = frameGeometry();
    // The window's own move comes back as a move event: no report to act on.
    m_placing = true;
    // move() places the frame's corner.
    move(frame->topLeft());
    if (frame->height() != was.height())
        resize(std::max(width(), m_wanted.width()), height() - (was.height() - frame->height()));
    m_placing = false;
}

void Tperrorice::keepTextWhole()
{
    // A window manager that frames the window just shown may report it at
    // the size it had before the text widened it: the text is fitted again
    // once the event loop has the report.
    if (m_refitting || m_empty)
        return;
    m_refitting = true;
    QTimer::singleShot(0, this, [this] {
        m_refitting = false;
        if (isVisible() && !m_empty)
            showTextWhole();
    });
}

void Tperrorice::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Off the screen (the start's first show, to lay the window out) there
    // is nothing to keep clear of.
    if (testAttribute(Qt::WA_DontShowOnScreen))
        return;
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    keepClearOfBars(m_opening.shown(placeReport()));
}

void Tperrorice::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager framing and placing the window reports it here.
    if (!m_placing && isVisible() && m_opening.opening())
        keepClearOfBars(m_opening.moved(placeReport()));
}

void Tperrorice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_placing && isVisible() && m_opening.opening()) {
        keepClearOfBars(m_opening.moved(placeReport()));
        if (width() < m_wanted.width() || height() < m_wanted.height())
            keepTextWhole();
    }
}

bool Tperrorice::eventFilter(QObject* watched, QEvent* event)
{
    // On the screen: placed by a window manager by now.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() && isVisible()
        && m_opening.opening()) {
        keepClearOfBars(m_opening.mapped(placeReport()));
        keepTextWhole();
    }
    return QWidget::eventFilter(watched, event);
}

QStringList Tperrorice::lines() const
{
    if (m_empty)
        return {};
    return m_errorreadedit->toPlainText().split(QLatin1Char('\n'));
}

} // namespace emudesk
