/*
 * Brings the touch-pad option window up and controls how it closes. On the first show it loads the
 * default configuration, then the last saved one if another is recorded, finds the marked body,
 * loads its object text and builds the controls of the options that body shows. The state in st
 * carries the results from step to step, so the order inside formShow matters. Controls are
 * created from the profile's tables and kept by name, and the view passes then show or hide them
 * by those names. Closing goes through formCloseQuery, whether the user or a window message asked
 * for it.
 */
#include "padtuner/touchpadtool.h"

#include "padtuner/cfgtree.h"
#include "padtuner/hexfields.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"

#include <QDir>
#include <QFileInfo>

namespace padtuner {

namespace {
} // namespace

// The empty path is turned away first; a folder also gives false, so a path that lacks its file
// name does not pass as an object file.
bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The profile, view and prompter are kept as references, so they must outlive the tool.
TouchpadTool::TouchpadTool(const BuildProfile& profile, PadView& view, korvan::Prompter& prompter)
    : st(profile.optionCount), m_profile(profile), m_view(view), m_prompter(prompter)
{
}

QString TouchpadTool::local(const QString& windowsPath)
{
    return korvan::localPath(windowsPath);
}

void TouchpadTool::warnMissing(const QString& path)
{
    korvan::prompts::fileNotFound(m_prompter, path);
}

bool TouchpadTool::loadconfiguration(korvan::Tree& tree, const QString& path)
{
    QString error;
    if (tree.load(path, korvan::treekinds::touchpadConfiguration, &error))
        return true;
    korvan::prompts::fileNotRead(m_prompter, path, error);
    return false;
}

void TouchpadTool::message(const QString& text)
{
    m_prompter.showMessage(text);
}

bool TouchpadTool::isShown(int n) const
{
    // A number outside the list counts as not shown, so callers may ask about an option the body
    // has no flag for.
    return n >= 0 && n < st.optionshown.size() && st.optionshown.at(n) == kTrue;
}

QString TouchpadTool::allKeySameCaption(int pointer) const
{
    // The pointer counts from 0 and the caption from 1: pointer 0 reads "pointer=1".
    return QStringLiteral("all key same button,pointer=") + QString::number(pointer + 1);
}

// ---------------------------------------------------------------- controls

Control* TouchpadTool::ctl(const QString& name) const
{
    // Controls made at run time come first, so one of these hides a design control of the same
    // name.
    if (Control* c = m_controls.value(name))
        return c;
    return m_view.control(name);
}

ComboControl* TouchpadTool::combo(const QString& name) const
{
    // Only registered controls are searched, not the view's design controls. A name that is
    // unknown or belongs to a label gives nullptr, because the cast fails on both.
    return dynamic_cast<ComboControl*>(m_controls.value(name));
}

void TouchpadTool::registerControl(Control* c)
{
    if (c)
        m_controls.insert(c->name(), c);
}

void TouchpadTool::setVisibleIf(const QString& name, bool on)
{
    if (Control* c = ctl(name))
        c->setVisible(on);
}

void TouchpadTool::setVisibleWithLabel(const QString& box, bool on)
{
    setVisibleIf(box, on);
    setVisibleIf(labelName(box), on);
}

// Names without a registered combo are skipped, so the list may be shorter than the profile's.
// Per-key boxes come row by row: every column of the first key, then every column of the second.
QList<ComboControl*> TouchpadTool::optionBoxes(int n) const
{
    QList<ComboControl*> boxes;
    const OptionControls* c = m_profile.optionControls(n);
    if (!c)
        return boxes;
    for (const QString& b : c->boxes)
        if (ComboControl* box = combo(b))
            boxes << box;
    for (int k = 0; k < kKeyRows; ++k)
        for (const QString& col : c->columns)
            if (ComboControl* box = combo(columnBoxName(col, k)))
                boxes << box;
    return boxes;
}

// The profile's own caption wins, but only for an option with a single label, since one text
// cannot serve several. Next comes the rebuild caption, and last the label's designed one.
QString TouchpadTool::labelCaption(const OptionControls& c, const LabelSpec& l, bool rebuild) const
{
    if (m_profile.labelCaptions.contains(c.n) && c.labels.size() == 1)
        return m_profile.labelCaptions.value(c.n);
    if (rebuild && !c.rebuildCaption.isEmpty())
        return c.rebuildCaption;
    return l.caption;
}

// Creates the boxes, per-key boxes and labels from the profile's tables, registers each one, and
// only then loads the values. An option number without a table entry is passed over with its built
// flag untouched.
void TouchpadTool::buildoption(int n, bool rebuild)
{
    const OptionControls* c = m_profile.optionControls(n);
    if (!c)
        return;
    // An option the body does not show gets no controls; clearing the flag keeps an earlier body's
    // build from counting for this one.
    if (!isShown(n)) {
        st.optionbuilt[n] = kFalse;
        return;
    }
    for (const QString& b : c->boxes) {
        ControlPlace place;
        place.name = b;
        place.parent = c->panel;
        place.left = c->left;
        place.top = c->top;
        // A rebuild width of 0 means the normal width stays in use.
        place.width = rebuild && c->rebuildWidth ? c->rebuildWidth : c->width;
        place.visible = !c->boxHidden;
        registerControl(m_view.createCombo(place));
    }
    for (int k = 0; k < kKeyRows; ++k) {
        // The loop runs over the profile's columns because they hold the position and width; the
        // option itself only names the columns it uses.
        for (const ColumnSpec& col : *m_profile.columns) {
            if (!c->columns.contains(col.name))
                continue;
            ControlPlace place;
            place.name = columnBoxName(col.name, k);
            place.parent = Panel::Option;
            place.left = col.left;
            place.top = keyRowTop(k);
            place.width = col.width;
            place.tag = k;
            registerControl(m_view.createCombo(place));
        }
    }
    for (const LabelSpec& l : c->labels) {
        ControlPlace place;
        place.name = l.name;
        place.parent = c->panel;
        place.left = l.left;
        place.top = l.top;
        place.visible = !c->labelHidden;
        place.caption = labelCaption(*c, l, rebuild);
        registerControl(m_view.createLabel(place));
    }
    // The loader runs after registration so that lookups through combo() find the new boxes, and
    // the built flag is raised only once it has returned.
    loadoption(n);
    st.optionbuilt[n] = kTrue;
    if (!c->heading.name.isEmpty()) {
        ControlPlace place;
        place.name = c->heading.name;
        place.parent = Panel::Option;
        place.left = c->heading.left;
        place.top = c->heading.top;
        place.caption = c->heading.caption;
        registerControl(m_view.createLabel(place));
    }
    // Overrides boxHidden and labelHidden from above: boxes and labels created hidden become
    // visible once their values are loaded.
    if (c->showAfterBuild)
        for (const QString& b : c->boxes)
            setVisibleWithLabel(b, true);
}

void TouchpadTool::buildkeylabels()
{
    ControlPlace keys;
    keys.name = QStringLiteral("keyslabel");
    keys.parent = Panel::Option;
    keys.left = 8;
    keys.top = 46;
    keys.caption = QStringLiteral("keys");
    registerControl(m_view.createLabel(keys));
    for (int k = 0; k < kKeyRows; ++k) {
        ControlPlace place;
        place.name = columnBoxName(QStringLiteral("keylabel"), k);
        place.parent = Panel::Option;
        place.left = 8;
        place.top = keyRowTop(k);
        // The tag keeps the row counted from 0 while the caption counts from 1, so row 0 shows
        // "KEY1".
        place.tag = k;
        place.caption = QStringLiteral("KEY") + QString::number(k + 1);
        registerControl(m_view.createLabel(place));
    }
}

// ---------------------------------------------------------------- start-up

void TouchpadTool::formCreate()
{
    st.formshown = 0;
    st.bodychanging = 0;
    st.enhancemode = 0;
    st.closerequested = 0;
    st.keytypereset = 0;
    st.keypointer = 0;
    st.refreshtimeword = 24;
    st.holdresettimeword = 240;
    // The version caption the build's window is designed with.
    if (!m_profile.versionCaption.isEmpty())
        if (Control* version = ctl(QStringLiteral("versiondatetext")))
            version->setCaption(m_profile.versionCaption);
    if (Control* b = ctl(QStringLiteral("allkeysamebutton")))
        b->setCaption(allKeySameCaption(st.keypointer));
}

void TouchpadTool::formShow()
{
    // The flag is raised before any work, so a start-up that stops early is not tried again by a
    // later show.
    if (st.formshown)
        return;
    st.formshown = 1;
    bool failed = false;

    // The current folder is not needed for any file of the tool; an
    // unreadable one is only reported.
    if (QDir::currentPath().isEmpty())
        message(QStringLiteral("Directory getting fail"));

    st.defaultcfgpath = local(m_profile.defaultCfgWindowsPath);
    if (!loadconfiguration(st.selecttree, st.defaultcfgpath))
        return;
    // The default's records need their own copy, because a user configuration loaded below
    // replaces the contents of selecttree.
    st.defaulttree.copyFrom(st.selecttree);
    st.currentcfgpath = st.defaultcfgpath;

    // The last saved configuration, when it is not the default one. An
    // empty or missing record keeps the default without a warning.
    if (TreeNode* last = recordValueNode(st.defaulttree, 0)) {
        const QString value = last->text();
        if (!value.isEmpty() && value != m_profile.defaultCfgName) {
            // One that is missing or damaged is told; the default stays.
            const QString path = local(value);
            if (loadconfiguration(st.selecttree, path)) {
                st.currentcfgpath = path;
                st.cfgpathrecorded = 1;
                st.cfgrecordkey = recordNode(st.defaulttree)->child(0)->text();
                st.usercfgactive = 1;
            } else {
                st.usercfgactive = 0;
            }
        }
    }

    // What a save of an earlier run that was killed left behind, in the
    // folders the tool writes to.
    korvan::removeSaveLeftovers({korvan::korvanHome(), korvan::folderPart(st.defaultcfgpath),
        korvan::folderPart(st.currentcfgpath)});

    // The active page follows the progress: a start-up without a marked body stays on this sheet,
    // and a complete one ends on the customer sheet.
    m_view.setActivePage(kSelectSheet);
    ListControl* series = m_view.list(QStringLiteral("serieslistbox"));
    ListControl* bodies = m_view.list(QStringLiteral("bodylistbox"));
    series->clearItems();
    if (TreeNode* container = seriesContainer(st.selecttree))
        for (int i = 0; i < container->childCount(); ++i)
            series->addItem(container->child(i)->text());

    // Without a marked body there is no object name and no option data to read, so start-up ends
    // with only the series list filled.
    if (!findselectedbody()) {
        m_prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("no body selected"),
            st.currentcfgpath + QStringLiteral("\n no body is marked \"true\".\n please confirm.\n"),
            korvan::Prompter::Ok);
        return;
    }
    for (int i = 0; i < st.seriesnode->childCount(); ++i)
        bodies->addItem(st.seriesnode->child(i)->text());
    series->setItemIndex(st.seriesindex);
    bodies->setItemIndex(st.bodyindex);

