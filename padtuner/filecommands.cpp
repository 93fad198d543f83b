// The File menu and the body list: open a configuration and rebuild the
// option controls for it, save and save-as (validate, commit, write the
// configuration and the transform object, record the saved path in the
// default configuration, tell the programmer), and the body change.
#include "padtuner/cfgtree.h"
#include "padtuner/hexfields.h"
#include "padtuner/objpatch.h"
#include "padtuner/touchpadtool.h"

#include "shared/messagebus.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"

#include <QDir>
#include <QFileInfo>

namespace padtuner {

namespace {
const QString kCfgFilter = QStringLiteral("CFG Files(*.cfg);;All Files(*.*)");
const QString kNothingSaved = QStringLiteral("nothing is saved.");

QString cleaned(const QString& path)
{
    return QDir::cleanPath(path);
}
} // namespace

QString TouchpadTool::cfgfolder() const
{
    return st.currentcfgpath.isEmpty() ? QString() : QFileInfo(st.currentcfgpath).absolutePath();
}

void TouchpadTool::reportwrite(const QString& error)
{
    if (m_saveDepth > 0) {
        if (m_writesTold.contains(error))
            return;
        m_writesTold.append(error);
    }
    korvan::prompts::saveFailed(m_prompter, error);
}

TouchpadTool::SaveCommand::SaveCommand(TouchpadTool& tool) : m_tool(tool)
{
    if (m_tool.m_saveDepth++ == 0)
        m_tool.m_writesTold.clear();
}

TouchpadTool::SaveCommand::~SaveCommand()
{
    --m_tool.m_saveDepth;
}

// ---------------------------------------------------------------- checks and records

void TouchpadTool::checkchipid()
{
    st.chipidok = 0;
    TreeNode* root = cfgRoot(st.testtree);
    TreeNode* container = root ? root->firstChild() : nullptr;
    TreeNode* series = container ? container->firstChild() : nullptr;
    TreeNode* body = series ? series->firstChild() : nullptr;
    if (!body)
        return;
    bool found = false;
    QString value;
    for (int i = 0; i < body->childCount(); ++i) {
        const TreeNode* key = body->child(i);
        if (key->text() == m_profile.chipIdKey) {
            found = true;
            value = keyValue(key);
        }
    }
    st.chipidok = found && value == m_profile.chipIdValue ? 1 : 0;
}

bool TouchpadTool::isprotectedpath(const QString& path) const
{
    // The entries name installation paths in the Windows form and the
    // candidate is normally a local path: both are compared as local paths,
    // so every spelling of the installation folder (and of the drive letter)
    // names the same protected file.
    const QString candidate = path.isEmpty() ? QString() : cleaned(local(path));
    const auto matches = [&](const QString& entry) {
        return entry == path || (!candidate.isEmpty() && cleaned(local(entry)) == candidate);
    };
    if (!m_profile.protectedCfgWindowsPaths.isEmpty()) {
        for (const QString& entry : m_profile.protectedCfgWindowsPaths)
            if (matches(entry))
                return true;
        return false;
    }
    TreeNode* root = cfgRoot(st.overwritetree);
    TreeNode* entries = root ? root->firstChild() : nullptr;
    if (!entries || entries->childCount() == 0) {
        // Without a protected-name list the build's own default
        // configuration is still never overwritten by a save.
        return !candidate.isEmpty() && candidate == cleaned(st.defaultcfgpath);
    }
    for (int i = 0; i < entries->childCount(); ++i)
        if (matches(entries->child(i)->text()))
            return true;
    return false;
}

void TouchpadTool::isprotectedcfgname()
{
    st.protectedcfg = isprotectedpath(st.candidatecfgpath) ? 1 : 0;
}

// ---------------------------------------------------------------- hex fields

namespace {
// A field of a value that the tool reads as upper-case hex: 1-based
// first character and digit count.
struct HexField {
    int first;
    int count;
};

QString fieldproblem(int line, const QString& text, const HexField& f)
{
    // One arg() call: the texts come from a file and may hold "%1".
    const QString where = QStringLiteral("characters %1-%2").arg(f.first).arg(f.first + f.count - 1);
    const QString count = QString::number(f.count);
    if (f.first - 1 + f.count > text.size())
        return QStringLiteral("line %1, \"%2\": %3 should be %4 upper-case hex digits, but the text is only %5 "
                              "characters long")
            .arg(QString::number(line), text, where, count, QString::number(text.size()));
    return QStringLiteral("line %1, \"%2\": %3 (\"%4\") are not %5 upper-case hex digits")
        .arg(QString::number(line), text, where, chars(text, f.first, f.count), count);
}
} // namespace

QString TouchpadTool::hexfieldproblem(const Tree& tree) const
{
    // Which fields each value has: data texts their address and the words
    // they carry, marks the fields of their form, the key pointer its two
    // digits. Every body is checked, since a body change takes any of them.
    const QString maxkey = QStringLiteral("maxkeynumber expectcount");
    const QString data = QStringLiteral("data");
    const auto fieldsOf = [&](const QString& section, const QString& key, const QString& text, bool first) {
        QList<HexField> fields;
        if (key == data) {
            fields << HexField{2, 4};
            for (int j = 0; j < datawordcount(text); ++j)
                fields << HexField{8 + 6 * j, qMin(4, int(text.size()) - (7 + 6 * j))};
            return fields;
        }
        if (!first)
            return fields;
        if (section == maxkey && key == QLatin1String("pointer maxkeynumber"))
            return QList<HexField>{{1, 2}};
        for (const OptionSource& src : *m_profile.sources) {
            if (src.section != section || src.listKey != key)
                continue;
            const ValueListSpec* list = m_profile.valueList(src.n);
            if (src.n == 2 || src.n == 3 || (list && list->form == MarkForm::WideCount))
                return QList<HexField>{{1, 4}};
            if (list && list->form == MarkForm::StepCount)
                return QList<HexField>{{1, 4}, {10, 2}};
            if (list)
                return QList<HexField>{{1, 2}};
        }
        return fields;
    };
    int line = 0;
    for (const TreeNode* node = tree.first(); node; node = node->next()) {
        ++line;
        // Values lie below root > series container > series > body >
        // section > key.
        const TreeNode* key = node->parent();
        const TreeNode* section = key ? key->parent() : nullptr;
        if (node->depth() != 6 || !section || section->parent()->parent()->parent() != seriesContainer(tree))
            continue;
        for (const HexField& f : fieldsOf(section->text(), key->text(), node->text(), node->index() == 0))
            if (!upperhexfield(node->text(), f.first, f.count))
                return fieldproblem(line, node->text(), f);
    }
    return QString();
}

bool TouchpadTool::checkhexfields(const Tree& tree, const QString& path, const QString& consequence)
{
    const QString problem = hexfieldproblem(tree);
    if (problem.isEmpty())
        return true;
    m_prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("configuration not correct"),
        path + QStringLiteral("\n ") + problem + QStringLiteral(".\n ") + consequence
            + QStringLiteral("\n please confirm.\n"),
        korvan::Prompter::Ok);
    return false;
}

