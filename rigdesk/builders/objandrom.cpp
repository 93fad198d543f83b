#include "rigdesk/builders/objandrom.h"

#include "rigdesk/builders/conversionhost.h"
#include "rigdesk/builders/optiontoitem.h"
#include "rigdesk/state/chipkeys.h"
#include "chip/romtext/chipkinds.h"
#include "chip/romtext/objectlines.h"
#include "chip/romtext/optionlines.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

void boxNotFound(korvan::Prompter& p, const QString& caption, const QString& path)
{
    p.messageBox(korvan::Prompter::Warning, caption, korvan::prompts::fileNotFoundText(path), korvan::Prompter::Ok);
}

// The chip's option template (its option CAD file), as the installation
// holds it; empty when it cannot be read.
QStringList optionTemplateOf(const korvan::TreeNode* chip, QString& shown)
{
    shown = korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\')
        + korvan::keyValue(chip, QStringLiteral("optioncad"));
    QStringList lines;
    const QString local = korvan::localPath(shown);
    if (!QFileInfo(local).isFile() || !korvan::readTextLines(local, lines))
        lines.clear();
    return lines;
}

} // namespace

ObjAndRom::ObjAndRom(ConversionHost& host, QObject* parent) : QObject(parent), m_host(host) {}

ObjAndRom::~ObjAndRom()
{
    // A build still running when the window goes is waited for: it only
    // reads files and fills its own result, so it ends by itself.
    if (m_thread && m_thread->wait(30000))
        delete m_thread.data();
}

void ObjAndRom::clearLists(bool withMap)
{
    tempedit.clear();
    romtexteditbox.clear();
    maskchecksumbox.clear();
    addmaskchecksumbox.clear();
    cadopteditbox.clear();
    cadsourceeditbox.clear();
    // The title names the object the list holds: an emptied list names none.
    panel3Caption = kPanel3Caption;
    m_optionshown.clear();
    if (withMap)
        cadmapeditbox.clear();
    emit changed();
}

void ObjAndRom::objandopttoromClick()
{
    if (korvan::downloadedByProgrammer(m_host.chiptype().toInt(), m_host.touchprogramonvalue())) {
        (void)takefixedtexts(false); // a file not read leaves its list as it was, told
    } else {
        menuoptionfileEnabled = true;
        menucodefileEnabled = true;
        menufileEnabled = true;
    }
    emit changed();
}

bool ObjAndRom::takefixedtexts(bool forbuild)
{
    const int t = m_host.chiptype().toInt();
    const bool touch = m_host.touchprogramonvalue() == QLatin1String("true");
    if (!korvan::downloadedByProgrammer(t, m_host.touchprogramonvalue()))
        return true;
    const QString path = korvan::customerOptionFile(t);
    QStringList lines;
    if (readUserFile(korvan::localPath(path), korvan::UserTextKind::OptionFile,
            QStringLiteral("open file for confirm option not found"), lines, path)) {
        tempedit = lines;
        m_optionshown = path;
        optionlinecount = int(lines.size());
        cadmapeditbox = lines.mid(0, lines.size() - 1);
    } else if (forbuild) {
        return false;
    }
    menuoptionfileEnabled = false;
    const korvan::TreeNode* chip = m_host.selectedchipnode();
    if (korvan::touchPadOptionChip(t, m_host.touchprogramonvalue())) {
        menucodefileEnabled = false;
        menufileEnabled = false;
        const QString body = korvan::keyValue(chip, QStringLiteral("confirmletterbody"));
        QStringList objLines;
        if (readObject(korvan::localPath(body), QStringLiteral("open file for *.obj not found"), objLines, body)) {
            cadsourceeditbox = objLines;
            panel3Caption = korvan::shownPath(body);
        } else if (forbuild) {
            return false;
        }
    }
    if (t == 40 || touch) {
        const QString function = korvan::keyValue(chip, QStringLiteral("function number"));
        const QString checksum = korvan::keyValue(chip, QStringLiteral("selectchecksum"));
        // A list too short for the line (no customer option file) is
        // left as it is.
        auto patch = [this](int line, int position, int count, const QString& text) {
            if (line < cadmapeditbox.size())
                cadmapeditbox[line] = replaceAt(cadmapeditbox[line], position, count, text);
        };
        if (t == 40) {
            patch(9, 17, 1, function);
            patch(10, 26, 4, checksum);
        } else if (t == 42) {
            patch(17, 26, 4, checksum);
        }
    }
    return true;
}

bool ObjAndRom::readUserFile(const QString& path, korvan::UserTextKind kind, const QString& missingCaption,
    QStringList& lines, const QString& shown)
{
    korvan::Prompter& p = m_host.prompter();
    const QString named = shown.isEmpty() ? path : shown;
    const korvan::UserTextRead r = korvan::readUserText(path, kind, lines);
    if (r.outcome == korvan::UserTextRead::Missing) {
        boxNotFound(p, missingCaption, named);
        return false;
    }
    if (r.outcome == korvan::UserTextRead::Refused) {
        p.messageBox(korvan::Prompter::Warning,
            kind == korvan::UserTextKind::OptionFile ? kOptionFileErrorCaption : kObjectFileErrorCaption,
            korvan::shownPath(named) + QLatin1Char('\n') + r.error + QStringLiteral("\nThe file is not loaded."),
            korvan::Prompter::Ok);
        return false;
    }
    return true;
}

