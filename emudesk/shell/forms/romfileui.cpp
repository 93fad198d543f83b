#include "emudesk/shell/forms/romfileui.h"

#include "emudesk/assembler/forms/assemblercontext.h"
#include "emudesk/icelink/forms/objtransferview.h"
#include "emudesk/state/chipkeys.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/runcontrolui.h"
#include "emudesk/shell/sourceedit.h"
#include "chip/romtext/chipkinds.h"
#include "chip/romtext/objectlines.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/treekinds.h"
#include "shared/usertext.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/windowfit.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

namespace emudesk {

namespace {

void setListLines(QListWidget* list, const QStringList& lines)
{
    list->clear();
    list->addItems(lines);
}

// A file the chip's keys name, read as the ROM conversions read their
// files: false when it is missing (the not-found box under missingCaption,
// also for the empty path) or refused (told naming the file and the line);
// one box either way.
[[nodiscard]] bool readExisting(korvan::Prompter& p, const QString& windowsPath, korvan::UserTextKind kind,
    const QString& missingCaption, QStringList& lines)
{
    korvan::UserTextRead r;
    r.outcome = korvan::UserTextRead::Missing;
    if (!windowsPath.isEmpty())
        r = korvan::readUserText(korvan::localPath(windowsPath), kind, lines);
    if (r.outcome == korvan::UserTextRead::Refused)
        p.messageBox(korvan::Prompter::Warning, QStringLiteral("file not read"),
            korvan::shownPath(windowsPath) + QLatin1Char('\n') + r.error + QStringLiteral("\nThe file is not loaded."),
            korvan::Prompter::Ok);
    else if (r.outcome == korvan::UserTextRead::Missing)
        p.messageBox(korvan::Prompter::Warning, missingCaption, korvan::prompts::fileNotFoundText(windowsPath),
            korvan::Prompter::Ok);
    return r.ok();
}

// An object file the chip's keys name, read whole by the suite's one
// object reader: false when it is missing (the not-found box) or not whole
// (told naming the file and the line); one box either way.
[[nodiscard]] bool readObject(korvan::Prompter& p, const QString& windowsPath, bool eightBit, QStringList& lines)
{
    const rigdesk::ObjectFile read = windowsPath.isEmpty()
        ? rigdesk::ObjectFile{rigdesk::ObjectFile::Missing, {}, {}}
        : rigdesk::readObjectFile(korvan::localPath(windowsPath), eightBit, windowsPath);
    if (read.outcome == rigdesk::ObjectFile::Refused)
        p.messageBox(korvan::Prompter::Warning, QStringLiteral("file not read"),
            read.fault + QStringLiteral("\nThe file is not loaded."), korvan::Prompter::Ok);
    else if (read.outcome == rigdesk::ObjectFile::Missing)
        p.messageBox(korvan::Prompter::Warning, romtexts::customerObjectCaption,
            korvan::prompts::fileNotFoundText(windowsPath), korvan::Prompter::Ok);
    if (!read.ok())
        return false;
    lines = read.lines;
    return true;
}

} // namespace

RomFileUi::RomFileUi(Emudesk& desk) : QObject(nullptr), m_desk(desk) {}

RomFileUi::~RomFileUi()
{
    if (m_thread)
        m_thread->wait();
    if (m_version)
        m_version->Button1Click();
}

void RomFileUi::attach()
{
    if (QAction* item = m_desk.pmainwin->item(QStringLiteral("menuobjandrom")))
        korvan::commands::onRun(item, this, &RomFileUi::menuobjandromClick);
    if (auto* generate = m_desk.pobjandrom->findChild<QAction*>(QStringLiteral("menugenerate8bit")))
        korvan::commands::onRun(generate, this, &RomFileUi::menugenerate8bitClick);
    // The build the 4-bit back end starts after an error-free assembly.
    m_desk.state.hooks.startobjandrombuild = [this] { startbuild(true); };
    if (m_desk.state.runcontrol) {
        m_version = std::make_unique<VersionRead>(*m_desk.state.runcontrol);
        korvan::commands::onRun(m_desk.pversionup->subuploadiceordownloadversion(), this, 
            &RomFileUi::subuploadiceordownloadversionClick);
        korvan::commands::onRun(korvan::commands::addButtonCommand(m_desk.pversionup->Button1()), this, 
            [this] { m_version->Button1Click(); });
    }
}

void RomFileUi::subuploadiceordownloadversionClick()
{
    if (!m_version)
        return;
    const ChipFacts facts = m_desk.runcontrolui->prepareCommand();
    switch (m_version->subuploadiceordownloadversionClick({facts.chiptype})) {
    case VersionRead::Start::LcdReading:
        m_desk.prompter.messageDialog(korvan::Prompter::NoIcon, versiontexts::lcdBusy, korvan::Prompter::Ok);
        break;
    case VersionRead::Start::WrongMode:
    case VersionRead::Start::Busy:
        m_desk.prompter.messageDialog(korvan::Prompter::NoIcon, m_version->refusal(), korvan::Prompter::Ok);
        break;
    default:
        break;
    }
}

void RomFileUi::menuobjandromClick()
{
    EmudeskState& s = m_desk.state;
    Tpobjandrom* rom = m_desk.pobjandrom;
    if (s.objandromfirstuse == 0) {
        m_desk.perrorice->errorreadedit()->clear();
        controls::clear(m_desk.pversionup, QStringLiteral("iceversionupread"));
        controls::clear(m_desk.pversionup, QStringLiteral("iceversionupreadeditbox"));
        controls::setLines(m_desk.pversionup, QStringLiteral("iceversionwrite"),
            {QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF"), QStringLiteral(":00000001FF")});
        // Its show's work, off the screen: a window mapped for a moment takes
        // the keyboard under a window manager.
        korvan::showThenHideOffScreen(m_desk.pwatch);
        for (const char* name : {"romtexteditbox", "maskchecksumbox", "addmaskchecksumbox"})
            controls::clear(m_desk.pwatchcadx, QLatin1String(name));
        s.objandromfirstuse = 1;
    }
    m_desk.showAndRestore(rom);
    (void)takefixedtexts(false); // a file not read leaves its list as it was, told
}

bool RomFileUi::takefixedtexts(bool forbuild)
{
    EmudeskState& s = m_desk.state;
    Tpobjandrom* rom = m_desk.pobjandrom;
    const int t = s.chiptype;
    const bool touch = s.touchprogramontext == QLatin1String("true");
    if (!korvan::downloadedByProgrammer(t, s.touchprogramontext))
        return true;
    const QString optionPath = korvan::customerOptionFile(t);
    QStringList option;
    if (readExisting(m_desk.prompter, optionPath, korvan::UserTextKind::OptionFile, romtexts::customerOptionCaption,
            option)) {
        m_desk.pwatchcadx->tempedit()->setPlainText(option.join(QLatin1Char('\n')));
        setListLines(rom->cadmapeditbox(), option.mid(0, option.size() - 1));
    } else if (forbuild) {
        return false;
    }
    controls::setEnabled(rom, QStringLiteral("menuoptionfile"), false);
    if (korvan::touchPadOptionChip(t, s.touchprogramontext)) {
        controls::setEnabled(rom, QStringLiteral("menufileitem"), false);
        controls::setEnabled(rom, QStringLiteral("menucodefile"), false);
        const QString objectPath = korvan::keyValue(s.selectedchipnode, QStringLiteral("confirmletterbody"));
        QStringList object;
        if (readObject(m_desk.prompter, objectPath, s.startupkeys.bodytype == 1, object)) {
            setListLines(rom->cadsourceeditbox(), object);
            if (auto* title = rom->findChild<QLabel*>(QStringLiteral("Panel3")))
                title->setText(korvan::shownPath(objectPath));
        } else if (forbuild) {
            return false;
        }
    }
    if (t == 40 || touch) {
        QStringList lines = objview::itemsOf(rom->cadmapeditbox());
        touchpreview(lines, t, korvan::keyValue(s.selectedchipnode, QStringLiteral("function number")),
            korvan::keyValue(s.selectedchipnode, QStringLiteral("selectchecksum")));
        setListLines(rom->cadmapeditbox(), lines);
    }
    return true;
}

void RomFileUi::menugenerate8bitClick()
{
    if (m_building)
        return;
    // The maker's texts as they are now, never as the window took them.
    if (!takefixedtexts(true))
        return;
    if (m_desk.pwatchcadx->tempedit()->toPlainText().isEmpty()) {
        m_desk.prompter.messageDialog(korvan::Prompter::NoIcon, romtexts::noOption, korvan::Prompter::Ok);
        return;
    }
    if (m_desk.pobjandrom->cadsourceeditbox()->count() == 0) {
        m_desk.prompter.messageDialog(korvan::Prompter::NoIcon, romtexts::noObject, korvan::Prompter::Ok);
        return;
    }
    startbuild(false, true);
}

void RomFileUi::startbuild(bool autosave, bool fixedtaken)
{
    if (m_building)
        return;
    EmudeskState& s = m_desk.state;
    // The build after an assembly takes the maker's texts as they are now
    // too; without them nothing is built, and the commands it would hold
    // come back at once.
    if (!fixedtaken && !takefixedtexts(true)) {
        releasecommands();
        return;
    }
    m_building = true;
    controls::setEnabled(m_desk.pobjandrom, QStringLiteral("menugenerate8bit"), false);

    // The chip's options as the programmer last saved them (from which it
    // built the mask-option bytes): the option text must choose the same.
    // An option tree that cannot be read now, or that does not go with the
    // selection tree, builds nothing (the build says why). Its clock keys and
    // OTP lock likewise: the bytes come from the files the programmer's
    // mask-option file was built from, never from the IDE's copy.
    takeSelectionFileChanges(s);
    korvan::Tree options;
    const QString optionPath = korvan::installPath(QStringLiteral("opticselect.dat"));
    if (options.load(optionPath, korvan::treekinds::options, nullptr))
        if (const QString why = korvan::optionTreeDisagrees(options, s.selecttree, selectTreePath()); !why.isEmpty())
            options.refuse(optionPath + QStringLiteral(": ") + why);
    const rigdesk::ChipOptions chipOptions(options, korvan::chipAt(options, s.selectedgroupindex, s.selectedchipindex));
    RomTextJob job = romtextjob(s.selectedchipnode, chipOptions, s.chiptype, s.touchprogramontext);
    job.input.tempedit = korvan::splitLines(m_desk.pwatchcadx->tempedit()->toPlainText().toLatin1());
    job.input.cadsourceeditbox = objview::itemsOf(m_desk.pobjandrom->cadsourceeditbox());
    job.versionline = controls::lines(m_desk.pversionup, QStringLiteral("iceversionupread")).value(0);
    job.sourcepath = s.asmfilepath.isEmpty() ? s.programfilepath : s.asmfilepath;
    job.autosaverom = autosave;
    // Touch-pad chips read the target's data memory first (its board must
    // be on); the read runs in the build's thread.
    const int chiptype = s.chiptype;
    RunControl* rc = s.runcontrol.get();
    const bool touchread =
        rc && korvan::touchPadOptionChip(chiptype, s.touchprogramontext);
    // A touch-pad chip's build reads the board: the version read, which
    // would use the same line, waits for the build's end.
    m_versionheld = touchread;
    if (touchread)
        controls::setEnabled(m_desk.pversionup, QStringLiteral("subuploadiceordownloadversion"), false);
    if (chiptype == 24)
        m_desk.prompter.messageDialog(korvan::Prompter::NoIcon, romtexts::bigFile, korvan::Prompter::Ok);

    auto result = std::make_shared<rigdesk::RomBuildResult>();
    QThread* thread = QThread::create([job, result, rc, touchread, chiptype] {
        if (touchread) {
            IceContext ctx = rc->context();
            (void)touchmemoryread(ctx, chiptype, rc->shutdownflag()); // the read tells its own failure; the build goes on
        }
        *result = buildromtext(job);
    });
    m_thread = thread;
    connect(thread, &QThread::finished, this, [this, thread, job, result] {
        thread->deleteLater();
        endbuild(job, *result);
    }, Qt::QueuedConnection);
    thread->start(QThread::TimeCriticalPriority);
}

void RomFileUi::endbuild(const RomTextJob& job, const rigdesk::RomBuildResult& r)
{
    if (job.missingMask)
        m_desk.perrorice->showiceerror(korvan::prompts::fileNotFoundText(job.maskShown));
    for (const rigdesk::RomBuildNotice& notice : r.notices)
        m_desk.prompter.messageBox(korvan::Prompter::Warning, notice.caption, notice.text, korvan::Prompter::Ok);
    controls::setLines(m_desk.pwatchcadx, QStringLiteral("romtexteditbox"), r.romtexteditbox);
    controls::setLines(m_desk.pwatchcadx, QStringLiteral("maskchecksumbox"), r.maskchecksumbox);
    controls::setLines(m_desk.pwatchcadx, QStringLiteral("addmaskchecksumbox"), r.addmaskchecksumbox);
    if (r.ok()) {
        setListLines(m_desk.pobjandrom->cadmapeditbox(), r.rom);
        save(job);
    } else {
        // Input the fixed positions of the ROM text cannot be read from:
        // nothing is built or saved, the reason goes to the error window.
        m_desk.perrorice->showiceerror(r.error);
    }
    releasecommands();
}

void RomFileUi::releasecommands()
{
    controls::setEnabled(m_desk.pmainwin, {"assemblermenu", "objdownloadbutton", "tbtnassembleranddownload"}, true);
    controls::setEnabled(m_desk.pobjdownloadform, QStringLiteral("menuobjdownload"), true);
    controls::setEnabled(m_desk.pobjandrom, QStringLiteral("menugenerate8bit"), true);
    if (m_versionheld)
        controls::setEnabled(m_desk.pversionup, QStringLiteral("subuploadiceordownloadversion"), true);
    m_versionheld = false;
    m_desk.state.romafterassembly = 0;
    m_building = false;
}

void RomFileUi::save(const RomTextJob& job)
{
    EmudeskState& s = m_desk.state;
    m_desk.pobjandrom->romsavedialogFileName = job.romname;
    const QStringList rom = objview::itemsOf(m_desk.pobjandrom->cadmapeditbox());
    QString name;
    QString error;
    bool saved = false;
    if (job.input.bodytype != 1 && job.autosaverom) {
        // Beside the program, named after it: written whole, then put in
        // place of the old file, never through a link there.
        name = autoromname(job.sourcepath);
        saved = korvan::writeTextLines(dataPath(s, QStringLiteral("fileload"), name), rom, &error);
    } else {
        const korvan::ChosenPath chosen = korvan::prompts::saveFileNameWithExtension(m_desk.prompter, QString(),
            dialogStartPath(s, job.romname), romtexts::saveFilter, romtexts::saveDefaultExt);
        if (chosen.isEmpty())
            return;
        name = chosen.path();
        saved = korvan::writeTextLines(chosen, rom, &error);
    }
    if (!saved) {
        korvan::prompts::saveFailed(m_desk.prompter, error);
        return;
    }
    if (s.selectedchipnode) {
        korvan::writeKey(s.selectedchipnode, QStringLiteral("romname"), name);
        // After an assembly whose keys were refused (told), the key waits in
        // the tree for the next save: one command, one box.
        if (s.romafterassembly != 1 || !s.assemblykeysrefused)
            (void)saveSelectTree(s, m_desk.prompter, // a failed save is told in the prompter
                QStringLiteral("The ROM file is written, but the chip's keys do not name it."));
    }
}

} // namespace emudesk