bool TouchpadTool::recordlastcfg()
{
    TreeNode* value = recordValueNode(st.defaulttree, 0);
    if (!value)
        return true;
    const QString before = value->text();
    value->setText(st.currentcfgpath);
    QString error;
    if (!st.defaulttree.save(st.defaultcfgpath, &error)) {
        value->setText(before);
        reportwrite(error);
        return false;
    }
    return true;
}

void TouchpadTool::notifyprogrammer()
{
    // Nothing is awaited; without the programmer's window nothing happens.
    // A programmer that runs but does not take the message (stopped, hung)
    // is told: it goes on with the touch-pad body it had.
    if (korvan::MessageBus::post(kProgrammerCaption, kTouchpadSelectMessage, m_profile.notifyWParam,
            kTouchpadSelectLParam)
        || !korvan::MessageBus::exists(kProgrammerCaption))
        return;
    m_prompter.messageBox(korvan::Prompter::Warning, kProgrammerCaption,
        st.currentcfgpath
            + QStringLiteral("\n is saved, but the programmer runs without taking the tool's message: it still "
                             "holds the touch-pad body it had.\n save again once the programmer answers.\n"),
        korvan::Prompter::Ok);
}

// The configuration and the transform object under their new paths. Every
// write is checked: on the first failure it is reported and nothing further
// is written, so the record and the programmer never hear of a save that
// did not happen.
// The configuration is written where it is kept (never through a link
// there) or, after Save As, where the user chose; the transform object
// beside it is never written through a link.
bool TouchpadTool::writesaved(const QString& cfgpath, const QString& objpath)
{
    QString error;
    if (st.cfgpathrecorded == 1) {
        // The default configuration's record named the configuration, not
        // the user: both files go only inside the installation folder or the
        // selected chip's project folder, and neither is written when one
        // of them is refused.
        const QStringList folders = chipprojectfolders();
        const korvan::DataPath cfg{st.cfgrecordkey, cfgpath, folders};
        const korvan::DataPath obj{st.cfgrecordkey, objpath, folders};
        for (const korvan::DataPath& target : {cfg, obj})
            if (const QString refused = korvan::dataPathRefusal(target); !refused.isEmpty())
                return writtenor(false, refused);
        return writtenor(st.selecttree.save(cfg, &error), error)
            && writtenor(korvan::writeTextLines(obj, m_view.lines(kInsertObjEdit), &error), error);
    }
    return writtenor(st.selecttree.save(cfgpath, &error), error) && writeobject(objpath);
}

