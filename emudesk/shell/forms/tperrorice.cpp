#include "emudesk/shell/forms/tperrorice.h"

#include "shared/forms/textedits.h"

#include <QFontDatabase>
#include <QMetaObject>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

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
}

void Tperrorice::clearIceErrors()
{
    report({IceErrorRequest::Clear, {}});
}

void Tperrorice::showIceError(const QString& text)
{
    report({IceErrorRequest::Append, text});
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
    for (const IceErrorRequest& r : requests) {
        if (r.kind == IceErrorRequest::Clear) {
            m_errorreadedit->clear();
            m_empty = true;
            continue;
        }
        appended = true;
        const QString entry = iceErrorLines(r.text).join(QLatin1Char('\n'));
        QTextCursor cursor(m_errorreadedit->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(m_empty ? entry : QStringLiteral("\n") + entry);
        m_empty = false;
    }
    // Only a message brings the window up: an operation that starts empties
    // it without taking the keyboard from the window the user works in.
    if (!appended)
        return;
    bringUp();
    // The newest line in view from its first column: the caret at the end of
    // a long line would scroll every line's start out of sight.
    m_errorreadedit->moveCursor(QTextCursor::End);
    m_errorreadedit->moveCursor(QTextCursor::StartOfBlock);
    m_errorreadedit->ensureCursorVisible();
    m_errorreadedit->horizontalScrollBar()->setValue(m_errorreadedit->horizontalScrollBar()->minimum());
}

void Tperrorice::bringUp()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

QStringList Tperrorice::lines() const
{
    if (m_empty)
        return {};
    return m_errorreadedit->toPlainText().split(QLatin1Char('\n'));
}

} // namespace emudesk
