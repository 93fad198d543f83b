#include "rigdesk/builders/romtooptandobj.h"

#include "rigdesk/builders/conversionhost.h"
#include "rigdesk/state/chipkeys.h"
#include "chip/romtext/romrows.h"
#include "shared/otpimage.h"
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
const QString kMaskByteKey = QStringLiteral("KORVAN_BYTE ");
const QString kMaskSumKey = QStringLiteral("KORVAN_SUM ");
const QString kTotalKey = QStringLiteral("KORVAN_TOTAL ");

// "Line N of the ROM text, "...", what."
QString lineError(const QStringList& rom, int index, const QString& what)
{
    return QStringLiteral("Line %1 of the ROM text, \"%2\", %3.").arg(index + 1).arg(rom.value(index), what);
}

QString cutShort(const QStringList& rom, const QString& missing)
{
    return QStringLiteral("The ROM text ends at line %1 without %2: it is cut short.").arg(rom.size()).arg(missing);
}

// The four hex digits after a key ("KORVAN_SUM 078C"), -1 when the line is
// not the key and four hex digits.
int keyedWord(const QString& line, const QString& key)
{
    QString rest = line.mid(key.size());
    while (rest.endsWith(QLatin1Char(' ')))
        rest.chop(1);
    if (!line.startsWith(key) || rest.size() != 4)
        return -1;
    return korvan::checkedHexValue(rest, 0, 4);
}

} // namespace

QStringList blankObjectImage(int base)
{
    return korvan::OtpImage(base).lines();
}

