/*
 * Collects messages as lines in a stay-on-top window that widens to fit them. A QTextEdit cannot
 * tell no lines from one empty line, so m_empty records the difference: clearLines sets it, and
 * the next message then fills the first line instead of starting a second.
 */
#include "emudesk/assembler/forms/tpassemblerokerror.h"

#include "emudesk/asm8/forms/holderedit.h"

#include "shared/forms/windowfit.h"

#include <QFontDatabase>
#include <QShowEvent>
#include <QTimer>
#include <QTextCursor>
#include <QTextEdit>

namespace emudesk {

Tpassemblerokerror::Tpassemblerokerror(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("passemblerokerror"));
    setWindowTitle(QStringLiteral("message for ok or error of 8bit "));
    setGeometry(200, 115, 554, 168);
    m_okerrorreadedit = makeHolderEdit(this, "okerrorreadedit");
    m_okerrorreadedit->setTabChangesFocus(false);
    m_okerrorreadedit->setMinimumWidth(1);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(16);
    m_okerrorreadedit->setFont(font);
}

QStringList Tpassemblerokerror::lines() const
{
    if (m_empty)
        return {};
    return m_okerrorreadedit->toPlainText().split(QLatin1Char('\n'));
}

void Tpassemblerokerror::clearLines()
{
    m_okerrorreadedit->clear();
    m_empty = true;
}

void Tpassemblerokerror::showassemblermessage(const QString& text)
{
    QString line = text;
    // Only one line end is dropped: a text closing with two still adds an empty line after its
    // own.
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    if (m_empty) {
        m_okerrorreadedit->setPlainText(line);
        m_empty = false;
    } else {
        // A separate cursor at the document's end is used, so the place the user clicked or
        // selected does not decide where the text goes.
        QTextCursor c(m_okerrorreadedit->document());
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertText(line);
        m_okerrorreadedit->setTextCursor(c);
        m_okerrorreadedit->ensureCursorVisible();
    }
    // Does nothing while the window is hidden; showEvent makes up the fit later.
    showWhole();
}

void Tpassemblerokerror::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the window's show (and its fitting) is done.
    QTimer::singleShot(0, this, &Tpassemblerokerror::showWhole);
}

void Tpassemblerokerror::showWhole()
{
    // The window widens to its longest line, as far as the screen allows:
    // a message is read whole, as the 4-bit path's box shows it.
    if (isVisible())
        korvan::fitLongestLine(m_okerrorreadedit);
}

} // namespace emudesk
