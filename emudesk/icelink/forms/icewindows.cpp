/*
 * Builds the widget trees of two stay-on-top windows: one with the source and map lists of a ROM
 * file, one for the version transfer with a download pane and an upload pane. All work happens in
 * the constructors, which create the controls, set their object names and starting sizes, and keep
 * pointers to the ones the header's accessors return. Small helpers make the repeated parts, and a
 * lambda in each constructor builds one half of a splitter and hands back what the caller still
 * needs. No command is connected here. Every control hangs below its window in Qt's parent tree,
 * so it is deleted with the window.
 */
#include "emudesk/icelink/forms/icewindows.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QListWidget>
#include <QMenuBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace emudesk {

namespace {
// The parent is only the first owner: addWidget moves the editor under the widget that carries the
// layout. A caller may therefore pass the window itself, as Tpversionup does for a view that ends
// up inside a splitter pane.
QTextEdit* textEdit(QWidget* parent, QLayout* layout, const char* name)
{
    auto* e = new korvan::TextEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Pasted text arrives without fonts or colours, so the view holds plain text only.
    e->setAcceptRichText(false);
    // One text line stays one screen row; long lines scroll sideways instead of folding.
    e->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(e);
    return e;
}

// Works like textEdit: the layout's widget becomes the final parent, and the caller gets the list
// to style further.
QListWidget* listBox(QWidget* parent, QLayout* layout, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    layout->addWidget(l);
    return l;
}

// The instance name is set as the object name, so the window can be found by it; both strings are
// read as Latin-1.
void setUp(QWidget* w, const char* instance, const char* caption)
{
    w->setObjectName(QLatin1String(instance));
    w->setWindowTitle(QString::fromLatin1(caption));
}
} // namespace

// Qt::Window keeps this a separate window even when a parent is given; the parent then only owns
// it.
Tpobjandrom::Tpobjandrom(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setUp(this, "pobjandrom", "ROM File");
    // Position 391, 258 and size 833 by 480, without the window frame. The width is used again for
    // the splitter sizes below, so change both together.
    setGeometry(391, 258, 833, 480);
    namespace commands = korvan::commands;
    QMenu* menufile = commands::addMenu(menuBar(), QStringLiteral("menufile"), QStringLiteral("menufileitem"),
        QStringLiteral("Manual File Input  "));
    QAction* optionfile = commands::addItem(menufile, QStringLiteral("menuoptionfile"), QStringLiteral("Option File(*.opt)"));
    // Both file items start disabled, and nothing in this constructor enables them.
    optionfile->setEnabled(false);
    QAction* codefile = commands::addItem(menufile, QStringLiteral("menucodefile"), QStringLiteral("Code File(*.obj)"));
    codefile->setEnabled(false);
    // This item sits directly on the menu bar, so one click triggers it without opening a
    // drop-down.
    commands::addItem(menuBar(), QStringLiteral("menugenerate8bit"),
        QStringLiteral("Generate .Rom After Assembler (Reassembler if mask options change)  "));

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pagegeneraterom"));
    auto* mapsheet = new QWidget(pages);
    mapsheet->setObjectName(QStringLiteral("mapsheet"));
    pages->addTab(mapsheet, QStringLiteral("MAP"));
    auto* splitter = new QSplitter(Qt::Horizontal, mapsheet);
    splitter->setObjectName(QStringLiteral("Splitter7"));
    auto* sheetLayout = new QVBoxLayout(mapsheet);
    sheetLayout->addWidget(splitter);
    QFont listFont(QStringLiteral("MS Sans Serif"));
    // The size is in pixels, not points, so it does not follow the screen's font resolution.
    listFont.setPixelSize(16);
    // Builds one half of the page, a centred title above a list, and returns the list. It captures
    // by reference, which holds only because it is called inside this constructor while splitter
    // and listFont are alive. The order of the calls gives the order of the halves.
    auto half = [&](const char* panel, const char* title, const char* titleText, const char* list) {
        auto* p = new QWidget(splitter);
        p->setObjectName(QLatin1String(panel));
        auto* l = new QVBoxLayout(p);
        auto* t = new QLabel(QLatin1String(titleText), p);
        t->setObjectName(QLatin1String(title));
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        QListWidget* box = listBox(p, l, list);
        box->setFont(listFont);
        // The view may measure one row and reuse its size for the rest, which keeps long lists
        // quick. This relies on all rows having the same height, so do not add taller items
        // without removing it.
        box->setUniformItemSizes(true);
        splitter->addWidget(p);
        return box;
    };
    m_cadsourceeditbox = half("Panel1", "Panel3", "source.obj", "cadsourceeditbox");
    m_cadmapeditbox = half("Panel2", "Panel4", "source.rom(or source.otp or source.opt)", "cadmapeditbox");
    // 337 for the source list leaves 833 - 337 = 496 for the map list. The splitter treats these
    // as proportions and fits them to the width it really gets.
    splitter->setSizes({337, 833 - 337});
    setCentralWidget(pages);
}

