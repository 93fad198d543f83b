#include "emudesk/debugwin/forms/cwindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace emudesk {

Tpcconfigure::Tpcconfigure(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pcconfigure"));
    setWindowTitle(QStringLiteral("c option"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("List Files Options"), this);
    group->setObjectName(QStringLiteral("listfileoptions"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* list = new QRadioButton(QStringLiteral("LIST FORMAT"), group);
    list->setChecked(true);
    groupLayout->addWidget(list);
    groupLayout->addWidget(new QRadioButton(QStringLiteral("TEXT FORMAT"), group));
    layout->addWidget(group);
    auto* txt = new QCheckBox(QStringLiteral("*.txt display when run"), this);
    txt->setChecked(true);
    layout->addWidget(txt);
    layout->addWidget(new QCheckBox(QStringLiteral("*.pro display when run"), this));
}

Tpcprogram::Tpcprogram(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pcprogram"));
    setWindowTitle(QStringLiteral("c program    no click for breakpoint function"));
    auto* layout = new QVBoxLayout(this);
    m_cprogrameditbox = new QListWidget(this);
    m_cprogrameditbox->setObjectName(QStringLiteral("cprogrameditbox"));
    layout->addWidget(m_cprogrameditbox);
}

Tpcmodule::Tpcmodule(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pcmodule"));
    setWindowTitle(QStringLiteral("c file"));
}

CModuleWindow::CModuleWindow(QWidget* parent, const QString& instance, const QString& caption,
    const QString& listName)
    : QWidget(parent, Qt::Window)
{
    setObjectName(instance);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    m_edit = new QTextEdit(split);
    m_edit->setAcceptRichText(false);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    m_list = new QListWidget(split);
    m_list->setObjectName(listName);
    split->addWidget(m_edit);
    split->addWidget(m_list);
    layout->addWidget(split);
}

Tpcform1::Tpcform1(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform1"), QStringLiteral("c form1:"), QStringLiteral("cform1box")) {}
Tpcform2::Tpcform2(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform2"), QStringLiteral("c form2:"), QStringLiteral("cform2box")) {}
Tpcform3::Tpcform3(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform3"), QStringLiteral("c form3:"), QStringLiteral("cformbox")) {}
Tpcform4::Tpcform4(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform4"), QStringLiteral("c form4:"), QStringLiteral("cformbox")) {}
Tpcform5::Tpcform5(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform5"), QStringLiteral("c form5:"), QStringLiteral("cformbox")) {}
Tpcform6::Tpcform6(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform6"), QStringLiteral("c form6:"), QStringLiteral("cformbox")) {}
Tpcform7::Tpcform7(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform7"), QStringLiteral("c form7:"), QStringLiteral("cformbox")) {}
Tpcform8::Tpcform8(QWidget* parent)
    : CModuleWindow(parent, QStringLiteral("pcform8"), QStringLiteral("c form8:"), QStringLiteral("cformbox")) {}

Tpcformn1::Tpcformn1(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pcformn1"));
    setWindowTitle(QStringLiteral("c form1"));
}

} // namespace emudesk
