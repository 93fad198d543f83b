/*
 * Judges a body's object code against the selected chip's program ROM and lays an 8-bit body over
 * a blank OTP image. takebody reads a file, hands its lines to the window through m_host and then
 * runs the check for the body's width; the checks read the lines back from the window, so they
 * must be there first. Each check reloads the CAD information file into romrangelistbox, from
 * which the ROM's start and size are cut by character position. A refusal is told in a box and
 * turns the matching command off.
 */
#include "rigdesk/shell/bodychecks.h"

#include "rigdesk/state/rigdeskstate.h"

#include "chip/romtext/objectlines.h"

#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/otpimage.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

constexpr int kRecordBytes = 24;

// The object laid over the image; every record it cannot place is left out
// and the first is named in the text put before the refusal: "<file>, line
// <n> ("<line>"): <why>.\n" (empty without a file). True when every record
// was placed.
[[nodiscard]] bool overlaynamed(korvan::OtpImage& image, const QStringList& object, int base, const QString& objectShown,
    QString& named)
{
    // Lines count from 0, so -1 means nothing was rejected. Rejections arrive in line order and
    // only the first is kept; the message adds 1 to it.
    int first = -1;
    QString firstWhy;
    overlayobject(image, object, base, [&first, &firstWhy](int line, const QString& why) {
        if (first < 0) {
            first = line;
            firstWhy = why;
        }
    });
    named.clear();
    if (first >= 0 && !objectShown.isEmpty())
        named = QStringLiteral("%1, line %2 (\"%3\"): %4.\n")
                    .arg(korvan::shownPath(objectShown))
                    .arg(first + 1)
                    .arg(korvan::lineExcerpt(object.value(first)), firstWhy);
    return first < 0;
}

} // namespace

int cadromstart(const QStringList& cad)
{
    return korvan::hextoword(cad.value(2).mid(9));
}

int cadsize(const QStringList& cad, int line)
{
    // The field may be padded: " 512" gives 512. A line out of range reads as empty text, fails
    // toInt and gives 0, as do zero and negative numbers.
    bool ok = false;
    const int size = cad.value(line).mid(7, 4).trimmed().toInt(&ok, 10);
    return ok && size > 0 ? size : 0;
}

int expectedobjlines(const QStringList& cad)
{
    const int lines1 = cadsize(cad, 4) / 8;
    if (cad.size() > 6)
        return lines1 + cadsize(cad, 8) / 8 + 1;
    return lines1 + 1;
}

QStringList blankotpimage(int base)
{
    return korvan::OtpImage(base).lines();
}

void overlayobject(korvan::OtpImage& image, const QStringList& object, int base,
    const std::function<void(int line, const QString& why)>& rejected)
{
    // Each record where its file places it: an extended address other than
    // 0 has no place in the 16-bit image, nor has a record after it.
    korvan::HexPlacer placer(korvan::HexSpace::sixteenBit(QStringLiteral("the OTP body image")));
    int unplaced = -1; // the line of the record the image could not place
    // The last line is left out, so an empty or one-line object lays nothing. File order matters,
    // as placer carries what earlier records set over to later ones.
    for (int i = 0; i + 1 < object.size(); ++i) {
        // Read as every record is read: either case, the count, address and
        // bytes of the record itself. A line that is no record has no place.
        QString why;
        const std::optional<korvan::HexRecord> record =
            korvan::HexRecord::read(object.at(i).trimmed(), korvan::HexSum::Recomputed, &why);
        korvan::HexPlacer::Place place;
        if (!record)
            why = QStringLiteral("it is no Intel HEX record: ") + why;
        else if (unplaced >= 0)
            why = QStringLiteral("it follows line %1, after which no record lies where its own address says")
                      .arg(unplaced + 1);
        else if (place = placer.take(*record, i); !place.taken)
            why = place.why;
        // A line that is no record does not set unplaced, nor does a record below base: the
        // records after those can still be placed.
        if (record && unplaced < 0 && !place.taken)
            unplaced = i;
        if (place.taken && !place.data)
            continue;
        if (place.taken && record->address() < base)
            why = QStringLiteral("its address lies below the program ROM's start %1").arg(korvan::inttohex4(base));
        // The order of this test matters: record may be empty, and place.taken can hold only after
        // take was given a record.
        if (!place.taken || record->address() < base) {
            if (rejected)
                rejected(i, why);
            continue;
        }
        // With base F000 and address F014 the offset is 20, hence row 0, column 20. A record of 16
        // bytes then fills columns 20 to 23 and goes on in row 1, columns 0 to 11.
        const int offset = record->address() - base;
        int row = offset / kRecordBytes;
        int column = offset % kRecordBytes;
        for (int b = 0; b < record->count(); ++b) {
            // Bytes beyond the image, or beyond the data of a shorter
            // filler record, have no place: they are dropped.
            if (!image.setByte(row, column, record->byte(b)))
                break;
            if (++column == kRecordBytes) {
                column = 0;
                ++row;
            }
        }
    }
}

