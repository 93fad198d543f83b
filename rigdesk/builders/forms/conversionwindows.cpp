/*
 * Joins the ROM conversion logic to the programmer's state and to its windows. The host class
 * answers the logic's requests from the shared RigdeskState, and hands what lies beyond the state
 * to three callbacks given at construction. In the two conversion windows a menu command calls the
 * window's model, the model does the work and reports a change, and sync() then copies the model's
 * lists onto the controls. Data flows one way there, so the controls are a view and the model
 * holds the truth. The transform window has no model and loads its ROM text itself.
 */
#include "rigdesk/builders/forms/conversionwindows.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/state/rigdeskstate.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QAction>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rigdesk {

// ---- ShellConversionHost

ShellConversionHost::ShellConversionHost(RigdeskState& state, std::function<void()> bodylistboxClick,
    PutBodyCode putBodyCode, std::function<bool(const QString&)> checkobjromsize)
    : m_state(state),
      m_bodylistboxClick(std::move(bodylistboxClick)),
      m_putBodyCode(std::move(putBodyCode)),
      m_checkobjromsize(std::move(checkobjromsize))
{
    // All three callbacks are called later without a test, and calling an empty std::function
    // throws std::bad_function_call. The assertion catches a missing one at construction, but only
    // in builds that keep Qt's assertions.
    Q_ASSERT(m_bodylistboxClick && m_putBodyCode && m_checkobjromsize);
}

korvan::Prompter& ShellConversionHost::prompter()
{
    return m_state.prompter;
}

korvan::TreeNode* ShellConversionHost::selectedchipnode()
{
    return m_state.selectedchipnode;
}

korvan::TreeNode* ShellConversionHost::selectedoptionnode()
{
    return m_state.selectedoptionnode;
}

QString ShellConversionHost::chiptype() const
{
    return m_state.chiptype;
}

// Writes through to the shared state, so the new value is what the next chiptype() returns and
// what any other user of the state sees.
void ShellConversionHost::setChiptype(const QString& chiptype)
{
    m_state.chiptype = chiptype;
}

QString ShellConversionHost::touchprogramonvalue() const
{
    return m_state.touchprogramonvalue;
}

ChipOptions ShellConversionHost::chipOptions()
{
    // Built anew at each call from the tree and node of that moment, so a caller that needs the
    // options after a reselection has to ask again.
    return ChipOptions(m_state.microtree, m_state.selectedoptionnode);
}

// A stop flag of 0 counts as a running transfer and any other value as none. With maskthread at 0
// and the other thirteen flags at 1 the answer is true; with all fourteen at 1 it is false. The
// flags are loaded one after another, so the answer is not a snapshot of a single instant.
bool ShellConversionHost::portTransferRunning() const
{
    // The erase, version and ID threads do not count.
    for (TransferThread t : {TransferThread::serialcircuit, TransferThread::serialcircuitup,
             TransferThread::bodythread, TransferThread::bodyupthread, TransferThread::otpexethread,
             TransferThread::otpexeupthread, TransferThread::cpu4thread, TransferThread::cpu4upthread,
             TransferThread::serial2circuit, TransferThread::serial2circuitup, TransferThread::otpbodyupthread,
             TransferThread::cpu4upforotpthread, TransferThread::maskthread, TransferThread::maskupthread})
        if (m_state.threadstopflags[std::size_t(t)].load() == 0)
            return true;
    return false;
}

void ShellConversionHost::reloadselectedfilekeys()
{
    // The namespace qualifier is needed: inside the class the bare name finds this member, which
    // takes no argument, and hides the free function that does the work.
    rigdesk::reloadselectedfilekeys(m_state);
}

bool ShellConversionHost::saveSelectionTree(const QString& whatNotDone, const QList<korvan::FileBytes>& files)
{
    // The files join the change before save() runs, so that they are written or refused together
    // with the tree. The two false arguments to save() are what sets this apart from
    // saveOptionChange(), which otherwise takes the same steps.
    MaskSourceChange change(m_state, whatNotDone);
    for (const korvan::FileBytes& f : files)
        change.addFile(f);
    return change.save(false, false);
}

bool ShellConversionHost::saveOptionChange(const QString& whatNotDone, const QList<korvan::FileBytes>& files)
{
    // Same steps as saveSelectionTree(), but save() runs with its default arguments, which brings
    // the option tree and the rebuilt mask-option file into the change.
    MaskSourceChange change(m_state, whatNotDone);
    for (const korvan::FileBytes& f : files)
        change.addFile(f);
    return change.save();
}