QStringList TouchpadTool::chipprojectfolders() const
{
    // The chip the programmer selected; without a readable selection tree
    // the installation folder alone.
    korvan::Tree selection;
    if (!selection.load(local(QStringLiteral("c:\\Program Files\\KORVAN ICE\\icselect.dat")), korvan::treekinds::selection,
            nullptr))
        return {};
    return korvan::chipProjectFolders(korvan::findSelectedChip(selection).chipNode);
}

bool TouchpadTool::writesaved(const korvan::ChosenPath& cfgpath, const QString& objpath)
{
    QString error;
    return writtenor(st.selecttree.save(cfgpath, &error), error) && writeobject(objpath);
}

bool TouchpadTool::writeobject(const QString& objpath)
{
    QString error;
    return writtenor(korvan::writeTextLines(objpath, m_view.lines(kInsertObjEdit), &error), error);
}

bool TouchpadTool::writtenor(bool written, const QString& error)
{
    if (!written)
        reportwrite(error);
    return written;
}

// ---------------------------------------------------------------- save and save-as

bool TouchpadTool::refusesave()
{
    // Without a transform object (a lost source object, or a start that
    // could not make one) a save would hand the programmer an empty body.
    if (st.objmissing != 1 && !m_view.lines(kInsertObjEdit).isEmpty())
        return false;
    m_prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("can not save"),
        QStringLiteral("the *.obj used by system is lost"), korvan::Prompter::Ok);
    return true;
}

void TouchpadTool::savefilecfgClick()
{
    const SaveCommand command(*this);
    if (refusesave())
        return;
    if (!checkhexfields(st.selecttree, st.currentcfgpath, kNothingSaved)) {
        st.saveok = 0;
        return;
    }
    st.candidatecfgpath = st.currentcfgpath;
    isprotectedcfgname();
    if (st.protectedcfg == 1) {
        saveasfilecfgClick();
        return;
    }
    st.saveok = commitoptions();
    if (st.saveok != 1)
        return;
    st.saveok = commitkeyvalues();
    if (st.saveok != 1)
        return;
    if (!writesaved(st.currentcfgpath, st.transformobjpath) || !recordlastcfg()) {
        st.saveok = 0;
        return;
    }
    notifyprogrammer();
    usercfgsaved();
}

void TouchpadTool::usercfgsaved()
{
    st.usercfgactive = 1;
    if (Control* b = ctl(QStringLiteral("enhancemodebutton")))
        b->setEnabled(true);
}

void TouchpadTool::saveasfilecfgClick()
{
    const SaveCommand command(*this);
    if (refusesave())
        return;
    if (!checkhexfields(st.selecttree, st.currentcfgpath, kNothingSaved)) {
        st.saveok = 0;
        return;
    }
    // The dialog starts on the configuration in use, its name filled in.
    const korvan::ChosenPath chosenpath = korvan::prompts::saveFileNameWithExtension(
        m_prompter, QString(), st.currentcfgpath, kCfgFilter, QStringLiteral("cfg"));
    if (chosenpath.isEmpty())
        return;
    const QString chosen = chosenpath.path();
    st.candidatecfgpath = chosen;
    isprotectedcfgname();
    if (st.protectedcfg == 1) {
        st.saveok = 0;
        message(QStringLiteral("the name default.cfg or defaultmulti.cfg \n in .exe path is inhibited,\n please save as again"));
        return;
    }
    st.saveok = commitoptions();
    if (st.saveok != 1)
        return;
    st.saveok = commitkeyvalues();
    if (st.saveok != 1)
        return;
    // The paths in use change only when the files are written and recorded.
    const QString oldcfg = st.currentcfgpath;
    st.currentcfgpath = chosen;
    if (!writesaved(chosenpath, transformPathOf(chosen)) || !recordlastcfg()) {
        st.currentcfgpath = oldcfg;
        st.saveok = 0;
        return;
    }
    st.cfgpathrecorded = 0;
    if (Control* file = ctl(QStringLiteral("filetext")))
        file->setCaption(st.currentcfgpath);
    maketransformobjpath();
    usercfgsaved();
    notifyprogrammer();
}

