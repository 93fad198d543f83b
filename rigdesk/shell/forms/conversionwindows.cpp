/*
 * Builds the widgets of the conversion windows, with all the work done in the constructors. Each
 * one names its window and widgets, puts the lists into layouts and keeps pointers to them in
 * members for later use. Qt's parent-child tree owns the widgets, so those members must not be
 * deleted by hand.
 */
#include "rigdesk/shell/forms/conversionwindows.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rigdesk {

namespace {
// The parent deletes the list, and the name is what a findChild search matches. The caller still
// has to add the list to a layout.
QListWidget* list(const QString& name, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    return l;
}
} // namespace

Tptransformfortest::Tptransformfortest(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ptransformfortest"));
    setWindowTitle(QStringLiteral("Transform For Test"));
    // Keeps this a window of its own even when a parent is given; without the flag it would be
    // drawn inside the parent.
    setWindowFlag(Qt::Window);
    resize(696, 480);
}

Tpromtooptandobj::Tpromtooptandobj(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("promtooptandobj"));
    setWindowTitle(QStringLiteral("Rom To OPT And OBJ"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);
    pagerom = new QTabWidget(this);
    pagerom->setObjectName(QStringLiteral("pagerom"));
    auto* map = new QWidget(pagerom);
    map->setObjectName(QStringLiteral("mapsheet"));
    auto* mapLayout = new QVBoxLayout(map);
    cadopteditbox = list(QStringLiteral("cadopteditbox"), map);
    cadobjeditbox = list(QStringLiteral("cadobjeditbox"), map);
    mapLayout->addWidget(cadopteditbox);
    mapLayout->addWidget(cadobjeditbox);
    // Tabs are numbered in the order they are added: MAP is 0 and ROM is 1.
    pagerom->addTab(map, QStringLiteral("MAP"));
    auto* rom = new QWidget(pagerom);
    rom->setObjectName(QStringLiteral("romsheet"));
    auto* romLayout = new QVBoxLayout(rom);
    cadromeditbox = list(QStringLiteral("cadromeditbox"), rom);
    romLayout->addWidget(cadromeditbox);
    pagerom->addTab(rom, QStringLiteral("ROM"));
    layout->addWidget(pagerom);
}

// A QMainWindow has a layout of its own for its bars, so the lists go into a central widget that
// carries the column layout.
Tpobjandrom::Tpobjandrom(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("pobjandrom"));
    setWindowTitle(QStringLiteral("objandopttorom"));
    resize(696, 480);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Panel3 = new QLabel(central);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    layout->addWidget(Panel3);
    cadsourceeditbox = list(QStringLiteral("cadsourceeditbox"), central);
    cadmapeditbox = list(QStringLiteral("cadmapeditbox"), central);
    layout->addWidget(cadsourceeditbox);
    layout->addWidget(cadmapeditbox);
    setCentralWidget(central);
    // Each string serves as both the visible text and the object name, so changing one for display
    // would also break a search by name.
    for (const char* name : {"menufile", "menuoptionfile", "menucodefile", "menugenerate8bit"}) {
        QAction* a = menuBar()->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
    }
}

Tpwatchcadx::Tpwatchcadx(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pwatchcadx"));
    setWindowTitle(QStringLiteral("watchcad"));
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    tempedit = new QTextEdit(this);
    tempedit->setObjectName(QStringLiteral("tempedit"));
    // Formatted text that is pasted comes in as plain text.
    tempedit->setAcceptRichText(false);
    layout->addWidget(tempedit);
    romtexteditbox = list(QStringLiteral("romtexteditbox"), this);
    maskchecksumbox = list(QStringLiteral("maskchecksumbox"), this);
    addmaskchecksumbox = list(QStringLiteral("addmaskchecksumbox"), this);
    cadopteditbox = list(QStringLiteral("cadopteditbox"), this);
    // The order here is the order on screen, below tempedit. Tpromtooptandobj also has a list
    // named cadopteditbox, so a search by name has to start from the right window.
    for (QListWidget* l : {romtexteditbox, maskchecksumbox, addmaskchecksumbox, cadopteditbox})
        layout->addWidget(l);
}

Tp8bitcheckinobjandopt::Tp8bitcheckinobjandopt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("p8bitcheckinobjandopt"));
    setWindowTitle(QStringLiteral("p8bitcheckinobjandopt"));
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    body8bitotplistbox = list(QStringLiteral("body8bitotplistbox"), this);
    // A plain click selects one row; Ctrl or Shift with the click selects several.
    body8bitotplistbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(body8bitotplistbox);
}

} // namespace rigdesk