void ShellConversionHost::reselectKeepingLists()
{
    // The selection runs for the chip whose options were just written: the
    // selected chip, whatever series the selection window shows.
    RigdeskState& s = m_state;
    // Points the selection at the chip's own series and position before the click is replayed. If
    // the window shows series B while the selected chip belongs to series A, the series node
    // becomes A and the index is the chip's place within A. Without a chip, or for a node without
    // a parent, these fields stay as they are and the selection still runs with them.
    if (s.selectedchipnode && s.selectedchipnode->parent()) {
        s.selectedseriesnode = s.selectedchipnode->parent();
        // The option series follows the option node and becomes null when there is none, so no
        // series of an earlier chip stays behind.
        s.selectedoptionseriesnode = s.selectedoptionnode ? s.selectedoptionnode->parent() : nullptr;
        s.pressedbodyindex = s.selectedchipnode->index();
    }
    // The flag is 1 for the whole span of the selection and the build, which marks them as a
    // conversion's reselection, and returns to 0 afterwards so that an ordinary chip selection is
    // not taken for one. The build comes second because it works on the state the selection has
    // left.
    m_state.conversionreselect = 1;
    m_bodylistboxClick();
    rigdesk::buildmaskoption(m_state);
    m_state.conversionreselect = 0;
}

void ShellConversionHost::putBodyCode(const QString& caption, const QStringList& lines, bool eightBit)
{
    m_putBodyCode(caption, lines, eightBit);
}

QString ShellConversionHost::downloadCaption() const
{
    return m_state.downloadcaption;
}

bool ShellConversionHost::checkobjromsize(const QString& objectShown)
{
    return m_checkobjromsize(objectShown);
}

namespace {

// Makes a list in the system's fixed-width font, so that columns of hex text line up. The parent
// may be null; the caller must then place the list in a parent, as titled() does, or nothing owns
// it.
QListWidget* list(const QString& name, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return l;
}

void setLines(QListWidget* l, const QStringList& lines)
{
    // Clearing first makes this a replacement and not an append. It also deletes the old items, so
    // a QListWidgetItem pointer or a selection kept from before does not survive a call.
    l->clear();
    l->addItems(lines);
}

QWidget* titled(const QString& title, QWidget* content, QWidget* parent)
{
    // Stacks a caption over the content in a new box. The box becomes the content's parent and so
    // its owner, which is why callers can create the content with a null parent.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box));
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    return korvan::commands::addItem(menu, QString::fromLatin1(name), caption);
}

QMenu* submenu(QMenuBar* bar, const char* name, const QString& caption)
{
    return korvan::commands::addMenu(bar, QString::fromLatin1(name), QString::fromLatin1(name), caption);
}

QAction* barItem(QMenuBar* bar, const char* name, const QString& caption)
{
    return korvan::commands::addItem(bar, QString::fromLatin1(name), caption);
}

} // namespace

// ---- Tptransformfortest

Tptransformfortest::Tptransformfortest(korvan::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("ptransformfortest"));
    setWindowTitle(QStringLiteral("Transform For Test"));
    resize(696, 480);
    auto* page = new QTabWidget(this);
    auto* map = new QSplitter(page);
    map->setObjectName(QStringLiteral("mapsheet"));
    // Created without a parent because titled() adopts both lists just below.
    transforminputbox = list(QStringLiteral("transforminputbox"), nullptr);
    transformmapbox = list(QStringLiteral("transformmapbox"), nullptr);
    map->addWidget(titled(QStringLiteral("source.rom"), transforminputbox, map));
    map->addWidget(titled(QStringLiteral("transform.obj"), transformmapbox, map));
    page->addTab(map, QStringLiteral("MAP"));
    setCentralWidget(page);
    QMenu* input = submenu(menuBar(), "menufileinput", QStringLiteral("Manual File Input       "));
    korvan::commands::onRun(item(input, "menuromfileinput", QStringLiteral("Rom File(*.rom)")), this, 
        &Tptransformfortest::menuromfileinputClick);
    korvan::commands::onRun(item(input, "menutransformobj", QStringLiteral("Transform Obj   ")), this, 
        &Tptransformfortest::menutransformobjClick);
    QMenu* command = submenu(menuBar(), "menucommand", QStringLiteral("Command     "));
    item(command, "menuexit", QStringLiteral("Exit"));
    item(command, "menuviewwatch", QStringLiteral("View Watch"));
    // Hiding the menu's own action takes the whole menu off the bar, while the menu and its items
    // still exist.
    command->menuAction()->setVisible(false);
}

