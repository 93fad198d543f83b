#include "emudesk/icelink/forms/icewindows.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace emudesk {

namespace {
QTextEdit* textEdit(QWidget* parent, QLayout* layout, const char* name)
{
    auto* e = new QTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAcceptRichText(false);
    e->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(e);
    return e;
}

QListWidget* listBox(QWidget* parent, QLayout* layout, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    layout->addWidget(l);
    return l;
}

void setUp(QWidget* w, const char* instance, const char* caption)
{
    w->setObjectName(QLatin1String(instance));
    w->setWindowTitle(QString::fromLatin1(caption));
}
} // namespace

Tpobjandrom::Tpobjandrom(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setUp(this, "pobjandrom", "ROM File");
    auto* generate = menuBar()->addAction(
        QStringLiteral("Generate .Rom After Assembler (Reassembler if mask options change)  "));
    generate->setObjectName(QStringLiteral("menugenerate8bit"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_cadmapeditbox = listBox(central, layout, "cadmapeditbox");
    m_cadsourceeditbox = listBox(central, layout, "cadsourceeditbox");
    setCentralWidget(central);
}

Tpversionup::Tpversionup(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUp(this, "pversionup", "Version");
    auto* layout = new QVBoxLayout(this);
    m_iceversionwrite = textEdit(this, layout, "iceversionwrite");
    textEdit(this, layout, "iceversionupread");
    listBox(this, layout, "iceversionupreadeditbox");
}

Tpchex::Tpchex(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUp(this, "pchex", "HEX download");
}

} // namespace emudesk
