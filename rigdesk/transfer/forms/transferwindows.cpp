/*
 * Builds the controls of four programmer windows in their constructors and, for one of them, fills
 * in five version fields later. Controls are made with a parent that owns them, and most get an
 * object name as well; showVersions finds its fields by those names alone, so a renamed field is
 * no longer filled. The two file-local helpers, recordEdit and recordSide, build the text panels
 * of the version record window, two on each of its tab pages. The constructors connect no signal
 * themselves.
 */
#include "rigdesk/transfer/forms/transferwindows.h"

#include "rigdesk/state/forms/radiogroup.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTabWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rigdesk {

Tpbody8bitforotp::Tpbody8bitforotp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbody8bitforotp"));
    setWindowTitle(QStringLiteral("pbody8bitforotp"));
    // A QWidget with a parent is drawn inside it by default; this flag makes it a window of its
    // own, while the parent still owns and deletes it.
    setWindowFlag(Qt::Window);
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);
    body8bitotplistbox = new QListWidget(this);
    body8bitotplistbox->setObjectName(QStringLiteral("body8bitotplistbox"));
    // Several rows can be marked at once, with Shift for a range and Ctrl for single rows.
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
    // Index 0 is the first text of the list above, the one marked as default, so a choice stands
    // before the user makes one. The index is a position: a new range put in front would become
    // the starting choice.
    memoryselectgroup->setItemIndex(0);
    layout->addWidget(memoryselectgroup);
}

namespace {

// Rich text is off so that pasted text comes in plain, and wrapping is off so that one record
// stays on one row, however narrow the panel is.
QTextEdit* recordEdit(const QString& name, bool readOnly, QWidget* parent)
{
    auto* edit = new korvan::TextEdit(parent);
    edit->setObjectName(name);
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setReadOnly(readOnly);
    return edit;
}

// One side of a record page: its panel caption, bar and label, then the
// text area (with the hidden list box of a read side behind it).
QWidget* recordSide(const QString& panel, const QString& edit, bool readOnly, const QString& box,
    const QString& progress, const QString& label, const QStringList& lines, QWidget* parent)
{
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(panel, side));
    auto* row = new QHBoxLayout;
    auto* bar = new QProgressBar(side);
    bar->setObjectName(progress);
    bar->setRange(0, 100);
    bar->setValue(0);
    row->addWidget(bar);
    auto* text = new QLabel(QStringLiteral("0H"), side);
    text->setObjectName(label);
    row->addWidget(text);
    layout->addLayout(row);
    auto* holder = new QWidget(side);
    // A stacked layout shows one of its widgets at a time, so the list box shares the place of the
    // text area without being seen. A side given no box name gets no list.
    auto* stack = new QStackedLayout(holder);
    QTextEdit* e = recordEdit(edit, readOnly, holder);
    e->setPlainText(lines.join(QLatin1Char('\n')));
    stack->addWidget(e);
    if (!box.isEmpty()) {
        auto* list = new QListWidget(holder);
        list->setObjectName(box);
        stack->addWidget(list);
    }
    // The text area was added first, so it is index 0 and the one in front; adding the list before
    // it would bring up the list instead.
    stack->setCurrentIndex(0);
    layout->addWidget(holder, 1);
    return side;
}

} // namespace

