#include "emudesk/shell/forms/shellwindows.h"

#include "emudesk/debugwin/forms/debugwindows.h"
#include "emudesk/shell/emudeskstate.h"

#include "shared/installfolder.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace emudesk {

namespace {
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

QTextEdit* plainEdit(QWidget* parent, QLayout* layout, const char* name)
{
    auto* e = new QTextEdit(parent);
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

Tpwatch::Tpwatch(EmudeskState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_state(state)
{
    setObjectName(QStringLiteral("pwatch"));
    setWindowTitle(QStringLiteral("pwatch"));
    auto* outer = new QVBoxLayout(this);
    auto* trees = new QHBoxLayout;
    m_selecttree = treeView(this, trees, "selecttree");
    m_nametree = treeView(this, trees, "nametree");
    treeView(this, trees, "testtree")->setVisible(false);
    outer->addLayout(trees);
    auto* buttons = new QHBoxLayout;
    button(this, buttons, "savekf02rammemorybutton", "save kf02 ram memory");
    button(this, buttons, "loadkg01listbutton", "load  kg01 list ");
    outer->addLayout(buttons);
}

void Tpwatch::refreshTrees()
{
    fillTreeWidget(m_selecttree, m_state.selecttree);
    fillTreeWidget(m_nametree, m_state.nametree);
}

void Tpwatch::showEvent(QShowEvent* event)
{
    refreshTrees();
    QWidget::showEvent(event);
}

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
        path = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path + part : path + QLatin1Char('/') + part;
        m_dirbox->addItem(path);
    }
    m_selectedindex = m_dirbox->count() - 1;
    m_dirbox->setCurrentRow(m_selectedindex);
}

QString Tpdirsettingmain::shownDirectory() const
{
    return m_dirlabel->text();
}

Tpwatchcadx::Tpwatchcadx(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pwatchcadx"));
    setWindowTitle(QStringLiteral("watchcad"));
    auto* layout = new QHBoxLayout(this);
    m_tempedit = plainEdit(this, layout, "tempedit");
    for (const char* name : {"abanklistbox", "bbanklistbox", "leftbanklistbox", "marlo4bitlistbox", "romtexteditbox",
             "maskchecksumbox", "addmaskchecksumbox", "embeddedsourceeditbox"})
        listBox(this, layout, name);
    plainEdit(this, layout, "confirmcheckobj");
    treeView(this, layout, "cadmicrotree");
}

} // namespace emudesk
