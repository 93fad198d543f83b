#include "emudesk/shell/forms/tpembeddedselect.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace emudesk {

Tpembeddedselect::Tpembeddedselect(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pembeddedselect"));
    setWindowTitle(QStringLiteral("embedded select"));
    resize(708, 225);
    auto* layout = new QHBoxLayout(this);
    m_embeddedcheckbox = new QCheckBox(QStringLiteral("embedded included"), this);
    m_embeddedcheckbox->setObjectName(QStringLiteral("embeddedcheckbox"));
    m_embeddedcheckbox->setChecked(true);
    layout->addWidget(m_embeddedcheckbox);
    m_openembeddedobjbutton = new QPushButton(QStringLiteral("select embedded obj "), this);
    m_openembeddedobjbutton->setObjectName(QStringLiteral("openembeddedobjbutton"));
    layout->addWidget(m_openembeddedobjbutton);
    layout->addStretch();
    m_embeddedsourceeditbox = new QListWidget(this);
    m_embeddedsourceeditbox->setObjectName(QStringLiteral("embeddedsourceeditbox"));
    m_embeddedsourceeditbox->setVisible(false);

    // clicked() is the user's click only, not the start-up's setChecked.
    connect(m_embeddedcheckbox, &QCheckBox::clicked, this, &Tpembeddedselect::embeddedcheckboxClick);
    connect(m_openembeddedobjbutton, &QPushButton::clicked, this, &Tpembeddedselect::openembeddedobjbuttonClick);
}

} // namespace emudesk