void Tptransformfortest::menuromfileinputClick()
{
    // An empty path ends the command before anything is read, so the lists keep what they had.
    const QString path = m_prompter.openFileName(
        QStringLiteral("Open"), QString(), QStringLiteral("ROM Files(*.rom);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    // Read as the ROM conversion reads a ROM text: a file that is none (a
    // line of megabytes, a NUL byte) reaches no list.
    QStringList lines;
    // The text goes into a local list first. Only a read that is neither missing nor refused
    // reaches the member and the box, so a failed load leaves the earlier ROM in both.
    const korvan::UserTextRead r = korvan::readUserText(path, korvan::UserTextKind::RomText, lines);
    if (r.outcome == korvan::UserTextRead::Missing) {
        korvan::prompts::fileNotFound(m_prompter, path);
        return;
    }
    if (r.outcome == korvan::UserTextRead::Refused) {
        m_prompter.messageBox(korvan::Prompter::Warning, kRomTextErrorCaption,
            korvan::shownPath(path) + QLatin1Char('\n') + r.error + QStringLiteral("\nThe file is not loaded."),
            korvan::Prompter::Ok);
        return;
    }
    // The scratch list and the visible box are set together from the same lines and have to stay
    // equal.
    transformlistbox = lines;
    setLines(transforminputbox, lines);
}

// ---- Tpromtooptandobj

Tpromtooptandobj::Tpromtooptandobj(ConversionHost& host, QWidget* parent) : QMainWindow(parent), model(host)
{
    setObjectName(QStringLiteral("promtooptandobj"));
    setWindowTitle(QStringLiteral("Rom To OPT And OBJ"));
    resize(696, 480);
    pagerom = new QTabWidget(this);
    pagerom->setObjectName(QStringLiteral("pagerom"));
    auto* map = new QSplitter(pagerom);
    // Kept as a member because sync() chooses between this page and romsheet by widget pointer,
    // not by tab number.
    mapsheet = map;
    map->setObjectName(QStringLiteral("mapsheet"));
    cadopteditbox = list(QStringLiteral("cadopteditbox"), nullptr);
    cadobjeditbox = list(QStringLiteral("cadobjeditbox"), nullptr);
    map->addWidget(titled(QStringLiteral("generate.opt"), cadopteditbox, map));
    map->addWidget(titled(QStringLiteral("generate.obj"), cadobjeditbox, map));
    pagerom->addTab(map, QStringLiteral("MAP"));
    romsheet = new QWidget(pagerom);
    romsheet->setObjectName(QStringLiteral("romsheet"));
    auto* romLayout = new QVBoxLayout(romsheet);
    cadromeditbox = list(QStringLiteral("cadromeditbox"), romsheet);
    romLayout->addWidget(cadromeditbox);
    pagerom->addTab(romsheet, QStringLiteral("ROM"));
    setCentralWidget(pagerom);

    menuBar()->setObjectName(QStringLiteral("mainmuenforoptandobj"));
    // The handlers below capture this address. The model is a member of the window, so it stays
    // valid for as long as the window lives, and the window is also the context handed to onRun.
    RomToOptAndObj* m = &model;
    QMenu* input = submenu(menuBar(), "menufileinput", QStringLiteral("Manual File Input       "));
    korvan::commands::onRun(item(input, "menuromfile", QStringLiteral("ROM File(*.rom)")), this, 
        [m] { m->menuromfileClick(); });
    korvan::commands::onRun(item(input, "menuloadoptionfile", QStringLiteral("Option File(*.opt)")), this, 
        [m] { m->menuloadoptionfileClick(); });
    korvan::commands::onRun(item(input, "menuloadobjfile", QStringLiteral("OBJ File(*.obj)")), this, 
        [m] { m->menuloadobjfileClick(); });
    QAction* generate = barItem(menuBar(), "menugenerateoptandobj", QStringLiteral("Generate OPT And OBJ   "));
    korvan::commands::onRun(generate, this, [m] { m->menugenerateoptandobjClick(); });
    QMenu* saveAs = submenu(menuBar(), "menusaveasforeach", QStringLiteral("Save As     "));
    korvan::commands::onRun(item(saveAs, "menusaveasopt", QStringLiteral("Option File")), this, 
        [m] { m->menusaveasoptClick(); });
    korvan::commands::onRun(item(saveAs, "menusaveasobj", QStringLiteral("OBJ File")), this, 
        [m] { m->menusaveasobjClick(); });
    QMenu* put = submenu(menuBar(), "menuputtosystem", QStringLiteral("Put To System     "));
    korvan::commands::onRun(item(put, "menuoptiontoitemoption", QStringLiteral("Option To Item Option")), this, 
        [m] { m->menuoptiontoitemoptionClick(); });
    korvan::commands::onRun(item(put, "menuobjtobodycode", QStringLiteral("OBJ to Body Code")), this, 
        [m] { m->menuobjtobodycodeClick(); });
    korvan::commands::onRun(item(put, "menugenerateandputtosystem", QStringLiteral("Generate And Put To System      ")), this, [m] { m->menugenerateandputtosystemClick(); });

    // Set last, when the lists and pages that sync() touches exist; a change reported earlier
    // would reach uninitialised pointers. This model reports through a single callback, so
    // assigning another one here would cut the window off.
    model.changed = [this] { sync(); };
}

void Tpromtooptandobj::sync()
{
    // Copies all three lists in full at each change, whichever of them changed. Text put straight
    // into a control is lost at the next one.
    setLines(cadromeditbox, model.cadromeditbox);
    setLines(cadopteditbox, model.cadopteditbox);
    setLines(cadobjeditbox, model.cadobjeditbox);
    // Any page value other than RomPage brings the MAP page forward.
    pagerom->setCurrentWidget(model.page == RomToOptAndObj::RomPage ? romsheet : mapsheet);
}

void Tpromtooptandobj::showEvent(QShowEvent* event)
{
    // The title given in the constructor is only a start value. The model is asked again at each
    // show, so a caption that changed while the window was hidden is up to date when it appears.
    setWindowTitle(model.caption());
    QMainWindow::showEvent(event);
}

// ---- Tpobjandrom

Tpobjandrom::Tpobjandrom(ConversionHost& host, QWidget* parent) : QMainWindow(parent), model(host)
{
    setObjectName(QStringLiteral("pobjandrom"));
    setWindowTitle(QStringLiteral("objandopttorom"));
    resize(696, 480);
    auto* page = new QTabWidget(this);
    page->setObjectName(QStringLiteral("pagerom"));
    auto* map = new QSplitter(page);
    map->setObjectName(QStringLiteral("mapsheet"));
    auto* left = new QWidget(map);
    auto* leftLayout = new QVBoxLayout(left);
    // This caption is only the first one, since sync() replaces it with the model's panel3Caption.
    // Panel4 below keeps its text.
    Panel3 = new QLabel(kPanel3Caption, left);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    cadsourceeditbox = list(QStringLiteral("cadsourceeditbox"), left);
    leftLayout->addWidget(Panel3);
    leftLayout->addWidget(cadsourceeditbox);
    auto* right = new QWidget(map);
    auto* rightLayout = new QVBoxLayout(right);
    Panel4 = new QLabel(QStringLiteral("source.rom(or source opt)"), right);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    cadmapeditbox = list(QStringLiteral("cadmapeditbox"), right);
    rightLayout->addWidget(Panel4);
    rightLayout->addWidget(cadmapeditbox);
    map->addWidget(left);
    map->addWidget(right);
    page->addTab(map, QStringLiteral("MAP"));
    setCentralWidget(page);

    ObjAndRom* m = &model;
    QMenu* file = submenu(menuBar(), "menufile", QStringLiteral("Manual File Input  "));
    // The menu's action is kept, not the menu, because sync() enables or greys the entry on the
    // bar through it.
    menufile = file->menuAction();
    menuoptionfile = item(file, "menuoptionfile", QStringLiteral("load Option File(*.opt) and put to system"));
    korvan::commands::onRun(menuoptionfile, this, [m] { m->menuoptionfileClick(); });
    menucodefile = item(file, "menucodefile", QStringLiteral("load Code File(*.obj)"));
    korvan::commands::onRun(menucodefile, this, [m] { m->menucodefileClick(); });
    menugenerate8bit =
        barItem(menuBar(), "menugenerate8bit", QStringLiteral("Generate .Rom After input *.obj and *.opt  "));
    korvan::commands::onRun(menugenerate8bit, this, [m] { m->menugenerate8bitClick(); });
    menuview8bitcheck = barItem(menuBar(), "menuview8bitcheck", QStringLiteral("view 8bitcheck"));
    // Starts hidden; the action is a public member, so the window's owner can show it.
    menuview8bitcheck->setVisible(false);
    // Captures the window and tests view8bitcheck when the command runs, since the public member
    // is still empty here and is filled after construction. While it is empty the command does
    // nothing.
    korvan::commands::onRun(menuview8bitcheck, this, [this] {
        if (view8bitcheck)
            view8bitcheck();
    });

    // A signal, not a single callback, because Tpwatchcadx can listen to the same model; each
    // change then refreshes both windows.
    connect(&model, &ObjAndRom::changed, this, &Tpobjandrom::sync);
}

void Tpobjandrom::sync()
{
    setLines(cadsourceeditbox, model.cadsourceeditbox);
    setLines(cadmapeditbox, model.cadmapeditbox);
    Panel3->setText(model.panel3Caption);
    // The model owns the enabled states, so a command enabled directly on its action falls back to
    // the model's flag at the next change. The menu and its items have separate flags, and an
    // enabled item is still out of the user's reach while its menu is disabled.
    menufile->setEnabled(model.menufileEnabled);
    menuoptionfile->setEnabled(model.menuoptionfileEnabled);
    menucodefile->setEnabled(model.menucodefileEnabled);
    menugenerate8bit->setEnabled(model.menugenerate8bitEnabled);
}

// ---- Tpwatchcadx

Tpwatchcadx::Tpwatchcadx(ObjAndRom& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("pwatchcadx"));
    setWindowTitle(QStringLiteral("watchcad"));
    // With a parent given, a plain QWidget would be drawn inside it; the flag makes this a window
    // of its own that the parent still owns.
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    tempedit = new korvan::TextEdit(this);
    tempedit->setObjectName(QStringLiteral("tempedit"));
    tempedit->setAcceptRichText(false);
    tempedit->setLineWrapMode(QTextEdit::NoWrap);
    tempedit->setReadOnly(true);
    layout->addWidget(tempedit);
    romtexteditbox = list(QStringLiteral("romtexteditbox"), this);
    maskchecksumbox = list(QStringLiteral("maskchecksumbox"), this);
    addmaskchecksumbox = list(QStringLiteral("addmaskchecksumbox"), this);
    cadopteditbox = list(QStringLiteral("cadopteditbox"), this);
    for (QListWidget* l : {romtexteditbox, maskchecksumbox, addmaskchecksumbox, cadopteditbox})
        layout->addWidget(l);
    // The model is held by reference and belongs to another object, so it must outlive any call of
    // sync(). The lists stay empty until the first change after this connection, because the
    // constructor copies nothing.
    connect(&model, &ObjAndRom::changed, this, &Tpwatchcadx::sync);
}

void Tpwatchcadx::sync()
{
    // One model line becomes one line of text: the lines "A" and "B" give "A\nB". Set as plain
    // text, so characters that look like markup are shown as they are.
    tempedit->setPlainText(m_model.tempedit.join(QLatin1Char('\n')));
    setLines(romtexteditbox, m_model.romtexteditbox);
    setLines(maskchecksumbox, m_model.maskchecksumbox);
    setLines(addmaskchecksumbox, m_model.addmaskchecksumbox);
    setLines(cadopteditbox, m_model.cadopteditbox);
}

// ---- Tp8bitcheckinobjandopt

Tp8bitcheckinobjandopt::Tp8bitcheckinobjandopt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("p8bitcheckinobjandopt"));
    setWindowTitle(QStringLiteral("p8bitcheckinobjandopt"));
    // Makes a separate window even when a parent is given, as in Tpwatchcadx.
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    body8bitotplistbox = list(QStringLiteral("body8bitotplistbox"), this);
    // Lets the user pick several lines at once with Ctrl or Shift; code that reads the choice must
    // expect more than one selected item.
    body8bitotplistbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(body8bitotplistbox);
}

} // namespace rigdesk