    readobjfilename();
    // readobjfilename leaves a bare file name here; the folder is put in front and the result
    // turned into a local path.
    st.sourceobjname = local(m_profile.objFolderWindowsPath + st.sourceobjname);

    st.objmissing = 0;
    QStringList objLines;
    if (isFile(st.sourceobjname) && korvan::readTextLines(st.sourceobjname, objLines)) {
        m_view.setActivePage(kObjSheet);
        m_view.setLines(kObjEdit, objLines);
        if (Control* panel = ctl(QStringLiteral("sourceobjpanel")))
            panel->setCaption(st.sourceobjname);
        if (m_profile.showsObjVersion)
            showobjversion();
    } else {
        // A missing object does not return at once, so a protected-name list that cannot be read
        // is still reported in the same show.
        failed = true;
        st.objmissing = 1;
        warnMissing(st.sourceobjname);
    }

    // An empty path means the build has no such list, which is no failure.
    if (!m_profile.notOverwriteWindowsPath.isEmpty()) {
        st.notoverwritepath = local(m_profile.notOverwriteWindowsPath);
        QString error;
        if (!st.overwritetree.load(st.notoverwritepath, korvan::treekinds::protectedNames, &error)) {
            failed = true;
            korvan::prompts::fileNotRead(m_prompter, st.notoverwritepath, error);
        }
    }

