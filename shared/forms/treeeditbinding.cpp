/*
 * Each popup command reads the selected node, changes the tree through treeedit or the node
 * itself, and on success calls edited(), which refills the widget and then emits treeEdited. Two
 * maps, rebuilt by every refill, lead from item to node and back. Since the program can change the
 * tree without telling the widget, a node taken from them is checked with treeedit::holds before
 * it is read. The remembered node and the list of live bindings are shared by all bindings, so a
 * node can move from one window's tree to another's.
 */
#include "shared/forms/commanddoors.h"
#include "shared/forms/treeeditbinding.h"

#include "shared/prompter.h"
#include "shared/treeedit.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTreeWidget>

namespace korvan {

namespace {

// The remembered node of Move From Tree; it reads as null once the node
// has gone with a delete or a load.
NodeRef& remembered()
{
    static NodeRef node;
    return node;
}
// The bindings alive now: the constructor enters each and the destructor takes it out, so
// moveToTree never reaches one that is gone.
QList<TreeEditBinding*>& bindings()
{
    static QList<TreeEditBinding*> all;
    return all;
}

const QString kTreeFilter = QStringLiteral("Tree Files(*.dat);;All Files(*.*)");

} // namespace

TreeEditBinding::TreeEditBinding(QTreeWidget* widget, Tree& tree, Prompter& prompter, const QString& popupName,
    Captions captions, const QStringList& handled)
    : QObject(widget), m_widget(widget), m_tree(tree), m_prompter(prompter),
      m_popup(commands::addPopup(widget, popupName))
{
    bindings().append(this);
    const bool select = captions == Captions::SelectTree;
    struct Item {
        QString caption;
        QString name;
        void (TreeEditBinding::*handler)();
    };
    // The name, not the caption, is matched against handled: changing one here leaves a caller
    // that lists the old name with an item that does nothing.
    const QList<Item> items = {
        {QStringLiteral("Load Tree"), QStringLiteral("loadtree"), &TreeEditBinding::loadTree},
        {QStringLiteral("Add Tree"), QStringLiteral("addtree"), &TreeEditBinding::addTree},
        {QStringLiteral("Delete Tree"), QStringLiteral("deletetree"), &TreeEditBinding::deleteTree},
        {QStringLiteral("Insert Tree"), QStringLiteral("inserttree"), &TreeEditBinding::insertTree},
        {QStringLiteral("Move From Tree"), QStringLiteral("movefromtree"), &TreeEditBinding::moveFromTree},
        {QStringLiteral("Move To Tree"), QStringLiteral("movetotree"), &TreeEditBinding::moveToTree},
        {QStringLiteral("Edit Tree"), QStringLiteral("edittree"), &TreeEditBinding::editTree},
        {QStringLiteral("Expand Tree"), QStringLiteral("expandtree"), &TreeEditBinding::expandTree},
        {QStringLiteral("Collapse Tree"), QStringLiteral("collapsetree"), &TreeEditBinding::collapseTree},
        {QStringLiteral("Save Tree"), QStringLiteral("savetree"), &TreeEditBinding::saveTree},
        {select ? QStringLiteral("Tree Label") : QStringLiteral("Tree label"), QStringLiteral("readtreename"),
            &TreeEditBinding::treeLabel},
        {QStringLiteral("Sort Tree"), QStringLiteral("sorttree"), &TreeEditBinding::sortTree},
        {QStringLiteral("Add Option"), QStringLiteral("addoption"), &TreeEditBinding::addOption},
        {select ? QStringLiteral("Add ONOFF") : QStringLiteral("Add  ONOFF"), QStringLiteral("addonoff"),
            &TreeEditBinding::addOnOff},
    };
    for (const Item& item : items) {
        QAction* action = commands::addItem(m_popup, item.name, item.caption);
        if (handled.isEmpty() || handled.contains(item.name))
            korvan::commands::onRun(action, this, item.handler);
    }
    commands::addPopupOn(widget, m_popup);
    commands::connectNoCommand(widget, &QTreeWidget::itemChanged, this,
        [this](QTreeWidgetItem* item, int) {
            // Filling sets text and flags on items already in the widget, which emits itemChanged
            // as typing does; those changes come from the tree and must not be reported as edits.
            if (m_filling)
                return;
            // The program may have replaced the tree since the last fill.
            TreeNode* node = m_nodes.value(item);
            // itemChanged also comes for changes other than text: with equal texts there is
            // nothing to keep.
            if (!treeedit::holds(m_tree, node) || node->text() == item->text(0))
                return;
            // Only the signal follows, not edited(): the widget already shows the text, and a
            // refill would delete the item whose change is being handled.
            node->setText(item->text(0));
            emit treeEdited();
        },
        "keeps the text typed into an item in the tree, which its Save writes");
    refresh();
}

TreeEditBinding::~TreeEditBinding()
{
    bindings().removeAll(this);
}

TreeNode* TreeEditBinding::rememberedNode()
{
    return remembered();
}

void TreeEditBinding::edited()
{
    // Refilled first, so that a receiver of treeEdited finds the items and the selection of the
    // changed tree.
    refresh();
    emit treeEdited();
}

// Adds an item for each node below the given one, depth first; a null parent makes top-level
// items. The root node itself gets no item.
void TreeEditBinding::fill(QTreeWidgetItem* parent, TreeNode* node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        TreeNode* child = node->child(i);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_widget);
        item->setText(0, child->text());
        // Items of a tree widget are not editable by default, and Edit Tree relies on this flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_nodes.insert(item, child);
        m_items.insert(child, item);
        fill(item, child);
    }
}

