/*
 * Mirrors the trees and lists of a program's state in a window of five controls. The constructor
 * builds the empty controls, and each show event runs refresh(), which empties them and copies the
 * state in again. Data flows one way, from state to controls.
 */
#include "sheets/family/forms/tpconfirmwatch.h"

#include "sheets/family/sheetprogram.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QTreeWidget>

#include <functional>

namespace sheets {

namespace {
// Replaces the view's items with a copy of the tree, depth first, so siblings keep their order and
// each parent exists before its children.
void fillTree(QTreeWidget* view, const korvan::Tree& tree)
{
    view->clear();
    // A std::function held by name lets the lambda call itself, which an auto lambda could not do
    // through its capture.
    std::function<void(QTreeWidgetItem*, const korvan::TreeNode*)> add = [&](QTreeWidgetItem* parent,
                                                                             const korvan::TreeNode* node) {
        // Constructing the item with a parent or the view appends it there and hands over
        // ownership, so nothing is deleted here; the next clear() frees it.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
        item->setText(0, node->text());
        for (int i = 0; i < node->childCount(); ++i)
            add(item, node->child(i));
    };
    for (int i = 0; i < tree.topCount(); ++i)
        add(nullptr, tree.top(i));
}
} // namespace

// Keeps a reference to the state, so the state must outlive the widget. The controls are children
// of the widget and are deleted with it.
Tpconfirmwatch::Tpconfirmwatch(SheetProgramState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("pconfirmwatch"));
    setWindowTitle(QStringLiteral("pconfirmwatch"));
    auto* layout = new QHBoxLayout(this);
    m_microtree = new QTreeWidget(this);
    m_microtree->setObjectName(QStringLiteral("microtree"));
    m_templistbox = new QListWidget(this);
    m_templistbox->setObjectName(QStringLiteral("templistbox"));
    m_selecttree = new QTreeWidget(this);
    m_selecttree->setObjectName(QStringLiteral("selecttree"));
    m_maskchecksumbox = new QListWidget(this);
    m_maskchecksumbox->setObjectName(QStringLiteral("maskchecksumbox"));
    m_addmaskchecksumbox = new QListWidget(this);
    m_addmaskchecksumbox->setObjectName(QStringLiteral("addmaskchecksumbox"));
    for (QTreeWidget* t : {m_microtree, m_selecttree})
        t->setHeaderHidden(true);
    // Shown, the window shows the selection tree and the mask lines.
    m_microtree->hide();
    m_templistbox->hide();
    m_addmaskchecksumbox->hide();
    // Hidden controls take no room in the layout, which leaves the selection tree on the left and
    // the mask lines on the right.
    layout->addWidget(m_microtree);
    layout->addWidget(m_templistbox);
    layout->addWidget(m_selecttree);
    layout->addWidget(m_maskchecksumbox);
    layout->addWidget(m_addmaskchecksumbox);
    resize(600, 400);
}

void Tpconfirmwatch::refresh()
{
    fillTree(m_microtree, m_state.microtree);
    fillTree(m_selecttree, m_state.selecttree);
    m_templistbox->clear();
    m_templistbox->addItems(m_state.templistbox);
    m_maskchecksumbox->clear();
    m_maskchecksumbox->addItems(m_state.maskchecksumbox);
    m_addmaskchecksumbox->clear();
    m_addmaskchecksumbox->addItems(m_state.addmaskchecksumbox);
}

void Tpconfirmwatch::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event. A later change of the state stays unseen
    // until refresh() runs again.
    refresh();
    QWidget::showEvent(event);
}

} // namespace sheets