bool ObjAndRom::readObject(const QString& path, const QString& missingCaption, QStringList& lines, const QString& shown)
{
    korvan::Prompter& p = m_host.prompter();
    const QString named = shown.isEmpty() ? path : shown;
    const ObjectFile read = readObjectFile(
        path, korvan::keyValue(m_host.selectedchipnode(), QStringLiteral("bodytype")) == QLatin1String("1"), named);
    if (read.outcome == ObjectFile::Missing)
        boxNotFound(p, missingCaption, named);
    else if (read.outcome == ObjectFile::Refused)
        p.messageBox(korvan::Prompter::Warning, kObjectFileErrorCaption,
            read.fault + QStringLiteral("\nThe object file is not loaded."), korvan::Prompter::Ok);
    if (!read.ok())
        return false;
    lines = read.lines;
    return true;
}

void ObjAndRom::menuoptionfileClick()
{
    korvan::Prompter& p = m_host.prompter();
    const int t = m_host.chiptype().toInt();
    const QString path =
        p.openFileName(QStringLiteral("Open"), chipdialogfolder(m_host.selectedchipnode()),
            QStringLiteral("OPT Files(*.opt);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    QStringList lines;
    if (!readUserFile(path, korvan::UserTextKind::OptionFile, korvan::prompts::kFileNotFoundCaption, lines))
        return;
    // An option file of older make without the transistor line gets it
    // where the chip's option template has it; then the file must be laid
    // out as the chip's and name choices its option tree has. One that is
    // not becomes neither the chip's option file nor the option text of the
    // next ROM.
    QString templateShown;
    const QStringList optionTemplate = optionTemplateOf(m_host.selectedchipnode(), templateShown);
    if (optionTemplate.isEmpty()) {
        korvan::prompts::fileNotFound(p, templateShown);
        return;
    }
    insertMissingTransistorLine(lines, t, optionTemplate);
    if (const QString fault = optionListFault(lines, t, optionTemplate, optionItems(m_host.selectedoptionnode()),
            QStringLiteral("option file"));
        !fault.isEmpty()) {
        p.messageBox(korvan::Prompter::Warning, kOptionFileErrorCaption,
            korvan::shownPath(path) + QLatin1Char('\n') + fault + QStringLiteral("\nThe file is not loaded."),
            korvan::Prompter::Ok);
        return;
    }
    if (!optionListReady(m_host, lines, OptionListSource::RomBuild))
        return;
    m_host.reloadselectedfilekeys();
    // The chip's option file and the options it names, as one change: one
    // that cannot be saved leaves the key, the options and the lists as
    // they were.
    korvan::TreeNode* chip = m_host.selectedchipnode();
    const KeyValueWas keyWas(chip, QStringLiteral("confirmletteroption"));
    if (chip)
        korvan::writeKey(chip, QStringLiteral("confirmletteroption"), path);
    if (!runOptionToItemOption(m_host, lines, OptionListSource::RomBuild)) {
        keyWas.restore();
        return;
    }
    tempedit = lines;
    cadopteditbox = lines;
    m_optionshown = path;
    optionlinecount = int(lines.size());
    cadmapeditbox = lines.mid(0, lines.size() - 1);
    emit changed();
    m_host.reselectKeepingLists();
}

void ObjAndRom::menucodefileClick()
{
    korvan::Prompter& p = m_host.prompter();
    const QString path =
        p.openFileName(QStringLiteral("Open"), chipdialogfolder(m_host.selectedchipnode()),
            QStringLiteral("OBJ Files(*.obj);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    menugenerate8bitEnabled = true;
    // An object whose lines are not whole (a damaged one, an 8-bit one whose
    // checksums do not match its bytes) becomes neither the chip's object
    // nor the code of the next ROM text. The rest is taken in the suite's
    // own form.
    QStringList lines;
    if (!readObject(path, korvan::prompts::kFileNotFoundCaption, lines)) {
        menugenerate8bitEnabled = false;
        emit changed();
        return;
    }
    m_host.reloadselectedfilekeys();
    cadsourceeditbox = lines;
    emit changed();
    // The object becomes the chip's only once it fits the chip's ROM: a
    // refused one is shown (the generate command off), never recorded.
    if (!m_host.checkobjromsize(path))
        return;
    if (korvan::TreeNode* chip = m_host.selectedchipnode()) {
        korvan::writeKey(chip, QStringLiteral("confirmletterbody"), path);
        (void)m_host.saveSelectionTree( // a failed save is told, the key put back
            QStringLiteral("The code file is not the chip's: its \"confirmletterbody\" is as it was."));
    }
}

RomBuildInput ObjAndRom::buildInput()
{
    const korvan::TreeNode* chip = m_host.selectedchipnode();
    auto key = [chip](const char* name) { return korvan::keyValue(chip, QString::fromLatin1(name)); };
    RomBuildInput in;
    in.tempedit = tempedit;
    in.cadsourceeditbox = cadsourceeditbox;
    if (korvan::readKey(chip, QStringLiteral("confirmid")))
        m_host.setChiptype(key("confirmid"));
    in.chipType = m_host.chiptype().toInt();
    in.optionTextShown = m_optionshown;
    in.fixedOptionText = korvan::downloadedByProgrammer(in.chipType, m_host.touchprogramonvalue());
    in.optionTemplate = optionTemplateOf(chip, in.optionTemplateShown);
    in.options = TakenOptions(m_host.chipOptions());
    in.bodytype = key("bodytype").toInt();
    // A sub-body chip's ROM text starts at its mother ROM, where the object
    // check and the ROM-to-OPT/OBJ conversion put it too.
    in.subbody = korvan::keyValue(chip, QStringLiteral("subbody"), QStringLiteral("false")) == QLatin1String("true");
    in.motherrom = key("motherrom");
    in.objectfileShown = key("confirmletterbody");
    in.touchprogramonvalue = m_host.touchprogramonvalue();
    in.functionnumber = key("function number");
    in.selectchecksum = key("selectchecksum");
    const QString folder = key("emulatorpath") + QLatin1Char('\\');
    in.cadinformationfile = korvan::localPath(folder + key("cadfile"));
    in.maskoptionfileShown = folder + key("mask");
    in.maskoptionfile = korvan::localPath(in.maskoptionfileShown);
    in.maskhiddenon = key("maskhiddenon") == QLatin1String("true");
    in.maskaddfileShown = folder + key("hiddenfilename");
    in.maskaddfile = korvan::localPath(in.maskaddfileShown);
    in.cad4bitfile = korvan::localPath(kCad4bitPath);
    in.maskKeys = MaskKeys::ofChip(chip);
    m_romname = key("romname");
    return in;
}

void ObjAndRom::menugenerate8bitClick()
{
    korvan::Prompter& p = m_host.prompter();
    if (building())
        return;
    // The maker's texts as they are now, never as the window took them.
    if (!takefixedtexts(true)) {
        emit changed();
        return;
    }
    if (tempedit.isEmpty()) {
        p.showMessage(kOptTextEmpty);
        return;
    }
    if (cadsourceeditbox.isEmpty()) {
        p.showMessage(kObjTextEmpty);
        return;
    }
    if (building())
        return;
    auto* thread = new objandromthreadforkorvan(buildInput());
    m_thread = thread;
    // finished() is emitted by the builder thread; the connection queues it
    // to this object's (the user interface) thread, where the result is read.
    connect(thread, &QThread::finished, this, &ObjAndRom::onBuilt, Qt::QueuedConnection);
    menugenerate8bitEnabled = false;
    emit changed();
    thread->start(QThread::LowPriority);
}

void ObjAndRom::onBuilt()
{
    objandromthreadforkorvan* thread = m_thread.data();
    if (!thread)
        return;
    m_last = thread->result();
    m_thread.clear();
    thread->deleteLater();

    korvan::Prompter& p = m_host.prompter();
    for (const RomBuildNotice& notice : m_last.notices)
        p.messageBox(korvan::Prompter::Warning, notice.caption, notice.text, korvan::Prompter::Ok);
    optionlinecount = m_last.optionlinecount;
    if (!m_last.ok()) {
        p.messageBox(korvan::Prompter::Warning, QStringLiteral("ROM build error"),
            m_last.error + QStringLiteral("\nNo ROM text was built."), korvan::Prompter::Ok);
    } else {
        romtexteditbox = m_last.romtexteditbox;
        maskchecksumbox = m_last.maskchecksumbox;
        addmaskchecksumbox = m_last.addmaskchecksumbox;
        cadmapeditbox = m_last.rom;
        emit changed();
        const korvan::ChosenPath path = p.chooseSaveFile(QStringLiteral("Save As"),
            m_romname.isEmpty() ? chipdialogfolder(m_host.selectedchipnode()) : korvan::localPath(m_romname),
            QStringLiteral("ROM Files(*.rom);;All Files(*.*);;OTP Files(*.otp)"), QStringLiteral("rom"));
        if (!path.isEmpty()) {
            QString error;
            if (!korvan::writeTextLines(path, cadmapeditbox, &error)) {
                korvan::prompts::saveFailed(p, error);
            } else if (korvan::TreeNode* chip = m_host.selectedchipnode()) {
                korvan::writeKey(chip, QStringLiteral("romname"), path.path());
                (void)m_host.saveSelectionTree( // a failed save is told, the key put back
                    QStringLiteral("The ROM file is written, but the chip's \"romname\" does not name it."));
            }
        }
    }
    menugenerate8bitEnabled = true;
    emit changed();
    emit buildFinished();
}

} // namespace rigdesk
