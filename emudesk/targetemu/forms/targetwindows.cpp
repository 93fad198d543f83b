#include "emudesk/targetemu/forms/targetwindows.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace emudesk {

TKeyPad::TKeyPad(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("KeyPad"));
    setWindowTitle(QStringLiteral("72-Key Matrix"));
    resize(311, 301);
}

Tpmainlcd::Tpmainlcd(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pmainlcd"));

    auto* menu = menuBar()->addMenu(QStringLiteral("ICE    LCD       "));
    menu->setObjectName(QStringLiteral("mainmenuuploadlcd"));
    menu->addAction(QStringLiteral("Run Once"))->setObjectName(QStringLiteral("subbegin"));
    menu->addAction(QStringLiteral("Run and run forward if go command is on"))
        ->setObjectName(QStringLiteral("subcontinuously"));
    menu->addAction(QStringLiteral("LCD Run Stop"))->setObjectName(QStringLiteral("subend"));
    menuBar()->setObjectName(QStringLiteral("lcdmainmenu"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, text] : {std::pair{"rungobutton", "Run and run forward if go  or trace command is on"},
             std::pair{"lcdendbutton", "LCD Run Stop"}, std::pair{"runoncebutton", "Run Once"}}) {
        auto* b = new QPushButton(QString::fromLatin1(text), central);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    m_lcdreadedit = new QTextEdit(central);
    m_lcdreadedit->setObjectName(QStringLiteral("lcdreadedit"));
    m_lcdreadedit->setAcceptRichText(false);
    m_lcdreadedit->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(m_lcdreadedit);
    m_lcdreadeditbox = new QListWidget(central);
    m_lcdreadeditbox->setObjectName(QStringLiteral("lcdreadeditbox"));
    layout->addWidget(m_lcdreadeditbox);
    setCentralWidget(central);

    // The 10 ms tick of every ICE time-out; off until a read starts it.
    m_timergo = new QTimer(this);
    m_timergo->setObjectName(QStringLiteral("timergo"));
    m_timergo->setInterval(10);
}

Tplcddisplay::Tplcddisplay(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("plcddisplay"));
    setWindowTitle(QStringLiteral("plcddisplay"));
    resize(696, 480);
}

} // namespace emudesk
