#include "rigdesk/builders/romtooptandobj.h"

#include "rigdesk/builders/conversionhost.h"
#include "rigdesk/state/chipkeys.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

const QString kTransistorLine10 = QStringLiteral("OPTION10 1 Built-in transistor or external PNP transistor");
const QString kTransistorLine3 = QStringLiteral("OPTION3 1 Built-in transistor or external PNP transistor");
const QString kOptionEnd = QStringLiteral("OPTION END");
const QString kRecordTemplate = QStringLiteral(":18F0000000000000000000000000000000000000000000000000000000");
const QString kFiller16 = QStringLiteral(":10FFF0000000000000000000000000000000000000");
const QString kFiller8 = QStringLiteral(":08FFF800000000000000000000");
const QString kEndRecord = QStringLiteral(":00000001FF");

QString tooShort(int lines, int needed)
{
    return QStringLiteral("The ROM text has %1 lines; the chip's option CAD and CAD information files ask for at least "
                          "%2.")
        .arg(lines)
        .arg(needed);
}

[[nodiscard]] bool isHexByte(const QString& text)
{
    return text.size() == 2 && korvan::isUpperHexText(text);
}

} // namespace

QStringList blankObjectImage(int base)
{
    QStringList image;
    int last = -1;
    for (int a = base; a < 0xFFF0; a += 24) {
        QString record = kRecordTemplate;
        record.replace(3, 4, korvan::inttohex4(a));
        image << record;
        last = a;
    }
    if (last >= 0) {
        const int r = (0xFFEF - last) % 24;
        if (r >= 16)
            image << kFiller16;
        else if (r >= 8)
            image << kFiller8;
    }
    image << kEndRecord;
    return image;
}

RomSplitResult splitRomText(const RomSplitInput& in)
{
    RomSplitResult out;
    const QStringList& rom = in.rom;
    const int t = in.chipType;
    int c = in.optionCadLines;
    const int d = in.cadInfoLines;

    if (c < 1) {
        // The option lines are counted by the option CAD file's lines.
        out.error = QStringLiteral("The chip's option CAD file is empty: it gives no option lines to split the ROM "
                                   "text by.");
        return out;
    }
    if (rom.size() < c - 1) {
        out.error = tooShort(int(rom.size()), c - 1);
        return out;
    }
    QStringList opt = rom.mid(0, c - 1);
    opt << QString();

    auto removeAt = [&](int index) {
        if (index < opt.size())
            opt.removeAt(index);
    };
    if (t == 31 || t == 32 || t == 55) {
        if (opt.value(12) == kOptionEnd) {
            c -= 2;
            removeAt(13);
            removeAt(14);
            opt.insert(12, kTransistorLine10);
        } else if (opt.value(13) == kOptionEnd) {
            c -= 1;
            removeAt(14);
        }
    } else if (t == 29 && opt.value(5) == kOptionEnd) {
        c -= 1;
        removeAt(6);
        opt.insert(5, kTransistorLine3);
    }

    const int s = c + d - 2;
    const int k = int(rom.size()) - s - 9;
    if (k < 0 || s + 3 < 0) {
        out.error = tooShort(int(rom.size()), s + 9);
        return out;
    }
    QStringList obj;
    if (in.bodytype == 2)
        obj << QString();
    for (int i = s + 3; i <= s + 2 + k; ++i)
        obj << (in.bodytype == 2 ? QStringLiteral("@") + rom[i] : rom[i]);
    if ((t == 10 || t == 13) && !obj.isEmpty())
        obj.removeLast();

    if (in.bodytype == 1) {
        const QString baseText = in.subbody ? in.motherrom : in.cadLine2.mid(9, 4);
        if (baseText.size() != 4 || !korvan::isUpperHexText(baseText)) {
            out.error = in.subbody
                ? QStringLiteral("The chip's \"motherrom\" value \"%1\" is not a four-digit hex address.").arg(baseText)
                : QStringLiteral("Line 3 of the CAD information file, \"%1\", holds no four-digit hex ROM start "
                                 "address at characters 10 to 13.")
                      .arg(in.cadLine2);
            return out;
        }
        const int base = korvan::hextoword(baseText);
        QStringList image = blankObjectImage(base);
        int record = 0;
        int position = 0;
        for (int li = 0; li < obj.size(); ++li) {
            const QString& line = obj[li];
            // The code rows run from the base, 16 addresses a row: a text of
            // another layout (a dump of part of the ROM, header lines among
            // the rows) would put its bytes at the wrong addresses.
            const int address = base + 16 * li;
            if (address <= 0xFFF0 && line.left(4) != korvan::inttohex4(address)) {
                out.error = QStringLiteral("Line %1 of the ROM text, \"%2\", is not the code row of address %3: the "
                                           "text is not laid out as the chip's ROM from %4 on.")
                                .arg(s + 4 + li)
                                .arg(line)
                                .arg(korvan::inttohex4(address))
                                .arg(baseText);
                return out;
            }
            for (int j = 0; j < 16; ++j) {
                const QString byte = line.mid(6 + 3 * j, 2);
                if (!isHexByte(byte)) {
                    out.error = QStringLiteral("Line %1 of the ROM text, \"%2\", has no hex byte at character %3.")
                                    .arg(s + 4 + li)
                                    .arg(line)
                                    .arg(7 + 3 * j);
                    return out;
                }
                // Records take as many bytes as their count says (24, or the
                // filler's 16 or 8); the end record takes none.
                while (record < image.size() - 1 && position >= korvan::hextobyte(image[record].mid(1, 2))) {
                    ++record;
                    position = 0;
                }
                if (record >= image.size() - 1) {
                    out.error = QStringLiteral("The ROM text holds more code bytes than the addresses from %1 to "
                                               "FFFF take (line %2).")
                                    .arg(baseText)
                                    .arg(s + 4 + li);
                    return out;
                }
                image[record].replace(9 + 2 * position, 2, byte);
                ++position;
            }
        }
        obj = image;
        out.objectImage = true;
    }
    out.options = opt;
    out.object = obj;
    return out;
}

