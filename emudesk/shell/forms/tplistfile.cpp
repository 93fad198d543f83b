/*
 * Shows plain text in a fixed-pitch, unwrapped editor under a one-button tool bar, and searches it
 * through a find dialog. The button opens the dialog; the dialog's find signal then runs one
 * search step on the editor. Position data for the search lives in the dialog, so successive steps
 * share it. The listing itself is put in through the listfileedit() accessor.
 */
#include "emudesk/shell/forms/tplistfile.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textedits.h"
#include "shared/forms/textview.h"

#include <QAction>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace emudesk {

// The window stays above others by its flag. The prompter is kept by reference for the find step
// and must outlive the window.
Tplistfile::Tplistfile(korvan::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_prompter(prompter)
{
    setObjectName(QStringLiteral("plistfile"));
    setWindowTitle(QStringLiteral("Listfile"));
    resize(696, 480);
    setBackgroundRole(QPalette::ToolTipBase);
    // Without this Qt would not paint a child's background role, and the tooltip colour set above
    // would not show.
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("listtoolbar"));
    toolbar->setFixedHeight(33);
    QAction* find = korvan::commands::addToolCommand(toolbar, QStringLiteral("listfindbutton"), QStringLiteral("Find"));
    // addToolCommand returns the action, not its button, so the button is looked up by object
    // name. Both strings must stay the same, or the pointer is null at the next line.
    m_listfindbutton = toolbar->findChild<QToolButton*>(QStringLiteral("listfindbutton"));
    m_listfindbutton->setAutoRaise(true);
    QFont buttonFont = m_listfindbutton->font();
    buttonFont.setPixelSize(16);
    m_listfindbutton->setFont(buttonFont);
    layout->addWidget(toolbar);

    m_listfileedit = new korvan::PlainTextEdit(this);
    m_listfileedit->setObjectName(QStringLiteral("listfileedit"));
    m_listfileedit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_listfileedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listfileedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes into the text rather than to the next widget.
    m_listfileedit->setTabChangesFocus(false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(16);
    m_listfileedit->setFont(font);
    // The selection stays visible while the find dialog has the focus.
    QPalette pal = m_listfileedit->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    m_listfileedit->setPalette(pal);
    layout->addWidget(m_listfileedit, 1);

    m_listfilefinddialog = new korvan::FindDialog(this, false);
    m_listfilefinddialog->setObjectName(QStringLiteral("listfilefinddialog"));
    m_listfilefinddialog->setSearchDown(true);

    korvan::commands::onRun(find, this, &Tplistfile::listfindbuttonClick);
    connect(m_listfilefinddialog, &korvan::FindDialog::find, this, &Tplistfile::listfilefinddialogFind);
}

void Tplistfile::listfindbuttonClick()
{
    m_listfilefinddialog->openWithKeyboard();
}

void Tplistfile::listfilefinddialogFind()
{
    (void)korvan::runFindStep(m_listfileedit, m_listfilefinddialog->request(), m_listfilefinddialog->pair, m_prompter); // a text not found is told
}

} // namespace emudesk
