#include "emudesk/icelink/forms/tpobjdownloadform.h"

#include "shared/forms/finddialog.h"
#include "shared/forms/textview.h"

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
#include <QTimer>
#include <QVBoxLayout>

namespace emudesk {

namespace {

template <typename T>
T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

QTextEdit* textView(QWidget* parent, const QString& name)
{
    auto* e = named(new QTextEdit(parent), name);
    e->setAcceptRichText(false);
    e->setLineWrapMode(QTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    return e;
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

Tpobjdownloadform::Tpobjdownloadform(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pobjdownloadform"));
    setWindowTitle(QStringLiteral("OBJ Download"));
    resize(696, 480);

    m_menuobjdownload = named(menuBar()->addAction(QStringLiteral("OBJ download         ")), objctl::menuobjdownload);
    m_menuobjupload = named(menuBar()->addAction(QStringLiteral("OBJ upload              ")), objctl::menuobjupload);
    m_menucompare = named(menuBar()->addAction(QStringLiteral("Compare OBJ download and upload")),
        objctl::menucompareobjdownloadandupload);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_sopbuttonforobjdownload = named(
        new QPushButton(QStringLiteral("Stop OBJ download and upload if ICE or Download board power is not on"), central),
        objctl::sopbuttonforobjdownload);
    layout->addWidget(m_sopbuttonforobjdownload);

    m_pageobjdownload = named(new QTabWidget(central), objctl::pageobjdownload);
    m_objdownloadsheet = named(new QWidget, objctl::objdownloadsheet);
    m_pageobjdownload->addTab(m_objdownloadsheet, QStringLiteral("OBJ for 8bit or 4bit"));
    layout->addWidget(m_pageobjdownload, 1);
    setCentralWidget(central);

    auto* sheetLayout = new QHBoxLayout(m_objdownloadsheet);
    auto* splitter = new QSplitter(m_objdownloadsheet);
    sheetLayout->addWidget(splitter);

    // Left: the object code to download.
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* leftTitle = named(new QLabel(QStringLiteral("OBJ Download"), left), QStringLiteral("objdownloadtitle"));
    leftTitle->setAlignment(Qt::AlignCenter);
    leftTitle->setFrameShape(QFrame::Panel);
    leftLayout->addWidget(leftTitle);
    auto* leftBar = new QHBoxLayout;
    m_objdownloadprogress = named(new QProgressBar(left), objctl::objdownloadprogress);
    m_objdownloadprogress->setRange(0, 100);
    m_objdownloadprogress->setValue(0);
    m_objdownloadlabel = named(new QLabel(QStringLiteral("0H"), left), objctl::objdownloadlabel);
    leftBar->addWidget(m_objdownloadprogress, 1);
    leftBar->addWidget(m_objdownloadlabel);
    leftLayout->addLayout(leftBar);
    m_writeplace = named(new QStackedWidget(left), QStringLiteral("objdownloadplace"));
    m_objdownloadwritebox = named(new QListWidget(m_writeplace), objctl::objdownloadwritebox);
    m_objdownloadwrite = textView(m_writeplace, objctl::objdownloadwrite);
    m_objdownloadwrite->setReadOnly(true);
    m_objdownloadwrite->setPlainText(
        QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF\n:00000001FF"));
    m_writeplace->addWidget(m_objdownloadwritebox);
    m_writeplace->addWidget(m_objdownloadwrite);
    m_writeplace->setCurrentWidget(m_objdownloadwrite);
    leftLayout->addWidget(m_writeplace, 1);

    // Right: the read-back dump.
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* rightTitle = named(new QLabel(QStringLiteral("OBJ Upload"), right), QStringLiteral("objuploadtitle"));
    rightTitle->setAlignment(Qt::AlignCenter);
    rightTitle->setFrameShape(QFrame::Panel);
    rightLayout->addWidget(rightTitle);
    auto* rightBar = new QHBoxLayout;
    m_objuploadprogress = named(new QProgressBar(right), objctl::objuploadprogress);
    m_objuploadprogress->setRange(0, 100);
    m_objuploadprogress->setValue(0);
    m_objuploadlabel = named(new QLabel(QStringLiteral("0H"), right), objctl::objuploadlabel);
    rightBar->addWidget(m_objuploadprogress, 1);
    rightBar->addWidget(m_objuploadlabel);
    rightLayout->addLayout(rightBar);
    m_readplace = named(new QStackedWidget(right), QStringLiteral("objuploadplace"));
    m_objuploadreadbox = named(new QListWidget(m_readplace), objctl::objuploadreadbox);
    m_objuploadread = textView(m_readplace, objctl::objuploadread);
    m_readplace->addWidget(m_objuploadreadbox);
    m_readplace->addWidget(m_objuploadread);
    m_readplace->setCurrentWidget(m_objuploadread);
    rightLayout->addWidget(m_readplace, 1);

    // Pop-up menus and find dialogs.
    m_bodypop = named(new QMenu(this), objctl::bodypop);
    m_bodyfind = named(m_bodypop->addAction(QStringLiteral("Find")), objctl::bodyfind);
    m_viewotp = named(m_bodypop->addAction(QStringLiteral("View for otp transfer file")), objctl::Viewforotptransferfile1);
    m_bodyuppop = named(new QMenu(this), objctl::bodyuppop);
    m_bodyupfind = named(m_bodyuppop->addAction(QStringLiteral("Find")), objctl::bodyupfind);
    m_bodyfinddialog = named(new korvan::FindDialog(this, false), objctl::bodyfinddialog);
    m_bodyfinddialog->setSearchDown(true);
    m_bodyupfinddialog = named(new korvan::FindDialog(this, true), objctl::bodyupfinddialog);
    m_bodyupfinddialog->setSearchDown(true);
    connect(m_objdownloadwrite, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_bodypop->popup(m_objdownloadwrite->viewport()->mapToGlobal(at)); });
    connect(m_objuploadread, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_bodyuppop->popup(m_objuploadread->viewport()->mapToGlobal(at)); });

    m_timerfordownload = named(new QTimer(this), objctl::timerfordownload);
    m_timerfordownload->setInterval(10);
    m_timerfordownload->start();

    connect(m_menuobjdownload, &QAction::triggered, this, &Tpobjdownloadform::menuobjdownloadClick);
    connect(m_menuobjupload, &QAction::triggered, this, &Tpobjdownloadform::menuobjuploadClick);
    connect(m_menucompare, &QAction::triggered, this, &Tpobjdownloadform::menucompareobjdownloadanduploadClick);
    connect(m_sopbuttonforobjdownload, &QPushButton::clicked, this, &Tpobjdownloadform::sopbuttonforobjdownloadClick);
    connect(m_timerfordownload, &QTimer::timeout, this, &Tpobjdownloadform::timerfordownloadTimer);
    connect(m_viewotp, &QAction::triggered, this, &Tpobjdownloadform::Viewforotptransferfile1Click);
    connect(m_bodyfind, &QAction::triggered, this, &Tpobjdownloadform::bodyfindClick);
    connect(m_bodyupfind, &QAction::triggered, this, &Tpobjdownloadform::bodyupfindClick);
    connect(m_bodyfinddialog, &korvan::FindDialog::find, this, &Tpobjdownloadform::bodyfinddialogFind);
    connect(m_bodyupfinddialog, &korvan::FindDialog::find, this, &Tpobjdownloadform::bodyupfinddialogFind);
}

void Tpobjdownloadform::bind(ObjTransfer* transfer, korvan::Prompter* prompter, QWidget* otpwindow)
{
    m_transfer = transfer;
    m_prompter = prompter;
    m_otpwindow = otpwindow;
}

void Tpobjdownloadform::loadobject(const QStringList& lines)
{
    m_objdownloadwrite->setPlainText(lines.join(QLatin1Char('\n')));
    m_objdownloadwritebox->clear();
    m_objdownloadwritebox->addItems(lines);
}

QStringList Tpobjdownloadform::objdownloadlines() const
{
    return itemsOf(m_objdownloadwritebox);
}

QStringList Tpobjdownloadform::objuploadrows() const
{
    return itemsOf(m_objuploadreadbox);
}

void Tpobjdownloadform::showAndRestore(QWidget* w)
{
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

void Tpobjdownloadform::menuobjdownloadClick()
{
    if (!m_transfer)
        return;
    showAndRestore(this);
    m_pageobjdownload->setCurrentWidget(m_objdownloadsheet);
    m_transfer->menuobjdownloadClick();
}

void Tpobjdownloadform::menuobjuploadClick()
{
    if (!m_transfer)
        return;
    m_pageobjdownload->setCurrentWidget(m_objdownloadsheet);
    m_transfer->menuobjuploadClick();
}

void Tpobjdownloadform::menucompareobjdownloadanduploadClick()
{
    if (m_transfer)
        m_transfer->menucompareobjdownloadanduploadClick([this](const CompareOutcome& o) { selectentry(o); });
}

void Tpobjdownloadform::selectentry(const CompareOutcome& o)
{
    korvan::setCrlfSelection(m_objuploadread, qMax(0, o.selectionstart(m_bodyupfinddialog->searchDown())), 0);
    m_bodyupfinddialog->setFindText(o.entry);
    bodyupfinddialogFind();
}

void Tpobjdownloadform::sopbuttonforobjdownloadClick()
{
    if (m_transfer)
        m_transfer->sopbuttonforobjdownloadClick();
}

void Tpobjdownloadform::timerfordownloadTimer()
{
    if (m_transfer)
        m_transfer->state().settle.update();
}

void Tpobjdownloadform::Viewforotptransferfile1Click()
{
    if (!m_transfer)
        return;
    if (m_otpwindow)
        showAndRestore(m_otpwindow);
    m_transfer->buildotptransferfile();
}

void Tpobjdownloadform::bodyfindClick()
{
    m_bodyfinddialog->show();
    m_bodyfinddialog->raise();
}

void Tpobjdownloadform::bodyupfindClick()
{
    m_bodyupfinddialog->show();
    m_bodyupfinddialog->raise();
}

void Tpobjdownloadform::bodyfinddialogFind()
{
    if (m_prompter)
        korvan::runFindStep(m_objdownloadwrite, m_bodyfinddialog->request(), m_bodyfinddialog->pair, *m_prompter);
}

void Tpobjdownloadform::bodyupfinddialogFind()
{
    if (m_prompter)
        korvan::runFindStep(m_objuploadread, m_bodyupfinddialog->request(), m_bodyupfinddialog->pair, *m_prompter);
}

} // namespace emudesk
