/*
 * Builds five small top-level windows and copies program state into their widgets. The tree window
 * and the folder picker bring themselves up to date in their show events, while the OTP and
 * warning windows show what a caller hands to showSettings and showWarning. Clicks run through
 * korvan::commands to short handlers that pass the decision on: the folder picker asks its
 * DirectorySetting, the OTP window its OtpConfigure, and the two editable trees work through their
 * bindings. The widgets are children of their window and are deleted with it.
 */
#include "rigdesk/shell/forms/shellwindows.h"

#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/state/masksources.h"
#include "rigdesk/state/rigdeskstate.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textedits.h"
#include "shared/forms/textview.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/treefile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rigdesk {

namespace {

// Rich text is refused, so pasted formatting is dropped, and long lines scroll sideways instead of
// wrapping, which keeps one line of the source on one line of the view. A box made with visible
// false stays hidden when its window is shown, because Qt honours an explicit hide.
QTextEdit* plainEdit(const QString& name, QWidget* parent, bool visible = true)
{
    auto* edit = new korvan::TextEdit(parent);
    edit->setObjectName(name);
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVisible(visible);
    return edit;
}

QListWidget* listBox(const QString& name, QWidget* parent, bool visible = true)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setVisible(visible);
    return list;
}

QTreeWidget* treeView(const QString& name, QWidget* parent, bool visible = true)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setVisible(visible);
    return tree;
}

// Copies the subtree below node, depth first. Giving the parent item to the constructor appends
// the new row to it, so siblings keep the order of the source and the view owns the rows. A node
// without children ends the recursion.
void addChildren(QTreeWidgetItem* item, const korvan::TreeNode* node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        const korvan::TreeNode* child = node->child(i);
        auto* c = new QTreeWidgetItem(item, QStringList{child->text()});
        addChildren(c, child);
    }
}

// Rebuilds the view from nothing, so expanded rows and the current row are lost on each call. Top
// rows hang on the view itself and addChildren adds the rest; an empty tree leaves an empty view.
void fillTree(QTreeWidget* view, const korvan::Tree& tree)
{
    view->clear();
    for (int i = 0; i < tree.topCount(); ++i) {
        auto* item = new QTreeWidgetItem(view, QStringList{tree.top(i)->text()});
        addChildren(item, tree.top(i));
    }
}

} // namespace

// Only three of the trees go into the layout. The hidden trees, edits and lists are plain children
// of the window and take no room in it. The bindings are given their tree widgets, so they are
// made after them.
Tpwatchtop::Tpwatchtop(RigdeskState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("pwatchtop"));
    setWindowTitle(QStringLiteral("pwatchtop"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(800, 500);
    auto* layout = new QHBoxLayout(this);
    selecttree = treeView(QStringLiteral("selecttree"), this);
    microtree = treeView(QStringLiteral("microtree"), this);
    updateselecttree = treeView(QStringLiteral("updateselecttree"), this, false);
    eachbodytree = treeView(QStringLiteral("eachbodytree"), this, false);
    defaulttree = treeView(QStringLiteral("defaulttree"), this);
    layout->addWidget(selecttree);
    layout->addWidget(microtree);
    layout->addWidget(defaulttree);
    maskfileedit = plainEdit(QStringLiteral("maskfileedit"), this, false);
    optionfileedit = plainEdit(QStringLiteral("optionfileedit"), this, false);
    maskidedit = plainEdit(QStringLiteral("maskidedit"), this, false);
    iceboardbox = listBox(QStringLiteral("iceboardbox"), this, false);
    transformlistbox = listBox(QStringLiteral("transformlistbox"), this, false);
    romtoobjtransformlistbox = listBox(QStringLiteral("romtoobjtransformlistbox"), this, false);
    selectBinding = new korvan::TreeEditBinding(selecttree, m_state.selecttree, m_state.prompter,
        QStringLiteral("selecttreepopup"), korvan::TreeEditBinding::Captions::SelectTree);
    microBinding = new korvan::TreeEditBinding(microtree, m_state.microtree, m_state.prompter,
        QStringLiteral("treepopup"), korvan::TreeEditBinding::Captions::OptionTree);
    // Both trees report to the same window, which holds one label text, so a later label replaces
    // the earlier one.
    for (korvan::TreeEditBinding* b : {selectBinding, microBinding})
        b->onTreeLabel = [this](const QString& text) { showTreeLabel(text); };
    // Over its own file a tree goes with the mask-option file it gives.
    selectBinding->saveTo = [this](const korvan::ChosenPath& path) {
        (void)saveTreeAs(m_state, MaskTree::Selection, path); // a failure is told
    };
    microBinding->saveTo = [this](const korvan::ChosenPath& path) {
        (void)saveTreeAs(m_state, MaskTree::Options, path); // a failure is told
    };
}

// The text is stored before show(), so the first paint already has it. Showing a hidden window
// also runs showEvent and with it refresh(); for a window already open, update() is what gets the
// new text painted.
void Tpwatchtop::showTreeLabel(const QString& text)
{
    treelabeltext = text;
    show();
    raise();
    update();
}

void Tpwatchtop::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (treelabeltext.isEmpty())
        return;
    QPainter painter(this);
    // The point is the left end of the text's baseline, so the letters stand above y = 70.
    painter.drawText(QPoint(10, 70), treelabeltext);
}