    // Either failure ends start-up before any option control is built.
    if (failed)
        return;
    // The transform object starts as a copy of the source object, made in memory.
    m_view.setLines(kInsertObjEdit, m_view.lines(kObjEdit));
    maketransformobjpath();
    if (Control* file = ctl(QStringLiteral("filetext")))
        file->setCaption(st.currentcfgpath);
    m_view.setActivePage(kCustomerSheet);
    // buildoption asks isShown for each option, so the flags must be read before the build loop.
    readselectflags();
    const QList<int>& order = *m_profile.buildOrder;
    for (int i = 0; i < order.size(); ++i) {
        buildoption(order.at(i));
        // The key labels are made once, right after the first option of the build order; an empty
        // order makes none.
        if (i == 0)
            buildkeylabels();
    }
    // The default mode passes run last, so they decide wherever both name the same control.
    hideenhanceoptions();
    setdefaultmode();
}

// The conditions of a step are combined: each one set must hold, and a step with none always runs.
// Serial output means any directoutput other than 1.
void TouchpadTool::runpass(const ViewPass& pass)
{
    for (const ViewStep& step : pass) {
        if ((step.when & ViewStep::DirectOutput) && st.directoutput != 1)
            continue;
        if ((step.when & ViewStep::SerialOutput) && st.directoutput == 1)
            continue;
        if ((step.when & ViewStep::DefaultCfg) && st.usercfgactive != 0)
            continue;
        if ((step.when & ViewStep::Enhanced) && st.enhancemode != 1)
            continue;
        if (step.rows == ViewStep::Single) {
            for (const QString& name : step.names)
                setVisibleIf(name, step.visible);
            continue;
        }
        // The value is used as the last row index, not as a count: 3 covers rows 0 to 3, four
        // keys. The cap keeps it within the rows that exist.
        const int last = step.rows == ViewStep::AllRows ? kKeyRows - 1 : qMin(st.maxkeynumbervalue, kKeyRows - 1);
        for (int k = 0; k <= last; ++k)
            for (const QString& column : step.names)
                setVisibleIf(columnBoxName(column, k), step.visible);
    }
}