QString blank4bitword(const QString& cpu8bit, int chiptype, const QString& flag83ff)
{
    // Any text but "false" counts as an 8-bit CPU, even an empty one, so the caller has to pass
    // "false" for a chip without the key.
    if (cpu8bit != QLatin1String("false"))
        return QStringLiteral("FFFF");
    static const int k83ff[] = {34, 35, 41, 43, 46, 47, 51, 59, 60, 62, 63, 64, 65, 66, 67, 68};
    for (int t : k83ff)
        if (t == chiptype)
            return QStringLiteral("83FF");
    if (flag83ff == QLatin1String("true"))
        return QStringLiteral("83FF");
    return QStringLiteral("C000");
}

int first4bitoverflow(const QStringList& object, int romLines, const QString& blank)
{
    for (int i = romLines + 1; i < object.size(); ++i) {
        const QString& line = object.at(i);
        // A blank line (the end of a file) holds no words.
        if (line.trimmed().isEmpty())
            continue;
        if (korvan::hextoword(line.mid(1, 4)) >= 0x1000)
            continue;
        // The eight words start at character 7 and every sixth after it, up to 49, counted from 0.
        // The comparison minds case, and a word cut off by a short line differs from the blank
        // too, so it counts as an overflow.
        for (int k = 0; k < 8; ++k)
            if (line.mid(7 + 6 * k, 4) != blank)
                return i;
    }
    return -1;
}

bool transferidle(const RigdeskState& state)
{
    using T = TransferThread;
    static const T kinds[] = {T::serialcircuit, T::serialcircuitup, T::otpexethread, T::otpexeupthread,
        T::serial2circuit, T::serial2circuitup, T::maskthread, T::maskupthread, T::bodythread, T::bodyupthread,
        T::cpu4thread, T::cpu4upthread, T::otpbodyupthread, T::cpu4upforotpthread, T::iceversiondownload,
        T::iceversionupload, T::boardversiondownload, T::boardversionupload, T::lcdupthreadonce,
        T::lcdupthreadcontinuous};
    // A flag of 0 marks a running transfer. The flags are read one after another, so the answer
    // speaks only for the moment of the call.
    for (T kind : kinds)
        if (state.threadstopflags[std::size_t(kind)].load() == 0)
            return false;
    return true;
}

QString BodyChecks::key(const char* name, const QString& absent) const
{
    return korvan::keyValue(m_state.selectedchipnode, QString::fromLatin1(name), absent);
}

bool BodyChecks::loadcadinformation()
{
    const QString windowsPath = key("emulatorpath") + QStringLiteral("//") + key("cadfile");
    const QString path = korvan::localPath(windowsPath);
    // Read into a list of its own, so a failed load leaves romrangelistbox as it was. Callers that
    // ignore the result go on with those lines, or with none.
    QStringList lines;
    if (!QFileInfo(path).isFile() || !korvan::readTextLines(path, lines)) {
        m_state.prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("open file not found"),
            korvan::shownPath(windowsPath) + bodytexts::kCadNotFound, korvan::Prompter::Ok);
        return false;
    }
    romrangelistbox = lines;
    return true;
}

int BodyChecks::imagebase() const
{
    if (key("subbody") == QLatin1String("true"))
        return korvan::hextoword(key("motherrom"));
    return cadromstart(romrangelistbox);
}

