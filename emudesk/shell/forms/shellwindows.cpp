/*
 * Builds three top-level windows in code and gives their widgets object names by which they can be
 * found. Small helpers create a widget, name it and add it to a layout, while the Qt parent owns
 * the result. The tree window displays trees kept in the shared state, so it refills its widgets
 * from there when shown, and it reaches other windows through callbacks that may be unset. The
 * directory window turns a folder into one row per path level. The last window holds working lists
 * and a tree of its own, edited through a binding.
 */
#include "emudesk/shell/forms/shellwindows.h"

#include "emudesk/debugwin/forms/debugwindows.h"
#include "emudesk/shell/startup.h"
#include "emudesk/state/chipkeys.h"
#include "emudesk/state/emudeskstate.h"

#include "shared/forms/textedits.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace emudesk {

namespace {
// The caption is decoded as Latin-1, so text outside that range needs another way in. The parent
// deletes the button; callers use the returned pointer only to attach a command.
QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

QListWidget* listBox(QWidget* parent, QLayout* layout, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    layout->addWidget(l);
    return l;
}

// Pasted formatting is dropped, and without wrapping each text line stays one line on screen.
QTextEdit* plainEdit(QWidget* parent, QLayout* layout, const char* name)
{
    auto* e = new korvan::TextEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAcceptRichText(false);
    e->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(e);
    return e;
}

QTreeWidget* treeView(QWidget* parent, QLayout* layout, const char* name)
{
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setHeaderHidden(true);
    layout->addWidget(t);
    return t;
}
} // namespace

// State and prompter are kept as references, so both must outlive the window. The tree widgets
// have to be created before the binding that takes them.
Tpwatch::Tpwatch(EmudeskState& state, korvan::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_state(state), m_prompter(prompter)
{
    setObjectName(QStringLiteral("pwatch"));
    setWindowTitle(QStringLiteral("pwatch"));
    auto* outer = new QVBoxLayout(this);
    auto* trees = new QHBoxLayout;
    m_selecttree = treeView(this, trees, "selecttree");
    m_nametree = treeView(this, trees, "nametree");
    // No pointer to this hidden tree is kept, so it can be reached only by its object name among
    // the children.
    treeView(this, trees, "testtree")->setVisible(false);
    outer->addLayout(trees);
    auto* buttons = new QHBoxLayout;
    QPushButton* save = button(this, buttons, "savekf02rammemorybutton", "save kf02 ram memory");
    QPushButton* load = button(this, buttons, "loadkg01listbutton", "load  kg01 list ");
    outer->addLayout(buttons);
    korvan::commands::onRun(korvan::commands::addButtonCommand(save), this, 
        &Tpwatch::savekf02rammemorybuttonClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(load), this, &Tpwatch::loadkg01listbuttonClick);
    m_selectBinding = new korvan::TreeEditBinding(m_selecttree, m_state.selecttree, prompter,
        QStringLiteral("selecttreepopup"), korvan::TreeEditBinding::Captions::SelectTree);
    m_selectBinding->onTreeLabel = [this](const QString& text) { showTreeLabel(text); };
    // Over its own file the tree is saved as a change of the shared file.
    m_selectBinding->saveTo = [this](const korvan::ChosenPath& path) {
        (void)saveSelectTreeAs(m_state, m_prompter, path); // a failure is told
    };
}

// The selection tree is refreshed through its binding, while the name tree has none and is filled
// straight from the state.
void Tpwatch::refreshTrees()
{
    m_selectBinding->refresh();
    fillTreeWidget(m_nametree, m_state.nametree);
}

// The text is stored before the window is shown, so the first paint already has it. If the window
// is already visible, show() changes nothing and update() brings the new text on screen. An empty
// text still raises the window but draws nothing.
void Tpwatch::showTreeLabel(const QString& text)
{
    m_treelabeltext = text;
    show();
    raise();
    update();
}

// The y value of 70 is the text's baseline, not its top edge.
void Tpwatch::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_treelabeltext.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(QPoint(10, 70), m_treelabeltext);
}

// An unset callback counts as an empty list, and its file is still written. The two writes are
// independent: if memory.dat fails, the user is told and lcd.dat is still tried, so two failures
// give two messages.
void Tpwatch::savekf02rammemorybuttonClick()
{
    const QList<QPair<QString, QStringList>> files = {
        {kDumpFolder + QStringLiteral("\\memory.dat"), memoryLines ? memoryLines() : QStringList()},
        {kDumpFolder + QStringLiteral("\\lcd.dat"), lcdLines ? lcdLines() : QStringList()},
    };
    for (const auto& [path, lines] : files) {
        QString error;
        if (!korvan::writeTextLines(korvan::localPath(path), lines, &error))
            korvan::prompts::saveFailed(m_prompter, error);
    }
}