void TouchpadTool::hideenhanceoptions()
{
    runpass(m_profile.hideEnhanceOptions);
}

// The mode is reset between the two passes, so Enhanced steps in the first still see the mode
// being left, while those in the second are skipped.
void TouchpadTool::setdefaultmode()
{
    runpass(m_profile.defaultModeFirst);
    st.enhancemode = 0;
    if (Control* b = ctl(QStringLiteral("enhancemodebutton"))) {
        b->setCaption(QStringLiteral("enhance mode"));
        b->setEnabled(st.usercfgactive == 1);
    }
    runpass(m_profile.defaultModeLast);
}

void TouchpadTool::showobjversion()
{
    // The word of address 0x3E7: its first two digits are month and day, its
    // last two the year as they stand. An object too short to hold that word
    // leaves the caption as it was.
    const QStringList lines = m_view.lines(kObjEdit);
    // Index 125 is read below, so at least 126 lines are needed.
    if (lines.size() < 126)
        return;
    const QString line = lines.at(125);
    if (line.size() < 53)
        return;
    // Month and day are one hex digit each and are shown in decimal: the digits C509 give
    // "Version: 12/05/09".
    const int a = hextonibble(chars(line, 50, 1));
    const int b = hextonibble(chars(line, 51, 1));
    const QString c = chars(line, 52, 2);
    const QLatin1Char zero('0');
    if (Control* version = ctl(QStringLiteral("versiondatetext")))
        version->setCaption(QStringLiteral("Version: %1/%2/").arg(a, 2, 10, zero).arg(b, 2, 10, zero) + c);
}

void TouchpadTool::serieslistboxClick(int index)
{
    TreeNode* container = seriesContainer(st.selecttree);
    TreeNode* series = container ? container->child(index) : nullptr;
    if (!series)
        return;
    st.seriesindex = index;
    ListControl* bodies = m_view.list(QStringLiteral("bodylistbox"));
    bodies->clearItems();
    st.seriesnode = series;
    for (int i = 0; i < series->childCount(); ++i)
        bodies->addItem(series->child(i)->text());
    // Only the series changes here. bodynode and bodyindex still refer to the earlier body until
    // another one is picked.
    st.selectedseriesindex = st.seriesindex;
    st.selectedseriesnode = st.seriesnode;
}

