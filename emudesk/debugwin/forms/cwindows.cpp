#include "emudesk/debugwin/forms/cwindows.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textedits.h"
#include "shared/forms/windowfit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace emudesk {

namespace {

constexpr Qt::WindowFlags kOnTop = Qt::Window | Qt::WindowStaysOnTopHint;
// A module window stays above the IDE's main window as its transient (its
// parent), never above other programs: "always on top" would keep it over
// the programmer's windows too and take the clicks meant for them. The
// window system names a window's owner only for the dialog kind of window;
// the module window keeps a full title bar (minimise, maximise, close).
constexpr Qt::WindowFlags kModuleWindow = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

QFont fixedFont(const QString& family, int pixels)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The named face where the system has it, the system's fixed face else.
    QFont wanted(family);
    if (QFontInfo(wanted).fixedPitch())
        f = wanted;
    f.setPixelSize(pixels);
    return f;
}

QListWidget* fixedList(QWidget* parent, const char* name, bool multi)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    if (multi)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setFont(fixedFont(QStringLiteral("Courier New"), 13));
    list->viewport()->setCursor(Qt::PointingHandCursor);
    return list;
}

QCheckBox* checkBox(QWidget* parent, QLayout* layout, const char* name, const char* text, bool checked)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

} // namespace

// --- c option --------------------------------------------------------------------------

