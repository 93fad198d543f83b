#include "rigdesk/builders/objandrom.h"

#include "rigdesk/builders/conversionhost.h"
#include "rigdesk/builders/optiontoitem.h"
#include "rigdesk/state/chipkeys.h"
#include "chip/romtext/chipkinds.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

[[nodiscard]] bool readIfThere(const QString& path, QStringList& lines)
{
    return !path.isEmpty() && QFileInfo(path).isFile() && korvan::readTextLines(path, lines);
}

void boxNotFound(korvan::Prompter& p, const QString& caption, const QString& path)
{
    p.messageBox(korvan::Prompter::Warning, caption, korvan::prompts::fileNotFoundText(path), korvan::Prompter::Ok);
}

} // namespace

QString customerOptionFile(int t)
{
    switch (t) {
    case 19: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\IR\\KI04B\\ki04Bcustomer.opt");
    case 36: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\IR\\KI01V\\ki01vcustomer.opt");
    case 38: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\IR\\KI04C\\ki04Ccustomer.opt");
    case 39: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\IR\\KI01W\\ki01wcustomer.opt");
    case 40: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP01\\kp01customer.opt");
    case 42: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP04\\kp04customer.opt");
    case 49: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP04embedded\\kp04embeddedcustomer.opt");
    case 53: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP04spi\\kp04spicustomer.opt");
    case 54: return QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP04iic\\kp04iiccustomer.opt");
    default: return QString();
    }
}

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
    if (withMap)
        cadmapeditbox.clear();
    emit changed();
}

void ObjAndRom::objandopttoromClick()
{
    korvan::Prompter& p = m_host.prompter();
    const int t = m_host.chiptype().toInt();
    const bool touch = m_host.touchprogramonvalue() == QLatin1String("true");
    if (korvan::downloadedByProgrammer(t, m_host.touchprogramonvalue())) {
        const QString path = customerOptionFile(t);
        QStringList lines;
        if (readIfThere(korvan::localPath(path), lines)) {
            tempedit = lines;
            optionlinecount = int(lines.size());
            cadmapeditbox = lines.mid(0, lines.size() - 1);
        } else {
            boxNotFound(p, QStringLiteral("open file for confirm option not found"), path);
        }
        menuoptionfileEnabled = false;
        const korvan::TreeNode* chip = m_host.selectedchipnode();
        if (korvan::touchPadOptionChip(t, m_host.touchprogramonvalue())) {
            menucodefileEnabled = false;
            menufileEnabled = false;
            const QString body = korvan::keyValue(chip, QStringLiteral("confirmletterbody"));
            QStringList objLines;
            if (readIfThere(korvan::localPath(body), objLines)) {
                cadsourceeditbox = objLines;
                panel3Caption = korvan::shownPath(body);
            } else {
                boxNotFound(p, QStringLiteral("open file for *.obj not found"), body);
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
    } else {
        menuoptionfileEnabled = true;
        menucodefileEnabled = true;
        menufileEnabled = true;
    }
    emit changed();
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
    if (!readIfThere(path, lines)) {
        korvan::prompts::fileNotFound(p, path);
        return;
    }
    // An option file the chip's option tree cannot take becomes neither the
    // chip's option file nor the option text of the next ROM.
    if (!optionListReady(m_host, lines, OptionListSource::RomBuild))
        return;
    m_host.reloadselectedfilekeys();
    tempedit = lines;
    cadopteditbox = lines;
    optionlinecount = int(lines.size());
    cadmapeditbox = lines.mid(0, lines.size() - 1);
    if (t == 31 && cadmapeditbox.size() == 14)
        cadmapeditbox.insert(12, QStringLiteral("OPTION10 1 Built-in transistor or external PNP transistor"));
    else if (t == 29 && cadmapeditbox.size() == 7)
        cadmapeditbox.insert(5, QStringLiteral("OPTION3 1 Built-in transistor or external PNP transistor"));
    if (korvan::TreeNode* chip = m_host.selectedchipnode()) {
        korvan::writeKey(chip, QStringLiteral("confirmletteroption"), path);
        (void)m_host.saveSelectionTree(); // a failed save is told once
    }
    emit changed();
    if (runOptionToItemOption(m_host, cadopteditbox, OptionListSource::RomBuild))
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
    QStringList lines;
    if (!readIfThere(path, lines)) {
        menugenerate8bitEnabled = false;
        emit changed();
        korvan::prompts::fileNotFound(p, path);
        return;
    }
    // An 8-bit object whose records are not whole (a damaged one, or one
    // whose checksums do not match its bytes) becomes neither the chip's
    // object nor the code of the next ROM text.
    if (korvan::keyValue(m_host.selectedchipnode(), QStringLiteral("bodytype")) == QLatin1String("1")) {
        if (const QString error = objectRecordsError(lines, path); !error.isEmpty()) {
            menugenerate8bitEnabled = false;
            emit changed();
            p.messageBox(korvan::Prompter::Warning, kObjectFileErrorCaption,
                error + QStringLiteral("\nThe object file is not loaded."), korvan::Prompter::Ok);
            return;
        }
    }
    m_host.reloadselectedfilekeys();
    cadsourceeditbox = lines;
    if (korvan::TreeNode* chip = m_host.selectedchipnode()) {
        korvan::writeKey(chip, QStringLiteral("confirmletterbody"), path);
        (void)m_host.saveSelectionTree(); // a failed save is told once
    }
    emit changed();
    m_host.checkobjromsize();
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
    if (const korvan::TreeNode* item = m_host.selectedoptionnode() ? m_host.selectedoptionnode()->child(3) : nullptr) {
        auto marked = [item](int k) { return item->child(k) && item->child(k)->childCount() > 0; };
        in.clearMaskBit3 = marked(2) && !marked(0) && !marked(1);
    }
    m_romname = key("romname");
    return in;
}

void ObjAndRom::menugenerate8bitClick()
{
    korvan::Prompter& p = m_host.prompter();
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
                (void)m_host.saveSelectionTree(); // a failed save is told once
            }
        }
    }
    menugenerate8bitEnabled = true;
    emit changed();
    emit buildFinished();
}

} // namespace rigdesk
