#include "rigdesk/transfer/forms/transferwindows.h"

#include "rigdesk/shell/forms/radiogroup.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rigdesk {

Tpmainlcd::Tpmainlcd(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("pmainlcd"));
    setWindowTitle(QStringLiteral("Upload LCD/memory  for debug or demo"));
    resize(696, 480);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    lcddataselectgroup = new RadioGroup(QStringLiteral("dataselect"), central);
    lcddataselectgroup->setObjectName(QStringLiteral("lcddataselectgroup"));
    lcddataselectgroup->setItems({QStringLiteral("lcd data"), QStringLiteral("memory data with/without lcd data")});
    layout->addWidget(lcddataselectgroup);
    for (const auto& [name, caption] : {std::pair{"rungobutton", "Run Continuously"}, std::pair{"runoncebutton", "Run Once"},
             std::pair{"lcdendbutton", "LCD Run Stop"}}) {
        auto* b = new QPushButton(QString::fromLatin1(caption), central);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
    }
    lcdreadedit = new QTextEdit(central);
    lcdreadedit->setObjectName(QStringLiteral("lcdreadedit"));
    lcdreadedit->setAcceptRichText(false);
    lcdreadedit->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(lcdreadedit, 1);
    setCentralWidget(central);
    menuBar()->setObjectName(QStringLiteral("lcdmainmenu"));
    QMenu* upload = menuBar()->addMenu(QStringLiteral("Upload   LCD/Memory      "));
    upload->menuAction()->setObjectName(QStringLiteral("mainmenuuploadlcd"));
    upload->addAction(QStringLiteral("Run Continuously"))->setObjectName(QStringLiteral("subcontinuously"));
    upload->addAction(QStringLiteral("Run Once"))->setObjectName(QStringLiteral("subbegin"));
    upload->addAction(QStringLiteral("LCD Run Stop"))->setObjectName(QStringLiteral("subend"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("View LCD Graph   "));
    view->menuAction()->setObjectName(QStringLiteral("mainmenuview"));
    view->addAction(QStringLiteral("LCD Graph"))->setObjectName(QStringLiteral("viewlcddisplay"));
    menuBar()->addAction(QStringLiteral("Memory Range Select"))->setObjectName(QStringLiteral("mainmemoryrangeselect"));
    menuBar()->addAction(QStringLiteral("View Memory"))->setObjectName(QStringLiteral("mainviewmemory"));
}

Tplcddisplay::Tplcddisplay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plcddisplay"));
    setWindowTitle(QStringLiteral("LCD Emulator V1.0"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
}

Tptestpanel::Tptestpanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ptestpanel"));
    setWindowTitle(QStringLiteral("Test Panel"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
}

Tpfunctiontest::Tpfunctiontest(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("pfunctiontest"));
    setWindowTitle(QStringLiteral("Function Test "));
    resize(696, 480);
}

Tpbody8bitforotp::Tpbody8bitforotp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbody8bitforotp"));
    setWindowTitle(QStringLiteral("pbody8bitforotp"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);
    body8bitotplistbox = new QListWidget(this);
    body8bitotplistbox->setObjectName(QStringLiteral("body8bitotplistbox"));
    body8bitotplistbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(body8bitotplistbox);
}

Tpmemoryrangeselect::Tpmemoryrangeselect(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pmemoryrangeselect"));
    setWindowTitle(QStringLiteral("Memory Range Select"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);
    memoryselectgroup = new RadioGroup(QStringLiteral("range select"), this);
    memoryselectgroup->setObjectName(QStringLiteral("memoryselectgroup"));
    memoryselectgroup->setItems({QStringLiteral("00 to FF(default)"), QStringLiteral("200 to 3FF"), QStringLiteral("400 to 4FF")});
    memoryselectgroup->setItemIndex(0);
    layout->addWidget(memoryselectgroup);
}

Tpsupervisorforhw::Tpsupervisorforhw(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("psupervisorforhw"));
    setWindowTitle(QStringLiteral("to download its ICE version or its Download  Borad  version"));
    resize(696, 480);
}

Tpviewmemory::Tpviewmemory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pviewmemory"));
    setWindowTitle(QStringLiteral("View memory"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
}

Tpkq01idwriter::Tpkq01idwriter(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("pkq01idwriter"));
    setWindowTitle(QStringLiteral("kq01 id writer 2008 08 19"));
    resize(696, 480);
}

Tpreadwritememory::Tpreadwritememory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("preadwritememory"));
    setWindowTitle(QStringLiteral("preadwritememory"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
}

Tpramerror::Tpramerror(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pramerror"));
    setWindowTitle(QStringLiteral("message for error or warning"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);
    errorreadedit = new QTextEdit(this);
    errorreadedit->setObjectName(QStringLiteral("errorreadedit"));
    errorreadedit->setAcceptRichText(false);
    errorreadedit->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(errorreadedit);
}

} // namespace rigdesk
