#pragma once
// Binds a tree widget of a tree store window to the tree it shows and gives
// it the popup menu of tree editing commands. The widget is a view: every
// command changes the tree in memory and the widget is filled again, with
// the expanded nodes and the selection kept.
#include "shared/treefile.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvan {

class ChosenPath;
class Prompter;

class TreeEditBinding : public QObject {
    Q_OBJECT
public:
    // The two spellings of the label and on/off items the popups carry.
    enum class Captions { SelectTree, OptionTree };

    // Every command of the popup; handled lists the ones that have a
    // handler (the others are in the menu and do nothing). Empty: all.
    TreeEditBinding(QTreeWidget* widget, Tree& tree, Prompter& prompter, const QString& popupName,
        Captions captions, const QStringList& handled = {});
    ~TreeEditBinding() override;

    QMenu* popup() const { return m_popup; }
    QTreeWidget* widget() const { return m_widget; }
    Tree& tree() const { return m_tree; }
    // Shows the tree as it is now.
    void refresh();
    TreeNode* selectedNode() const;
    void selectNode(TreeNode* node);
    QTreeWidgetItem* itemOf(const TreeNode* node) const { return m_items.value(node); }

    // "Tree Label": the store window is shown with this text drawn on it (the
    // node two steps on, followed by "in while"; empty when there is none).
    std::function<void(const QString&)> onTreeLabel;
    // "Save Tree" at the path the user chose, for a tree that is saved with
    // other files (the programmer's selection and option trees, with the
    // mask-option file they give), told by the program; unset, the tree
    // alone is saved there.
    std::function<void(const ChosenPath&)> saveTo;

    // The commands.
    void loadTree();
    void addTree();
    void deleteTree();
    void insertTree();
    void moveFromTree();
    void moveToTree();
    void editTree();
    void expandTree();
    void collapseTree();
    void saveTree();
    void treeLabel();
    void sortTree();
    void addOption();
    void addOnOff();

    // The node Move From Tree remembered: one for the whole program.
    static TreeNode* rememberedNode();

signals:
    // After every command that changed the tree (Load, Add, Delete, Insert,
    // Move, Edit, Sort, Add Option, Add ONOFF), and after a Move for the
    // tree the node left. Whoever keeps nodes of the tree looks them up again.
    void treeEdited();

private:
    // Shows the tree anew and tells the program it changed.
    void edited();
    void fill(QTreeWidgetItem* parent, TreeNode* node);
    void setExpandedBelow(QTreeWidgetItem* item, bool expanded);

    QTreeWidget* m_widget;
    Tree& m_tree;
    Prompter& m_prompter;
    QMenu* m_popup;
    QHash<QTreeWidgetItem*, TreeNode*> m_nodes;
    QHash<const TreeNode*, QTreeWidgetItem*> m_items;
    bool m_filling = false;
};

} // namespace korvan