bool BodyChecks::checkobjromsize(const QString& objectShown)
{
    if (!loadcadinformation())
        return false;
    // Turned on first, so that the refusal of an earlier object does not last; a refusal, here or
    // in checkobjromrange, turns it off again.
    m_host.setGenerateEnabled(true);
    if (key("bodytype").toInt() != 2)
        return checkobjromrange(objectShown);
    const int lines = int(m_host.cadsourceeditbox().size());
    const int expected = expectedobjlines(romrangelistbox);
    if (lines != expected) {
        // The file and what it holds against what the ROM takes, before the
        // refusal's own words.
        QString text;
        if (!objectShown.isEmpty())
            text = korvan::shownPath(objectShown)
                + QStringLiteral("\n holds %1 lines; the chip's program ROM takes %2 (the empty first line and one a "
                                 "row of eight words)%3.\n")
                      .arg(lines)
                      .arg(expected)
                      .arg(lines > expected ? QStringLiteral(": line %1 on is more than the ROM holds").arg(expected + 1)
                                            : QStringLiteral(": the lines from %1 on are missing").arg(lines + 1));
        m_state.prompter.showMessage(
            text + (romrangelistbox.size() > 6 ? bodytexts::kLineCountTwo : bodytexts::kLineCountOne));
        m_host.setGenerateEnabled(false);
        return false;
    }
    return true;
}

bool BodyChecks::checkobjromrange(const QString& objectShown)
{
    (void)loadcadinformation(); // a missing CAD file is told in a box
    const int base = imagebase();
    korvan::OtpImage image(base);
    // Every record outside the ROM is left out; the object is refused once,
    // in one box, however many there are, naming the first.
    const QStringList object = m_host.cadsourceeditbox();
    QString text;
    m_state.bodycoderejected = overlaynamed(image, object, base, objectShown, text) ? 0 : 1;
    if (m_state.bodycoderejected == 1) {
        m_state.prompter.showMessage(text + bodytexts::kRomRejected);
        m_host.setGenerateEnabled(false);
    }
    if (m_state.chipTypeValue() == 24 && key("otpadd") == QLatin1String("1"))
        image.prependLowRecord();
    m_host.setCheckImage(image.lines());
    return m_state.bodycoderejected == 0;
}

void BodyChecks::buildotpbodyimage(const QString& objectShown)
{
    (void)loadcadinformation(); // a missing CAD file is told in a box
    const int base = imagebase();
    korvan::OtpImage image(base);
    const QStringList object = m_host.bodywriteeditbox();
    // An empty body gives the blank image and ends here: bodycoderejected, the download command
    // and the image file stay as they are.
    if (object.isEmpty()) {
        m_host.setOtpImage(image.lines());
        m_state.prompter.showMessage(bodytexts::kBody8Empty);
        return;
    }
    QString text;
    m_state.bodycoderejected = overlaynamed(image, object, base, objectShown, text) ? 0 : 1;
    if (m_state.bodycoderejected == 1)
        m_state.prompter.showMessage(text + bodytexts::kDownload8Rejected);
    // overlayobject skips the last line, so a single line has laid nothing and does not decide
    // about the command. A refusal turns it off at once, but it is not turned on while a transfer
    // runs.
    if (object.size() > 1) {
        if (m_state.bodycoderejected == 1)
            m_host.setDownloadItemEnabled(QStringLiteral("bodycodedownload"), false);
        else if (transferidle(m_state))
            m_host.setDownloadItemEnabled(QStringLiteral("bodycodedownload"), true);
    }
    if (m_state.chipTypeValue() == 24 && key("otpadd") == QLatin1String("1"))
        image.prependLowRecord();
    const QStringList lines = image.lines();
    m_host.setOtpImage(lines);

    const QString path = korvan::localPath(bodytexts::kOtpImagePath);
    QString error;
    QStringList saved;
    // Written and read back, so that the body shown for download is what the file holds. The OTP
    // image was set before this and stays even when the save fails.
    if (!korvan::writeTextLines(path, lines, &error) || !korvan::readTextLines(path, saved, &error)) {
        korvan::prompts::saveFailed(m_state.prompter, error);
        return;
    }
    m_host.setBody8Image(saved);
}

