/*
 * Builds a small modeless find dialog and turns its controls into a find request. The constructor
 * lays out the widgets and makes a command for each of the two push buttons. Running Find Next
 * only emits find(), and no search happens here. The widgets themselves hold the search settings,
 * so the getters and request() read whatever is on screen at the moment of the call.
 */
#include "shared/forms/finddialog.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvan {

FindDialog::FindDialog(QWidget* parent, bool wholeWordVisible) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findtext"));
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeword"));
    // An explicit hide outlasts the dialog's own show, and the layout gives a hidden box no room.
    m_wholeWord->setVisible(wholeWordVisible);
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchcase"));
    m_up = new QRadioButton(QStringLiteral("&Up"), this);
    m_up->setObjectName(QStringLiteral("directionup"));
    m_down = new QRadioButton(QStringLiteral("&Down"), this);
    m_down->setObjectName(QStringLiteral("directiondown"));
    m_down->setChecked(true);
    m_findNext = new QPushButton(QStringLiteral("&Find Next"), this);
    m_findNext->setObjectName(QStringLiteral("findnext"));
    m_findNext->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("findcancel"));

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* dl = new QHBoxLayout(direction);
    // Adding the buttons to this layout makes the group box their parent, and as siblings there
    // they exclude each other.
    dl->addWidget(m_up);
    dl->addWidget(m_down);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), this));
    top->addWidget(m_text);
    auto* options = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(m_wholeWord);
    boxes->addWidget(m_matchCase);
    options->addLayout(boxes);
    options->addWidget(direction);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(options);
    auto* right = new QVBoxLayout;
    right->addWidget(m_findNext);
    right->addWidget(cancel);
    right->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(right);

    // The handler is the signal itself, so while the command is disabled or held no find() goes
    // out.
    korvan::commands::onRun(commands::addButtonCommand(m_findNext), this, &FindDialog::find);
    // Hiding destroys nothing, so the text and options are still there at the next opening.
    korvan::commands::onRun(commands::addButtonCommand(cancel), this, &QDialog::hide);
}

void FindDialog::openWithKeyboard()
{
    openWindow(this);
}

QString FindDialog::findText() const { return m_text->text(); }
void FindDialog::setFindText(const QString& text) { m_text->setText(text); }
bool FindDialog::matchCase() const { return m_matchCase->isChecked(); }
void FindDialog::setMatchCase(bool on) { m_matchCase->setChecked(on); }
bool FindDialog::searchDown() const { return m_down->isChecked(); }
void FindDialog::setSearchDown(bool down)
{
    m_down->setChecked(down);
    // Both writes are needed: Qt ignores unchecking the checked button of an exclusive pair. With
    // down false while Down is checked, the first line changes nothing, and checking Up here is
    // what clears Down.
    m_up->setChecked(!down);
}

FindRequest FindDialog::request() const
{
    // The order matters: direction and case are both bool, so swapping them would still compile.
    return {findText(), searchDown(), matchCase()};
}

} // namespace korvan
