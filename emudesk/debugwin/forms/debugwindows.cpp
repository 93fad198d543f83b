#include "emudesk/debugwin/forms/debugwindows.h"

#include "shared/treefile.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace emudesk {

namespace {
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

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}
} // namespace

void fillTreeWidget(QTreeWidget* widget, const korvan::Tree& tree)
{
    widget->clear();
    for (int i = 0; i < tree.topCount(); ++i) {
        const korvan::TreeNode* top = tree.top(i);
        auto* item = new QTreeWidgetItem(widget, {top->text()});
        fillItem(item, top);
    }
}

Tpuserwatch::Tpuserwatch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("puserwatch"));
    setWindowTitle(QStringLiteral("User Watch"));
    auto* layout = new QHBoxLayout(this);
    m_runContinuouslybtn = button(this, layout, "runContinuouslybtn", "runContinuously");
    layout->addStretch();
}

Tpuserwatchselect::Tpuserwatchselect(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("puserwatchselect"));
    setWindowTitle(QStringLiteral("Watch select"));
}

Tpfunctiontest::Tpfunctiontest(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pfunctiontest"));
    setWindowTitle(QStringLiteral("Function Test "));
}

Tptestpanel::Tptestpanel(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ptestpanel"));
    setWindowTitle(QStringLiteral("Test Panel"));
}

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
