/*
 * Sets up the holder window around listedit; lines() and setLines() convert between the edit's
 * text and a string list on each call and keep no list themselves.
 */
#include "emudesk/asm8/forms/tplist.h"

#include "emudesk/asm8/forms/holderedit.h"

#include <QTextEdit>

namespace emudesk {

Tplist::Tplist(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("plist"));
    setWindowTitle(QStringLiteral("plist"));
    setGeometry(196, 315, 696, 199);
    m_listedit = makeHolderEdit(this, "listedit");
}

QStringList Tplist::lines() const
{
    return holderLines(m_listedit);
}

void Tplist::setLines(const QStringList& lines)
{
    setHolderLines(m_listedit, lines);
}

} // namespace emudesk