// Expansion and selection are remembered as nodes, not items, because clearing the widget deletes
// every item. Both are read while the old maps still match the widget, and nodes that have left
// the tree are dropped.
void TreeEditBinding::refresh()
{
    QSet<const TreeNode*> expanded;
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
        if (it.key()->isExpanded() && treeedit::holds(m_tree, it.value()))
            expanded.insert(it.value());
    TreeNode* selected = selectedNode();
    m_filling = true;
    m_widget->clear();
    m_nodes.clear();
    m_items.clear();
    m_widget->setColumnCount(1);
    m_widget->setHeaderHidden(true);
    fill(nullptr, m_tree.rootNode());
    for (const TreeNode* node : expanded)
        if (QTreeWidgetItem* item = m_items.value(node))
            item->setExpanded(true);
    m_filling = false;
    selectNode(selected);
}

TreeNode* TreeEditBinding::selectedNode() const
{
    TreeNode* node = m_nodes.value(m_widget->currentItem());
    return treeedit::holds(m_tree, node) ? node : nullptr;
}

// A node without an item, such as null or the root, clears the current item. Otherwise its
// ancestors are expanded so that it can be seen, also when a refill restores the selection.
void TreeEditBinding::selectNode(TreeNode* node)
{
    QTreeWidgetItem* item = m_items.value(node);
    m_widget->setCurrentItem(item);
    for (QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
}

void TreeEditBinding::loadTree()
{
    const QString path = m_prompter.openFileName(QStringLiteral("Open"), QString(), kTreeFilter);
    // A cancelled dialog gives an empty path; a folder or a file that does not exist is passed
    // over without a message.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (m_tree.load(path))
        edited();
}

void TreeEditBinding::addTree()
{
    // The selection stays where it was, as with every insert.
    if (treeedit::addTree(m_tree, selectedNode()))
        edited();
}

void TreeEditBinding::deleteTree()
{
    TreeNode* selected = selectedNode();
    if (!selected)
        return;
    // Read before this line, as selectedNode() gives null after it. With no current item, the
    // refill after the delete selects nothing.
    m_widget->setCurrentItem(nullptr);
    if (treeedit::deleteTree(m_tree, selected))
        edited();
}

void TreeEditBinding::insertTree()
{
    if (treeedit::insertTree(selectedNode()))
        edited();
}

void TreeEditBinding::moveFromTree()
{
    // Only a reference is kept and the tree stays as it is until Move To Tree. With nothing
    // selected, the node remembered earlier remains.
    if (TreeNode* selected = selectedNode())
        remembered() = selected;
}

// Puts the remembered node in front of the selected one. It stays remembered, so it can be moved
// again.
void TreeEditBinding::moveToTree()
{
    TreeNode* node = rememberedNode();
    TreeNode* target = selectedNode();
    if (!node || !target)
        return;
    // The tree the node leaves, when another window shows it.
    TreeEditBinding* from = nullptr;
    // Looked up before the move: afterwards the other tree no longer holds the node, and its
    // window could not be found to be refilled.
    for (TreeEditBinding* b : bindings())
        if (b != this && treeedit::holds(b->m_tree, node))
            from = b;
    // Moving a node in front of one of its own descendants would cut the
    // subtree off the tree: nothing happens then.
    if (!node->moveBefore(target))
        return;
    if (from)
        from->edited();
    edited();
    // The refill restored the selection to the target; the moved node is selected instead.
    selectNode(node);
}

// Only opens the editor in the widget; the typed text reaches the node through the itemChanged
// handler.
void TreeEditBinding::editTree()
{
    if (QTreeWidgetItem* item = m_items.value(selectedNode()))
        m_widget->editItem(item, 0);
}

void TreeEditBinding::setExpandedBelow(QTreeWidgetItem* item, bool expanded)
{
    item->setExpanded(expanded);
    for (int i = 0; i < item->childCount(); ++i)
        setExpandedBelow(item->child(i), expanded);
}

void TreeEditBinding::expandTree()
{
    if (QTreeWidgetItem* item = m_items.value(selectedNode()))
        setExpandedBelow(item, true);
}

void TreeEditBinding::collapseTree()
{
    if (QTreeWidgetItem* item = m_items.value(selectedNode()))
        setExpandedBelow(item, false);
}

void TreeEditBinding::saveTree()
{
    const ChosenPath path = m_prompter.chooseSaveFile(QStringLiteral("Save As"), QString(), kTreeFilter);
    if (path.isEmpty())
        return;
    // saveTo takes over the whole save, and the failure box below is not shown for it.
    if (saveTo) {
        saveTo(path);
        return;
    }
    QString error;
    if (!m_tree.save(path, &error))
        prompts::saveFailed(m_prompter, error);
}

void TreeEditBinding::treeLabel()
{
    // With no such node the callback still runs, with an empty text, so a label shown before can
    // go.
    TreeNode* on = treeedit::twoStepsOn(selectedNode());
    if (onTreeLabel)
        onTreeLabel(on ? on->text() + QStringLiteral("in while") : QString());
}

// Sorting reports no result, so the refill and treeEdited follow whenever a node is selected, even
// if the order was already right.
void TreeEditBinding::sortTree()
{
    if (TreeNode* selected = selectedNode()) {
        treeedit::sortTree(selected);
        edited();
    }
}

void TreeEditBinding::addOption()
{
    if (TreeNode* selected = selectedNode()) {
        treeedit::addOption(selected);
        edited();
    }
}

void TreeEditBinding::addOnOff()
{
    if (TreeNode* selected = selectedNode()) {
        treeedit::addOnOff(selected);
        edited();
    }
}

} // namespace korvan