// Cancelling the dialog gives an empty path and ends quietly. A folder, a missing file and an
// unreadable one all get the same message, and the lines are passed on only after a successful
// read.
void Tpwatch::loadkg01listbuttonClick()
{
    const QString path = m_prompter.openFileName(
        QStringLiteral("Open"), QString(), QStringLiteral("CODE Files(*.list);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    QStringList lines;
    if (!QFileInfo(path).isFile() || !korvan::readTextLines(path, lines)) {
        korvan::prompts::fileNotFound(m_prompter, path);
        return;
    }
    if (showDebugList)
        showDebugList(lines);
}

// Refilling comes before the base handler, so the window appears with current trees. Qt also sends
// this event when a minimised window is restored, which refills them again.
void Tpwatch::showEvent(QShowEvent* event)
{
    refreshTrees();
    QWidget::showEvent(event);
}

// Label and list stay empty, and the selected index stays -1, until showDirectory is first called.
Tpdirsettingmain::Tpdirsettingmain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pdirsettingmain"));
    setWindowTitle(QStringLiteral("Displaying Select Directory"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Select Directory:"), this);
    heading->setObjectName(QStringLiteral("dirnamelabel"));
    layout->addWidget(heading);
    m_dirlabel = new QLabel(this);
    m_dirlabel->setObjectName(QStringLiteral("dirlabel"));
    layout->addWidget(m_dirlabel);
    m_dirbox = listBox(this, layout, "dirbox");
    auto* drive = new QLabel(QStringLiteral("Driver:"), this);
    drive->setObjectName(QStringLiteral("driverlabel"));
    layout->addWidget(drive);
    auto* drivebox = new QComboBox(this);
    drivebox->setObjectName(QStringLiteral("drivebox"));
    drivebox->addItem(QDir::rootPath());
    layout->addWidget(drivebox);
    auto* buttons = new QHBoxLayout;
    button(this, buttons, "dirok", "OK");
    button(this, buttons, "dircancel", "Cancel");
    layout->addLayout(buttons);
}

// With a local path of "/home/work" split into "home" and "work", the rows are "/", "/home" and
// "/home/work", and row 2 is selected. A path that does not start with a slash gets the folder
// text as given for its first row, and the levels are then built up from an empty path.
void Tpdirsettingmain::showDirectory(const QString& folder)
{
    m_dirlabel->setText(folder);
    m_dirbox->clear();
    // The folder's path from the root down, as a directory list shows it.
    const QString local = korvan::localPath(folder);
    QStringList parts = korvan::pathComponents(local);
    QString path = local.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    m_dirbox->addItem(path.isEmpty() ? folder : path);
    for (const QString& part : parts) {
        // A slash goes in only between two levels: "/" plus "home" gives "/home", not "//home",
        // and the next part gives "/home/work".
        path = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path + part : path + QLatin1Char('/') + part;
        m_dirbox->addItem(path);
    }
    // The first row is added unconditionally, so the count is at least 1 and the index is valid
    // even when there are no parts.
    m_selectedindex = m_dirbox->count() - 1;
    m_dirbox->setCurrentRow(m_selectedindex);
}

QString Tpdirsettingmain::shownDirectory() const
{
    return m_dirlabel->text();
}

Tpwatchcadx::Tpwatchcadx(korvan::Prompter& prompter, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pwatchcadx"));
    setWindowTitle(QStringLiteral("watchcad"));
    auto* layout = new QHBoxLayout(this);
    m_tempedit = plainEdit(this, layout, "tempedit");
    // These boxes are not kept in members; code that needs one has to look it up by the name given
    // here, so renaming an entry breaks such a lookup.
    for (const char* name : {"abanklistbox", "bbanklistbox", "leftbanklistbox", "marlo4bitlistbox", "romtexteditbox",
             "maskchecksumbox", "addmaskchecksumbox", "embeddedsourceeditbox"})
        listBox(this, layout, name);
    plainEdit(this, layout, "confirmcheckobj");
    m_cadmicrotree = treeView(this, layout, "cadmicrotree");
    // The holder's popup has the select-tree captions; only its first three
    // commands do anything.
    m_cadBinding = new korvan::TreeEditBinding(m_cadmicrotree, cadtree, prompter, QStringLiteral("selecttreepopup"),
        korvan::TreeEditBinding::Captions::SelectTree,
        {QStringLiteral("loadtree"), QStringLiteral("addtree"), QStringLiteral("deletetree")});
}

} // namespace emudesk