void insertTransistorLine(QStringList& lines, int t)
{
    if ((t == 31 || t == 32) && lines.size() == 14)
        lines.insert(12, kTransistorLine10);
    else if (t == 29 && lines.size() == 7)
        lines.insert(5, kTransistorLine3);
}

RomToOptAndObj::RomToOptAndObj(ConversionHost& host) : m_host(host) {}

QString RomToOptAndObj::caption() const
{
    const korvan::TreeNode* chip = m_host.selectedchipnode();
    return QStringLiteral("ROM To OPT And OBJ For  ") + (chip ? chip->text() : QString());
}

void RomToOptAndObj::notify()
{
    if (changed)
        changed();
}

bool RomToOptAndObj::readLocal(const QString& path, QStringList& lines)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || !korvan::readTextLines(path, lines)) {
        korvan::prompts::fileNotFound(m_host.prompter(), path);
        return false;
    }
    return true;
}

QString RomToOptAndObj::dialogfolder()
{
    return chipdialogfolder(m_host.selectedchipnode());
}

QString RomToOptAndObj::openromdialog()
{
    return m_host.prompter().openFileName(
        QStringLiteral("Open"), dialogfolder(), QStringLiteral("ROM Files(*.rom);;All Files(*.*)"));
}

void RomToOptAndObj::menuromfileClick()
{
    const QString path = openromdialog();
    if (path.isEmpty())
        return;
    QStringList lines;
    if (!readLocal(path, lines))
        return;
    page = RomPage;
    cadromeditbox = lines;
    romfilename = path;
    m_romshown = path;
    cadopteditbox.clear();
    cadobjeditbox.clear();
    notify();
}

QString RomToOptAndObj::loadRomForDownload()
{
    const QString path = openromdialog();
    if (path.isEmpty())
        return QString();
    QStringList lines;
    if (!readLocal(path, lines))
        return QString();
    page = RomPage;
    cadromeditbox = lines;
    m_romshown = path;
    cadopteditbox.clear();
    cadobjeditbox.clear();
    notify();
    return path;
}