// ---------------------------------------------------------------- open and rebuild

void TouchpadTool::opencfgfileClick()
{
    // The kp04 builds clear saveok first and record a loaded file in it; the
    // kp01 build keeps it, so an earlier successful save rebuilds even when
    // the question or the dialog is cancelled.
    const bool keep = m_profile.openKeepsSaveok;
    bool failed = false;
    bool loaded = false;
    if (st.bodychanging == 0) {
        if (!keep)
            st.saveok = 0;
        const korvan::Prompter::Button answer = m_prompter.messageBox(korvan::Prompter::NoIcon,
            QStringLiteral("save old *.cfg file with old CODE when new is open  "),
            QStringLiteral("old configure file *.cfg can be saved,new.cfg will be open,all data is cleared if chosed\n"
                           " Yes: the configuration is saved first, then you choose the file to open.\n"
                           " No: you choose the file to open; what was not saved is lost.\n"
                           " Cancel: nothing is opened.\n"),
            korvan::Prompter::Yes | korvan::Prompter::No | korvan::Prompter::Cancel);
        bool dialog = answer == korvan::Prompter::No;
        if (answer == korvan::Prompter::Yes) {
            savefilecfgClick();
            dialog = st.saveok == 1;
        }
        if (!dialog && !keep)
            return;
        const QString chosen = dialog ? m_prompter.openFileName(QString(), cfgfolder(), kCfgFilter) : QString();
        if (chosen.isEmpty()) {
            if (!keep)
                return;
        } else if (!loadconfiguration(st.testtree, chosen)) {
            // Missing or damaged: told, and the configuration in use stays.
            return;
        } else if (!m_profile.chipIdKey.isEmpty() && (checkchipid(), st.chipidok != 1)) {
            failed = true;
            m_prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("kp01 format is not correct"),
                QStringLiteral("\n this is not kp01 format.\n please confirm.\n"), korvan::Prompter::Ok);
        } else if (!checkhexfields(st.testtree, chosen, QStringLiteral("the configuration is not opened."))) {
            failed = true;
        } else if (!findMarkedBody(st.testtree).found) {
            // The tool works on the marked body; a file without one is not
            // taken, and the configuration in use stays.
            failed = true;
            m_prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("no body selected"),
                chosen + QStringLiteral("\n no body is marked \"true\".\n please confirm.\n"), korvan::Prompter::Ok);
        } else {
            st.selecttree.copyFrom(st.testtree);
            st.datanode = nullptr;
            st.currentcfgpath = chosen;
            st.cfgpathrecorded = 0;
            loaded = true;
            if (!keep)
                st.saveok = 1;
        }
    }
    if (!failed && (st.saveok == 1 || loaded))
        rebuildoptions();
}

void TouchpadTool::freeoption(int n)
{
    const OptionControls* c = m_profile.optionControls(n);
    if (!c)
        return;
    QStringList names = c->boxes;
    for (const LabelSpec& l : c->labels)
        names << l.name;
    if (!c->heading.name.isEmpty())
        names << c->heading.name;
    for (const QString& col : c->columns)
        for (int k = 0; k < kKeyRows; ++k)
            names << columnBoxName(col, k);
    for (const QString& name : names)
        if (Control* control = m_controls.take(name))
            m_view.destroy(control);
    st.optionbuilt[n] = kFalse;
}