void BodyChecks::check4bitobjsize(const QString& objectShown)
{
    (void)loadcadinformation(); // a missing CAD file is told in a box
    if (transferidle(m_state))
        m_host.setDownloadItemEnabled(QStringLiteral("download4bit"), true);
    const int lines = cadsize(romrangelistbox, 4) / 8;
    m_state.bodycoderejected = 0;
    const QStringList object = m_host.bit4writebox();
    // Rows below address 1000 fewer than the ROM's: the object was cut
    // short, and the rows after its last would never be sent.
    int rows = 0;
    // With a size of 4096 the ROM has 512 rows; an object with 500 rows marked by @ below address
    // 1000 is refused, while an empty object passes.
    for (int i = 1; i < object.size(); ++i)
        if (object.at(i).startsWith(QLatin1Char('@')) && korvan::hextoword(object.at(i).mid(1, 4)) < 0x1000)
            ++rows;
    if (!object.isEmpty() && rows < lines) {
        const QString file =
            objectShown.isEmpty() ? QStringLiteral("Object file") : QStringLiteral("Object file ") + korvan::shownPath(objectShown);
        refusebody(true,
            QStringLiteral("%1, line %2: the object ends after %3 code rows, where the chip's program ROM holds %4 (%5 "
                           "words): it may have been cut short.")
                .arg(file)
                .arg(object.size())
                .arg(rows)
                .arg(lines)
                .arg(8 * lines));
        return;
    }
    // The "false" defaults matter: blank4bitword would take an empty cpu8bit for an 8-bit CPU and
    // look for FFFF.
    const QString blank =
        blank4bitword(key("cpu8bit", QStringLiteral("false")), m_state.chipTypeValue(), key("flag83ff", QStringLiteral("false")));
    if (first4bitoverflow(object, lines, blank) < 0)
        return;
    m_state.bodycoderejected = 1;
    m_state.prompter.showMessage(bodytexts::kDownload4Rejected);
    m_host.setDownloadItemEnabled(QStringLiteral("download4bit"), false);
}

void BodyChecks::refusebody(bool fourBit, const QString& text)
{
    // The lists are emptied and the command turned off before the box comes up, so the refused
    // body is gone by then.
    m_host.setBodyLines(fourBit, {});
    m_state.bodycoderejected = 1;
    m_host.setDownloadItemEnabled(fourBit ? QStringLiteral("download4bit") : QStringLiteral("bodycodedownload"), false);
    m_state.prompter.messageBox(korvan::Prompter::Warning, bodytexts::kBodyRefusedCaption,
        text + bodytexts::kBodyNotLoaded, korvan::Prompter::Ok);
}

void BodyChecks::checkbody(const QString& path, bool fourBit)
{
    if (fourBit)
        check4bitobjsize(path);
    else
        buildotpbodyimage(path);
}

BodyTake BodyChecks::takebody(const QString& path, bool fourBit)
{
    const ObjectFile read = readObjectFile(korvan::localPath(path), !fourBit, path);
    if (read.outcome == ObjectFile::Missing) {
        m_host.setBodyLines(fourBit, {});
        m_host.setDownloadItemEnabled(fourBit ? QStringLiteral("download4bit") : QStringLiteral("bodycodedownload"), false);
        korvan::prompts::fileNotFound(m_state.prompter, path);
        return BodyTake::Refused;
    }
    if (!read.ok()) {
        refusebody(fourBit, read.fault);
        return BodyTake::Refused;
    }
    // The lines go in before checkbody, which reads them from the window.
    m_host.setBodyLines(fourBit, read.lines);
    checkbody(path, fourBit);
    // A check that found the body cut short has refused it (and emptied it).
    const QStringList held = fourBit ? m_host.bit4writebox() : m_host.bodywriteeditbox();
    // Taken means only that the window still holds a body: an 8-bit body with a rejected record
    // stays there, with its download turned off.
    return held.isEmpty() ? BodyTake::Refused : BodyTake::Taken;
}

BodyTake BodyChecks::putbody(const QString& shown, const QStringList& lines, bool fourBit)
{
    const ObjectLines read = readObjectLines(lines, !fourBit);
    if (!read.ok()) {
        refusebody(fourBit, objectLinesFault(read, lines, shown));
        return BodyTake::Refused;
    }
    // checkbody is not called here, so on this path neither the download command nor
    // bodycoderejected is changed.
    m_host.setBodyLines(fourBit, read.lines);
    return BodyTake::Taken;
}

} // namespace rigdesk
