/*
 * Builds the ID writer window in code and ties it to an IdWriter, which holds the state and does
 * the work. The constructor lays out the controls and wires just the memory window's menu item;
 * the other commands are wired by attach(), which creates the writer. Commands and typed IDs go to
 * the writer, and its changed signal, like the port's, runs refresh(), which redraws the window
 * from shown(). ENTER and Clear first pass through prepareimages(), which has the attached memory
 * window get the images ready.
 */
#include "rigdesk/transfer/forms/tpkq01idwriter.h"
#include "rigdesk/transfer/forms/tpreadwritememory.h"
#include "rigdesk/transfer/transfercontroller.h"

#include "shared/forms/mainbars.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/windowfit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rigdesk {

namespace {

QLabel* staticText(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Boxes start ticked; once a writer is attached, refresh() sets them from its state.
QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setChecked(true);
    return c;
}

// Sixteen hex digits of four bits each make a 64-bit ID; the starting text 8000000000000000 is the
// one with only the top bit set. The field limits the length, not the characters: what is typed
// reaches setfirstid() as it stands.
QLineEdit* idEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(QStringLiteral("8000000000000000"), parent);
    e->setObjectName(name);
    e->setMaxLength(16);
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(16);
    e->setFont(f);
    return e;
}

} // namespace

Tpkq01idwriter::Tpkq01idwriter(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("pkq01idwriter"));
    setWindowTitle(QStringLiteral("kq01 id writer 2008 08 19"));
    resize(696, 480);

    namespace commands = korvan::commands;
    // This item and the download item are kept as members because attach() wires them and
    // refresh() enables them. The third needs only this window, so a local is enough.
    m_openobj = commands::addItem(menuBar(), QStringLiteral("kq01idwritermenuopenobj"), QStringLiteral("open obj         "));
    m_download = commands::addItem(menuBar(), QStringLiteral("downloadobjmaskoptionandotpexe"),
        QStringLiteral("download *.obj,mask option  and  otpexe         "));
    QAction* readwrite =
        commands::addItem(menuBar(), QStringLiteral("menureadwritememory"), QStringLiteral("read write memory for test"));

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->addWidget(new QLabel(QStringLiteral("First ID 1 code (Hex)"), central), 0, 0);
    firstid1codeedit = idEdit(QStringLiteral("firstid1codeedit"), central);
    grid->addWidget(firstid1codeedit, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("First ID 2 code (Hex)"), central), 0, 1);
    firstid2codeedit = idEdit(QStringLiteral("firstid2codeedit"), central);
    grid->addWidget(firstid2codeedit, 1, 1);
    enable1checkbox = checkBox(QStringLiteral("enable1checkbox"), QStringLiteral("enable1 rolling"), central);
    enable2checkbox = checkBox(QStringLiteral("enable2checkbox"), QStringLiteral("enable2 rolling"), central);
    grid->addWidget(enable1checkbox, 2, 0);
    grid->addWidget(enable2checkbox, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Present ID 1 code"), central), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Present ID 2 code"), central), 3, 1);
    // Starting texts such as this one stand until attach() makes its first refresh().
    m_presentid1 = staticText(QStringLiteral("presentid1codetext"), QStringLiteral("0000 0000 0000 0000"), central);
    m_presentid2 = staticText(QStringLiteral("presentid2codetext"), QStringLiteral("0000 0000 0000 0000"), central);
    grid->addWidget(m_presentid1, 4, 0);
    grid->addWidget(m_presentid2, 4, 1);
    lockcheckbox = checkBox(QStringLiteral("lockcheckbox"), QStringLiteral("lock protect"), central);
    grid->addWidget(lockcheckbox, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("IC Counter (Decimal)"), central), 6, 0);
    m_counter = staticText(QStringLiteral("iccountertext"), QStringLiteral("00000"), central);
    grid->addWidget(m_counter, 7, 0);
    grid->addWidget(new QLabel(QStringLiteral("PC monitoring IC burning state"), central), 6, 1);
    idoktext = staticText(QStringLiteral("idoktext"), QStringLiteral("not connected"), central);
    QFont large = idoktext->font();
    large.setPixelSize(32);
    large.setBold(true);
    idoktext->setFont(large);
    // Without this the label would not paint its own background, and the state colour that
    // refresh() puts in the palette would not show.
    idoktext->setAutoFillBackground(true);
    grid->addWidget(idoktext, 7, 1);
    enterbutton = new QPushButton(QStringLiteral("ENTER"), central);
    enterbutton->setObjectName(QStringLiteral("enterbutton"));
    clearbutton = new QPushButton(QStringLiteral("Clear"), central);
    clearbutton->setObjectName(QStringLiteral("clearbutton"));
    kq01idwriterstopbutton = new QPushButton(QStringLiteral("STOP"), central);
    kq01idwriterstopbutton->setObjectName(QStringLiteral("kq01idwriterstopbutton"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {enterbutton, clearbutton, kq01idwriterstopbutton})
        buttons->addWidget(b);
    // Row 8, column 0, one row high and two columns wide: the buttons run under both ID columns,
    // as do the file name and checksum below them.
    grid->addLayout(buttons, 8, 0, 1, 2);
    m_filename = staticText(QStringLiteral("filenametextinpiridwriter"), QStringLiteral("t"), central);
    m_checksum = staticText(QStringLiteral("checksuminpiridwriter"), QStringLiteral("checksum:"), central);
    grid->addWidget(m_filename, 9, 0, 1, 2);
    grid->addWidget(m_checksum, 10, 0, 1, 2);
    setCentralWidget(central);

    korvan::commands::onRun(readwrite, this, &Tpkq01idwriter::menureadwritememoryClick);
}