Tpcconfigure::Tpcconfigure(QWidget* parent) : QWidget(parent, kOnTop)
{
    setObjectName(QStringLiteral("pcconfigure"));
    setWindowTitle(QStringLiteral("c option"));
    auto* layout = new QVBoxLayout(this);

    m_listfileoptions = new QGroupBox(QStringLiteral("List Files Options"), this);
    m_listfileoptions->setObjectName(QStringLiteral("listfileoptions"));
    auto* groupLayout = new QVBoxLayout(m_listfileoptions);
    const char* items[] = {"LIST FORMAT", "TEXT FORMAT"};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(items[i]), m_listfileoptions);
        item->setObjectName(QStringLiteral("listfileoptions%1").arg(i));
        groupLayout->addWidget(item);
        m_listitems[std::size_t(i)] = item;
        // Only the user's choice runs the handler.
        korvan::commands::onRun(korvan::commands::addButtonCommand(item), this, 
            [this, i] { emit listfileoptionsClick(i); });
    }
    m_listitems[0]->setChecked(true);
    layout->addWidget(m_listfileoptions);

    auto* tabRow = new QHBoxLayout;
    auto* ctabtext = new QLabel(QStringLiteral("c tab in bp c window"), this);
    ctabtext->setObjectName(QStringLiteral("ctabtext"));
    tabRow->addWidget(ctabtext);
    m_ctabcombobox = new QComboBox(this);
    m_ctabcombobox->setObjectName(QStringLiteral("ctabcombobox"));
    m_ctabcombobox->setEditable(true);
    // A text typed in and ended (Enter, or the box left) that matches an
    // item makes the box report that item as activated; such an end is
    // bracketed here, so that only an item chosen from the list (or by the
    // arrow keys) runs the handler. The box's own handling of the edit's
    // signals is connected between the two halves of the bracket.
    auto* edit = new QLineEdit(m_ctabcombobox);
    for (auto signal : {&QLineEdit::returnPressed, &QLineEdit::editingFinished})
        korvan::commands::connectNoCommand(edit, signal, this, [this] { m_ctabtyped = true; },
            "marks the end of a typed text, which chooses nothing");
    m_ctabcombobox->setLineEdit(edit);
    for (auto signal : {&QLineEdit::returnPressed, &QLineEdit::editingFinished})
        korvan::commands::connectNoCommand(edit, signal, this, [this] { m_ctabtyped = false; },
            "marks the end of a typed text, which chooses nothing");
    m_ctabcombobox->setCompleter(nullptr);
    m_ctabcombobox->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= 12; ++i)
        m_ctabcombobox->addItem(QString::number(i));
    m_ctabcombobox->setCurrentIndex(-1);
    m_ctabcombobox->setEditText(QStringLiteral("3"));
    tabRow->addWidget(m_ctabcombobox);
    tabRow->addStretch();
    layout->addLayout(tabRow);
    // The box is the door of its command: an item chosen runs it.
    korvan::commands::onRun(korvan::commands::addChoiceCommand(m_ctabcombobox), this, [this] {
        if (!m_ctabtyped)
            emit ctabcomboboxClick(m_ctabcombobox->currentIndex());
    });

    m_standardcincludedbutton =
        checkBox(this, layout, "standardcincludedbutton", "ANSI c standard function library", false);
    m_txtdisplaywhenrunbutton = checkBox(this, layout, "txtdisplaywhenrunbutton", "*.txt display when run", true);
    m_prodisplaywhenrunbutton = checkBox(this, layout, "prodisplaywhenrunbutton", "*.pro display when run", false);
    // Every change of a box runs its handler, the program's own too.
    using korvan::commands::addButtonCommand;
    korvan::commands::onChange(addButtonCommand(m_standardcincludedbutton), this, 
        &Tpcconfigure::standardcincludedbuttonClick);
    korvan::commands::onChange(addButtonCommand(m_txtdisplaywhenrunbutton), this, 
        &Tpcconfigure::txtdisplaywhenrunbuttonClick);
    korvan::commands::onChange(addButtonCommand(m_prodisplaywhenrunbutton), this, 
        &Tpcconfigure::prodisplaywhenrunbuttonClick);

    auto* saylable =
        new QLabel(QStringLiteral("please enter the data rom range if available,the hex  digits,maximum 4"), this);
    saylable->setObjectName(QStringLiteral("saylable"));
    layout->addWidget(saylable);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (int r = 0; r < 3; ++r) {
        for (int side = 0; side < 2; ++side) {
            const bool start = side == 0;
            const QString which = start ? QStringLiteral("start") : QStringLiteral("end");
            auto* label = new QLabel(QStringLiteral("range%1 %2 address:").arg(r + 1).arg(which), this);
            label->setObjectName(QStringLiteral("%1%2label").arg(which).arg(r + 1));
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("%1%2edit").arg(which).arg(r + 1));
            edit->setMaxLength(4);
            grid->addWidget(label, r, side * 2);
            grid->addWidget(edit, r, side * 2 + 1);
            (start ? m_start : m_end)[std::size_t(r)] = edit;
            korvan::commands::connectNoCommand(edit, &QLineEdit::textChanged, this,
                [this, r, start](const QString& text) { emit rangeeditChange(r, start, text); },
                "keeps the address typed in the range");
        }
    }
    layout->addStretch();
}

