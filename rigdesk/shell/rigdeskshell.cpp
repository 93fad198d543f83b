#include "rigdesk/shell/rigdeskshell.h"
#include "rigdesk/shell/chipselection.h"

#include "rigdesk/shell/programstarts.h"

#include "rigdesk/builders/maskbuilder.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/state/chipkeys.h"

#include "chip/maskoption/maskfile.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/touchpadfiles.h"
#include "shared/treekinds.h"

#include <QFileInfo>

namespace rigdesk {

using korvan::Prompter;
using korvan::TreeNode;

namespace {
// Without the message bus a recorded open IDE cannot be looked for.
const QString kIceRefusal = QStringLiteral(
    "The original ICE window must be closed now,then the ICE window for new body can be selected ");
// One IDE per installation folder: the running one has come forward.
const QString kIceBroughtForward = QStringLiteral(
    "The ICE window of this installation folder already runs (process %1): it is brought to the front.\n");
const QString kLeaveCaption = QStringLiteral("confirm for leaving ICE ");
// The question in the box itself too: a window manager that shows no
// caption would leave the box without one.
const QString kLeaveQuestion = QStringLiteral(
    "Do you want to leave Korvan ICE?\n Yes: the transfers running are stopped and the programmer ends.\n No: it goes "
    "on.\n");
const QString kNoConfirmCaption = QStringLiteral("no confirmation program");

[[nodiscard]] bool fileExists(const QString& windowsPath)
{
    return !windowsPath.isEmpty() && QFileInfo(korvan::localPath(windowsPath)).isFile();
}

} // namespace

RigdeskShell::RigdeskShell(ShellContext& context) : m_ctx(context), m_state(context.state) {}

bool RigdeskShell::refuseSecondStart(Prompter& prompter, korvan::FolderLock& claim)
{
    return korvan::refuseSecondStart(prompter, claim,
        {bus::kMainCaption, QStringLiteral("The programmer"), bus::kMainCaption, kProgrammerLockName});
}

bool RigdeskShell::loadStatus()
{
    return loadStatusTree(m_state);
}

bool RigdeskShell::saveStatus(bool withEndCopy)
{
    // The status file comes with the installation: only the tree read from
    // it and judged good is written.
    return saveStatusTree(m_state, withEndCopy);
}

RigdeskShell::Geometry RigdeskShell::formCreate()
{
    Geometry g;
    if (!loadStatus())
        return g;
    korvan::StatusFile& status = m_state.statustree;
    for (int key = korvan::StatusFile::IceOpen; key <= korvan::StatusFile::Reserve2; ++key)
        (void)status.setValue(key, QStringLiteral("0")); // a tree not read holds no key and is not written
    m_state.comporttext = status.value(korvan::StatusFile::ComPort);
    g.width = status.number(korvan::StatusFile::Width);
    g.top = status.number(korvan::StatusFile::Top);
    g.left = status.number(korvan::StatusFile::Left);
    (void)saveStatus(true); // a failed save is told
    return g;
}

void RigdeskShell::formShow()
{
    if (m_firstShowDone)
        return;
    RigdeskState& s = m_state;

    (void)loadTreeFile(s, s.microtree, paths::kOptions, korvan::treekinds::options); // a damaged file is told
    // A selection that a kill cut short between its two files is finished
    // first: the IDE started on this tree then watches a copy that agrees.
    (void)korvan::mendSelectionPair(s.prompter); // told in the prompter
    bool selectionLoaded = loadTreeFile(s, s.selecttree, paths::kSelection, korvan::treekinds::selection);
    if (selectionLoaded)
        s.updateselecttree.copyFrom(s.selecttree);
    // The option tree goes with the selection tree by position: a selection
    // tree cut short at a chip is told as itself, and neither used nor ever
    // written back; an option tree that does not go with it (cut short,
    // another installation's) is told, and neither shown nor written, and
    // nothing is built from it.
    const QString selectionLocal = korvan::localPath(paths::kSelection);
    if (const QString why = korvan::selectionTreeCutShort(s.selecttree, s.microtree, korvan::localPath(paths::kOptions));
        !why.isEmpty()) {
        korvan::prompts::fileNotRead(s.prompter, paths::kSelection, selectionLocal + QStringLiteral(": ") + why);
        s.selecttree.refuse(selectionLocal + QStringLiteral(": ") + why);
        selectionLoaded = false;
    } else if (const QString why = korvan::optionTreeDisagrees(s.microtree, s.selecttree, paths::kSelection);
               !why.isEmpty()) {
        korvan::prompts::fileNotRead(s.prompter, paths::kOptions, korvan::localPath(paths::kOptions) + QStringLiteral(": ") + why);
        s.microtree.refuse(korvan::localPath(paths::kOptions) + QStringLiteral(": ") + why);
    }

    findselectedchip();
    // The selected chip's keys read as numbers and its chip type, judged
    // before any is used: a chip whose keys cannot be taken is not taken
    // (the user selects another, or corrects the key).
    if (const QString fault = korvan::chipKeysFault(s.selectedchipnode, paths::kSelection); !fault.isEmpty()) {
        s.prompter.messageBox(Prompter::Warning, korvan::kKeyFaultCaption,
            fault + QStringLiteral(" no chip is selected.\n please correct the key or select a chip in Select IC.\n"),
            Prompter::Ok);
        s.chiptype.clear();
        s.selectedseriesindex = -1;
        s.selectedchipindex = -1;
        s.selectedchipnode = nullptr;
        s.selectedseriesnode = nullptr;
        s.selectedoptionseriesnode = nullptr;
        s.selectedoptionnode = nullptr;
    } else if (selectionLoaded && !s.selectedchipnode) {
        // A tree without a selected chip may be a fresh one: the user selects
        // a chip in Select IC. It is told once, with what is wrong with the
        // file.
        korvan::tellNoChip(s.prompter, s.selecttree, paths::kSelection, kSelectChipRemedy);
    }

    // The download window offers COM1 and COM2 only: another number leaves
    // its choice as it is.
    if (const auto port = s.statustree.comPort(); port && (*port == 1 || *port == 2))
        m_ctx.windows.setComPortIndex(*port - 1);

    if (TreeNode* chip = s.selectedchipnode) {
        if (auto v = intKey(chip, QStringLiteral("otplock")))
            s.otplockvalue = *v;
        if (auto v = intKey(chip, QStringLiteral("otpburn")))
            s.otpburnvalue = *v;
        if (auto v = korvan::readKey(chip, QStringLiteral("confirmid")))
            s.chiptype = *v;
        if (auto v = korvan::readKey(chip, QStringLiteral("touchprogramon")))
            s.touchprogramonvalue = *v;
    }
    applySelectedChipButtons();

    s.otplockflag = s.otplockvalue != 0 ? 1 : 0;
    // An option change that a kill cut short between the option tree and
    // the mask-option file is finished from the option tree, told once.
    mendMaskOption(s);
    m_ctx.windows.showOtpSettings(s.otplockvalue, s.otpburnvalue);
    m_ctx.windows.clearRomBuildLists(false);

    // What a save of an earlier run that was killed left behind, in the
    // folders the programmer writes to: the installation folder and the
    // selected chip's folders.
    QStringList folders = {korvan::korvanHome()};
    if (const TreeNode* chip = s.selectedchipnode)
        for (const char* key : {"filepath", "fileload", "emulatorpath", "confirmletterbody", "confirmletteroption"})
            if (const QString value = korvan::keyValue(chip, QLatin1String(key)); !value.trimmed().isEmpty())
                folders.append(korvan::localPath(korvan::folderPart(value)));
    korvan::removeSaveLeftovers(folders);

    m_firstShowDone = true;
    m_ctx.windows.selectWindowChanged();
}

void RigdeskShell::findselectedchip()
{
    RigdeskState& s = m_state;
    SelectWindowView& view = m_ctx.select;

    view.seriesItems.clear();
    if (TreeNode* root = s.microtree.first())
        for (int i = 0; i < root->childCount(); ++i)
            view.seriesItems.append(root->child(i)->text());

    const korvan::SelectedChip selected = korvan::findSelectedChip(s.selecttree, &s.microtree);
    // No chip, no chip type: none is made up for the per-chip tables.
    if (!selected.valid())
        s.chiptype.clear();
    s.selectedseriesindex = selected.group;
    s.selectedchipindex = selected.chip;
    s.selectedchipnode = selected.chipNode;
    s.selectedseriesnode = selected.valid() ? s.selecttree.first()->child(selected.group) : nullptr;

    view.bodyItems.clear();
    view.bodyRow = -1;
    s.selectedoptionseriesnode = nullptr;
    s.selectedoptionnode = nullptr;
    if (selected.valid()) {
        TreeNode* optionRoot = s.microtree.first();
        s.selectedoptionseriesnode = optionRoot ? optionRoot->child(selected.group) : nullptr;
        if (s.selectedoptionseriesnode) {
            for (int i = 0; i < s.selectedoptionseriesnode->childCount(); ++i)
                view.bodyItems.append(s.selectedoptionseriesnode->child(i)->text());
            s.selectedoptionnode = s.selectedoptionseriesnode->child(selected.chip);
        }
    }
}

void RigdeskShell::applySelectedChipButtons()
{
    SelectWindowView& view = m_ctx.select;
    const int t = m_state.chipTypeValue();
    // The menus and the ID writer's button follow the chip found here as
    // they follow a chip the user selects; the step keys of the touch-pad
    // path are the start-up's own.
    if (m_state.selectedchipnode)
        followselectedchip(m_ctx);
    if (t == 40 || m_state.touchprogramonvalue == QLatin1String("true")) {
        view.step1Visible = true;
        view.step2Visible = t != 49;
        view.step2Enabled = false;
        view.maskKeysVisible = false;
    } else {
        view.step1Visible = false;
        view.step2Visible = false;
        view.maskKeysVisible = !m_state.idWriterChip();
    }
}

void RigdeskShell::formClose(int width, int top, int left)
{
    korvan::StatusFile& status = m_state.statustree;
    if (status.tree().isEmpty())
        return;
    (void)status.setValue(korvan::StatusFile::Width, QString::number(width)); // a tree not read holds no key and is not written
    (void)status.setValue(korvan::StatusFile::Top, QString::number(top)); // a tree not read holds no key and is not written
    (void)status.setValue(korvan::StatusFile::Left, QString::number(left)); // a tree not read holds no key and is not written
    (void)saveStatus(false); // a failed save is told
}

bool RigdeskShell::formCloseQuery()
{
    const Prompter::Button answer = m_state.prompter.messageBox(
        Prompter::Question, kLeaveCaption, kLeaveQuestion, Prompter::Yes | Prompter::No);
    if (answer != Prompter::Yes)
        return false;
    // Threads are never stopped from outside: every running transfer is
    // asked to stop and ends at its next test of its stop request.
    m_state.requestStopAll();
    return true;
}

void RigdeskShell::subselecticClick()
{
    SelectWindowView& view = m_ctx.select;
    view.page = SelectWindowView::IcItemPage;
    if (!m_selectIcShown) {
        m_selectIcShown = true;
        view.seriesRow = m_state.selectedseriesindex;
        view.bodyRow = m_state.selectedchipindex;
        view.caption = QStringLiteral("Korvan IC Select ") + m_state.selectedChipName();
    }
    m_ctx.windows.selectWindowChanged();
}

QString RigdeskShell::mainiceClick()
{
    // Without the status file the open ICE window cannot be recorded.
    if (!loadStatus())
        return QString();
    korvan::StatusFile& status = m_state.statustree;
    const bool recordedOpen = status.value(korvan::StatusFile::IceOpen) != QLatin1String("0");
    // The key alone cannot be trusted: an IDE that was killed or lost its
    // power leaves it at "1" for ever, and a restart of the programmer sets
    // it to "0" under an IDE that still runs. An IDE of this installation
    // folder runs while its process lives: the one started here, from its
    // start on (it may take long to show), or one the message bus knows.
    const QString ide = korvan::MessageBus::ideCaption();
    const bool busUsable = !korvan::MessageBus::busFolder().isEmpty();
    if (const qint64 running = m_state.programs.running(ide)) {
        // One IDE per board: the running one comes forward, or the user is
        // told that it does not answer.
        if (bringForward(m_state, ide, QStringLiteral("The ICE window"), running) && recordedOpen)
            m_state.prompter.showMessage(kIceBroughtForward.arg(running));
        if (!recordedOpen) {
            (void)status.setValue(korvan::StatusFile::IceOpen, QStringLiteral("1")); // a tree not read holds no key and is not written
            (void)saveStatus(false); // a failed save is told
        }
        return QString();
    }
    // None runs: a "1" left behind by an IDE that ended without its close is
    // stale, and a new IDE is started below. Without the bus an IDE that
    // another programmer started cannot be seen, and the key holds.
    if (!busUsable && recordedOpen) {
        m_state.prompter.showMessage(kIceRefusal);
        return QString();
    }
    if (korvan::Launcher::resolveProgram(paths::kEmudesk).isEmpty()) {
        korvan::prompts::fileNotFound(m_state.prompter, paths::kEmudesk);
        return QString();
    }
    // An IDE closes as soon as the copy of the selection it watches no
    // longer selects its chip: a pair left apart is mended (and told)
    // before one starts, and a pair that cannot be mended starts none.
    if (korvan::mendSelectionPair(m_state.prompter) == korvan::SelectionPair::NotMended)
        return QString();
    // Key 0 is only set once the IDE runs: a failed start must not lock the
    // ICE command until the next start of the programmer.
    if (!startProgram(m_state, ide, paths::kEmudesk))
        return QString();
    (void)status.setValue(korvan::StatusFile::IceOpen, QStringLiteral("1")); // a tree not read holds no key and is not written
    (void)saveStatus(false); // a failed save is told
    // Its window is awaited only where it can be seen coming.
    return busUsable ? ide : QString();
}

QString RigdeskShell::subconfirmselectionClick()
{
    TreeNode* chip = m_state.selectedchipnode;
    if (!chip)
        return QString();
    if (auto v = korvan::readKey(chip, QStringLiteral("confirmid")))
        m_state.chiptype = *v;
    const QString emulatorpath = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    const QString confirmexe = korvan::keyValue(chip, QStringLiteral("confirmexe"));
    // A chip without a confirmation sheet names no program: a name built
    // from the empty key would be the chip folder's ".exe".
    if (confirmexe.trimmed().isEmpty()) {
        m_state.prompter.messageBox(Prompter::Warning, kNoConfirmCaption,
            QStringLiteral("The chip %1 has no confirmation program (its key confirmexe is empty).").arg(chip->text()),
            Prompter::Ok);
        return QString();
    }
    if (const qint64 running = m_state.programs.running(confirmexe)) {
        (void)bringForward(m_state, confirmexe, confirmexe, running); // one that does not answer is told
        return QString();
    }
    const QString program = emulatorpath + QStringLiteral("//") + confirmexe + QStringLiteral(".exe");
    QString refused;
    if (korvan::Launcher::resolveProgram(program, &refused).isEmpty()) {
        if (refused.isEmpty())
            korvan::prompts::fileNotFound(m_state.prompter, program);
        else
            tellNotStarted(m_state, refused);
        return QString();
    }
    // The sheet program's window carries the chip's confirmexe value.
    return startProgram(m_state, confirmexe, program) ? confirmexe : QString();
}

void RigdeskShell::mainsimClick()
{
    TreeNode* chip = m_state.selectedchipnode;
    if (!chip)
        return;
    const QString program = korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QStringLiteral("\\")
        + korvan::keyValue(chip, QStringLiteral("emulatorexe"));
    // A program outside the suite: nothing is awaited of it.
    QString error;
    if (!m_state.launcher.start(program, {}, QString(), &error, nullptr))
        tellNotStarted(m_state, error);
}

bool RigdeskShell::isTouchPadSelectMessage(quint32 message, qint64 lParam)
{
    return message == bus::kTouchPadSelectMessage && lParam == bus::kTouchPadSelectLParam;
}

QString RigdeskShell::touchPadDefaultConfiguration(int chipType)
{
    switch (chipType) {
    case 40:
        return QStringLiteral("c:\\Program Files\\Korvan ICE\\default.cfg");
    case 42:
        return QStringLiteral("C:\\Program Files\\KORVAN ICE\\defaultk04.cfg");
    case 49:
        return QStringLiteral("C:\\Program Files\\KORVAN ICE\\defaultk04embedded.cfg");
    case 53:
        return QStringLiteral("C:\\Program Files\\KORVAN ICE\\defaultk04spi.cfg");
    case 54:
        return QStringLiteral("C:\\Program Files\\KORVAN ICE\\defaultk04iic.cfg");
    default:
        return QString();
    }
}

bool RigdeskShell::readDefaultConfiguration(const QString& windowsPath)
{
    // Judged as the touch-pad tool judges it: a damaged one is told, naming
    // it and what is wrong, and nothing is taken from it.
    QString error;
    if (windowsPath.isEmpty() || !m_state.defaulttree.load(korvan::localPath(windowsPath),
                                     korvan::treekinds::touchpadConfiguration, &error)) {
        korvan::prompts::fileNotRead(m_state.prompter, windowsPath, error);
        return false;
    }
    // The record node is the second top child; its first two children hold
    // the last saved configuration and the function number (a tree of the
    // kind holds them).
    TreeNode* record = m_state.defaulttree.first()->child(1);
    TreeNode* cfg = record->child(0);
    TreeNode* function = record->child(1);
    m_state.touchpadcfgpath = cfg->firstChild()->text();
    m_state.touchpadcfgkey = cfg->text();
    m_state.touchpadfunctionnumber = function->firstChild()->text();
    return true;
}

void RigdeskShell::ontouchpadselect()
{
    ++m_state.pkvicetag;
    m_state.touchpadmessagecount = m_state.pkvicetag;
    const int t = m_state.chipTypeValue();
    const QString file = touchPadDefaultConfiguration(t);
    if (t != 40 && m_state.touchprogramonvalue != QLatin1String("true"))
        return;
    if (!readDefaultConfiguration(file))
        return;
    if (loadtouchpadbody())
        storeselectchecksum();
}

void RigdeskShell::Button1Click()
{
    m_state.touchpadmessagecount = m_state.pkvicetag;
    if (m_state.chipTypeValue() != 40)
        return;
    if (!readDefaultConfiguration(touchPadDefaultConfiguration(40)))
        return;
    if (loadtouchpadbody())
        storeselectchecksum();
}

std::optional<QString> RigdeskShell::functionChecksumGroup() const
{
    bool ok = false;
    const int n = m_state.touchpadfunctionnumber.trimmed().toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    const qsizetype start = qsizetype(n - 1) * 5;
    if (start + 4 > m_state.chipchecksumtext.size())
        return std::nullopt;
    return m_state.chipchecksumtext.mid(start, 4);
}

bool RigdeskShell::loadtouchpadbody()
{
    RigdeskState& s = m_state;
    RigdeskWindows& windows = m_ctx.windows;
    // The transform object the touch-pad tool saved beside the
    // configuration, and the option file made beside it.
    s.touchpadobjpath = korvan::touchpadCompanionPath(s.touchpadcfgpath, QStringLiteral(".obj"));
    const QString optionpath = korvan::touchpadCompanionPath(s.touchpadcfgpath, QStringLiteral(".opt"));

    // The configuration's place comes from the tool's default configuration,
    // a data file: the option file made beside it is written only inside
    // the installation folder or the chip's project folder. A place outside
    // is not taken into the chip's keys either: the mask build writes beside
    // "confirmletterbody", which this load would set to that place.
    reloadselectedfilekeys(s);
    QString optiontarget;
    QString optionwhy;
    const bool optionfile = confirmationTarget(optionpath, optiontarget, optionwhy);
    if (optionfile) {
        const QString refused =
            korvan::dataPathRefusal(touchpadDataPath(s.selectedchipnode, s.touchpadcfgkey, optiontarget));
        if (!refused.isEmpty()) {
            windows.setDownloadCaption(s.downloadcaption + QStringLiteral("body4 file not loaded"));
            s.prompter.messageBox(Prompter::Warning, QStringLiteral("option file"),
                refused + QStringLiteral(" (the key of ") + korvan::shownPath(touchPadDefaultConfiguration(s.chipTypeValue()))
                    + QStringLiteral(").\n the touch-pad body is not loaded.\n please save the configuration in the "
                                     "installation folder or the project folder.\n"),
                Prompter::Ok);
            return false;
        }
    }

    QStringList body;
    if (!fileExists(s.touchpadobjpath) || !korvan::readTextLines(korvan::localPath(s.touchpadobjpath), body)) {
        windows.setDownloadCaption(s.downloadcaption + QStringLiteral("body4 file not found"));
        s.prompter.messageBox(Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
            korvan::shownPath(s.touchpadobjpath) + QStringLiteral("\n body4 file not found.\n please confirm.\n"), Prompter::Ok);
        return false;
    }
    // The object is taken as every body is: one that is not whole is
    // refused, told, and leaves the window without a body.
    if (windows.putbody(s.touchpadobjpath, body, true) == BodyTake::Refused) {
        windows.setDownloadCaption(s.downloadcaption + QStringLiteral("body4 file not loaded"));
        return false;
    }
    windows.setDownloadCaption(s.downloadcaption + korvan::shownPath(s.touchpadobjpath));

    int sum = 0;
    for (int i = 1; i < body.size(); ++i)
        for (int word = 0; word < 8; ++word)
            sum = (sum + korvan::hextoword(body.at(i).mid(7 + word * 6, 4))) % 65536;
    const QString checksum = korvan::inttohex4(sum);

    TreeNode* chip = s.selectedchipnode;
    const QString mask = korvan::keyValue(chip, QStringLiteral("mask"));
    const QString emulatorpath = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    const QString optioncad = korvan::keyValue(chip, QStringLiteral("optioncad"));
    if (auto v = korvan::readKey(chip, QStringLiteral("checksum")))
        s.chipchecksumtext = *v;
    if (auto v = korvan::readKey(chip, QStringLiteral("idmask")))
        s.idmasktext = *v;
    (void)setExistingKey(chip, QStringLiteral("body4load"), s.touchpadobjpath); // a key the chip lacks is not made up
    (void)setExistingKey(chip, QStringLiteral("confirmletterbody"), s.touchpadobjpath); // a key the chip lacks is not made up
    (void)setExistingKey(chip, QStringLiteral("confirmletteroption"), optionpath); // a key the chip lacks is not made up
    (void)saveSelectionTree(s, // a failed save is told
        QStringLiteral("The touch-pad tool's files are loaded, but the chip's keys do not name them."));

    // The option file goes over the configuration's option file as the mask
    // build copies it over "confirmletteroption": only an option file,
    // inside the installation folder or the chip's project folders, never
    // through a link.
    const QString optionCad = emulatorpath + QStringLiteral("\\") + optioncad;
    if (!fileExists(optionCad)) {
        korvan::prompts::fileNotFound(s.prompter, optionCad);
    } else {
        QString error;
        if (!optionfile)
            reportConfirmationRefused(s.prompter, optiontarget, optionwhy);
        else if (!korvan::copyFileOverwrite(korvan::localPath(optionCad),
                     touchpadDataPath(chip, s.touchpadcfgkey, optiontarget), &error))
            korvan::prompts::saveFailed(s.prompter, error);
    }

    // The mask option file lies in the chip's folder of the installation,
    // as for the mask build: it is written only there.
    const QString maskpath = emulatorpath + QStringLiteral("\\") + mask;
    s.maskfileedit.clear();
    rigdesk::MaskFileRead maskRead;
    if (fileExists(maskpath))
        maskRead = rigdesk::readMaskOptionFile(korvan::localPath(maskpath), s.maskfileedit);
    const bool maskLoaded = fileExists(maskpath) && maskRead.ok();
    if (!maskLoaded) {
        s.maskfileedit.clear();
        // One that is there but no mask-option file is told as what it is.
        if (maskRead.outcome == rigdesk::MaskFileRead::Refused)
            rigdesk::tellMaskFileRefused(s.prompter, maskpath, maskRead);
        else
            s.prompter.messageBox(Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
                korvan::shownPath(maskpath) + QStringLiteral("\n file not found.\n please confirm.\n otherwise no mask option\n"),
                Prompter::Ok);
    }
    // Only a mask option file that was read is patched and written back:
    // writing the empty text would replace the chip's file.
    // The bytes go into the record, which is written again with the
    // checksum of its new bytes; a line 1 without room for them is no mask
    // option file of a touch-pad chip and is left as it is.
    // (A file the write would refuse, a link or a place outside, is told as
    // the write tells it, before what it holds is judged.)
    if (maskLoaded && s.maskfileedit.size() > 1) {
        const korvan::DataPath target = installDataPath(QStringLiteral("emulatorpath"), maskpath);
        QString refused = korvan::linkRefusal(korvan::localDataPath(target));
        if (refused.isEmpty())
            refused = korvan::dataPathRefusal(target);
        QString line = s.maskfileedit.at(1);
        QString why;
        bool patched = refused.isEmpty()
            && korvan::patchHexRecord(line, 37, checksum.mid(2, 2) + checksum.mid(0, 2), &why);
        if (const std::optional<QString> group = functionChecksumGroup(); patched && group)
            patched = korvan::patchHexRecord(line, 31, group->mid(2, 2), &why);
        QString error;
        if (!refused.isEmpty()) {
            korvan::prompts::saveFailed(s.prompter, refused);
        } else if (!patched) {
            s.prompter.messageBox(Prompter::Warning, QStringLiteral("mask option file"),
                korvan::shownPath(maskpath) + QStringLiteral("\n line 2 takes no touch-pad checksum: ") + why
                    + QStringLiteral(".\n the file is left unchanged.\n"),
                Prompter::Ok);
        } else {
            // The file goes out record by record, each with the checksum of
            // its bytes (one an earlier patch left wrong is mended).
            s.maskfileedit[1] = line;
            for (QString& record : s.maskfileedit)
                if (const std::optional<korvan::HexRecord> r = korvan::HexRecord::read(record, korvan::HexSum::Recomputed))
                    record = r->text();
            if (!korvan::writeTextLines(target, s.maskfileedit, &error))
                korvan::prompts::saveFailed(s.prompter, error);
        }
    }

    QStringList shown;
    if (fileExists(maskpath) && rigdesk::readMaskOptionFile(korvan::localPath(maskpath), shown).ok()) {
        windows.showMaskWrite(shown);
    } else if (maskRead.outcome != rigdesk::MaskFileRead::Refused) {
        s.prompter.messageBox(Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
            korvan::shownPath(maskpath) + QStringLiteral("\n mask file not found.\n please confirm.\n"), Prompter::Ok);
    }
    return true;
}

void RigdeskShell::storeselectchecksum()
{
    RigdeskState& s = m_state;
    const std::optional<QString> group = functionChecksumGroup();
    if (!group) {
        // A function number outside the chip's checksum list would pick
        // letters that are not a checksum; nothing is recorded.
        s.prompter.messageBox(Prompter::Warning, QStringLiteral("touch pad function number"),
            QStringLiteral("touch pad function number ") + s.touchpadfunctionnumber
                + QStringLiteral("\n has no checksum in the chip's checksum list ") + s.chipchecksumtext
                + QStringLiteral("\n please confirm.\n"),
            Prompter::Ok);
        return;
    }
    // The mask id record carries the checksum's first byte, and the
    // checksum of its own bytes.
    QString idmask = s.idmasktext;
    QString why;
    if (korvan::patchHexRecord(idmask, 31, group->left(2), &why))
        s.idmasktext = idmask;
    else
        s.prompter.messageBox(Prompter::Warning, QStringLiteral("touch pad function number"),
            QStringLiteral("the chip's idmask ") + s.idmasktext + QStringLiteral("\n takes no checksum byte: ") + why
                + QStringLiteral(".\n it is left unchanged.\n"),
            Prompter::Ok);
    korvan::writeKey(s.selectedchipnode, QStringLiteral("selectchecksum"), *group);
    korvan::writeKey(s.selectedchipnode, QStringLiteral("function number"), s.touchpadfunctionnumber);
    korvan::writeKey(s.selectedchipnode, QStringLiteral("idmask"), s.idmasktext);
    (void)saveSelectionTree(s, // a failed save is told
        QStringLiteral("The chip's keys do not record the touch-pad function number."));
    s.maskidedit = QStringList{s.idmasktext};
}

RigdeskShell::HelpFile RigdeskShell::helpFile(const QString& name)
{
    HelpFile help;
    const QString path = paths::kManualFolder + name;
    QByteArray bytes;
    if (!fileExists(path) || !korvan::readFileBytes(korvan::localPath(path), bytes)) {
        m_state.prompter.messageBox(Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
            korvan::shownPath(path) + QStringLiteral("\n loaded file not found.\n please confirm.\n"), Prompter::Ok);
        return help;
    }
    help.loaded = true;
    help.caption = QStringLiteral("HELP ") + korvan::shownPath(path);
    if (bytes.trimmed().startsWith("{\\rtf"))
        help.text = rtfToPlainText(bytes);
    else
        help.text = korvan::splitLines(bytes).join(QLatin1Char('\n'));
    return help;
}

QString rtfToPlainText(const QByteArray& rtf)
{
    QString out;
    // Per group: whether its text is skipped (font and colour tables,
    // style sheets, pictures and "\*" destinations).
    std::vector<bool> skip{false};
    int i = 0;
    const int n = rtf.size();
    int pendingSkipChars = 0;  // the fallback characters after \uN
    while (i < n) {
        const char c = rtf.at(i);
        if (c == '{') {
            skip.push_back(skip.back());
            ++i;
        } else if (c == '}') {
            if (skip.size() > 1)
                skip.pop_back();
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char d = rtf.at(i);
            if (d == '\\' || d == '{' || d == '}') {
                if (!skip.back())
                    out += QLatin1Char(d);
                ++i;
            } else if (d == '\'') {
                const QByteArray hex = rtf.mid(i + 1, 2);
                bool ok = false;
                const int value = hex.toInt(&ok, 16);
                if (ok && !skip.back()) {
                    if (pendingSkipChars > 0)
                        --pendingSkipChars;
                    else
                        out += QChar(char16_t(value));
                }
                i += 3;
            } else if (d == '*') {
                skip.back() = true;
                ++i;
            } else if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                int start = i;
                while (i < n && ((rtf.at(i) >= 'a' && rtf.at(i) <= 'z') || (rtf.at(i) >= 'A' && rtf.at(i) <= 'Z')))
                    ++i;
                const QByteArray word = rtf.mid(start, i - start);
                int numberStart = i;
                if (i < n && (rtf.at(i) == '-' || (rtf.at(i) >= '0' && rtf.at(i) <= '9')))
                    ++i;
                while (i < n && rtf.at(i) >= '0' && rtf.at(i) <= '9')
                    ++i;
                const QByteArray number = rtf.mid(numberStart, i - numberStart);
                if (i < n && rtf.at(i) == ' ')
                    ++i;
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info"
                    || word == "pict" || word == "header" || word == "footer") {
                    skip.back() = true;
                } else if (!skip.back()) {
                    if (word == "par" || word == "line")
                        out += QLatin1Char('\n');
                    else if (word == "tab")
                        out += QLatin1Char('\t');
                    else if (word == "u" && !number.isEmpty()) {
                        int code = number.toInt();
                        if (code < 0)
                            code += 65536;
                        out += QChar(char16_t(code));
                        pendingSkipChars = 1;
                    }
                }
            } else {
                ++i;  // a control symbol such as "\~" or "\-"
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            if (!skip.back()) {
                if (pendingSkipChars > 0)
                    --pendingSkipChars;
                else
                    out += QLatin1Char(c);
            }
            ++i;
        }
    }
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace rigdesk