void TouchpadTool::subviewwatchClick()
{
    m_view.showWatch();
}

void TouchpadTool::formKeyChord()
{
    if (!m_profile.keyPreview)
        return;
    // Enables the button even without a user configuration, which setdefaultmode would not do; the
    // next setdefaultmode sets the enabled state again.
    if (Control* b = ctl(QStringLiteral("enhancemodebutton"))) {
        b->setVisible(true);
        b->setEnabled(true);
    }
}

// ---------------------------------------------------------------- close protocol

bool TouchpadTool::dispatch(quint32 message, qint64 wParam, qint64 lParam)
{
    // A message is only a request: the tool acts on its own message with
    // its own lParam and leaves everything else alone.
    if (message != kTouchpadSelectMessage || lParam != kTouchpadSelectLParam)
        return false;
    // Tests whether the build has such a value, not what it is. Without one, wParam is dropped and
    // formCloseQuery treats the message as a user's close, Cancel included.
    if (m_profile.ignoredCloseWParam)
        closerequest(wParam);
    else
        m_view.closeWindow();   // asked like the user's own close
    return true;
}

void TouchpadTool::closerequest(qint64 wParam)
{
    // Both fields are set before the window is asked to close, because formCloseQuery reads them
    // to tell a requested close from the user's own.
    st.closewparam = wParam;
    st.closerequested = 1;
    m_view.closeWindow();
}

bool TouchpadTool::formCloseQuery()
{
    korvan::Prompter::Buttons buttons = korvan::Prompter::Yes | korvan::Prompter::No;
    if (st.closerequested == 1) {
        // The request is used up here, so a later close by the user offers Cancel again.
        st.closerequested = 0;
        // This wParam refuses the close without asking anything.
        if (m_profile.ignoredCloseWParam && st.closewparam == *m_profile.ignoredCloseWParam)
            return false;
    } else {
        buttons |= korvan::Prompter::Cancel;
    }
    const korvan::Prompter::Button answer = m_prompter.messageBox(korvan::Prompter::NoIcon,
        QStringLiteral("save *.cfg file with old CODE when close is chosed  "),
        QStringLiteral("configure file *.cfg can be saved,when system is closed\n Yes: the configuration is saved, "
                       "then the tool closes.\n No: the tool closes; what was not saved is lost.\n")
            + ((buttons & korvan::Prompter::Cancel) ? QStringLiteral(" Cancel: the tool stays open.\n") : QString()),
        buttons);
    if (answer == korvan::Prompter::Yes) {
        savefilecfgClick();
        // Yes closes the window only if the save succeeded; otherwise it stays open and the
        // changes are kept.
        return st.saveok == 1;
    }
    return answer == korvan::Prompter::No;
}

// ---------------------------------------------------------------- configuration tree

bool TouchpadTool::findselectedbody()
{
    const BodyPlace place = findMarkedBody(st.selecttree);
    // A failed search clears the two working nodes but leaves the indexes and the selected nodes
    // as they were, so the result must be checked before those are used.
    if (!place.found) {
        st.seriesnode = nullptr;
        st.bodynode = nullptr;
        return false;
    }
    st.seriesindex = st.selectedseriesindex = place.seriesindex;
    st.bodyindex = st.selectedbodyindex = place.bodyindex;
    st.seriesnode = st.selectedseriesnode = place.seriesnode;
    st.bodynode = st.selectedbodynode = place.bodynode;
    return true;
}

void TouchpadTool::readobjfilename()
{
    QString name;
    // When the body yields no name, the previous sourceobjname stays.
    if (objFileNameOf(st.bodynode, &name))
        st.sourceobjname = name;
}

void TouchpadTool::maketransformobjpath()
{
    // The path is derived from currentcfgpath, so this must run again whenever that changes.
    st.transformobjpath = transformPathOf(st.currentcfgpath);
    if (Control* panel = ctl(QStringLiteral("insertobjpanel")))
        panel->setCaption(st.transformobjpath);
}

} // namespace padtuner