Tpkq01idwriter::~Tpkq01idwriter() = default;

// The memory window may be null; prepareimages() then lets ENTER and Clear through without a
// check.
void Tpkq01idwriter::attach(ShellContext& context, TransferController& controller, DownloadView& download,
    RamTest& ram, Tpreadwritememory* readwritememory)
{
    m_readwritememory = readwritememory;
    m_writer = std::make_unique<IdWriter>(context, controller, download, ram);
    IdWriter* w = m_writer.get();
    connect(w, &IdWriter::changed, this, &Tpkq01idwriter::refresh);
    // ENTER, Clear and the download item start on the board's port: shut
    // while another command holds it.
    connect(controller.link().linechanges(), &LineChanges::changed, this, &Tpkq01idwriter::refresh);
    korvan::commands::onRun(m_openobj, w, &IdWriter::kq01idwritermenuopenobjClick);
    korvan::commands::onRun(m_download, w, &IdWriter::downloadobjmaskoptionandotpexeClick);
    // ENTER and Clear write the RAM test's images: those of the chip
    // selected now.
    using korvan::commands::addButtonCommand;
    // The window makes the check, not the writer: when prepareimages() returns false the click
    // ends here and the writer is not called.
    korvan::commands::onRun(addButtonCommand(enterbutton), w, [this, w] {
        if (prepareimages())
            w->enterbuttonClick();
    });
    korvan::commands::onRun(addButtonCommand(clearbutton), w, [this, w] {
        if (prepareimages())
            w->clearbuttonClick();
    });
    // STOP goes straight to the writer with no image check, and refresh() does not disable it, so
    // it can be pressed while ENTER and Clear are shut.
    korvan::commands::onRun(addButtonCommand(kq01idwriterstopbutton), w, &IdWriter::kq01idwriterstopbuttonClick);
    korvan::commands::onRun(addButtonCommand(enable1checkbox), w, &IdWriter::enable1checkboxClick);
    korvan::commands::onRun(addButtonCommand(enable2checkbox), w, &IdWriter::enable2checkboxClick);
    korvan::commands::onRun(addButtonCommand(lockcheckbox), w, &IdWriter::lockcheckboxClick);
    // What is typed is the first ID the station starts from.
    korvan::commands::connectNoCommand(firstid1codeedit, &QLineEdit::textEdited, w,
        [w](const QString& t) { w->setfirstid(1, t); }, "keeps the first ID typed");
    korvan::commands::connectNoCommand(firstid2codeedit, &QLineEdit::textEdited, w,
        [w](const QString& t) { w->setfirstid(2, t); }, "keeps the first ID typed");
    refresh();
}

