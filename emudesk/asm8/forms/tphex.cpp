/*
 * Sets up the HEX holder window and its line access through holderedit. Qt::Window stands beside
 * the stay-on-top hint so that a parent does not turn it into an embedded child.
 */
#include "emudesk/asm8/forms/tphex.h"

#include "emudesk/asm8/forms/holderedit.h"

#include <QTextEdit>

namespace emudesk {

Tphex::Tphex(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("phex"));
    setWindowTitle(QStringLiteral("phex"));
    setGeometry(279, 509, 696, 181);
    m_hexedit = makeHolderEdit(this, "hexedit");
}

QStringList Tphex::lines() const
{
    return holderLines(m_hexedit);
}

void Tphex::setLines(const QStringList& lines)
{
    setHolderLines(m_hexedit, lines);
}

} // namespace emudesk
