#include "emudesk/icelink/forms/tpchex.h"

#include "emudesk/icelink/objtransfer.h"

#include "shared/forms/finddialog.h"
#include "shared/forms/textview.h"
#include "shared/prompter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace emudesk {

namespace {

template <typename T>
T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

QTextEdit* textView(QWidget* parent, const QString& name, bool readonly)
{
    auto* e = named(new QTextEdit(parent), name);
    e->setAcceptRichText(false);
    e->setLineWrapMode(QTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setReadOnly(readonly);
    return e;
}

QLabel* panelCaption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    return l;
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

QStringList textLines(const QTextEdit* e)
{
    const QString text = e->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// One side of the "OBJ" page: caption, progress bar and label, the text view
// over its working list.
QTextEdit* objSide(QWidget* parent, const QString& caption, const QString& view, const QString& box,
    const QString& progress, const QString& label, QListWidget*& list, QProgressBar*& bar, QLabel*& text)
{
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelCaption(side, caption));
    auto* row = new QHBoxLayout;
    bar = named(new QProgressBar(side), progress);
    bar->setRange(0, 100);
    bar->setValue(0);
    text = named(new QLabel(QStringLiteral("0H"), side), label);
    row->addWidget(bar, 1);
    row->addWidget(text);
    layout->addLayout(row);
    auto* place = new QStackedWidget(side);
    list = named(new QListWidget(place), box);
    auto* edit = textView(place, view, false);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    place->addWidget(list);
    place->addWidget(edit);
    place->setCurrentWidget(edit);
    layout->addWidget(place, 1);
    return edit;
}

const QString kSample = hexdownloadtexts::sampleRecord + QLatin1Char('\n') + hexdownloadtexts::sampleEnd;

} // namespace

Tpchex::Tpchex(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(objwin::pchex);
    setWindowTitle(QStringLiteral("HEX download"));
    resize(669, 579);

    m_menuloadfile = named(menuBar()->addAction(QStringLiteral("load file      ")), objctl::menuloadfile);
    m_menuobjdownload = named(menuBar()->addAction(QStringLiteral("download      ")), objctl::menuobjdownload);
    m_menuobjupload = named(menuBar()->addAction(QStringLiteral("upload      ")), objctl::menuobjupload);
    m_menucompare = named(menuBar()->addAction(QStringLiteral("compare      ")), hexctl::menucompare);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_sopbuttonforobjdownload = named(
        new QPushButton(QStringLiteral("Stop OBJ download or upload if ICE board power is not on"), central),
        objctl::sopbuttonforobjdownload);
    layout->addWidget(m_sopbuttonforobjdownload);

    m_pageobjdownload = named(new QTabWidget(central), objctl::pageobjdownload);
    m_hexsheet = named(new QWidget, objctl::hexsheet);
    m_objdownloadsheet = named(new QWidget, objctl::objdownloadsheet);
    m_pageobjdownload->addTab(m_hexsheet, QStringLiteral("HEX"));
    m_pageobjdownload->addTab(m_objdownloadsheet, QStringLiteral("OBJ"));
    layout->addWidget(m_pageobjdownload, 3);
    m_hexerroredit = textView(central, hexctl::hexerroredit, false);
    layout->addWidget(m_hexerroredit, 1);
    setCentralWidget(central);

    auto* hexLayout = new QHBoxLayout(m_hexsheet);
    auto* hexSplit = new QSplitter(m_hexsheet);
    hexLayout->addWidget(hexSplit);
    auto* hexLeft = new QWidget(hexSplit);
    auto* hexLeftLayout = new QVBoxLayout(hexLeft);
    hexLeftLayout->setContentsMargins(0, 0, 0, 0);
    hexLeftLayout->addWidget(panelCaption(hexLeft, QStringLiteral("HEX file")));
    m_hexdownloadwrite = textView(hexLeft, hexctl::hexdownloadwrite, true);
    m_hexdownloadwrite->setPlainText(kSample);
    hexLeftLayout->addWidget(m_hexdownloadwrite, 1);
    auto* hexRight = new QWidget(hexSplit);
    auto* hexRightLayout = new QVBoxLayout(hexRight);
    hexRightLayout->setContentsMargins(0, 0, 0, 0);
    hexRightLayout->addWidget(panelCaption(hexRight, QStringLiteral("INS file=HEX transform file")));
    m_hextransform = textView(hexRight, hexctl::hextransform, false);
    hexRightLayout->addWidget(m_hextransform, 1);

    auto* objLayout = new QHBoxLayout(m_objdownloadsheet);
    auto* objSplit = new QSplitter(m_objdownloadsheet);
    objLayout->addWidget(objSplit);
    m_objdownloadwrite = objSide(objSplit, QStringLiteral("OBJ Download"), objctl::objdownloadwrite,
        objctl::objdownloadwritebox, objctl::objdownloadprogress, objctl::objdownloadlabel, m_objdownloadwritebox,
        m_objdownloadprogress, m_objdownloadlabel);
    m_objdownloadwrite->setReadOnly(true);
    m_objdownloadwrite->setPlainText(kSample);
    m_objuploadread = objSide(objSplit, QStringLiteral("OBJ Upload"), objctl::objuploadread, objctl::objuploadreadbox,
        objctl::objuploadprogress, objctl::objuploadlabel, m_objuploadreadbox, m_objuploadprogress, m_objuploadlabel);
    m_pageobjdownload->setCurrentWidget(m_hexsheet);

    m_chexdownpop = named(new QMenu(this), hexctl::chexdownpop);
    m_bodyfind = named(m_chexdownpop->addAction(QStringLiteral("Find")), objctl::bodyfind);
    m_chexuppop = named(new QMenu(this), hexctl::chexuppop);
    m_bodyupfind = named(m_chexuppop->addAction(QStringLiteral("Find")), objctl::bodyupfind);
    m_chexdownfinddialog = named(new korvan::FindDialog(this, false), hexctl::chexdownfinddialog);
    m_chexdownfinddialog->setSearchDown(true);
    m_chexupfinddialog = named(new korvan::FindDialog(this, true), hexctl::chexupfinddialog);
    m_chexupfinddialog->setSearchDown(true);
    connect(m_objdownloadwrite, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_chexdownpop->popup(m_objdownloadwrite->viewport()->mapToGlobal(at)); });
    connect(m_objuploadread, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_chexuppop->popup(m_objuploadread->viewport()->mapToGlobal(at)); });

    connect(m_menuloadfile, &QAction::triggered, this, &Tpchex::menuloadfileClick);
    connect(m_menuobjdownload, &QAction::triggered, this, &Tpchex::menuobjdownloadClick);
    connect(m_menuobjupload, &QAction::triggered, this, &Tpchex::menuobjuploadClick);
    connect(m_menucompare, &QAction::triggered, this, &Tpchex::menucompareClick);
    connect(m_sopbuttonforobjdownload, &QPushButton::clicked, this, &Tpchex::sopbuttonforobjdownloadClick);
    connect(m_bodyfind, &QAction::triggered, this, &Tpchex::bodyfindClick);
    connect(m_bodyupfind, &QAction::triggered, this, &Tpchex::bodyupfindClick);
    connect(m_chexdownfinddialog, &korvan::FindDialog::find, this, &Tpchex::chexdownfinddialogFind);
    connect(m_chexupfinddialog, &korvan::FindDialog::find, this, &Tpchex::chexupfinddialogFind);
}