// Copies one way, from the state to the widgets: anything typed into the three edits is
// overwritten. The two bound trees are refreshed through their bindings, not with fillTree. A
// string list becomes one line per entry, and an empty list empties its edit.
void Tpwatchtop::refresh()
{
    selectBinding->refresh();
    microBinding->refresh();
    fillTree(updateselecttree, m_state.updateselecttree);
    fillTree(defaulttree, m_state.defaulttree);
    maskfileedit->setPlainText(m_state.maskfileedit.join(QLatin1Char('\n')));
    optionfileedit->setPlainText(m_state.optionfileedit.join(QLatin1Char('\n')));
    maskidedit->setPlainText(m_state.maskidedit.join(QLatin1Char('\n')));
}

// Runs on each show, also when the window system restores a minimized window, so the trees are
// rebuilt then too.
void Tpwatchtop::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

// No folder is listed here. That waits for FormShow, which the show event calls.
Tpdirsetting::Tpdirsetting(RigdeskState& state, QWidget* parent) : QWidget(parent), setting(state)
{
    setObjectName(QStringLiteral("pdirsetting"));
    setWindowTitle(QStringLiteral("Select Directory"));
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    dirnamelabel = new QLabel(QStringLiteral("Select Directory:"), this);
    dirnamelabel->setObjectName(QStringLiteral("dirnamelabel"));
    dirlabel = new QLabel(this);
    dirlabel->setObjectName(QStringLiteral("dirlabel"));
    dirbox = listBox(QStringLiteral("dirbox"), this);
    driverlabel = new QLabel(QStringLiteral("Driver:"), this);
    driverlabel->setObjectName(QStringLiteral("driverlabel"));
    drivebox = new QComboBox(this);
    drivebox->setObjectName(QStringLiteral("drivebox"));
    // One file system tree: its root is the only drive.
    drivebox->addItem(QStringLiteral("/"));
    dirok = new QPushButton(QStringLiteral("OK"), this);
    dirok->setObjectName(QStringLiteral("dirok"));
    dircancel = new QPushButton(QStringLiteral("Cancel"), this);
    dircancel->setObjectName(QStringLiteral("dircancel"));
    for (QWidget* w : {static_cast<QWidget*>(dirnamelabel), static_cast<QWidget*>(dirlabel),
             static_cast<QWidget*>(dirbox), static_cast<QWidget*>(driverlabel), static_cast<QWidget*>(drivebox),
             static_cast<QWidget*>(dirok), static_cast<QWidget*>(dircancel)})
        layout->addWidget(w);
    korvan::commands::onRun(korvan::commands::addButtonCommand(dirok), this, &Tpdirsetting::dirokClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(dircancel), this, &Tpdirsetting::dircancelClick);
    korvan::commands::connectNoCommand(drivebox, &QComboBox::currentIndexChanged, this, &Tpdirsetting::driveboxChange,
        "the drive chosen is the one the folder list shows");
    // A double click on a folder opens it in the list.
    korvan::commands::onRun(korvan::commands::addLinesCommand(dirbox, korvan::commands::LineUse::DoubleClick), this,
        [this] {
            // With no current row the double click does nothing. rowFolder returns a string of its
            // own, which matters because openFolder clears the list and so deletes this item.
            if (QListWidgetItem* item = dirbox->currentItem())
                openFolder(rowFolder(item));
        });
}

void Tpdirsetting::showEvent(QShowEvent* event)
{
    FormShow();
    QWidget::showEvent(event);
}

// Asks the setting for the folder to start from and opens it anew. On an empty answer a list
// filled earlier is kept as it is, and only an empty list falls back to the current directory.
void Tpdirsetting::FormShow()
{
    const QString folder = setting.formShow();
    if (folder.isEmpty()) {
        // The list stays on the process's current directory.
        if (dirbox->count() == 0)
            openFolder(QDir::currentPath());
        return;
    }
    openFolder(folder);
}

