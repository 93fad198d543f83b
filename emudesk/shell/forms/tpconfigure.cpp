/*
 * Builds a settings window whose radio groups write the chosen item's index straight into the
 * shared state on each click, with no separate confirm step. One helper makes all three groups,
 * and one static lookup reads the checked index back for the handlers. Two further buttons open
 * and close communication by hand, on the program's link if there is one and otherwise on a link
 * the window makes for itself.
 */
#include "emudesk/shell/forms/tpconfigure.h"

#include "link/portlink.h"
#include "emudesk/shell/configureport.h"
#include "emudesk/state/emudeskstate.h"
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace korvan::link;

namespace emudesk {

Tpconfigure::Tpconfigure(EmudeskState& state, korvan::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), m_state(state),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("pconfigure"));
    setWindowTitle(QStringLiteral("Configure"));
    move(191, 121);
    resize(522, 331);
    auto* outer = new QVBoxLayout(this);
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("options"));
    auto* layout = new QVBoxLayout(options);
    m_filesaveoptions = radioGroup(options, "filesaveoptions", "File Save Options",
        {"TEXT FORMAT", "RTF(RICH TEXT FORMAT)"}, &Tpconfigure::filesaveoptionsClick);
    layout->addWidget(m_filesaveoptions);
    m_traceoptions = radioGroup(options, "traceoptions", "Trace Options",
        {"BEFORE 1K AT BREAK POINT", "BEFORE 0.5K AT BREAK POINT", "AFTER 1K AT BREAK POINT"},
        &Tpconfigure::traceoptionsClick);
    layout->addWidget(m_traceoptions);
    m_lcddisplayoption = radioGroup(options, "lcddisplayoption",
        "LCD display enable when RUN or  Trace command is  on", {"ENABLE", "DISABLE"},
        &Tpconfigure::lcddisplayoptionClick);
    layout->addWidget(m_lcddisplayoption);
    auto* buttons = new QHBoxLayout;
    m_opencom = new QPushButton(QStringLiteral("Open Communication  for test"), options);
    m_opencom->setObjectName(QStringLiteral("opencom"));
    buttons->addWidget(m_opencom);
    m_closecom = new QPushButton(QStringLiteral("Close Communication for test"), options);
    m_closecom->setObjectName(QStringLiteral("closecom"));
    buttons->addWidget(m_closecom);
    layout->addLayout(buttons);
    outer->addWidget(options);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_opencom), this, &Tpconfigure::opencomClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_closecom), this, &Tpconfigure::closecomClick);
}

// Defined here because the header only forward-declares IceLink, and destroying the unique_ptr
// needs the complete type.
Tpconfigure::~Tpconfigure() = default;

// All items of a group share one handler, which asks the group for the checked item instead of
// being told which was clicked. The button group is made a child of the box so that itemIndex can
// find it there.
QGroupBox* Tpconfigure::radioGroup(QWidget* parent, const char* name, const char* caption,
    std::initializer_list<const char*> items, void (Tpconfigure::*click)())
{
    auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
    group->setObjectName(QLatin1String(name));
    auto* buttons = new QButtonGroup(group);
    auto* groupLayout = new QVBoxLayout(group);
    int id = 0;
    for (const char* item : items) {
        auto* radio = new QRadioButton(QString::fromLatin1(item), group);
        // Every group starts at its first item.
        radio->setChecked(id == 0);
        // The id is the number later stored as the setting, so item order matters: the third trace
        // item has id 2, and inserting one above it would shift that to 3. The id also ends the
        // command's name, as in "traceoptions2".
        buttons->addButton(radio, id);
        groupLayout->addWidget(radio);
        // Each item is the door of a choice of its own.
        QAction* choice = korvan::commands::addCommand(radio, QLatin1String(name) + QString::number(id), radio->text());
        korvan::commands::bindButton(radio, choice, true);
        korvan::commands::onRun(choice, this, click);
        ++id;
    }
    return group;
}

// Gives -1 for a null box, for one without a button group and when nothing is checked.
int Tpconfigure::itemIndex(const QGroupBox* group)
{
    const auto* buttons = group ? group->findChild<QButtonGroup*>() : nullptr;
    return buttons ? buttons->checkedId() : -1;
}

void Tpconfigure::filesaveoptionsClick()
{
    m_state.filesaveoption = itemIndex(m_filesaveoptions);
}

void Tpconfigure::traceoptionsClick()
{
    m_state.traceoption = itemIndex(m_traceoptions);
}

// The stored value is an index, not a truth value: 0 is ENABLE and 1 is DISABLE.
void Tpconfigure::lcddisplayoptionClick()
{
    m_state.lcdrunoption = itemIndex(m_lcddisplayoption);
}

// The hook is asked on every call, so a link the program supplies later is used from the next
// click on. An unset hook and a null result both lead to the window's own link, which is made on
// first need and then kept, so a later call gets the same object.
PortLink& Tpconfigure::link()
{
    if (m_state.hooks.icelink) {
        if (PortLink* l = m_state.hooks.icelink())
            return *l;
    }
    if (!m_ownlink)
        m_ownlink = std::make_unique<IceLink>();
    return *m_ownlink;
}

// The namespace is needed: inside the class the bare name finds this member, which takes no
// arguments, and hides the free function.
void Tpconfigure::opencomClick()
{
    emudesk::opencomClick(m_state, link(), m_prompter);
}

void Tpconfigure::closecomClick()
{
    emudesk::closecomClick(m_state, link(), m_prompter);
}

} // namespace emudesk
