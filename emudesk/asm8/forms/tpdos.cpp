/*
 * Sets up the message holder window and passes its lines on to the holderedit functions; the
 * edit's text is the only copy, so a user's changes show in lines().
 */
#include "emudesk/asm8/forms/tpdos.h"

#include "emudesk/asm8/forms/holderedit.h"

#include <QTextEdit>

namespace emudesk {

Tpdos::Tpdos(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pdos"));
    setWindowTitle(QStringLiteral("pdos"));
    setGeometry(214, 550, 696, 163);
    m_dosedit = makeHolderEdit(this, "dosedit");
}

QStringList Tpdos::lines() const
{
    return holderLines(m_dosedit);
}

void Tpdos::setLines(const QStringList& lines)
{
    setHolderLines(m_dosedit, lines);
}

} // namespace emudesk