// This window is a plain QWidget, not a QMainWindow, so it has to make its own menu bar and place
// it through the layout.
Tpversionup::Tpversionup(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setUp(this, "pversionup", "Version");
    setGeometry(220, 115, 696, 480);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* upload = korvan::commands::addMenu(bar, QString(), QString(), QStringLiteral("Upload"));
    m_subuploadiceordownloadversion = korvan::commands::addItem(upload,
        QStringLiteral("subuploadiceordownloadversion"), QStringLiteral("Upload ICE or Download Borad Version"));
    // The layout reserves the strip above its contents for the bar; without this call the bar
    // would lie over the first row.
    layout->setMenuBar(bar);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel13"));
    auto* topLayout = new QHBoxLayout(top);
    m_Button1 = new QPushButton(
        QStringLiteral("Stop version upload if ICE or download board power is not on when generate .ROM"), top);
    m_Button1->setObjectName(QStringLiteral("Button1"));
    topLayout->addWidget(m_Button1);
    layout->addWidget(top);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pageversion"));
    auto* sheet = new QWidget(pages);
    sheet->setObjectName(QStringLiteral("versionupsheet"));
    pages->addTab(sheet, QStringLiteral("Version for ICE or Download Borad"));
    layout->addWidget(pages);
    auto* sheetLayout = new QVBoxLayout(sheet);
    auto* splitter = new QSplitter(Qt::Horizontal, sheet);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    sheetLayout->addWidget(splitter);

    // Builds one half of the splitter: a row with a progress bar and its address label, then a
    // title. It returns the half's layout so that the caller can put its own text view below the
    // title. The bar inside is a separate progress bar, not the menu bar of the same name outside,
    // which is not captured.
    auto pane = [splitter](const char* name, const char* progressPanel, const char* progress, const char* label,
                    const char* titlePanel, const char* title) {
        auto* p = new QWidget(splitter);
        p->setObjectName(QLatin1String(name));
        auto* l = new QVBoxLayout(p);
        auto* row = new QWidget(p);
        row->setObjectName(QLatin1String(progressPanel));
        auto* rowLayout = new QHBoxLayout(row);
        auto* bar = new QProgressBar(row);
        bar->setObjectName(QLatin1String(progress));
        bar->setRange(0, 100);
        bar->setValue(0);
        rowLayout->addWidget(bar);
        auto* lab = new QLabel(QStringLiteral("0H"), row);
        lab->setObjectName(QLatin1String(label));
        rowLayout->addWidget(lab);
        l->addWidget(row);
        auto* t = new QLabel(QLatin1String(title), p);
        t->setObjectName(QLatin1String(titlePanel));
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        splitter->addWidget(p);
        return l;
    };
    // The window keeps no pointer to either pane's progress bar or label; they can be reached by
    // object name only, so those names must stay as they are.
    QVBoxLayout* left = pane("Panel6", "Panel8", "iceversionprogress", "iceversionlabel", "Panel9", "Version Download");
    m_iceversionwrite = textEdit(this, left, "iceversionwrite");
    m_iceversionwrite->setReadOnly(true);
    QVBoxLayout* right = pane("Panel7", "Panel10", "iceversionupprogress", "iceversionuplabel", "Panel11",
        "ICE or Download Board Version Upload");
    // The list and the text view share one place: the list is in front
    // while a read runs, the text view shows the result.
    auto* place = new QStackedWidget(this);
    place->setObjectName(QStringLiteral("versionupplace"));
    right->addWidget(place);
    // Made by hand and not with textEdit, because that helper needs a layout and this view goes
    // into a stacked widget.
    m_iceversionupread = new korvan::TextEdit(place);
    m_iceversionupread->setObjectName(QStringLiteral("iceversionupread"));
    m_iceversionupread->setAcceptRichText(false);
    m_iceversionupread->setLineWrapMode(QTextEdit::NoWrap);
    m_iceversionupreadeditbox = new QListWidget(place);
    m_iceversionupreadeditbox->setObjectName(QStringLiteral("iceversionupreadeditbox"));
    place->addWidget(m_iceversionupread);
    place->addWidget(m_iceversionupreadeditbox);
    // Names the front page explicitly, so the result does not depend on the order of the two
    // addWidget calls.
    place->setCurrentWidget(m_iceversionupread);
    // 329 for the download half leaves 696 - 329 = 367 for the upload half.
    splitter->setSizes({329, 696 - 329});
}

} // namespace emudesk
