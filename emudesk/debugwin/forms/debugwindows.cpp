/*
 * Builds a hidden window of three tree views and a list, and copies a stored tree into a tree
 * widget on request. The constructor leaves the views empty; a later fillTreeWidget call replaces
 * a view's content, recursing through the nodes.
 */
#include "emudesk/debugwin/forms/debugwindows.h"

#include "shared/treefile.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace emudesk {

namespace {
// Passing item as the parent attaches and hands over each new child, so nothing is deleted here. A
// leaf has no children, which ends the recursion.
void fillItem(QTreeWidgetItem* item, const korvan::TreeNode* node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        const korvan::TreeNode* c = node->child(i);
        auto* child = new QTreeWidgetItem(item, {c->text()});
        fillItem(child, c);
    }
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

void fillTreeWidget(QTreeWidget* widget, const korvan::Tree& tree)
{
    // Clearing first keeps a second fill from appending duplicates; an empty tree leaves the
    // widget empty.
    widget->clear();
    for (int i = 0; i < tree.topCount(); ++i) {
        const korvan::TreeNode* top = tree.top(i);
        auto* item = new QTreeWidgetItem(widget, {top->text()});
        fillItem(item, top);
    }
}

// Qt::Window keeps this a separate window even when it has a parent.
Tp8bitwatch::Tp8bitwatch(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("p8bitwatch"));
    setWindowTitle(QStringLiteral("p8bitwatch"));
    auto* layout = new QHBoxLayout(this);
    m_cwindowpositiontree = treeView(this, layout, "cwindowpositiontree");
    m_cfilenametree = treeView(this, layout, "cfilenametree");
    m_csourcestandardtree = treeView(this, layout, "csourcestandardtree");
    m_templistbox = new QListWidget(this);
    m_templistbox->setObjectName(QStringLiteral("templistbox"));
    layout->addWidget(m_templistbox);
}

} // namespace emudesk