int Tpcconfigure::listfileoptionsIndex() const
{
    for (int i = 0; i < 2; ++i)
        if (m_listitems[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

void Tpcconfigure::setListfileoptionsIndex(int index)
{
    if (index >= 0 && index < 2) {
        m_listitems[std::size_t(index)]->setChecked(true);
        return;
    }
    // No item: neither button stays checked.
    for (QRadioButton* item : m_listitems) {
        item->setAutoExclusive(false);
        item->setChecked(false);
        item->setAutoExclusive(true);
    }
}

// --- c program --------------------------------------------------------------------------

Tpcprogram::Tpcprogram(QWidget* parent) : QWidget(parent, kOnTop)
{
    setObjectName(QStringLiteral("pcprogram"));
    setWindowTitle(QStringLiteral("c program    no click for breakpoint function"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_cprogrameditbox = fixedList(this, "cprogrameditbox", true);
    layout->addWidget(m_cprogrameditbox);
    m_cprogrameditbox->viewport()->installEventFilter(this);
}

bool Tpcprogram::eventFilter(QObject* watched, QEvent* event)
{
    // After the list has taken the press: the handler decides what stays
    // selected.
    if (watched == m_cprogrameditbox->viewport() && event->type() == QEvent::MouseButtonRelease)
        emit cprogrameditboxMouseDown();
    return QWidget::eventFilter(watched, event);
}

// --- c file -------------------------------------------------------------------------------

Tpcmodule::Tpcmodule(QWidget* parent) : QMainWindow(parent, kOnTop)
{
    setObjectName(QStringLiteral("pcmodule"));
    setWindowTitle(QStringLiteral("c file"));
    m_pcmodulevisiblemenu =
        korvan::commands::addItem(menuBar(), QStringLiteral("pcmodulevisiblemenu"), QStringLiteral("open        "));
    korvan::commands::onRun(m_pcmodulevisiblemenu, this, &Tpcmodule::pcmodulevisiblemenuClick);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    m_cautovisiblebutton = checkBox(panel, row, "cautovisiblebutton", "auto open", true);
    auto* selectall = new QPushButton(QStringLiteral("select all"), panel);
    selectall->setObjectName(QStringLiteral("selectall"));
    row->addWidget(selectall);
    auto* deselect = new QPushButton(QStringLiteral("deselect all"), panel);
    deselect->setObjectName(QStringLiteral("deselect"));
    row->addWidget(deselect);
    row->addStretch();
    layout->addWidget(panel);
    m_cfilenamebox = fixedList(central, "cfilenamebox", true);
    layout->addWidget(m_cfilenamebox);
    // Each module's path shows whole.
    korvan::keepLinesWhole(m_cfilenamebox);
    setCentralWidget(central);
    korvan::commands::onRun(korvan::commands::addButtonCommand(selectall), this, &Tpcmodule::selectallClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(deselect), this, &Tpcmodule::deselectClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_cautovisiblebutton), this, 
        &Tpcmodule::cautovisiblebuttonClick);
}

// --- the module windows ---------------------------------------------------------------------

CModuleWindow::CModuleWindow(QWidget* parent, int index, const QString& caption, const QString& listName,
    const QString& editName, const QString& findName)
    : QWidget(parent, kModuleWindow), m_index(index)
{
    setObjectName(QStringLiteral("pcform%1").arg(index + 1));
    setWindowTitle(caption);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_edit = new korvan::TextEdit(split);
    m_edit->setObjectName(editName);
    m_edit->setAcceptRichText(false);
    // The module's text is shown as the program was built from it: read,
    // searched and copied here, never changed (a key typed while the stop
    // line is selected would replace that line on screen).
    m_edit->setReadOnly(true);
    m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setFont(fixedFont(QStringLiteral("Consolas"), 16));
    m_edit->setMinimumWidth(273);
    m_list = new QListWidget(split);
    m_list->setObjectName(listName);
    m_list->setFont(fixedFont(QStringLiteral("Courier New"), 16));
    split->addWidget(m_edit);
    split->addWidget(m_list);
    split->setSizes({273, 400});
    // The line box shows each C line whole: a wider window widens it, not
    // the editor.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    korvan::keepLinesWhole(m_list);
    layout->addWidget(split);
    // A click on a line is the door of the box's command: a breakpoint set
    // or removed on that C line.
    QAction* lineclick = korvan::commands::addLinesCommand(m_list, korvan::commands::LineUse::Click);
    korvan::commands::onRun(lineclick, this, [this] { emit lineboxClick(m_list->currentRow()); });
    // The line Space checks is always drawn as the current one, also where
    // the box made a line current by itself (the first line, when the
    // keyboard comes into a box without a current line).
    korvan::commands::connectNoCommand(m_list, &QListWidget::currentItemChanged, this,
        [](QListWidgetItem* current) {
            if (current && !current->isSelected())
                current->setSelected(true);
        },
        "the current line is drawn selected");
    // Space on the current line is the keyboard's click on its check box:
    // the check turns as under the mouse and the click's handler runs, so a
    // breakpoint goes on a C line without the mouse.
    korvan::commands::addSpaceClick(m_list, [this, lineclick] {
        QListWidgetItem* item = m_list->currentItem();
        if (!item || !item->flags().testFlag(Qt::ItemIsUserCheckable))
            return false;
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        lineclick->trigger();
        return true;
    });

    m_finddialog = new korvan::FindDialog(this, false);
    m_finddialog->setObjectName(findName);
    connect(m_finddialog, &korvan::FindDialog::find, this, &CModuleWindow::finddialogFind);

    m_cricheditfindpop = korvan::commands::addPopup(this, QStringLiteral("cricheditfindpop"));
    QAction* find =
        korvan::commands::addItem(m_cricheditfindpop, QStringLiteral("menufindcricheditfindpop"), QStringLiteral("Find"));
    QAction* copy =
        korvan::commands::addItem(m_cricheditfindpop, QStringLiteral("menucopycricheditfindpop"), QStringLiteral("copy"));
    korvan::commands::onRun(find, this, &CModuleWindow::menufindcricheditfindpopClick);
    korvan::commands::onRun(copy, this, &CModuleWindow::menucopycricheditfindpopClick);
    korvan::commands::addPopupOn(m_edit, m_cricheditfindpop);

    m_timergo = new QTimer(this);
    m_timergo->setObjectName(QStringLiteral("timergo"));
    m_timergo->setInterval(100);
}

void CModuleWindow::setLines(const QStringList& lines)
{
    m_list->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void CModuleWindow::setEditorLines(const QStringList& lines)
{
    m_edit->setPlainText(lines.join(QLatin1Char('\n')));
}

bool CModuleWindow::lineChecked(int line) const
{
    const QListWidgetItem* item = m_list->item(line);
    return item && item->checkState() == Qt::Checked;
}

void CModuleWindow::setLineChecked(int line, bool checked)
{
    if (QListWidgetItem* item = m_list->item(line))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

namespace {
QString cformcaption(int n)
{
    return QStringLiteral("c form%1:").arg(n);
}
} // namespace

Tpcform1::Tpcform1(QWidget* parent)
    : CModuleWindow(parent, 0, cformcaption(1), QStringLiteral("cform1box"), QStringLiteral("cform1edit"),
          QStringLiteral("cform1finddialog"))
{
}
Tpcform2::Tpcform2(QWidget* parent)
    : CModuleWindow(parent, 1, cformcaption(2), QStringLiteral("cform2box"), QStringLiteral("cformedit"),
          QStringLiteral("cformfinddialog"))
{
}

Tpcform3::Tpcform3(QWidget* parent)
    : CModuleWindow(parent, 2, cformcaption(3), QStringLiteral("cformbox"), QStringLiteral("cformedit"),
          QStringLiteral("cformfinddialog"))
{
}
Tpcform4::Tpcform4(QWidget* parent)
    : CModuleWindow(parent, 3, cformcaption(4), QStringLiteral("cformbox"), QStringLiteral("cformedit"),
          QStringLiteral("cformfinddialog"))
{
}
Tpcform5::Tpcform5(QWidget* parent)
    : CModuleWindow(parent, 4, cformcaption(5), QStringLiteral("cformbox"), QStringLiteral("cformedit"),
          QStringLiteral("cformfinddialog"))
{
}
Tpcform6::Tpcform6(QWidget* parent)
    : CModuleWindow(parent, 5, cformcaption(6), QStringLiteral("cformbox"), QStringLiteral("cformedit"),
          QStringLiteral("cformfinddialog"))
{
}
Tpcform7::Tpcform7(QWidget* parent)
    : CModuleWindow(parent, 6, cformcaption(7), QStringLiteral("cformbox"), QStringLiteral("cformedit"),
          QStringLiteral("cformfinddialog"))
{
}
Tpcform8::Tpcform8(QWidget* parent)
    : CModuleWindow(parent, 7, cformcaption(8), QStringLiteral("cformbox"), QStringLiteral("cformedit"),
          QStringLiteral("cformfinddialog"))
{
}

Tpcformn1::Tpcformn1(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("pcformn1"));
    setWindowTitle(QStringLiteral("c form1"));
}

} // namespace emudesk
