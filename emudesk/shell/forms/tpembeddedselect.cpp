/*
 * Puts up a small window with a check box and a button, and turns each click into a change of the
 * desk's state. Both click handlers work alike: they read the user's input, pass it with the
 * current state and the prompter to a free function, and hand the result to the desk's apply().
 * The window keeps no copy of the choice, so the state remains the one record of it.
 */
#include "emudesk/shell/forms/tpembeddedselect.h"

#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/shell/embedded.h"
#include "emudesk/shell/forms/emudesk.h"

#include "shared/prompter.h"
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace emudesk {

// Qt::Window makes this a window of its own even with a parent, which still deletes it. The desk
// is held by reference and must outlive the window.
Tpembeddedselect::Tpembeddedselect(Emudesk& desk, QWidget* parent) : QWidget(parent, Qt::Window), m_desk(desk)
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
    // The list is hidden and in no layout; code reaches it through its accessor.
    m_embeddedsourceeditbox->setVisible(false);

    // triggered is the user's click only, not the start-up's setChecked.
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_embeddedcheckbox), this, 
        &Tpembeddedselect::embeddedcheckboxClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_openembeddedobjbutton), this, 
        &Tpembeddedselect::openembeddedobjbuttonClick);
}

void Tpembeddedselect::embeddedcheckboxClick()
{
    m_desk.apply(embeddedCheckboxClicked(m_desk.state, m_embeddedcheckbox->isChecked(), m_desk.prompter));
}

void Tpembeddedselect::openembeddedobjbuttonClick()
{
    // The program window's embeddedopenobjdialog.
    const QString path =
        m_desk.prompter.openFileName(QStringLiteral("Open"), QString(), Tpprogram::embeddedopenobjdialogFilter());
    // The path is passed on untested, an empty one too.
    m_desk.apply(embeddedFileChosen(m_desk.state, path, m_desk.prompter));
}

} // namespace emudesk