void TouchpadTool::rebuildoptions()
{
    st.bodychanging = 0;
    maketransformobjpath();
    if (!findselectedbody())
        return;
    m_view.list(QStringLiteral("serieslistbox"))->setItemIndex(st.seriesindex);
    m_view.list(QStringLiteral("bodylistbox"))->setItemIndex(st.bodyindex);
    m_view.setActivePage(kCustomerSheet);
    if (Control* file = ctl(QStringLiteral("filetext")))
        file->setCaption(st.currentcfgpath);
    st.usercfgactive = st.currentcfgpath != st.defaultcfgpath ? 1 : 0;

    readselectflags();
    for (int n : *m_profile.buildOrder) {
        const QString shown = st.optionshown.value(n);
        const QString built = st.optionbuilt.value(n);
        if (shown == kTrue && built == kFalse)
            buildoption(n, true);
        else if (shown == kTrue && built == kTrue)
            loadoption(n);
        else if (shown == kFalse && built == kTrue)
            freeoption(n);
    }
    hideenhanceoptions();
    setdefaultmode();

    readobjfilename();
    st.sourceobjname = local(m_profile.objFolderWindowsPath + st.sourceobjname);
    st.objmissing = 0;
    QStringList lines;
    if (isFile(st.sourceobjname) && korvan::readTextLines(st.sourceobjname, lines)) {
        m_view.setLines(kObjEdit, lines);
        if (Control* panel = ctl(QStringLiteral("sourceobjpanel")))
            panel->setCaption(st.sourceobjname);
        if (m_profile.showsObjVersion)
            showobjversion();
    } else {
        st.objmissing = 1;
        warnMissing(st.sourceobjname);
    }
    // What the loaders patched is replaced by a fresh copy of the source.
    m_view.setLines(kInsertObjEdit, st.objmissing == 1 ? QStringList() : m_view.lines(kObjEdit));
}

// ---------------------------------------------------------------- body change

void TouchpadTool::bodylistboxClick(int index)
{
    TreeNode* clicked = st.seriesnode ? st.seriesnode->child(index) : nullptr;
    if (!clicked)
        return;
    ListControl* bodies = m_view.list(QStringLiteral("bodylistbox"));
    st.bodyindex = index;
    const TreeNode* available = clicked->child(1);
    TreeNode* clickedflag = clicked->firstChild();
    // A body that cannot carry the selection mark cannot be chosen either.
    if (keyValue(available) != kTrue || !clickedflag || !clickedflag->firstChild()) {
        st.bodyindex = st.selectedbodyindex;
        st.bodynode = st.selectedbodynode;
        bodies->setItemIndex(st.bodyindex);
        return;
    }
    if (st.bodyindex == st.selectedbodyindex && st.bodynode == st.selectedbodynode
        && st.seriesindex == st.selectedseriesindex && st.seriesnode == st.selectedseriesnode) {
        m_view.setActivePage(kCustomerSheet);
        return;
    }
    st.saveok = 1;
    const korvan::Prompter::Button answer = m_prompter.messageBox(korvan::Prompter::NoIcon,
        QStringLiteral("save *.cfg file when body is changed  "),
        QStringLiteral("old body cfg data must be saved in the *.cfg file,because body is changed,new body cfg will be "
                       "open\n Yes: the configuration is saved first; the new body opens once it is saved.\n"
                       " No: the new body opens; the old body's data is not saved.\n"),
        korvan::Prompter::Yes | korvan::Prompter::No);
    if (answer == korvan::Prompter::Yes)
        savefilecfgClick();
    if (st.saveok != 1) {
        st.bodyindex = st.selectedbodyindex;
        st.bodynode = st.selectedbodynode;
        bodies->setItemIndex(st.bodyindex);
        return;
    }
    st.bodynode = clicked;
    m_view.setActivePage(kCustomerSheet);
    if (TreeNode* container = seriesContainer(st.selecttree)) {
        for (int s = 0; s < container->childCount(); ++s) {
            TreeNode* series = container->child(s);
            for (int b = 0; b < series->childCount(); ++b) {
                TreeNode* flag = series->child(b)->firstChild();
                if (TreeNode* value = flag ? flag->firstChild() : nullptr)
                    value->setText(kFalse);
            }
        }
    }
    clickedflag->firstChild()->setText(kTrue);
    st.bodychanging = 1;
    opencfgfileClick();
    if (Control* panel = ctl(QStringLiteral("customerpanel")))
        panel->setCaption((st.seriesnode ? st.seriesnode->text() : QString()) + QStringLiteral("       ")
            + (st.bodynode ? st.bodynode->text() : QString()));
    st.selectedbodyindex = st.bodyindex;
    st.selectedbodynode = st.bodynode;
}

} // namespace padtuner