void Tpkq01idwriter::refresh()
{
    if (!m_writer)
        return;
    const IdWriterShown& s = m_writer->shown();
    // Setting equal text is skipped because QLineEdit::setText() moves the cursor to the end and
    // drops the selection. A refresh set off by a keystroke in the middle of an ID would otherwise
    // throw the cursor out of place.
    const auto setText = [](auto* control, const QString& text) {
        if (control->text() != text)
            control->setText(text);
    };
    setText(firstid1codeedit, s.firstid1);
    setText(firstid2codeedit, s.firstid2);
    setText(m_presentid1, s.presentid1);
    setText(m_presentid2, s.presentid2);
    setText(m_counter, s.iccountertext);
    setText(idoktext, s.idoktext);
    setText(m_filename, s.filenametext);
    setText(m_checksum, s.checksumtext);
    enable1checkbox->setChecked(s.enable1);
    enable2checkbox->setChecked(s.enable2);
    lockcheckbox->setChecked(s.lock);
    // A changed copy is set back, so the label's other colours stay as they were.
    QPalette p = idoktext->palette();
    namespace commands = korvan::commands;
    using C = IdWriterShown::Colour;
    // Lime and Red have their own colours; any other value gives white.
    p.setColor(QPalette::Window, s.idokcolour == C::Lime ? QColor(0, 255, 0)
            : s.idokcolour == C::Red                     ? QColor(255, 0, 0)
                                                         : QColor(255, 255, 255));
    idoktext->setPalette(p);
    const bool portfree = m_writer->portfree();
    // Two conditions meet here: the writer must allow the buttons and the port must be free. With
    // inputsEnabled true and the port held elsewhere, the ID fields, the boxes and "open obj" stay
    // usable, while the download item is shut.
    commands::setEnabled(enterbutton, s.buttonsEnabled && portfree);
    commands::setEnabled(clearbutton, s.buttonsEnabled && portfree);
    // The element type is spelled out because line edits and check boxes are different pointer
    // types, from which a plain braced list could not deduce one.
    for (QWidget* input : std::initializer_list<QWidget*>{
             firstid1codeedit, firstid2codeedit, enable1checkbox, enable2checkbox, lockcheckbox})
        input->setEnabled(s.inputsEnabled);
    commands::setEnabled(m_openobj, s.inputsEnabled);
    commands::setEnabled(m_download, s.inputsEnabled && portfree);
}

// True means the caller may go on: either no memory window is attached, or its prepare()
// succeeded.
bool Tpkq01idwriter::prepareimages()
{
    return !m_readwritememory || m_readwritememory->prepare();
}

void Tpkq01idwriter::menureadwritememoryClick()
{
    if (!m_readwritememory)
        return;
    korvan::openWindow(m_readwritememory);
    // Shown already, it has not run its show's set-up again.
    (void)prepareimages(); // images not loaded are told in the RAM test's error window; nothing is written
}

// A window already on screen gets no new show event, so the explicit prepareimages() is what
// covers a repeated open() after the chip selection has changed.
void Tpkq01idwriter::open()
{
    korvan::openWindow(this);
    // The station's object and option files for the chip selected now: its
    // options become the chip's, which is saved. The command does it, not
    // the show: a window that merely appears writes nothing.
    (void)prepareimages(); // images not loaded are told in the RAM test's error window; nothing is written
}

// Qt also sends this event when a minimised window is restored, and it is not filtered here, so
// the memory window is shown and hidden again then too.
void Tpkq01idwriter::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The RAM test window's show loads the images for the chip selected
    // now (it only reads them).
    // (Off the screen: a window mapped for a moment takes the keyboard
    // under a window manager.)
    korvan::showThenHideOffScreen(m_readwritememory);
}

// The writer is told first, then the close is accepted whatever its state: nothing here can keep
// the window open. The writer object is not released, so it is still there if the window is opened
// again.
void Tpkq01idwriter::closeEvent(QCloseEvent* event)
{
    if (m_writer)
        m_writer->FormClose();
    event->accept();
}

} // namespace rigdesk
