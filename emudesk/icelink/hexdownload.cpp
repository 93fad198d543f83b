/*
 * Takes a HEX file from its load through its transform to the board, and reads the board back for
 * a comparison. A load checks the file, hands its lines to the host and then looks for the
 * companion files by extension. A download transforms the HEX file, checks the transformed lines
 * again, builds the object from them and starts the transfer thread; the option file is built
 * after that start. Both transfer directions go through openport(), which must have taken the
 * line, the port and the right board mode before a job is handed over. The project's state lives
 * in the host and its flags, which the steps read and change in turn.
 */
#include "emudesk/icelink/hexdownload.h"

#include "emudesk/icelink/hexobjects.h"
#include "emudesk/icelink/objdownload.h"

#include "shared/hexrecord.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QFileInfo>

#include <optional>

using namespace korvan::link;

namespace emudesk {

namespace {
// A folder of that name does not count as a file, and an empty path, as a missing chip key gives,
// is answered without asking the disk.
[[nodiscard]] bool fileexists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}
} // namespace

namespace hexdownloadtexts {
// The tail tells the outcome for the user, so a load and a download can share the text: loadfile()
// passes the not-loaded tail and menuobjdownloadClick() the not-sent one.
QString refusedText(const QString& path, const QString& error, const QString& tail)
{
    return korvan::shownPath(path) + QStringLiteral("\n ") + error + tail;
}

QString refusedTransformText(const QString& error)
{
    return QStringLiteral("The lines of \"INS file=HEX transform file\" are no whole HEX file:\n ") + error
        + notSentTail;
}
} // namespace hexdownloadtexts

// An empty optional means the user has been told already, so a caller just leaves. A file that was
// read but refused for its content gets the refusal box; any other failure is told as a file that
// could not be read.
std::optional<QStringList> readhexfileOrTell(korvan::Prompter& prompter, const QString& path, const QString& tail)
{
    QStringList lines;
    const korvan::UserTextRead read = readhexfile(korvan::localPath(path), lines);
    if (read.ok())
        return lines;
    if (read.outcome == korvan::UserTextRead::Refused)
        prompter.messageBox(korvan::Prompter::Warning, hexdownloadtexts::refusedCaption,
            hexdownloadtexts::refusedText(path, read.error, tail), korvan::Prompter::Ok);
    else
        korvan::prompts::fileNotRead(prompter, path, read.error);
    return std::nullopt;
}

// The transfer may be null. Loading, building the files and comparing still work then, while
// openport() answers NotRun, so neither direction starts.
HexDownload::HexDownload(HexDownloadHost& host, korvan::Prompter& prompter, ObjTransfer* transfer)
    : m_host(host), m_prompter(prompter), m_transfer(transfer)
{
}

QString HexDownload::hexfile() const
{
    // The kept path is the key's as the start-up read it (the installation
    // folder's Windows form) or the one a load chose.
    return korvan::localPath(m_host.hexcodefile());
}

void HexDownload::warn(const QString& caption, const QString& path)
{
    m_prompter.messageBox(korvan::Prompter::Warning, caption, korvan::prompts::fileNotFoundText(path), korvan::Prompter::Ok);
}

// The path starts from the same hexdatapath() that the download transforms, so the object and
// option files follow the HEX file's data path and not the place the user happened to load from.
korvan::DataPath HexDownload::besideHex(const QString& extension)
{
    return besidehex(hexdatapath(hexfile(), m_host.projectfolders()), extension);
}

void HexDownload::save(const korvan::DataPath& path, const QStringList& lines)
{
    // The transfer goes on from the lines in memory; the user is told that
    // the file on disk is not them.
    QString error;
    if (!korvan::writeTextLines(path, lines, &error))
        korvan::prompts::saveFailed(m_prompter, error);
}

