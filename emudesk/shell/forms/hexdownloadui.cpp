/*
 * Answers the calls the HexDownload commands make on their host, passing them on to the program's
 * state and windows. Import flags travel through a working copy: flags() fills it from the state
 * and returns a reference, the commands change it there, and syncflags() writes it back. The
 * methods that hand control to code reading the state, such as the C file name tree load and the
 * breakpoint clear, sync first. An ICE error raised during a load is parked until breakclear()
 * passes it on.
 */
#include "emudesk/shell/forms/hexdownloadui.h"

#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/cproject.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/cmodeui.h"
#include "emudesk/shell/forms/objdownloadui.h"
#include "emudesk/state/chipkeys.h"

#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/treekinds.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <utility>

namespace emudesk {

HexDownloadUi::HexDownloadUi(Emudesk& desk) : m_desk(desk) {}

HexDownloadUi::~HexDownloadUi() = default;

void HexDownloadUi::attach()
{
    // The OBJ download window's transfer is fetched once and kept by the commands, so a window
    // created after this call is not picked up; without one the commands get null.
    ObjTransfer* transfer = m_desk.objdownloadui ? m_desk.objdownloadui->transfer() : nullptr;
    m_commands = std::make_unique<HexDownload>(*this, m_desk.prompter, transfer);
    // The window gets a plain pointer; this object keeps ownership of the commands.
    m_desk.pchex->bind(m_commands.get(), &m_desk.prompter);
}

QString HexDownloadUi::hexcodefile()
{
    return m_desk.state.hexcodefileinctext;
}

// Text that is not a whole number gives 0, as does empty text; " 12 " gives 12 because the blanks
// are trimmed first.
int HexDownloadUi::optionnumber()
{
    return m_desk.state.optioninctext.trimmed().toInt();
}

bool HexDownloadUi::cprojectok()
{
    // Set by the C project's load at start-up or by the C button.
    return m_desk.state.cprojectok == 1;
}

// Each call copies the state over m_flags again, so a change made through the returned reference
// is lost if flags() is called before syncflags() has stored it.
HexImportFlags& HexDownloadUi::flags()
{
    m_flags.hexfileloaded = m_desk.state.hexfileloaded;
    m_flags.hexfilestamp = m_desk.state.hexfilestamp;
    m_flags.clistmissing = m_desk.state.clistmissing;
    m_flags.cfilenametreemissing = m_desk.state.cfilenametreemissing;
    m_flags.cprogrammissing = m_desk.state.cprogrammissing;
    m_flags.clanguagemode = m_desk.state.clanguagemode;
    return m_flags;
}

// Writes back the same six fields that flags() reads; a field added to one must be added to the
// other, or its changes stop at the working copy.
void HexDownloadUi::syncflags()
{
    m_desk.state.hexfileloaded = Byte(m_flags.hexfileloaded);
    m_desk.state.hexfilestamp = m_flags.hexfilestamp;
    m_desk.state.clistmissing = m_flags.clistmissing;
    m_desk.state.cfilenametreemissing = Byte(m_flags.cfilenametreemissing);
    m_desk.state.cprogrammissing = Byte(m_flags.cprogrammissing);
    m_desk.state.clanguagemode = Byte(m_flags.clanguagemode);
}

std::optional<QString> HexDownloadUi::chipkey(const QString& key)
{
    return korvan::readKey(m_desk.state.selectedchipnode, key);
}

QStringList HexDownloadUi::projectfolders()
{
    return dataPath(m_desk.state, QString(), QString()).projectFolders;
}

void HexDownloadUi::setchipkeys(const QList<QPair<QString, QString>>& keys)
{
    syncflags();
    EmudeskState& s = m_desk.state;
    // The kept paths follow the keys: the listing choice, the reload and the
    // stop display read the loaded project's files.
    for (const auto& k : keys)
        if (QString* kept = s.keptcprojectpath(k.first))
            *kept = k.second;
    // With no chip selected the kept paths above are still updated, but there is no node to write
    // the keys to and no save takes place.
    if (!s.selectedchipnode)
        return;
    for (const auto& k : keys)
        korvan::writeKey(s.selectedchipnode, k.first, k.second);
    (void)saveSelectTree(s, m_desk.prompter, // a failed save is told in the prompter
        QStringLiteral("The C project is loaded, but the chip's keys do not name its files."));
}

// The name may belong to a menu action or to a widget, which share no enabling base class, so both
// casts are tried. A name that finds neither is ignored.
void HexDownloadUi::enable(const QString& name, bool on)
{
    QObject* c = m_desk.control(m_desk.pmainwin, name);
    if (auto* a = qobject_cast<QAction*>(c))
        a->setEnabled(on);
    else if (auto* w = qobject_cast<QWidget*>(c))
        w->setEnabled(on);
}

void HexDownloadUi::beginload(const QString& path, const QStringList& hexlines)
{
    if (QPushButton* step = m_desk.pprogram->csinglestep())
        step->setVisible(false);
    m_desk.pchex->beginload(path, hexlines);
    m_desk.state.assembleok = 1;
    m_desk.state.hexcodefileinctext = path;
    m_desk.pprogram->setWindowTitle(ctext::programCaptionFor(path));
    // Running and stepping go off as the new file comes in, each as a menu item and button pair,
    // while reset and breakpoint clear below come on.
    for (const char* n : {"menugo", "menustepinto", "menuruntostop", "menuviewfocus", "buttongo", "buttonstepinto",
             "buttonruntostop", "buttonviewfocus"})
        enable(QLatin1String(n), false);
    for (const char* n : {"menureset", "buttonreset", "menubreakclear"})
        enable(QLatin1String(n), true);
}

// The list takes the focus only when it has lines; an empty listing still clears the old rows and
// records its path.
void HexDownloadUi::loadlisting(const QString& path, const QStringList& lines)
{
    syncflags();
    QListWidget* list = m_desk.pprogram->debuglistbox();
    list->clear();
    list->addItems(lines);
    if (!lines.isEmpty())
        list->setFocus();
    m_desk.state.list8bitfile = path;
}

void HexDownloadUi::loadcprogram(const QStringList& lines)
{
    QListWidget* box = m_desk.pcprogram->cprogrameditbox();
    box->clear();
    box->addItems(lines);
    // The stop line of the C program window is looked for afresh.
    m_desk.state.cprogramlineselected = 0;
}

bool HexDownloadUi::loadcfilenametree(const QString& path, bool modulewindows)
{
    // The C mode window works on the state, so pending flag changes must be there before it loads.
    syncflags();
    const bool loaded = m_desk.cmodeui && m_desk.cmodeui->loadcfilenametreefromhex(path, modulewindows);
    // Only the language mode is copied back. Without this the next syncflags() would overwrite the
    // mode the load left in the state with the older copy.
    m_flags.clanguagemode = m_desk.state.clanguagemode;
    return loaded;
}

void HexDownloadUi::showiceerror(const QString& text)
{
    // The load ends with the breakpoint clear, whose send empties the error
    // window: the entry waits for it.
    m_pendingiceerror = text;
}

void HexDownloadUi::breakclear()
{
    syncflags();
    // The exchange empties the parked entry, so a second breakpoint clear does not pass the same
    // error again.
    const QString error = std::exchange(m_pendingiceerror, QString());
    if (m_desk.cmodeui) {
        m_desk.cmodeui->breakclear(error);
        return;
    }
    if (m_desk.breakpoints)
        m_desk.breakpoints->core().menubreakclearClick();
}

void HexDownloadUi::showwindow()
{
    m_desk.pchex->showAndRestore();
}

void HexDownloadUi::showpage(bool objpage)
{
    m_desk.pchex->showpage(objpage);
}

void HexDownloadUi::settransform(const QStringList& transformed, const QStringList& report)
{
    m_desk.pchex->settransform(transformed, report);
}

QStringList HexDownloadUi::hextransformlines()
{
    return m_desk.pchex->hextransformlines();
}

// The same lines go to the download window and to the ROM File window's source list, which is
// cleared first so that repeated loads do not pile up.
void HexDownloadUi::setobjectlines(const QStringList& lines)
{
    m_desk.pchex->setobjectlines(lines);
    QListWidget* cad = m_desk.pobjandrom->cadsourceeditbox();
    cad->clear();
    cad->addItems(lines);
}

QStringList HexDownloadUi::objdownloadlines()
{
    return m_desk.pchex->objdownloadlines();
}

QStringList HexDownloadUi::objuploadrows()
{
    return m_desk.pchex->objuploadrows();
}

// The node is found by the selected group and chip indexes, not by the old pointer. The result
// points into the state's microtree, so it must not be deleted or held across another reload.
const korvan::TreeNode* HexDownloadUi::reloadoptionnode(QString& error)
{
    EmudeskState& s = m_desk.state;
    error.clear();
    // A file not read leaves error saying why; the caller tells it.
    (void)s.microtree.load(korvan::installPath(QStringLiteral("opticselect.dat")), korvan::treekinds::options, &error);
    // The tree was read again: the kept option node is the new tree's.
    s.selectedoptionnode = korvan::chipAt(s.microtree, s.selectedgroupindex, s.selectedchipindex);
    return s.selectedoptionnode;
}

void HexDownloadUi::setoptionlines(const QStringList& lines)
{
    m_desk.state.templistbox = lines;
    // The ROM build takes its option text from tempedit.
    m_desk.pwatchcadx->tempedit()->setPlainText(lines.join(QLatin1Char('\n')));
    QListWidget* map = m_desk.pobjandrom->cadmapeditbox();
    map->clear();
    map->addItems(lines);
    // The list was cleared above, so the count is that of the new lines alone: three lines give 3,
    // an empty list gives 0.
    m_desk.state.optionlinecount = map->count();
}

DataRomRanges HexDownloadUi::dataromranges()
{
    // From the name tree of the last C project load.
    return m_desk.state.dataromranges;
}

void HexDownloadUi::selectdumpentry(const CompareOutcome& o)
{
    m_desk.pchex->selectdumpentry(o);
}

} // namespace emudesk
