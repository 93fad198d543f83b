#include "padtuner/forms/tpwatch.h"

#include "padtuner/touchpadtool.h"

#include <QTreeWidget>

namespace padtuner {

namespace {
void fill(QTreeWidget* view, const korvan::Tree& tree)
{
    view->clear();
    std::function<void(const korvan::TreeNode*, QTreeWidgetItem*)> add = [&](const korvan::TreeNode* node,
                                                                             QTreeWidgetItem* parent) {
        for (int i = 0; i < node->childCount(); ++i) {
            const korvan::TreeNode* c = node->child(i);
            auto* item = parent ? new QTreeWidgetItem(parent, {c->text()}) : new QTreeWidgetItem(view, {c->text()});
            add(c, item);
        }
    };
    add(tree.rootNode(), nullptr);
}
} // namespace

Tpwatch::Tpwatch(TouchpadTool& tool, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_tool(tool)
{
    setObjectName(QStringLiteral("pwatch"));
    setWindowTitle(QStringLiteral("watch"));
    const BuildProfile& profile = tool.profile();
    setGeometry(profile.watchGeometry);
    m_defaulttree = new QTreeWidget(this);
    m_defaulttree->setObjectName(QStringLiteral("defaulttree"));
    m_defaulttree->setHeaderHidden(true);
    m_defaulttree->setGeometry(profile.watchDefaultTree);
    m_selecttree = new QTreeWidget(this);
    m_selecttree->setObjectName(QStringLiteral("selecttree"));
    m_selecttree->setHeaderHidden(true);
    m_selecttree->setGeometry(profile.watchSelectTree);
}

void Tpwatch::refresh()
{
    fill(m_defaulttree, m_tool.st.defaulttree);
    fill(m_selecttree, m_tool.st.selecttree);
}

void Tpwatch::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

} // namespace padtuner