void HexDownload::loadfile(const QString& path)
{
    if (path.isEmpty())
        return;
    // A path that names no file clears hexfileloaded, while a file refused further down returns
    // with the flags as they were.
    HexImportFlags& f = m_host.flags();
    if (!fileexists(path)) {
        f.hexfileloaded = 0;
        warn(hexdownloadtexts::fileNotFoundCaption, path);
        return;
    }
    const QString lst = heximportfile(path, QStringLiteral(".lst"));
    const QString txt = heximportfile(path, QStringLiteral(".txt"));
    const QString pro = heximportfile(path, QStringLiteral(".pro"));

    // A file that is no whole HEX file changes nothing: the project loaded
    // before stays.
    const std::optional<QStringList> hexlines = readhexfileOrTell(m_prompter, path, hexdownloadtexts::notLoadedTail);
    if (!hexlines)
        return;
    // From here on the old project is given up: the HEX lines have been read whole, and no later
    // step turns back. A missing companion file only sets its own flag and is told.
    m_host.beginload(path, *hexlines);
    f.hexfilestamp = korvan::fileStamp(path);
    f.hexfileloaded = 1;
    // All six paths are stored before any companion is looked for, so a key can name a file that
    // is not there.
    m_host.setchipkeys({{QStringLiteral("hexcode file in c"), path},
        {QStringLiteral("list file in c"), lst},
        {QStringLiteral("text file in c"), txt},
        {QStringLiteral("confirmletterbody"), heximportfile(path, QStringLiteral(".obj"))},
        {QStringLiteral("confirmletteroption"), heximportfile(path, QStringLiteral(".opt"))},
        {QStringLiteral("program file in c"), pro}});

    // Option number 0 takes the .lst file as the listing and any other number the .txt file. Only
    // number 1 compares the stamps below, and equal stamps bring no message.
    const int n = m_host.optionnumber();
    const QString listing = n != 0 ? txt : lst;
    const std::optional<QStringList> listinglines =
        fileexists(listing) ? korvan::prompts::readLinesOrTell(m_prompter, listing) : std::nullopt;
    if (listinglines) {
        m_host.loadlisting(listing, *listinglines);
        f.clistmissing = 0;
        // Stamps are decimal date-time texts: compared as numbers, since
        // texts of different lengths do not sort by time.
        if (n == 1 && f.hexfilestamp.toLongLong() > korvan::fileStamp(txt).toLongLong())
            m_host.showiceerror(hexdownloadtexts::txtNotUpdated);
    } else {
        // One that is there but cannot be read was told by readLinesOrTell().
        if (!fileexists(listing))
            warn(hexdownloadtexts::fileNotFoundCaption, listing);
        // The empty listing replaces the one of the project loaded before, which would otherwise
        // stay beside the new HEX lines.
        m_host.loadlisting(QString(), {});
        f.clistmissing = 1;
    }

    const std::optional<QStringList> prolines = fileexists(pro) ? korvan::prompts::readLinesOrTell(m_prompter, pro) : std::nullopt;
    if (prolines) {
        m_host.loadcprogram(*prolines);
        f.cprogrammissing = 0;
    } else {
        f.cprogrammissing = 1;
        if (!fileexists(pro))
            warn(hexdownloadtexts::programNotFoundCaption, pro);
        m_host.loadcprogram({});
    }

    if (m_host.cprojectok()) {
        // A missing key and an empty one both end as an empty path, which fileexists() turns down,
        // so both are told as a missing tree.
        const QString tree = m_host.chipkey(QStringLiteral("cfilenametree")).value_or(QString());
        const QString local = tree.isEmpty() ? QString() : korvan::localPath(tree);
        if (fileexists(local)) {
            // A damaged tree is told by the load and left as it is.
            const bool loaded = m_host.loadcfilenametree(local, n == 1);
            f.cfilenametreemissing = loaded ? 0 : 1;
            // The C language mode is switched on here only by a tree that loaded and an option
            // number other than 1; this branch never switches it off.
            if (loaded && n != 1)
                f.clanguagemode = 1;
        } else {
            f.cfilenametreemissing = 1;
            warn(hexdownloadtexts::treeNotFoundCaption, tree);
        }
    }
    m_host.breakclear();
}