// Refills dirbox with the rows for a folder. The path is first made absolute and clean, so
// "/a/b/../c" is labelled "/a/c". A row becomes the current one only if its path equals that form
// exactly; if none does, no row is chosen here.
void Tpdirsetting::openFolder(const QString& folder)
{
    dirbox->clear();
    const QList<FolderRow> rows = DirectorySetting::folderRows(folder);
    const QString opened = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const FolderRow& row : rows) {
        // A row of depth 0 shows its whole path, since the file name of a root such as "/" is
        // empty. Deeper rows show only the last part, indented two spaces a level, so depth 3
        // gives six spaces.
        const QString name = row.depth == 0 ? row.path : QFileInfo(row.path).fileName();
        auto* item = new QListWidgetItem(QString(row.depth * 2, QLatin1Char(' ')) + name, dirbox);
        // The full path travels with the row, because the shown text is indented and shortened and
        // cannot be turned back into a folder.
        item->setData(Qt::UserRole, row.path);
        if (row.path == opened)
            dirbox->setCurrentItem(item);
    }
    dirlabel->setText(opened);
}

// Gives an empty string for a null item, so callers may pass currentItem() unchecked.
QString Tpdirsetting::rowFolder(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The window closes only when the setting accepts the folder; otherwise it stays open for another
// try. With no current row the setting is handed an empty string and decides on that.
void Tpdirsetting::dirokClick()
{
    if (!setting.dirokClick(rowFolder(dirbox->currentItem())))
        return;
    dirlabel->setText(setting.shownDirectory());
    close();
}

void Tpdirsetting::dircancelClick()
{
    close();
}

void Tpdirsetting::driveboxChange()
{
    // The linked list follows the drive; there is only the one root here.
}

// The button only opens the dialog; each search comes from the dialog's own find signal, so the
// two are wired separately. The stretch of 1 gives the text all the height the toolbar leaves.
Tplistfile::Tplistfile(korvan::Prompter& prompter, QWidget* parent) : QWidget(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("plistfile"));
    setWindowTitle(QStringLiteral("Help file"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setGeometry(280, 144, 696, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    listtoolbar = new QToolBar(this);
    listtoolbar->setObjectName(QStringLiteral("listtoolbar"));
    QAction* find = korvan::commands::addToolCommand(listtoolbar, QStringLiteral("listfindbutton"), QStringLiteral("Find"));
    layout->addWidget(listtoolbar);
    listfileedit = plainEdit(QStringLiteral("listfileedit"), this);
    listfileedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listfileedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The style hint makes Qt look for another fixed-width font where Monospace is missing, so
    // text set in columns stays aligned.
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    listfileedit->setFont(font);
    layout->addWidget(listfileedit, 1);
    listfilefinddialog = new korvan::FindDialog(this, false);
    listfilefinddialog->setObjectName(QStringLiteral("listfilefinddialog"));
    korvan::commands::onRun(find, this, &Tplistfile::listfindbuttonClick);
    connect(listfilefinddialog, &korvan::FindDialog::find, this, &Tplistfile::listfilefinddialogFind);
}

void Tplistfile::listfindbuttonClick()
{
    listfilefinddialog->openWithKeyboard();
}

// Runs one search step on the text. The dialog keeps the request and the pair, so this window
// holds no search state of its own.
void Tplistfile::listfilefinddialogFind()
{
    (void)korvan::runFindStep(listfileedit, listfilefinddialog->request(), listfilefinddialog->pair, m_prompter); // a text not found is told
}

// The upper part shows and the lower part changes: the radio group and the check boxes are
// disabled, and the four buttons hand their clicks to configure. The click handlers here do not
// touch the boxes; showSettings does.
Tpotpconfigure::Tpotpconfigure(RigdeskState& state, RigdeskWindows& windows, QWidget* parent)
    : QWidget(parent), configure(state, windows)
{
    setObjectName(QStringLiteral("potpconfigure"));
    setWindowTitle(QStringLiteral("OTP Configure"));
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    otplockselect = new RadioGroup(QStringLiteral("OTP LOCK or No LOCK selection  display"), this);
    otplockselect->setObjectName(QStringLiteral("otplockselect"));
    // The order of the items carries meaning: showSettings uses the lock value as the item index,
    // so 0 must stay OTP NO LOCK and 1 OTP LOCK.
    otplockselect->setItems({QStringLiteral("OTP NO LOCK"), QStringLiteral("OTP LOCK")});
    QFont bold = otplockselect->font();
    bold.setBold(true);
    otplockselect->setFont(bold);
    otplockselect->setStyleSheet(QStringLiteral("color: red"));
    otplockselect->setEnabled(false);
    layout->addWidget(otplockselect);
    burninggroupbox = new QGroupBox(QStringLiteral("OTP Burning selection  display"), this);
    burninggroupbox->setObjectName(QStringLiteral("burninggroupbox"));
    // Disabling the group box also disables the check boxes inside it; setChecked from code still
    // works on them.
    burninggroupbox->setEnabled(false);
    auto* burn = new QVBoxLayout(burninggroupbox);
    otpbodycheckbox = new QCheckBox(QStringLiteral("OTP Body"), burninggroupbox);
    otpbodycheckbox->setObjectName(QStringLiteral("otpbodycheckbox"));
    otpmaskcheckbox = new QCheckBox(QStringLiteral("OTP Mask Option"), burninggroupbox);
    otpmaskcheckbox->setObjectName(QStringLiteral("otpmaskcheckbox"));
    otpinformationcheckbox = new QCheckBox(QStringLiteral("OTP Information"), burninggroupbox);
    otpinformationcheckbox->setObjectName(QStringLiteral("otpinformationcheckbox"));
    burn->addWidget(otpbodycheckbox);
    burn->addWidget(otpmaskcheckbox);
    burn->addWidget(otpinformationcheckbox);
    layout->addWidget(burninggroupbox);
    auto button = [this, layout](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        layout->addWidget(b);
        return b;
    };
    otplockvaluetoggle = button(QStringLiteral("otplockvaluetoggle"), QStringLiteral("Lock or No Lock Toggle Key"));
    otpbodytoggle = button(QStringLiteral("otpbodytoggle"), QStringLiteral("OTP Body select or no select"));
    otpmaskoptiontoggle =
        button(QStringLiteral("otpmaskoptiontoggle"), QStringLiteral("OTP Mask Option select or no  select"));
    otpinformationtoggle =
        button(QStringLiteral("otpinformationtoggle"), QStringLiteral("OTP Information select or no select"));
    // A disabled button sends no click, so the information setting cannot be toggled from here
    // while this holds.
    otpinformationtoggle->setEnabled(false);
    using korvan::commands::addButtonCommand;
    korvan::commands::onRun(addButtonCommand(otplockvaluetoggle), this, 
        [this] { configure.otplockvaluetoggleClick(); });
    korvan::commands::onRun(addButtonCommand(otpbodytoggle), this, [this] { configure.otpbodytoggleClick(); });
    korvan::commands::onRun(addButtonCommand(otpmaskoptiontoggle), this, 
        [this] { configure.otpmaskoptiontoggleClick(); });
    korvan::commands::onRun(addButtonCommand(otpinformationtoggle), this, 
        [this] { configure.otpinformationtoggleClick(); });
}

// Splits the burn value into three bits: 1 for the body, 2 for the mask option, 4 for the
// information. A value of 5 gives body 1, mask 0 and information 1; higher bits are ignored. Bytes
// and check boxes are written together so that they agree.
void Tpotpconfigure::showSettings(int otplockvalue, int otpburnvalue)
{
    otplockselect->setItemIndex(otplockvalue);
    otpbodyselect = (otpburnvalue & 1) ? 1 : 0;
    otpmaskselect = (otpburnvalue & 2) ? 1 : 0;
    otpinformationselect = (otpburnvalue & 4) ? 1 : 0;
    otpbodycheckbox->setChecked(otpbodyselect);
    otpmaskcheckbox->setChecked(otpmaskselect);
    otpinformationcheckbox->setChecked(otpinformationselect);
}

Tpwarningdownload::Tpwarningdownload(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pwarningdownload"));
    setWindowTitle(QStringLiteral("warning"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(500, 200);
    auto* layout = new QVBoxLayout(this);
    warningedit = plainEdit(QStringLiteral("warningedit"), this);
    warningedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    warningedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = warningedit->font();
    font.setPixelSize(21);
    warningedit->setFont(font);
    layout->addWidget(warningedit);
}

// Clearing first leaves only the newest message. raise() matters when the window is already open:
// show() does nothing then, and the window could stay behind another.
void Tpwarningdownload::showWarning(const QString& line)
{
    warningedit->clear();
    warningedit->append(line);
    show();
    raise();
}

} // namespace rigdesk