void Tpchex::bind(HexDownload* commands, korvan::Prompter* prompter)
{
    m_commands = commands;
    m_prompter = prompter;
}

void Tpchex::showAndRestore()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void Tpchex::showpage(bool objpage)
{
    m_pageobjdownload->setCurrentWidget(objpage ? m_objdownloadsheet : m_hexsheet);
}

void Tpchex::beginload(const QString& path, const QStringList& hexlines)
{
    showpage(false);
    m_hextransform->clear();
    m_hexerroredit->clear();
    m_objdownloadwrite->clear();
    m_objdownloadwritebox->clear();
    m_objuploadread->clear();
    m_objuploadreadbox->clear();
    m_objdownloadprogress->setValue(0);
    m_objuploadprogress->setValue(0);
    m_objdownloadlabel->setText(QStringLiteral("0H"));
    m_objuploadlabel->setText(QStringLiteral("0H"));
    setWindowTitle(QStringLiteral("hex file  ") + path);
    m_hexdownloadwrite->setPlainText(hexlines.join(QLatin1Char('\n')));
}

void Tpchex::settransform(const QStringList& transformed, const QStringList& report)
{
    m_hextransform->setPlainText(transformed.join(QLatin1Char('\n')));
    m_hexerroredit->setPlainText(report.join(QLatin1Char('\n')));
}

QStringList Tpchex::hextransformlines() const
{
    return textLines(m_hextransform);
}

void Tpchex::setobjectlines(const QStringList& lines)
{
    m_objdownloadwritebox->clear();
    m_objdownloadwritebox->addItems(lines);
    m_objdownloadwrite->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList Tpchex::objdownloadlines() const
{
    return itemsOf(m_objdownloadwritebox);
}

QStringList Tpchex::objuploadrows() const
{
    return itemsOf(m_objuploadreadbox);
}

void Tpchex::selectdumpentry(const CompareOutcome& o)
{
    korvan::setCrlfSelection(m_objuploadread, qMax(0, o.selectionstart(m_chexupfinddialog->searchDown())), 0);
    m_chexupfinddialog->setFindText(o.entry);
    chexupfinddialogFind();
}

void Tpchex::menuloadfileClick()
{
    if (!m_commands || !m_prompter)
        return;
    const QString path =
        m_prompter->openFileName(QStringLiteral("Open"), QString(), QStringLiteral("HEX Files(*.hex);;All Files(*.*)"));
    m_commands->loadfile(path);
}

void Tpchex::menuobjdownloadClick()
{
    if (m_commands)
        m_commands->menuobjdownloadClick();
}

void Tpchex::menuobjuploadClick()
{
    if (m_commands)
        m_commands->menuobjuploadClick();
}

void Tpchex::menucompareClick()
{
    if (m_commands)
        m_commands->menucompareClick();
}

void Tpchex::sopbuttonforobjdownloadClick()
{
    if (m_commands)
        m_commands->sopbuttonforobjdownloadClick();
}

void Tpchex::bodyfindClick()
{
    m_chexdownfinddialog->show();
    m_chexdownfinddialog->raise();
}

void Tpchex::bodyupfindClick()
{
    m_chexupfinddialog->show();
    m_chexupfinddialog->raise();
}

void Tpchex::chexdownfinddialogFind()
{
    if (m_prompter)
        korvan::runFindStep(m_objdownloadwrite, m_chexdownfinddialog->request(), m_chexdownfinddialog->pair, *m_prompter);
}

void Tpchex::chexupfinddialogFind()
{
    if (m_prompter)
        korvan::runFindStep(m_objuploadread, m_chexupfinddialog->request(), m_chexupfinddialog->pair, *m_prompter);
}

} // namespace emudesk