RomSplitResult splitRomText(const RomSplitInput& in)
{
    RomSplitResult out;
    const QStringList& rom = in.rom;
    const int t = in.chipType;
    auto refuse = [&out](const QString& why) {
        out.error = why;
        return out;
    };

    // The option text: every line before the mask lines. The builder left
    // out the option text's last line; in its place goes the last line of
    // the chip's option CAD file (the line the chip's option files end
    // with), or an empty line when the text already ends with that line or
    // no template is known.
    int b = -1;
    for (int i = 0; i < rom.size() && b < 0; ++i)
        if (rom.at(i).startsWith(kMaskByteKey))
            b = i;
    if (b < 0)
        return refuse(QStringLiteral("The ROM text has no \"KORVAN_BYTE \" line after its option lines: it is not "
                                     "a ROM text that \"OBJ And OPT To ROM\" writes."));
    const QString maskBytes = rom.at(b).mid(kMaskByteKey.size());
    if (maskBytes != QLatin1String("NOT FOUND") && (maskBytes.size() != 16 || !korvan::isUpperHexText(maskBytes)))
        return refuse(lineError(rom, b, QStringLiteral("holds no eight mask-option bytes (16 hex digits)")));
    if (b + 2 >= rom.size())
        return refuse(cutShort(rom, QStringLiteral("its \"KORVAN_SUM \" and \"KORVAN_TOTAL \" lines")));
    const int maskSum = keyedWord(rom.at(b + 1), kMaskSumKey);
    if (maskSum < 0)
        return refuse(lineError(rom, b + 1, QStringLiteral("is not \"KORVAN_SUM \" and four hex digits")));
    const int total = keyedWord(rom.at(b + 2), kTotalKey);
    if (total < 0)
        return refuse(lineError(rom, b + 2, QStringLiteral("is not \"KORVAN_TOTAL \" and four hex digits")));

    QStringList opt = rom.mid(0, b);
    const bool endKept = !opt.isEmpty() && opt.last() == in.optionEndLine;
    opt << (endKept ? QString() : in.optionEndLine);
    // Option texts of these chips without the transistor option get its
    // line back, where the chip's option files hold it.
    if ((t == 31 || t == 32 || t == 55) && opt.value(12) == kOptionEnd)
        opt.insert(12, kTransistorLine10);
    else if (t == 29 && opt.value(5) == kOptionEnd)
        opt.insert(5, kTransistorLine3);

    // The CAD information file's lines but its last, then the code rows up
    // to the "CHECKSUM " line, then the closing lines.
    const int first = b + 3 + std::max(0, in.cadInfoLines - 1);
    int checksumLine = -1;
    for (int i = first; i < rom.size() && checksumLine < 0; ++i)
        if (rom.at(i).startsWith(kChecksumKey))
            checksumLine = i;
    if (checksumLine < 0)
        return refuse(cutShort(rom, QStringLiteral("its \"CHECKSUM \" line and the closing lines after it")));
    const int checksum = keyedWord(rom.at(checksumLine), kChecksumKey);
    if (checksum < 0)
        return refuse(lineError(rom, checksumLine, QStringLiteral("is not \"CHECKSUM \" and four hex digits")));
    QStringList tail;
    if (hasBankOneEnd(t, in.bodytype))
        tail << QStringLiteral("BANK 1 END");
    tail << QStringLiteral("BANK 0 END") << QStringLiteral("ROM END");
    const QStringList versions = {QStringLiteral("Board SW Version "), QStringLiteral("Board HW Version "),
        QStringLiteral("Board Xilinx Version ")};
    int at = checksumLine + 1;
    for (const QString& line : std::as_const(tail)) {
        if (at >= rom.size())
            return refuse(cutShort(rom, QStringLiteral("its line \"%1\"").arg(line)));
        if (rom.at(at) != line)
            return refuse(lineError(rom, at, QStringLiteral("stands where \"%1\" belongs").arg(line)));
        ++at;
    }
    for (const QString& key : versions) {
        if (at >= rom.size())
            return refuse(cutShort(rom, QStringLiteral("its line \"%1...\"").arg(key)));
        if (!rom.at(at).startsWith(key))
            return refuse(lineError(rom, at, QStringLiteral("stands where \"%1...\" belongs").arg(key)));
        ++at;
    }
    for (; at < rom.size(); ++at)
        if (!rom.at(at).trimmed().isEmpty())
            return refuse(lineError(rom, at, QStringLiteral("stands after the ROM text's last line")));

    int sum = 0;
    QStringList obj;
    if (in.bodytype != 1) {
        // Word rows from address 0000; from the 513th on they are labelled
        // 800 lower than the object line they came from, which gets its
        // address back here.
        if (in.bodytype == 2)
            obj << QString();
        WordRowWalk walk(in.cadRomWords);
        for (int i = first; i < checksumLine; ++i) {
            const int index = i - first;
            const std::optional<WordRow> row = readWordRow(rom.at(i));
            if (!row)
                return refuse(lineError(rom, i, QStringLiteral("is not a code row (four hex digits of the address "
                                                               "and eight words of four hex digits)")));
            const int address = index >= 512 ? row->address + 0x800 : row->address;
            if (const QString why = walk.next(address); !why.isEmpty())
                return refuse(lineError(rom, i, why));
            sum += row->sum();
            QString line = rom.at(i);
            if (index >= 512)
                line.replace(0, 4, korvan::inttohex4(address));
            obj << (in.bodytype == 2 ? QStringLiteral("@") + line : line);
        }
        if (const QString why = walk.end(); !why.isEmpty())
            return refuse(lineError(rom, checksumLine, QStringLiteral("ends the code too early: ") + why));
    } else {
        QString baseText = in.subbody ? in.motherrom : in.cadLine2.mid(9);
        while (baseText.endsWith(QLatin1Char(' ')))
            baseText.chop(1);
        if (baseText.size() != 4 || !korvan::isUpperHexText(baseText)) {
            return refuse(in.subbody
                    ? QStringLiteral("The chip's \"motherrom\" value \"%1\" is not a four-digit hex address.")
                          .arg(baseText)
                    : QStringLiteral("Line 3 of the CAD information file, \"%1\", holds no four-digit hex ROM start "
                                     "address from character 10.")
                          .arg(in.cadLine2));
        }
        const int base = korvan::hextoword(baseText);
        // One row for every 16 addresses from the base to FFFF, in order;
        // their bytes fill the image's records one after the other.
        korvan::OtpImage image(base);
        int record = 0;
        int position = 0;
        const int rows = checksumLine - first;
        for (int li = 0; li < rows; ++li) {
            const int i = first + li;
            const int address = base + 16 * li;
            if (address > 0xFFFF)
                return refuse(lineError(rom, i, QStringLiteral("is a code row past address FFFF (the ROM runs "
                                                               "from %1): the text holds more code bytes than "
                                                               "the ROM takes")
                                                    .arg(baseText)));
            const std::optional<ByteRow> row = readByteRow(rom.at(i));
            if (!row)
                return refuse(lineError(rom, i, QStringLiteral("is not a code row (four hex digits of the address, "
                                                               "two blanks and sixteen bytes of two hex digits)")));
            if (row->address != address)
                return refuse(lineError(rom, i, QStringLiteral("is not the code row of address %1: a row is "
                                                               "missing, extra or out of order, or the text is "
                                                               "not laid out as the chip's ROM from %2 on")
                                                    .arg(korvan::inttohex4(address), baseText)));
            for (int j = 0; j < 16; ++j) {
                const int value = row->bytes[std::size_t(j)];
                sum += value;
                // Records take as many bytes as their count says (24, or
                // the filler's 16 or 8).
                while (record < image.recordCount() && position >= image.record(record).count()) {
                    ++record;
                    position = 0;
                }
                if (!image.setByte(record, position, quint8(value)))
                    return refuse(lineError(rom, i, QStringLiteral("holds more code bytes than the addresses "
                                                                   "from %1 to FFFF take")
                                                        .arg(baseText)));
                ++position;
            }
        }
        if (base + 16 * rows <= 0xFFFF)
            return refuse(lineError(rom, checksumLine, QStringLiteral("stands where the code row of address %1 "
                                                                      "belongs: the code rows end early")
                                                           .arg(korvan::inttohex4(base + 16 * rows))));
        obj = image.lines();
        out.objectImage = true;
    }
    sum &= 0xFFFF;
    if (sum != checksum)
        return refuse(lineError(rom, checksumLine, QStringLiteral("does not match the code rows, which sum to %1")
                                                       .arg(korvan::inttohex4(sum))));
    if (total != ((sum + maskSum) & 0xFFFF))
        return refuse(lineError(rom, b + 2, QStringLiteral("is not the code sum %1 and the mask-option sum %2 "
                                                           "added (%3)")
                                                .arg(korvan::inttohex4(sum), korvan::inttohex4(maskSum),
                                                    korvan::inttohex4((sum + maskSum) & 0xFFFF))));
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
        (void)takeSplit(*r); // a refused split is told in a box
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

    // A missing file is reported: without the option template the line
    // the ROM text leaves out is not known, and without the CAD information
    // file its line count is taken from the object list as it stands.
    const QString optionCadPath =
        emulatorpath + QLatin1Char('\\') + korvan::keyValue(chip, QStringLiteral("optioncad"));
    if (QStringList lines; readLocal(korvan::localPath(optionCadPath), lines)) {
        page = MapPage;
        in.optionEndLine = lines.value(lines.size() - 1);
    }
    QStringList cadInfo = cadobjeditbox;
    const QString cadPath = emulatorpath + QLatin1Char('\\') + korvan::keyValue(chip, QStringLiteral("cadfile"));
    if (QStringList lines; readLocal(korvan::localPath(cadPath), lines)) {
        page = MapPage;
        cadInfo = lines;
    }
    in.cadInfoLines = int(cadInfo.size());
    in.cadRomWords = cadRomWords(cadInfo);
    in.cadLine2 = cadInfo.value(2);

    RomSplitResult r = splitRomText(in);
    if (!r.ok()) {
        p.messageBox(korvan::Prompter::Warning, kRomTextErrorCaption,
            (m_romshown.isEmpty() ? QString() : korvan::shownPath(m_romshown) + QStringLiteral("\n")) + r.error
                + QStringLiteral("\nNothing was taken from the ROM text."),
            korvan::Prompter::Ok);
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
    (void)objtobodycode(); // the command tells its own failure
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
        (void)m_host.saveSelectionTree(); // a failed save is told once
    }
    return m_objsavednow;
}

void RomToOptAndObj::menuoptiontoitemoptionClick()
{
    (void)runOptionToItemOption(m_host, cadopteditbox, OptionListSource::RomToOpt); // it tells its own failure
}

void RomToOptAndObj::menugenerateandputtosystemClick()
{
    (void)putRomToSystem(); // the command tells its own failure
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