HexDownload::Start HexDownload::menuobjdownloadClick()
{
    m_host.showwindow();
    if (m_transfer)
        m_transfer->resetside(objwin::pchex, true);
    HexImportFlags& f = m_host.flags();
    if (m_host.cprojectok()) {
        // The last transform's lines and report are emptied first, so a transform that fails below
        // leaves none of them on show.
        m_host.settransform({}, {});
        m_host.showpage(false);
        const QString hex = hexfile();
        const HexTransformFiles r = transformhexfile(hexdatapath(hex, m_host.projectfolders()), m_host.dataromranges());
        switch (r.status) {
        case HexTransformFiles::Done:
            f.hextransformok = r.ok ? 1 : 0;
            m_host.settransform(r.transformed, r.report);
            if (!r.insSaved)
                korvan::prompts::saveFailed(m_prompter, r.insError);
            break;
        case HexTransformFiles::HexRefused:
            // Bytes its own checksums or letters say are wrong: nothing is
            // transformed, built or sent, and one box says why.
            f.hextransformok = 0;
            m_prompter.messageBox(korvan::Prompter::Warning, hexdownloadtexts::refusedCaption,
                hexdownloadtexts::refusedText(hex, r.refusal.error, hexdownloadtexts::notSentTail), korvan::Prompter::Ok);
            return Start::NotRun;
        case HexTransformFiles::HexMissing:
            // The file went away since its load: nothing to transform.
            f.hextransformok = 0;
            warn(hexdownloadtexts::fileNotFoundCaption, hex);
            break;
        case HexTransformFiles::ReportFailed:
            // Without its report a transform cannot tell what it did.
            f.hextransformok = 0;
            m_prompter.messageBox(korvan::Prompter::Warning, hextexts::reportCreateFailedCaption,
                hextexts::reportCreateFailed + r.reportError + QStringLiteral("\n"), korvan::Prompter::Ok);
            break;
        }
    } else {
        m_prompter.showMessage(hexdownloadtexts::notLoaded);
    }
    // A missing HEX file and a failed report arrive here with the flag at 0, so their own box is
    // followed by this message. A refused HEX file has returned before and shows one box only.
    if (f.hextransformok != 1) {
        m_prompter.showMessage(hexdownloadtexts::transformError);
        return Start::NotRun;
    }
    // The object is built from the transform window's lines, which the user
    // may have changed: a record there whose checksum no longer fits its
    // letters, or that lies where the board holds nothing, is not sent
    // either.
    if (const std::optional<korvan::HexFileFault> fault =
            korvan::hexFileFault(m_host.hextransformlines(), heximportspace())) {
        const QStringList lines = m_host.hextransformlines();
        const QString error = fault->line < lines.size()
            ? korvan::lineFault(QStringLiteral("transformed records"), fault->line, lines.at(fault->line), fault->why)
            : QStringLiteral("The transformed records end after line %1: %2.").arg(lines.size()).arg(fault->why);
        m_prompter.messageBox(korvan::Prompter::Warning, hexdownloadtexts::refusedCaption,
            hexdownloadtexts::refusedTransformText(error), korvan::Prompter::Ok);
        return Start::NotRun;
    }
    // The order counts: the object lines must be with the host before the start, which asks the
    // host for the lines to send. The option file is built whatever the start answered, and its
    // own failures do not change the returned result.
    buildhexobj();
    const Start started = starthexdownload();
    buildhexopt();
    return started;
}

// A failed save is told by save() and the lines still go to the host, so the download does not
// depend on the file on disk.
void HexDownload::buildhexobj()
{
    m_host.showpage(true);
    const QStringList lines = hexobjectlines(m_host.hextransformlines());
    save(besideHex(QStringLiteral(".obj")), lines);
    m_host.setobjectlines(lines);
}

void HexDownload::buildhexopt()
{
    QString error;
    const korvan::TreeNode* optionnode = m_host.reloadoptionnode(error);
    if (!error.isEmpty())
        korvan::prompts::fileNotRead(m_prompter, korvan::installPath(QStringLiteral("opticselect.dat")), error);
    // A missing key, or one that is no decimal number, gives chip type 0.
    const int chiptype = m_host.chipkey(QStringLiteral("confirmid")).value_or(QString()).trimmed().toInt();
    const QString templ = m_host.chipkey(QStringLiteral("emulatorpath")).value_or(QString()) + QStringLiteral("\\")
        + m_host.chipkey(QStringLiteral("optioncad")).value_or(QString());
    QStringList templatelines;
    if (!korvan::readTextLines(korvan::localPath(templ), templatelines)) {
        // Without the template the option file would lose the chip's other
        // lines: say so and keep the option file as it is.
        warn(hexdownloadtexts::fileNotFoundCaption, templ);
        return;
    }
    const QStringList lines = hexoptionlines(templatelines, optionnode, chiptype);
    save(besideHex(QStringLiteral(".opt")), lines);
    m_host.setoptionlines(lines);
}