// QMainWindow makes itself a top-level window, so no window flag is set here as it is in the other
// three.
Tpsupervisorforhw::Tpsupervisorforhw(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("psupervisorforhw"));
    setWindowTitle(QStringLiteral("to download its ICE version or its Download  Borad  version"));
    resize(696, 480);

    menuBar()->setObjectName(QStringLiteral("confirmmainmenu"));
    namespace commands = korvan::commands;
    commands::addItem(menuBar(), QStringLiteral("subdownloadiceversion"), QStringLiteral("Download ICE version "));
    commands::addItem(menuBar(), QStringLiteral("subdownloaddownloadboardversion"),
        QStringLiteral("Download Download Borad version  "));
    QMenu* upload = commands::addMenu(menuBar(), QString(), QString(), QStringLiteral("Upload   "));
    commands::addItem(upload, QStringLiteral("subuploadiceversion"), QStringLiteral("Upload ICE or Download Borad version"));
    QAction* uploadBoard = commands::addItem(upload, QStringLiteral("subuploaddownloadboardversion"),
        QStringLiteral("Upload Download Board Version"));
    // The action stays in the menu but takes no row and can't be picked until it is made visible
    // again.
    uploadBoard->setVisible(false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* stop = new QPushButton(QStringLiteral("Stop version download or  upload"), central);
    stop->setObjectName(QStringLiteral("stopdownorupload"));
    layout->addWidget(stop);
    auto* grid = new QGridLayout;
    // One row per version, laid out left to right in this order with the caption above the field.
    // The names under edit are the keys showVersions looks up, so both tables must change
    // together.
    const struct {
        const char* label;
        const char* labelText;
        const char* edit;
        const char* value;
    } versions[] = {
        {"icehwversiontext", "ICE HW version(2 byte)", "editicehwversion", "0201"},
        {"icexilinxversiontext", "ICE Xilinx version(2 byte)", "editicexilinxversion", "0201"},
        {"swversionforiceordownloadboardtext", "SW version for ICE or Download Borad(2 byte)", "editswversion", "0001"},
        {"downloadboardhwversiontext", "Download Borad HW version(2 byte)", "editdownloadboardhwversion", "0101"},
        {"downloadboardxilinxversiontext", "Download Borad  Xilinx version(2 byte)", "editdownloadboardxilinxversion",
            "0101"},
    };
    int column = 0;
    for (const auto& v : versions) {
        auto* label = new QLabel(QString::fromLatin1(v.labelText), central);
        label->setObjectName(QString::fromLatin1(v.label));
        auto* edit = new QLineEdit(QString::fromLatin1(v.value), central);
        edit->setObjectName(QString::fromLatin1(v.edit));
        // Two bytes are four hex digits. The limit also holds for setText, so a longer version
        // handed to showVersions is cut to its first four characters.
        edit->setMaxLength(4);
        edit->setReadOnly(true);
        grid->addWidget(label, 0, column);
        grid->addWidget(edit, 1, column);
        ++column;
    }
    layout->addLayout(grid);

    pagesupervisor = new QTabWidget(central);
    pagesupervisor->setObjectName(QStringLiteral("pagesupervisor"));
    // The closing record of both write panels: no data bytes, address 0000, type 01. Its checksum
    // FF brings the sum of the bytes to 100 in hex, whose low byte is 0.
    const QString end = QStringLiteral(":00000001FF");
    icesupervisorsheet = new QWidget(pagesupervisor);
    icesupervisorsheet->setObjectName(QStringLiteral("icesupervisorsheet"));
    auto* iceLayout = new QHBoxLayout(icesupervisorsheet);
    // Of the four record panels this one alone is made read-only; the other three can be typed in.
    iceLayout->addWidget(recordSide(QStringLiteral("ICE Version Download"), QStringLiteral("iceversionwrite"), true,
        QString(), QStringLiteral("iceversionprogress"), QStringLiteral("iceversionlabel"),
        {QStringLiteral(":1000000000FF040102FFFFFFFFFFFFFFFFFFFFFFFF"), end}, icesupervisorsheet));
    iceLayout->addWidget(recordSide(QStringLiteral("ICE or Download Borad Version Upload"),
        QStringLiteral("iceversionupread"), false, QStringLiteral("iceversionupreadeditbox"),
        QStringLiteral("iceversionupprogress"), QStringLiteral("iceversionuplabel"), {}, icesupervisorsheet));
    // The first tab added becomes the current one, so the window opens on this page.
    pagesupervisor->addTab(icesupervisorsheet, QStringLiteral("ICE Version"));
    downloadboardsupervisorsheet = new QWidget(pagesupervisor);
    downloadboardsupervisorsheet->setObjectName(QStringLiteral("downloadboardsupervisorsheet"));
    auto* boardLayout = new QHBoxLayout(downloadboardsupervisorsheet);
    boardLayout->addWidget(recordSide(QStringLiteral("Download Borad Version Download"),
        QStringLiteral("downloadboardversionwrite"), false, QString(), QStringLiteral("downloadboardversionprogress"),
        QStringLiteral("downloadboardversionlabel"), {QStringLiteral(":1000000000FF030101FFFFFFFFFFFFFFFFFFFFFFFF"), end},
        downloadboardsupervisorsheet));
    // Like the upload panel of the ICE page, this one is given a box name and no starting lines,
    // so it has a hidden list and an empty text area.
    boardLayout->addWidget(recordSide(QStringLiteral("Useless"), QStringLiteral("downloadboardversionupread"), false,
        QStringLiteral("downloadboardversionupreadeditbox"), QStringLiteral("downloadboardversionupprogress"),
        QStringLiteral("downloadboardversionuplabel"), {}, downloadboardsupervisorsheet));
    pagesupervisor->addTab(downloadboardsupervisorsheet, QStringLiteral("Download Borad Version"));
    layout->addWidget(pagesupervisor, 1);
    setCentralWidget(central);
}

// All five parameters are strings, so two swapped arguments compile and land in the wrong fields.
// Their order is not that of the columns: xilinxversion goes to the last column, the download
// board's, and xilinx2version to the second, the ICE's.
void Tpsupervisorforhw::showVersions(const QString& xilinxversion, const QString& xilinx2version,
    const QString& icehwversion, const QString& downhwversion, const QString& iceswversion)
{
    // The table holds pointers to the caller's strings, which outlive it because it ends with this
    // call.
    const std::pair<const char*, const QString*> edits[] = {
        {"editdownloadboardxilinxversion", &xilinxversion},
        {"editicexilinxversion", &xilinx2version},
        {"editicehwversion", &icehwversion},
        {"editdownloadboardhwversion", &downhwversion},
        {"editswversion", &iceswversion},
    };
    // findChild searches through all levels, which it must, since the fields are children of the
    // central widget and not of the window itself. A name that matches nothing is passed over
    // silently. Read-only fields refuse typing but still take setText.
    for (const auto& [name, value] : edits)
        if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name)))
            edit->setText(*value);
}

Tpviewmemory::Tpviewmemory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pviewmemory"));
    setWindowTitle(QStringLiteral("View memory"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
}

} // namespace rigdesk