bool RomToOptAndObj::loadOptionList(const QString& path)
{
    QStringList lines;
    if (!readLocal(path, lines))
        return false;
    page = MapPage;
    cadopteditbox = lines;
    insertTransistorLine(cadopteditbox, m_host.chiptype().toInt());
    notify();
    return true;
}

void RomToOptAndObj::menuloadoptionfileClick()
{
    const QString path = m_host.prompter().openFileName(
        QStringLiteral("Open"), dialogfolder(), QStringLiteral("OPT Files(*.opt);;All Files(*.*)"));
    if (path.isEmpty() || !loadOptionList(path))
        return;
    if (puttosystemrequest) {
        menuoptiontoitemoptionClick();
        puttosystemrequest = 0;
    }
}

void RomToOptAndObj::menuloadobjfileClick()
{
    const QString path = m_host.prompter().openFileName(
        QStringLiteral("Open"), dialogfolder(), QStringLiteral("OBJ Files(*.obj);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    QStringList lines;
    if (!readLocal(path, lines))
        return;
    page = MapPage;
    cadobjeditbox = lines;
    notify();
}

void RomToOptAndObj::menugenerateoptandobjClick()
{
    m_lastGenerateOk = false;
    if (cadromeditbox.isEmpty()) {
        m_host.prompter().showMessage(kRomListEmpty);
        return;
    }
    if (const std::optional<RomSplitResult> r = splitShownRom())
        takeSplit(*r);
}

std::optional<RomSplitResult> RomToOptAndObj::splitShownRom()
{
    korvan::Prompter& p = m_host.prompter();
    const korvan::TreeNode* chip = m_host.selectedchipnode();
    const QString emulatorpath = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    const QString confirmid = korvan::keyValue(chip, QStringLiteral("confirmid"));
    if (korvan::readKey(chip, QStringLiteral("confirmid")))
        m_host.setChiptype(confirmid);

    RomSplitInput in;
    in.rom = cadromeditbox;
    in.chipType = confirmid.toInt();
    in.bodytype = korvan::keyValue(chip, QStringLiteral("bodytype")).toInt();
    in.subbody = korvan::keyValue(chip, QStringLiteral("subbody"), QStringLiteral("false")) == QLatin1String("true");
    in.motherrom = korvan::keyValue(chip, QStringLiteral("motherrom"));

    // A missing file is reported and the count is taken from the list as it
    // stands.
    QStringList optionCad = cadopteditbox;
    const QString optionCadPath =
        emulatorpath + QLatin1Char('\\') + korvan::keyValue(chip, QStringLiteral("optioncad"));
    if (QStringList lines; readLocal(korvan::localPath(optionCadPath), lines)) {
        page = MapPage;
        optionCad = lines;
    }
    in.optionCadLines = int(optionCad.size());
    QStringList cadInfo = cadobjeditbox;
    const QString cadPath = emulatorpath + QLatin1Char('\\') + korvan::keyValue(chip, QStringLiteral("cadfile"));
    if (QStringList lines; readLocal(korvan::localPath(cadPath), lines)) {
        page = MapPage;
        cadInfo = lines;
    }
    in.cadInfoLines = int(cadInfo.size());
    in.cadLine2 = cadInfo.value(2);

    RomSplitResult r = splitRomText(in);
    if (!r.ok()) {
        p.messageBox(korvan::Prompter::Warning, QStringLiteral("ROM text error"), r.error, korvan::Prompter::Ok);
        notify();
        return std::nullopt;
    }
    return r;
}

bool RomToOptAndObj::takeSplit(const RomSplitResult& r)
{
    if (r.objectImage) {
        QString error;
        if (!korvan::writeTextLines(korvan::localPath(kTempTransformPath), r.object, &error)) {
            korvan::prompts::saveFailed(m_host.prompter(), error);
            notify();
            return false;
        }
    }
    cadopteditbox = r.options;
    cadobjeditbox = r.object;
    m_lastGenerateOk = true;
    notify();
    return true;
}

QString RomToOptAndObj::proposedName(const QString& extension)
{
    if (m_romshown.isEmpty())
        return dialogfolder();
    return korvan::withoutExtension(m_romshown) + extension;
}

void RomToOptAndObj::menusaveasoptClick()
{
    korvan::Prompter& p = m_host.prompter();
    if (cadopteditbox.isEmpty()) {
        p.showMessage(kOptListEmptyForSave);
        return;
    }
    const korvan::ChosenPath path = p.chooseSaveFile(
        QStringLiteral("Save As"), proposedName(QStringLiteral(".opt")), QStringLiteral("OPT File(*.opt);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!korvan::writeTextLines(path, cadopteditbox, &error))
        korvan::prompts::saveFailed(p, error);
}

void RomToOptAndObj::menusaveasobjClick()
{
    korvan::Prompter& p = m_host.prompter();
    objsaveflag = false;
    m_objsavednow = false;
    if (cadobjeditbox.isEmpty()) {
        p.showMessage(kObjListEmpty);
        return;
    }
    objsaveflag = true;
    const korvan::ChosenPath path = p.chooseSaveFile(
        QStringLiteral("Save As"), proposedName(QStringLiteral(".obj")), QStringLiteral("OBJ File(*.obj);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!korvan::writeTextLines(path, cadobjeditbox, &error)) {
        korvan::prompts::saveFailed(p, error);
        return;
    }
    savedobjfilename = path.path();
    m_objsavednow = true;
}

void RomToOptAndObj::menuobjtobodycodeClick()
{
    objtobodycode();
}

bool RomToOptAndObj::objtobodycode()
{
    menusaveasobjClick();
    if (!objsaveflag)
        return false;
    korvan::Prompter& p = m_host.prompter();
    const int bodytype = korvan::keyValue(m_host.selectedchipnode(), QStringLiteral("bodytype")).toInt();
    m_host.reloadselectedfilekeys();
    if (savedobjfilename.isEmpty()) {
        // Nothing has been saved since the program started: nothing to put.
        p.showMessage(QStringLiteral("No OBJ file has been saved yet: save the OBJ file to put it to the system."));
        return false;
    }
    QStringList lines;
    if (!readLocal(savedobjfilename, lines))
        return false;
    // The object goes where the chip's body download takes it from.
    m_host.putBodyCode(m_host.downloadCaption() + savedobjfilename, lines, bodytype == 1);
    if (korvan::TreeNode* chip = m_host.selectedchipnode()) {
        korvan::writeKey(chip, bodytype == 1 ? QStringLiteral("bodyload") : QStringLiteral("body4load"),
            savedobjfilename);
        m_host.saveSelectionTree();
    }
    return m_objsavednow;
}

void RomToOptAndObj::menuoptiontoitemoptionClick()
{
    runOptionToItemOption(m_host, cadopteditbox, OptionListSource::RomToOpt);
}

void RomToOptAndObj::menugenerateandputtosystemClick()
{
    putRomToSystem();
}

bool RomToOptAndObj::putRomToSystem()
{
    m_lastGenerateOk = false;
    if (cadromeditbox.isEmpty()) {
        m_host.prompter().showMessage(kRomListEmpty);
        return false;
    }
    // The whole ROM text is read before anything is saved or changed: one
    // that cannot be split, or whose options the chip's option tree cannot
    // take, leaves the object files, the download window's body and the
    // option tree as they were.
    const std::optional<RomSplitResult> split = splitShownRom();
    if (!split || !optionListReady(m_host, split->options, OptionListSource::RomToOpt) || !takeSplit(*split))
        return false;
    const bool body = objtobodycode();
    const bool options = runOptionToItemOption(m_host, cadopteditbox, OptionListSource::RomToOpt);
    return body && options;
}

void RomToOptAndObj::loadOptionFileToSystem()
{
    puttosystemrequest = 1;
    menuloadoptionfileClick();
}

} // namespace rigdesk
