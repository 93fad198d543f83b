/*
 * Builds the dialog's two text fields and four buttons and passes the user's presses on as
 * signals. It searches nothing itself: a listener takes find(), replace() or replaceAll() and
 * reads the texts back through findText() and replaceText().
 */
#include "emudesk/shell/forms/replacedialog.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace emudesk {

ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findtext"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replacetext"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), this), 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Re&place with:"), this), 1, 0);
    grid->addWidget(m_replace, 1, 1);

    // The object name lets a button be looked up apart from its caption, which carries the & of
    // its keyboard shortcut.
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* findNext = button("findnext", QStringLiteral("&Find Next"));
    // Enter in a text field presses the default button, so it starts a search and not a
    // replacement.
    findNext->setDefault(true);
    QPushButton* replaceOne = button("replace", QStringLiteral("&Replace"));
    QPushButton* replaceAllButton = button("replaceall", QStringLiteral("Replace &All"));
    QPushButton* cancel = button("replacecancel", QStringLiteral("Cancel"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext);
    buttons->addWidget(replaceOne);
    buttons->addWidget(replaceAllButton);
    buttons->addWidget(cancel);
    // The stretch takes the spare height, so the buttons stay together at the top when the dialog
    // grows.
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);

    // These three commands are tied to the dialog's own signals, so a press has no effect until
    // something is connected to them.
    korvan::commands::onRun(korvan::commands::addButtonCommand(findNext), this, &ReplaceDialog::find);
    korvan::commands::onRun(korvan::commands::addButtonCommand(replaceOne), this, &ReplaceDialog::replace);
    korvan::commands::onRun(korvan::commands::addButtonCommand(replaceAllButton), this, &ReplaceDialog::replaceAll);
    // Cancel only hides: the dialog and both texts live on for the next opening.
    korvan::commands::onRun(korvan::commands::addButtonCommand(cancel), this, &QDialog::hide);
}

void ReplaceDialog::openWithKeyboard()
{
    korvan::openWindow(this);
}

QString ReplaceDialog::findText() const { return m_find->text(); }
void ReplaceDialog::setFindText(const QString& text) { m_find->setText(text); }
QString ReplaceDialog::replaceText() const { return m_replace->text(); }
void ReplaceDialog::setReplaceText(const QString& text) { m_replace->setText(text); }

} // namespace emudesk