// Prepares the board for either direction. Once the line is taken, every refusal gives it back
// before returning; on Started it stays taken for the thread that the caller starts next.
HexDownload::Start HexDownload::openport(const QString& command)
{
    if (!m_transfer)
        return Start::NotRun;
    if (!m_transfer->takeline(command))
        return Start::Busy;
    IceLink& link = m_transfer->runcontrol().link();
    link.ensureiceport();
    // The open failure is asked for before the mode probe, since a probe over a port that did not
    // open could not tell the board's mode.
    if (link.takeLinkfailed()) {
        m_transfer->givebackline();
        return Start::LinkFailed;
    }
    const QString refusal = link.probemode(PortLink::Switch::Download);
    if (!refusal.isEmpty()) {
        m_transfer->givebackline();
        m_prompter.showMessage(refusal);
        return Start::WrongMode;
    }
    // The controls are locked last, after every check has passed, so a refused start has no lock
    // to undo.
    UiChanges lock = lockobjtransfer();
    for (const QString& c : {objctl::menuobjdownload, objctl::menuobjupload, objctl::menuloadfile})
        lock.append(UiChange::enable(objwin::pchex, c, false));
    m_transfer->runcontrol().view().post(lock);
    return Start::Started;
}

HexDownload::Start HexDownload::starthexdownload()
{
    // Any answer but Started is handed up unchanged, and no job is made for it.
    const Start opened = openport(QStringLiteral("HEX download"));
    if (opened != Start::Started)
        return opened;
    ObjJob job;
    job.thread = ObjThread::RiscDownload;
    job.chiptype = m_host.chipkey(QStringLiteral("confirmid")).value_or(QString()).trimmed().toInt();
    job.lines = m_host.objdownloadlines();
    m_transfer->startthread(job);
    return Start::Started;
}

HexDownload::Start HexDownload::starthexupload()
{
    const Start opened = openport(QStringLiteral("HEX upload"));
    if (opened != Start::Started)
        return opened;
    ObjJob job;
    job.thread = ObjThread::RiscUpload;
    job.chiptype = m_host.chipkey(QStringLiteral("confirmid")).value_or(QString()).trimmed().toInt();
    // The upload gets the folder of the HEX file as an absolute path, so the job does not depend
    // on the current folder.
    job.firstpassfolder = QFileInfo(hexfile()).absolutePath();
    m_transfer->startthread(job);
    return Start::Started;
}

HexDownload::Start HexDownload::menuobjuploadClick()
{
    m_host.showpage(true);
    if (m_transfer)
        m_transfer->resetside(objwin::pchex, false);
    return starthexupload();
}

CompareOutcome HexDownload::menucompareClick()
{
    const QStringList dump = m_host.objuploadrows();
    const QStringList object = m_host.objdownloadlines();
    CompareOutcome o;
    // The upload side is checked first: when both sides are empty, the outcome is UploadEmpty and
    // only that message appears.
    if (dump.isEmpty()) {
        o.status = CompareOutcome::UploadEmpty;
        m_prompter.showMessage(hexdownloadtexts::uploadEmpty);
        return o;
    }
    if (object.isEmpty()) {
        o.status = CompareOutcome::DownloadEmpty;
        m_prompter.showMessage(hexdownloadtexts::downloadEmpty);
        return o;
    }
    o = compareobjdownloadandupload(false, object, dump);
    if (o.status == CompareOutcome::Different) {
        // A difference can be found without a place in the dump to point at; the selection is then
        // left alone and the box still tells the difference.
        if (o.located)
            m_host.selectdumpentry(o);
        m_prompter.messageBox(korvan::Prompter::NoIcon, objtexts::compareErrorCaption, objtexts::compareError,
            korvan::Prompter::Ok);
    } else {
        m_prompter.messageBox(korvan::Prompter::NoIcon, objtexts::compareOkCaption, objtexts::compareOk,
            korvan::Prompter::Ok);
    }
    return o;
}

void HexDownload::sopbuttonforobjdownloadClick()
{
    if (!m_transfer)
        return;
    // Both flags are set, so the button need not know which direction is running. The method only
    // asks for the stop and returns without waiting for the thread.
    m_transfer->state().hexdownloadstop = 1;
    m_transfer->state().hexuploadstop = 1;
}

} // namespace emudesk
