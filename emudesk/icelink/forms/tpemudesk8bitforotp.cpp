/*
 * Builds a stay-on-top window with two lists stacked in one place, the reloaded list in front, and
 * hands that list's rows back as text.
 */
#include "emudesk/icelink/forms/tpemudesk8bitforotp.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace emudesk {

Tpemudesk8bitforotp::Tpemudesk8bitforotp(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pemudesk8bitforotp"));
    setWindowTitle(QStringLiteral("pemudesk8bitforotp"));
    resize(520, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both lists fill the window; the reloaded one lies over the other.
    m_place = new QStackedWidget(this);
    m_place->setObjectName(QStringLiteral("otptransferplace"));
    m_body8bitotplistbox = new QListWidget(m_place);
    m_body8bitotplistbox->setObjectName(QStringLiteral("body8bitotplistbox"));
    m_body8bitotplistbox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // In this mode a click toggles one row and leaves the other selected rows as they are.
    m_body8bitotplistbox->setSelectionMode(QAbstractItemView::MultiSelection);
    m_otpdownloadwritebox = new QListWidget(m_place);
    m_otpdownloadwritebox->setObjectName(QStringLiteral("otpdownloadwritebox"));
    m_place->addWidget(m_body8bitotplistbox);
    m_place->addWidget(m_otpdownloadwritebox);
    // A stacked widget starts on the first page added, here body8bitotplistbox, so the reloaded
    // list must be made current explicitly.
    m_place->setCurrentWidget(m_otpdownloadwritebox);
    layout->addWidget(m_place);
}

// Gives the rows in list order; an empty list gives an empty result.
QStringList Tpemudesk8bitforotp::otpdownloadlines() const
{
    QStringList out;
    out.reserve(m_otpdownloadwritebox->count());
    for (int i = 0; i < m_otpdownloadwritebox->count(); ++i)
        out.append(m_otpdownloadwritebox->item(i)->text());
    return out;
}

} // namespace emudesk
