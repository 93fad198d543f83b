#include "emudesk/shell/forms/cmodeui.h"

#include "shared/forms/commanddoors.h"

#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/cproject.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/listingfind.h"
#include "emudesk/debugwin/stopline.h"
#include "emudesk/state/chipkeys.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/startup.h"

#include "shared/findstep.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textview.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/usertext.h"
#include "shared/treekinds.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace emudesk {

namespace {

constexpr int kWindows = 8;

[[nodiscard]] bool fileexists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(korvan::localPath(path)).isFile();
}

int optionnumber(const QString& text)
{
    return text.trimmed().toInt();
}

} // namespace

CModeUi::CModeUi(Emudesk& desk) : QObject(nullptr), m_desk(desk) {}

void CModeUi::attach()
{
    EmudeskState& s = m_desk.state;
    s.hooks.loadcprojectatstartup = [this] { loadcprojectatstartup(); };
    s.hooks.reloadhexfile = [this] { reloadhexfile(); };
    s.hooks.showstopincprogram = [this] { showstopincprogram(); };
    s.hooks.showstopincmodule = [this] { showstopincmodule(); };
    s.hooks.clearcstopmarks = [this] { clearcstopmarks(); };
    s.hooks.cmodulesloaded = [this] { return m_desk.state.clanguagemode == 0; };
    m_desk.pprogram->links.togglecmode = [this] { clanguagebuttonClick(); };
    if (m_desk.breakpoints) {
        Breakpoints& bp = m_desk.breakpoints->core();
        bp.mapbreakpointtocline = [this](int line, bool removal) { return mapbreakpointtocline(line, removal); };
        bp.showcmarks = [this] { showcmarks(); };
    }

    Tpcconfigure* options = m_desk.pcconfigure;
    connect(options, &Tpcconfigure::listfileoptionsClick, this, &CModeUi::listfileoptionsClick);
    connect(options, &Tpcconfigure::ctabcomboboxClick, this, &CModeUi::ctabcomboboxClick);
    connect(options, &Tpcconfigure::standardcincludedbuttonClick, this, [this](bool on) { csettingClick(1, on); });
    connect(options, &Tpcconfigure::txtdisplaywhenrunbuttonClick, this, [this](bool on) { csettingClick(2, on); });
    connect(options, &Tpcconfigure::prodisplaywhenrunbuttonClick, this, [this](bool on) { csettingClick(3, on); });
    connect(options, &Tpcconfigure::rangeeditChange, this, &CModeUi::rangeeditChange);

    connect(m_desk.pcprogram, &Tpcprogram::cprogrameditboxMouseDown, this, &CModeUi::cprogrameditboxMouseDown);
    connect(m_desk.pcmodule, &Tpcmodule::pcmodulevisiblemenuClick, this, &CModeUi::pcmodulevisiblemenuClick);
    connect(m_desk.pcmodule, &Tpcmodule::selectallClick, this, [this] { selectallClick(true); });
    connect(m_desk.pcmodule, &Tpcmodule::deselectClick, this, [this] { selectallClick(false); });
    connect(m_desk.pcmodule, &Tpcmodule::cautovisiblebuttonClick, this,
        [this](bool checked) { m_desk.state.cautoopen = checked ? 1 : 0; });

    for (int k = 0; k < kWindows; ++k) {
        CModuleWindow* w = window(k);
        connect(w, &CModuleWindow::lineboxClick, this, [this, k](int line) { cformboxClick(k, line); });
        korvan::commands::connectNoCommand(w->timergo(), &QTimer::timeout, this, [this, k] { cformtimergoTimer(k); },
            "the pace of a run of the C program: its stop line shown");
        connect(w, &CModuleWindow::menufindcricheditfindpopClick, this, [w] {
            w->finddialog()->openWithKeyboard();
        });
        connect(w, &CModuleWindow::finddialogFind, this, [this, k] { cformfind(k); });
        connect(w, &CModuleWindow::menucopycricheditfindpopClick, this, [w] {
            QString text = w->sourceedit()->textCursor().selectedText();
            QApplication::clipboard()->setText(text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
        });
    }
}

// --- small helpers -------------------------------------------------------------------------------

CModuleWindow* CModeUi::window(int k) const
{
    return qobject_cast<CModuleWindow*>(m_desk.cform(k));
}

QStringList CModeUi::listing() const
{
    return m_desk.pprogram->listing().lines();
}

QString CModeUi::chipkey(const QString& key) const
{
    return korvan::keyValue(m_desk.state.selectedchipnode, key);
}

void CModeUi::warn(const QString& caption, const QString& path, const QString& tail)
{
    m_desk.prompter.messageBox(korvan::Prompter::Warning, caption, korvan::shownPath(path) + tail, korvan::Prompter::Ok);
}

std::optional<QStringList> CModeUi::filelines(const QString& path)
{
    // There, but not readable (no read right, no regular file): told.
    return korvan::prompts::readLinesOrTell(m_desk.prompter, korvan::localPath(path));
}

void CModeUi::report(const QString& text)
{
    // The ok/error window shows the message alone.
    callHook(m_desk.state.hooks.clearassemblermessages);
    if (m_desk.state.hooks.showassemblermessage)
        m_desk.state.hooks.showassemblermessage(text);
}

void CModeUi::showiceerror(const QString& text)
{
    m_desk.showForm(m_desk.perrorice);
    m_desk.perrorice->clearIceErrors();
    m_desk.perrorice->showIceError(text);
}

void CModeUi::breakclear(const QString& thenerror)
{
    Breakpoints* bp = m_desk.breakpoints ? &m_desk.breakpoints->core() : nullptr;
    if (bp)
        bp->menubreakclearClick();
    if (thenerror.isEmpty())
        return;
    // The send empties the error window when it starts: the entry follows it.
    if (bp && bp->sending())
        bp->afterbreaksend = [this, thenerror] { showiceerror(thenerror); };
    else
        showiceerror(thenerror);
}

void CModeUi::setoptionindex(int index)
{
    // The program sets the choice itself: its handler must not run.
    const Byte armed = m_desk.state.coptionsarmed;
    m_desk.state.coptionsarmed = 0;
    m_desk.pcconfigure->setListfileoptionsIndex(index);
    m_desk.state.coptionsarmed = armed;
}

void CModeUi::applycmode(bool on)
{
    // The controls as a start in that mode leaves them, and the run commands
    // off until the breakpoint clear's send (and a Reset) gives them back.
    ControlChanges changes = cModeChanges(on);
    for (const char* name : {"menugo", "buttongo", "menustepinto", "buttonstepinto", "menuruntostop",
             "buttonruntostop", "menuviewfocus", "buttonviewfocus"})
        changes.append(ControlChange::enable(win::pmainwin, QLatin1String(name), false));
    m_desk.apply(changes);
}

// --- the load steps ------------------------------------------------------------------------------

bool CModeUi::loadhexfile()
{
    EmudeskState& s = m_desk.state;
    const QString path = s.hexcodefileinctext;
    if (!fileexists(path)) {
        s.hexfileloaded = 0;
        s.cprojectok = 0;
        warn(ctext::hexCaption, path, ctext::hexTail);
        return false;
    }
    const std::optional<QStringList> lines = readhexfileOrTell(m_desk.prompter, path, hexdownloadtexts::notLoadedTail);
    if (!lines) {
        s.hexfileloaded = 0;
        s.cprojectok = 0;
        return false;
    }
    m_desk.pchex->hexdownloadwrite()->setPlainText(lines->join(QLatin1Char('\n')));
    m_desk.pprogram->setWindowTitle(ctext::programCaptionFor(path));
    m_desk.pchex->setWindowTitle(ctext::hexWindowCaptionFor(path));
    s.hexfilestamp = korvan::fileStamp(korvan::localPath(path));
    s.hexfileloaded = 1;
    s.cprojectok = 1;
    return true;
}

bool CModeUi::loadclisting(int option, bool checkstamp)
{
    EmudeskState& s = m_desk.state;
    const QString path = option != 0 ? s.textfileinctext : s.listfileinctext;
    if (!fileexists(path)) {
        warn(ctext::fileCaption, path, ctext::fileTail);
        m_desk.pprogram->loadListing({}, korvan::TextForm::Utf8);
        s.clistmissing = 1;
        return false;
    }
    const std::optional<QStringList> lines = filelines(path);
    m_desk.pprogram->loadListing(lines.value_or(QStringList()), korvan::encodingOfLines(lines.value_or(QStringList())));
    if (!lines) {
        s.clistmissing = 1;
        return false;
    }
    m_desk.pprogram->debuglistbox()->setFocus();
    s.clistmissing = 0;
    // A text listing older than the HEX file it was made with. Stamps are
    // decimal date-time texts: compared as numbers, since texts of different
    // lengths do not sort by time.
    return checkstamp && option == 1
        && s.hexfilestamp.toLongLong() > korvan::fileStamp(korvan::localPath(s.textfileinctext)).toLongLong();
}

bool CModeUi::loadprojecttree(korvan::Tree& tree, const QString& path, const korvan::TreeKind& kind,
    const QString& missingCaption, const QString& missingTail)
{
    const QString local = path.isEmpty() ? QString() : korvan::localPath(path);
    QString error;
    if (!local.isEmpty() && tree.load(local, kind, &error))
        return true;
    // A file that is not there is told as missing, in the key's own words;
    // a name that is no file (a folder, a pipe) as what it is; a file that
    // is there but is no tree of its kind as damaged, with what is wrong.
    // Either way it is never written back: its tree no longer stands for it.
    if (local.isEmpty() || !QFileInfo::exists(local))
        warn(missingCaption, path, missingTail);
    else
        korvan::prompts::fileNotRead(m_desk.prompter, path, error);
    return false;
}

bool CModeUi::loadnametree()
{
    EmudeskState& s = m_desk.state;
    s.nametreetext = chipkey(QStringLiteral("nametree"));
    if (!loadprojecttree(s.nametree, s.nametreetext, korvan::treekinds::cNameTree, ctext::nameTreeCaption,
            ctext::nameTreeTail))
        return false;
    loaddataromranges();
    return true;
}

void CModeUi::loadstandardtree()
{
    // a tree not loaded is told
    (void)loadprojecttree(m_desk.state.csourcestandardtree, korvan::installPath(kStandardTreeFile),
        korvan::treekinds::cStandardTree, ctext::fileCaption, ctext::fileTail);
}

void CModeUi::setprogramlines(const QStringList& lines)
{
    QListWidget* box = m_desk.pcprogram->cprogrameditbox();
    box->clear();
    // The C program's text as the editor would show it.
    box->addItems(korvan::decodeLines(lines, korvan::encodingOfLines(lines)));
    m_desk.state.cprogramlineselected = 0;
    m_desk.state.cprogramline = 0;
}

void CModeUi::loadcprogram(bool emptywhenmissing)
{
    EmudeskState& s = m_desk.state;
    s.programfileinctext = chipkey(QStringLiteral("program file in c"));
    const bool there = fileexists(s.programfileinctext);
    if (there) {
        if (const std::optional<QStringList> lines = filelines(s.programfileinctext)) {
            setprogramlines(*lines);
            s.cprogrammissing = 0;
            return;
        }
    }
    s.cprogrammissing = 1;
    if (emptywhenmissing)
        setprogramlines({});
    // One that is there but cannot be read was told by filelines().
    if (!there)
        warn(ctext::programCaption, s.programfileinctext, ctext::fileTail);
}

bool CModeUi::loadcfilenametree(const QString& path, int option, bool findmain)
{
    EmudeskState& s = m_desk.state;
    s.cfilenametreetext = path;
    if (!loadprojecttree(s.cfilenametree, path, korvan::treekinds::cFileNameTree, ctext::fileNameTreeCaption,
            ctext::fileTail)) {
        s.cfilenametreemissing = 1;
        return false;
    }
    s.cfilenametreemissing = 0;
    if (option == 1) {
        collectcmodules();
        loadcmodulewindows();
        savecfilenametree();
        if (findmain)
            findcmain();
    } else {
        s.clanguagemode = 1;
    }
    return true;
}

void CModeUi::savecfilenametree()
{
    EmudeskState& s = m_desk.state;
    if (!s.cfilenametreetext.isEmpty())
        (void)saveProjectTree(s, m_desk.prompter, s.cfilenametree, QStringLiteral("cfilenametree"), s.cfilenametreetext); // a failed save is told in the prompter
}

// --- start-up and reload -------------------------------------------------------------------------

void CModeUi::loadcprojectatstartup()
{
    EmudeskState& s = m_desk.state;
    s.assembleok = 1;
    const int option = optionnumber(s.optioninctext);
    setoptionindex(option);
    (void)loadhexfile(); // a file not loaded is told
    if (s.cprojectok == 1)
        (void)loadclisting(option, false); // a listing not loaded is told
    if (s.cprojectok == 1) {
        if (!loadnametree())
            s.cprojectok = 0;
        loadstandardtree();
    }
    if (s.cprojectok == 1)
        loadcprogram(false);
    if (s.cprojectok == 1) {
        s.clanguagemode = 1;
        if (loadcfilenametree(chipkey(QStringLiteral("cfilenametree")), option, true) && option == 1)
            breakclear();
    }
}

void CModeUi::reloadhexfile()
{
    EmudeskState& s = m_desk.state;
    if (!fileexists(s.hexcodefileinctext))
        warn(ctext::hexCaption, s.hexcodefileinctext, ctext::hexTail);
    else if (const std::optional<QStringList> lines =
                 readhexfileOrTell(m_desk.prompter, s.hexcodefileinctext, hexdownloadtexts::notLoadedTail))
        m_desk.pchex->hexdownloadwrite()->setPlainText(lines->join(QLatin1Char('\n')));
    const int option = optionnumber(s.optioninctext);
    const bool stale = loadclisting(option, true);
    loadcprogram(true);
    if (s.cprojectok == 1)
        (void)loadcfilenametree(chipkey(QStringLiteral("cfilenametree")), option, false); // a tree not loaded is told
    breakclear(stale ? hexdownloadtexts::txtNotUpdated : QString());
}

// --- the C button ------------------------------------------------------------------------------------

void CModeUi::clanguagebuttonClick()
{
    EmudeskState& s = m_desk.state;
    if (s.coptionsarmed != 1 || s.cbuttonready != 1)
        return;
    // A second press while this one waits on a message box does nothing.
    s.cbuttonready = 0;
    const auto ready = qScopeGuard([&s] { s.cbuttonready = 1; });
    const bool on = s.clanguagebuttontext != QLatin1String("true");
    QString found; // the program file (off) or the HEX file (on), when it exists
    if (!on) {
        s.assembleok = 0;
        applycmode(false);
        s.clanguagebuttontext = QStringLiteral("false");
        const QString path = s.asmfilepath;
        QByteArray bytes;
        const korvan::UserTextRead read = readProgramSource(path, bytes);
        if (read.ok()) {
            m_desk.setProgramText({path, bytes, {}});
            m_desk.pprogram->setWindowTitle(QStringLiteral("Program ") + korvan::shownPath(path));
            s.programfilepath = path;
            s.programfilestamp = korvan::fileStamp(korvan::localPath(path));
            s.programfileloaded = 1;
            found = path;
        } else {
            s.programfilepath.clear();
            s.programfileloaded = 0;
            if (read.outcome == korvan::UserTextRead::Refused)
                tellRefusedSource(m_desk.prompter, path, read);
            else
                warn(ctext::fileCaption, path, ctext::loadedFileTail);
            m_desk.setProgramText({});
        }
        for (QWidget* w : {static_cast<QWidget*>(m_desk.pchex), static_cast<QWidget*>(m_desk.pcconfigure),
                 static_cast<QWidget*>(m_desk.pcprogram), m_desk.cform(0)})
            w->hide();
        m_desk.pprogram->loadListing({}, korvan::TextForm::Utf8);
    } else {
        s.assembleok = 1;
        applycmode(true);
        s.clanguagebuttontext = QStringLiteral("true");
        m_desk.setProgramText({});

        // The project as the chip's keys name it now.
        s.optioninctext = chipkey(QStringLiteral("option in c"));
        s.hexcodefileinctext = chipkey(QStringLiteral("hexcode file in c"));
        s.listfileinctext = chipkey(QStringLiteral("list file in c"));
        s.textfileinctext = chipkey(QStringLiteral("text file in c"));
        const int option = optionnumber(s.optioninctext);
        setoptionindex(option);
        if (loadhexfile()) {
            found = s.hexcodefileinctext;
            (void)loadclisting(option, false); // a listing not loaded is told
            const bool names = loadnametree();
            loadstandardtree();
            if (!names) {
                s.cprojectok = 0;
            } else {
                loadcprogram(true);
                s.clanguagemode = 1;
                (void)loadcfilenametree(chipkey(QStringLiteral("cfilenametree")), option, true); // a tree not loaded is told
            }
        } else {
            m_desk.pchex->hexdownloadwrite()->clear();
        }
    }

    (void)setExistingKey(s.selectedchipnode, QStringLiteral("clanguage button"), s.clanguagebuttontext); // a key the chip lacks is not made up
    if (!found.isEmpty()) {
        (void)setExistingKey(s.selectedchipnode, QStringLiteral("confirmletterbody"), korvan::outputPath(found, u".obj")); // a key the chip lacks is not made up
        (void)setExistingKey(s.selectedchipnode, QStringLiteral("confirmletteroption"), korvan::outputPath(found, u".opt")); // a key the chip lacks is not made up
    }
    (void)saveSelectTree(s, m_desk.prompter, // a failed save is told in the prompter
        QStringLiteral("The chip's keys do not record the C language choice."));
    // The clear's send leaves Go, Step, Trace Go and View Focus off until a
    // Reset. Without a send (C mode off: nothing assembled) nothing would
    // clear the request again, so it is made only for a send.
    if (m_desk.breakpoints) {
        Breakpoints& bp = m_desk.breakpoints->core();
        bp.send.keeprunlocked = 1;
        breakclear();
        if (!bp.sending())
            bp.send.keeprunlocked = 0;
    }
}

// --- modules -------------------------------------------------------------------------------------------

void CModeUi::loadcsettings()
{
    EmudeskState& s = m_desk.state;
    const CSettings settings = emudesk::loadcsettings(s.cfilenametree);
    s.ctabwidth = settings.ctabwidth;
    s.cstandardincluded = settings.cstandardincluded ? 1 : 0;
    s.ctxtdisplay = settings.ctxtdisplay ? 1 : 0;
    s.cprodisplay = settings.cprodisplay ? 1 : 0;
    Tpcconfigure* options = m_desk.pcconfigure;
    options->ctabcombobox()->setEditText(QString::number(s.ctabwidth));
    // A changed box runs its handler, which writes the tree again.
    options->standardcincludedbutton()->setChecked(settings.cstandardincluded);
    options->txtdisplaywhenrunbutton()->setChecked(settings.ctxtdisplay);
    options->prodisplaywhenrunbutton()->setChecked(settings.cprodisplay);
}

void CModeUi::collectcmodules()
{
    loadcsettings();
    EmudeskState& s = m_desk.state;
    const QStringList messages = emudesk::collectcmodules(listing(), s.cfilenametree, s.csourcestandardtree,
        s.cstandardincluded == 1);
    for (const QString& m : messages)
        report(m);
}

std::optional<QStringList> CModeUi::modulelines(const QString& path)
{
    QStringList lines;
    if (!korvan::readTextLines(korvan::localPath(path), lines))
        return std::nullopt;
    // The module's windows take the expanded lines as they are: no transfer
    // file is written for them (nothing ever read one back). Its text as the
    // editor would show it (its tabs expanded to the characters shown).
    return expandctabs(korvan::decodeLines(lines, korvan::encodingOfLines(lines)), m_desk.state.ctabwidth);
}

void CModeUi::loadcmodulewindows()
{
    EmudeskState& s = m_desk.state;
    CModuleSlots& table = s.cmoduleslots;
    QListWidget* names = m_desk.pcmodule->cfilenamebox();
    names->clear();
    s.cautoopen = m_desk.pcmodule->cautovisiblebutton()->isChecked() ? 1 : 0;
    table.cmodulecount = 0;
    s.clanguagemode = 1;
    const korvan::TreeNode* list = cmodulelistnode(s.cfilenametree);
    for (int k = 0; k < kWindows; ++k) {
        korvan::TreeNode* slot = list ? list->child(k) : nullptr;
        const std::size_t i = std::size_t(k);
        if (!slot || !slot->firstChild() || slot->firstChild()->text() != QLatin1String("true")) {
            table.cmoduleopen[i] = 0;
            continue;
        }
        table.cmoduleopen[i] = 1;
        ++table.cmodulecount;
        while (slot->childCount() < 3)
            slot->addChild(QString());
        const QString path = slot->child(1)->text();
        table.cmodulename[i] = path;
        names->addItem(path);
        names->item(names->count() - 1)->setSelected(true);
        korvan::TreeNode* reload = slot->child(2);
        const std::optional<QStringList> lines = fileexists(path) ? modulelines(path) : std::nullopt;
        if (lines) {
            s.clanguagemode = 0;
            reload->setText(QStringLiteral("false"));
            CModuleWindow* w = window(k);
            w->setWindowTitle(korvan::shownPath(path));
            w->setLines(*lines);
            w->setEditorLines(*lines);
        } else {
            warn(ctext::moduleCaption, path, ctext::fileTail);
            reload->setText(QStringLiteral("true"));
        }
        table.cmodulereload[i] = reload->text();
        if (reload->text() == QLatin1String("false")) {
            table.cstopmarked[i] = 0;
            table.cstophighlighted[i] = 0;
        }
    }
    if (table.cmodulecount > 0 && m_desk.breakpoints)
        m_desk.breakpoints->core().send.cbreakpointmark.fill(CBreakpointMark());
}

void CModeUi::loaddataromranges()
{
    EmudeskState& s = m_desk.state;
    DataRomRangeTexts texts;
    s.dataromranges = emudesk::loaddataromranges(s.nametree, &texts);
    // The edits show the texts as the tree holds them; each change runs the
    // edit's handler, which writes the range back (its enabled flag then
    // follows its bounds).
    for (int r = 0; r < 3; ++r) {
        m_desk.pcconfigure->startedit(r)->setText(texts.start[std::size_t(r)]);
        m_desk.pcconfigure->endedit(r)->setText(texts.end[std::size_t(r)]);
    }
}

bool CModeUi::loadcfilenametreefromhex(const QString& path, bool modulewindows)
{
    EmudeskState& s = m_desk.state;
    s.cfilenametreetext = chipkey(QStringLiteral("cfilenametree"));
    if (!loadprojecttree(s.cfilenametree, path, korvan::treekinds::cFileNameTree, ctext::fileNameTreeCaption,
            ctext::fileTail))
        return false;
    if (!modulewindows)
        return true;
    collectcmodules();
    loadcmodulewindows();
    savecfilenametree();
    if (s.cmoduleslots.cmoduleopen[0] == 1 && s.cmoduleslots.cmodulereload[0] == QLatin1String("false"))
        m_desk.showForm(m_desk.pcform1);
    return true;
}

// --- module editors --------------------------------------------------------------------------------------

bool CModeUi::findincform(int k, const QString& text, bool message)
{
    CModuleWindow* w = window(k);
    w->finddialog()->setFindText(text);
    w->finddialog()->setSearchDown(true);
    QTextEdit* edit = w->sourceedit();
    const korvan::CrlfSelection sel = korvan::crlfSelection(edit);
    const int p = cfindtext(korvan::crlfText(edit->document()), sel.start, sel.length, text,
        w->finddialog()->matchCase(), true);
    if (p >= 0) {
        korvan::setCrlfSelection(edit, p, int(text.size()));
        edit->ensureCursorVisible();
        return true;
    }
    if (message)
        m_desk.prompter.messageBox(korvan::Prompter::NoIcon, findtext::kNothingCaption, korvan::notFoundMessage(text),
            korvan::Prompter::Ok);
    return false;
}

void CModeUi::refresheditor(int k)
{
    // The old selection goes; the caret stays where it was.
    QTextEdit* edit = window(k)->sourceedit();
    QTextCursor c = edit->textCursor();
    c.setPosition(c.selectionStart());
    edit->setTextCursor(c);
}

void CModeUi::selectcline(int k, int cline)
{
    QTextEdit* edit = window(k)->sourceedit();
    const QTextDocument* doc = edit->document();
    const int n = cline - 1;
    int offset = 0;
    QTextBlock b = doc->begin();
    for (int i = 0; i < n && b.isValid(); ++i, b = b.next())
        offset += int(b.text().size()) + 2;
    korvan::setCrlfSelection(edit, offset, 0);
    const QString text = b.isValid() && n >= 0 ? b.text() : QString();
    // An empty line (or one past the module's end) has nothing to search
    // for: the caret stands at its start.
    if (!text.isEmpty())
        (void)findincform(k, text, true); // a text not found is told
    edit->ensureCursorVisible();
}

void CModeUi::findcmain()
{
    const CModuleSlots& table = m_desk.state.cmoduleslots;
    for (int k = 0; k < kWindows; ++k) {
        if (!table.loaded(k))
            continue;
        korvan::setCrlfSelection(window(k)->sourceedit(), 0, 0);
        if (findincform(k, QStringLiteral("main("), false)) {
            m_desk.showForm(window(k));
            refresheditor(k);
            return;
        }
    }
    m_desk.showForm(window(0));
    report(ctext::mainNotFound);
}

void CModeUi::cformfind(int k)
{
    CModuleWindow* w = window(k);
    const korvan::FindDialog* dialog = w->finddialog();
    QTextEdit* edit = w->sourceedit();
    const QString what = dialog->findText();
    const korvan::CrlfSelection sel = korvan::crlfSelection(edit);
    const int p = cfindtext(korvan::crlfText(edit->document()), sel.start, sel.length, what, dialog->matchCase(),
        dialog->searchDown());
    if (p >= 0) {
        korvan::setCrlfSelection(edit, p, int(what.size()));
        edit->ensureCursorVisible();
        return;
    }
    m_desk.prompter.showMessage(korvan::notFoundMessage(what));
}

// --- the stop ----------------------------------------------------------------------------------------------

void CModeUi::markcstopline(const QString& module, int cline)
{
    EmudeskState& s = m_desk.state;
    CModuleSlots& table = s.cmoduleslots;
    const int n = cline - 1;
    bool matched = false;
    for (int k = 0; k < kWindows; ++k) {
        if (!table.loaded(k))
            continue;
        const std::size_t i = std::size_t(k);
        QListWidget* box = window(k)->linelist();
        if (table.cmodulename[i] == module) {
            matched = true;
            table.cstopmarked[i] = 1;
            table.cstopmarkline[i] = n;
            box->setCurrentRow(n);
            if (QListWidgetItem* item = box->item(n))
                box->scrollToItem(item);
            if (s.cautoopen == 1)
                m_desk.showForm(window(k));
        } else if (table.cstopmarked[i] == 1) {
            table.cstopmarked[i] = 0;
            box->setCurrentRow(-1);
        }
    }
    if (!matched)
        report(ctext::runningNotFound);
}

void CModeUi::selectcstopline(const QString& module, int cline)
{
    CModuleSlots& table = m_desk.state.cmoduleslots;
    for (int k = 0; k < kWindows; ++k) {
        if (!table.loaded(k))
            continue;
        const std::size_t i = std::size_t(k);
        if (table.cmodulename[i] == module) {
            selectcline(k, cline);
            table.cstophighlighted[i] = 1;
        } else if (table.cstophighlighted[i] == 1) {
            table.cstophighlighted[i] = 0;
            refresheditor(k);
        }
    }
}

void CModeUi::showstopincmodule()
{
    EmudeskState& s = m_desk.state;
    if (s.assembleok.load() != 1 || s.cmoduleslots.cmodulecount == 0)
        return;
    // A program counter that was not read marks no C line: the marks of an
    // earlier stop go.
    if (s.stopprogramcounter.load() < 0) {
        clearcstopmarks();
        return;
    }
    callHook(s.hooks.clearassemblermessages);
    const QStringList lines = listing();
    const int stopline =
        findstopline(m_desk.pprogram->listing(), ListingKind::CText, stopaddresstext(s.stopprogramcounter.load()));
    // A stop no line holds has no C line either: the marks of an earlier
    // stop go.
    if (stopline < 0) {
        clearcstopmarks();
        return;
    }
    const CLineNumber c = findclinenumber(lines, stopline);
    if (!c.message.isEmpty()) {
        report(c.message);
        return;
    }
    const std::optional<QString> module = findcmoduleheader(lines, stopline);
    if (!module) {
        report(ctext::headerNotFound);
        return;
    }
    markcstopline(*module, c.cstopcline);
    selectcstopline(*module, c.cstopcline);
}

void CModeUi::showstopincprogram()
{
    EmudeskState& s = m_desk.state;
    if (s.assembleok.load() != 1)
        return;
    QListWidget* box = m_desk.pcprogram->cprogrameditbox();
    if (s.cprogramlineselected == 1) {
        if (QListWidgetItem* item = box->item(s.cprogramline))
            item->setSelected(false);
    } else {
        s.cprogramlineselected = 1;
    }
    QStringList lines;
    for (int i = 0; i < box->count(); ++i)
        lines << box->item(i)->text();
    const int i = findcprogramline(lines, stopaddresstext(s.stopprogramcounter.load()));
    if (i < 0)
        return;
    box->item(i)->setSelected(true);
    box->scrollToItem(box->item(i));
    s.cprogramline = i;
}

void CModeUi::clearcstopmarks()
{
    EmudeskState& s = m_desk.state;
    if (s.assembleok.load() != 1 || s.clanguagemode != 0 || !m_desk.pprogram->cmode())
        return;
    CModuleSlots& table = s.cmoduleslots;
    for (int k = 0; k < kWindows; ++k) {
        if (!table.loaded(k))
            continue;
        const std::size_t i = std::size_t(k);
        if (table.cstophighlighted[i] == 1) {
            table.cstophighlighted[i] = 0;
            refresheditor(k);
        }
        if (table.cstopmarked[i] == 1) {
            table.cstopmarked[i] = 0;
            window(k)->linelist()->setCurrentRow(-1);
        }
    }
}

// --- C options window ---------------------------------------------------------------------------------------

void CModeUi::listfileoptionsClick(int index)
{
    EmudeskState& s = m_desk.state;
    if (s.coptionsarmed != 1)
        return;
    s.optioninctext = QString::number(index);
    (void)setExistingKey(s.selectedchipnode, QStringLiteral("option in c"), s.optioninctext); // a key the chip lacks is not made up
    (void)saveSelectTree(s, m_desk.prompter, // a failed save is told in the prompter
        QStringLiteral("The chip's keys do not record the C option."));
    (void)loadclisting(index, false); // a listing not loaded is told
}

void CModeUi::ctabcomboboxClick(int index)
{
    EmudeskState& s = m_desk.state;
    if (index < 0)
        return;
    s.ctabwidth = index + 1;
    if (s.cfilenametreemissing == 1)
        return;
    if (korvan::TreeNode* node = csettingvaluenode(s.cfilenametree, 0))
        node->setText(QString::number(s.ctabwidth));
    savecfilenametree();
    reloadcmodulelines();
    breakclear();
}

void CModeUi::csettingClick(int setting, bool checked)
{
    EmudeskState& s = m_desk.state;
    const Byte value = checked ? 1 : 0;
    switch (setting) {
    case 1: s.cstandardincluded = value; break;
    case 2: s.ctxtdisplay = value; break;
    case 3: s.cprodisplay = value; break;
    default: return;
    }
    // Without a loaded C file-name tree there is no node to write.
    korvan::TreeNode* node = csettingvaluenode(s.cfilenametree, setting);
    if (!node)
        return;
    node->setText(checked ? QStringLiteral("true") : QStringLiteral("false"));
    savecfilenametree();
}

void CModeUi::rangeeditChange(int range, bool startedit, const QString& text)
{
    EmudeskState& s = m_desk.state;
    const std::optional<int> value = rangeeditvalue(text);
    if (!value)
        m_desk.prompter.messageBox(korvan::Prompter::NoIcon, ctext::rangeErrorCaption, ctext::rangeError,
            korvan::Prompter::Ok);
    else
        (void)writerangeedit(s.nametree, range, startedit, text, *value); // a range not written leaves the tree as it was
    if (!s.nametreetext.isEmpty())
        (void)saveProjectTree(s, m_desk.prompter, s.nametree, QStringLiteral("nametree"), s.nametreetext); // a failed save is told in the prompter
}

void CModeUi::reloadcmodulelines()
{
    const CModuleSlots& table = m_desk.state.cmoduleslots;
    for (int k = 0; k < table.cmodulecount && k < kWindows; ++k) {
        if (!table.loaded(k))
            continue;
        if (const std::optional<QStringList> lines = modulelines(table.cmodulename[std::size_t(k)]))
            window(k)->setLines(*lines);
    }
}

// --- C program and C file windows ---------------------------------------------------------------------------

void CModeUi::cprogrameditboxMouseDown()
{
    // Only the stop line stays selected, never the user's own choice.
    m_desk.pcprogram->cprogrameditbox()->clearSelection();
    if (m_desk.state.resetdone.load() == 1) {
        m_desk.state.cprogramlineselected = 0;
        showstopincprogram();
    }
}

void CModeUi::pcmodulevisiblemenuClick()
{
    const CModuleSlots& table = m_desk.state.cmoduleslots;
    const QListWidget* names = m_desk.pcmodule->cfilenamebox();
    for (int k = 0; k < table.cmodulecount && k < kWindows; ++k) {
        const QListWidgetItem* item = names->item(k);
        if (item && item->isSelected() && table.cmodulereload[std::size_t(k)] == QLatin1String("false"))
            m_desk.showForm(window(k));
    }
    m_desk.pcmodule->hide();
}

void CModeUi::selectallClick(bool select)
{
    QListWidget* names = m_desk.pcmodule->cfilenamebox();
    for (int k = 0; k < m_desk.state.cmoduleslots.cmodulecount; ++k)
        if (QListWidgetItem* item = names->item(k))
            item->setSelected(select);
}

// --- C-line breakpoints -----------------------------------------------------------------------------------

int CModeUi::markedslot(int k, int line) const
{
    if (!m_desk.breakpoints)
        return -1;
    const auto& marks = m_desk.breakpoints->core().send.cbreakpointmark;
    for (int s = 0; s < 8; ++s) {
        const CBreakpointMark& m = marks[std::size_t(s)];
        if (m.marked == 1 && m.window == k && m.line == line)
            return s;
    }
    return -1;
}

void CModeUi::cformboxClick(int k, int line)
{
    EmudeskState& s = m_desk.state;
    CModuleWindow* w = window(k);
    if (!w || !m_desk.breakpoints)
        return;
    if (s.cformbusy == 1) {
        // One click at a time: a check the click changed meanwhile goes back
        // to what the breakpoint table says.
        w->setLineChecked(line, markedslot(k, line) >= 0);
        return;
    }
    // The check the click turned is a request: until the board has taken
    // it, the line shows what the board holds.
    const bool wanted = w->lineChecked(line);
    w->setLineChecked(line, markedslot(k, line) >= 0);
    Breakpoints& bp = m_desk.breakpoints->core();
    // Space on a line: the keyboard comes back to this line box when the
    // busy period ends (disabled, the box loses it).
    m_ckeyboard = w->linelist()->hasFocus();
    w->linelist()->setEnabled(false);
    s.cformbusy = 1;
    s.cformbusyticks = 0;
    w->timergo()->start();
    m_cbreakpointknown = false;
    m_crefused = false;
    m_cwindowindex = k;
    m_cclickedline = line;

    bool send = false;
    if (wanted) {
        m_csetclick = true;
        const CLineMapping map = mapcline(listing(), s.cmoduleslots.cmodulename[std::size_t(k)], line + 1);
        if (map.found) {
            addcbreakpoint(k, line, map.address, map.listline);
        } else {
            m_desk.prompter.showMessage(ctext::mappingNotFound);
            m_crefused = true;
        }
        send = !m_cbreakpointknown;
    } else {
        m_csetclick = false;
        const int slot = markedslot(k, line);
        if (slot >= 0) {
            bp.removebreakpointrequest(slot, s.breakpointtable[std::size_t(slot)].listingline);
            send = true;
        }
    }
    if (send) {
        if (m_crefused)
            m_desk.pprogram->debuglistbox()->setEnabled(true);
        else
            (void)bp.startbreaksend(); // a refused send is told in the error window
    }
    w->linelist()->setCurrentRow(-1);
}

void CModeUi::addcbreakpoint(int k, int line, const QString& address, int listline)
{
    EmudeskState& s = m_desk.state;
    if (s.assembleok.load() != 1)
        return;
    Breakpoints& bp = m_desk.breakpoints->core();
    if (markedslot(k, line) >= 0) {
        m_cbreakpointknown = true;
        return;
    }
    bp.send.clickedbreakpointline = listline;
    if (s.breakpointcount >= 8) {
        m_desk.prompter.showMessage(bptext::eighthReached);
        m_crefused = true;
    } else {
        for (const BreakpointSlot& slot : s.breakpointtable) {
            if (slot.addresstext == address) {
                m_desk.prompter.showMessage(ctext::addressExists);
                m_crefused = true;
                break;
            }
        }
    }
    const int free = bp.freeslot();
    if (m_crefused || free < 0) {
        m_crefused = true;
        return;
    }
    // The slot, its listing line and this C line take the breakpoint once
    // the board has.
    bp.setbreakpointslot(free, address, listline);
    bp.setrequestmark(CBreakpointMark{1, k, line});
}

void CModeUi::cformtimergoTimer(int k)
{
    EmudeskState& s = m_desk.state;
    CModuleWindow* w = window(k);
    if (s.cformbusy != 1 || !w)
        return;
    if (++s.cformbusyticks < s.cformbusylimit)
        return;
    s.cformbusyticks = 0;
    s.cformbusy = 0;
    w->timergo()->stop();
    const int line = m_cclickedline;
    const int clicked = m_cwindowindex;
    // The clicked line shows whether it holds a breakpoint the board took;
    // while the send is on its way its end shows it.
    const bool sending = m_desk.breakpoints && m_desk.breakpoints->core().sending();
    if (clicked == k && !sending)
        w->setLineChecked(line, markedslot(k, line) >= 0);
    w->linelist()->setCurrentRow(-1);
    w->linelist()->setEnabled(true);
    // By keyboard the line stays the current one, drawn as such: the next
    // Space or arrow key goes on from it.
    if (m_ckeyboard && clicked == k) {
        m_ckeyboard = false;
        w->linelist()->setFocus(Qt::OtherFocusReason);
        w->linelist()->setCurrentRow(line);
    }
}

CBreakpointMark CModeUi::mapbreakpointtocline(int clickedline, bool removal)
{
    EmudeskState& s = m_desk.state;
    if (s.clanguagemode != 0 || s.optioninctext != QLatin1String("1") || s.clistmissing != 0 || !m_desk.breakpoints)
        return {};
    const QStringList lines = listing();
    if (clickedline < 1 || clickedline > lines.size() || !iscsourceline(lines.at(clickedline - 1)))
        return {};
    const std::optional<int> cline = clinenumber(lines.at(clickedline - 1));
    if (!cline)
        return {};
    const std::optional<QString> module = findcmoduleheader(lines, clickedline);
    if (!module) {
        report(ctext::headerNotFound);
        return {};
    }
    // `markcbreakpointline`: the C line the breakpoint marks once the board
    // has taken it (a removal's mark goes with its slot).
    const CModuleSlots& table = s.cmoduleslots;
    for (int k = 0; k < kWindows; ++k) {
        if (!table.loaded(k) || table.cmodulename[std::size_t(k)] != *module)
            continue;
        if (s.cautoopen == 1)
            m_desk.showForm(window(k));
        if (removal)
            return {};
        return CBreakpointMark{1, k, *cline - 1};
    }
    report(ctext::mappingNameNotFound);
    return {};
}

void CModeUi::showcmarks()
{
    if (!m_desk.breakpoints || m_desk.state.clanguagemode != 0)
        return;
    const auto& marks = m_desk.breakpoints->core().send.cbreakpointmark;
    for (int k = 0; k < kWindows; ++k) {
        CModuleWindow* w = window(k);
        if (!w || !m_desk.state.cmoduleslots.loaded(k))
            continue;
        QSet<int> marked;
        for (const CBreakpointMark& m : marks)
            if (m.marked == 1 && m.window == k)
                marked.insert(m.line);
        for (int line = 0; line < w->linelist()->count(); ++line)
            if (w->lineChecked(line) != marked.contains(line))
                w->setLineChecked(line, marked.contains(line));
    }
}

} // namespace emudesk
