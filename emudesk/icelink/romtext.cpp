/*
 * Turns a chip's keys and the last board version reply into the job for a ROM text, and runs that
 * job. romtextjob fills the job from the chip's tree but leaves versionline, sourcepath and
 * autosaverom at their defaults, so the caller sets those before buildromtext. The line that
 * versionline formats is the one boardversionlines later cuts by fixed character positions, so the
 * two layouts must change together. touchmemoryread shares no data with the build: it uses the
 * serial line and reports only success or failure.
 */
#include "emudesk/icelink/romtext.h"

#include "emudesk/icelink/readbacksequence.h"
#include "emudesk/icelink/readbacktexts.h"

#include "emudesk/icelink/memoryread.h"
#include "emudesk/icelink/readbackdump.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include "chip/romtext/chipkinds.h"
#include "chip/romtext/optionlines.h"

#include <QFileInfo>

using namespace korvan::link;

namespace emudesk {

namespace {

// Positions count from 1, and 0 would index before the text. Those past the end are skipped, so a
// short line gives fewer characters, not an error.
QString pick(const QString& line, std::initializer_list<int> positions)
{
    QString out;
    for (int p : positions)
        if (p <= line.size())
            out += line.at(p - 1);
    return out;
}

// Position counts from 1. A text that ends before it gets the new part appended directly, with no
// blanks to pad the gap. A replacement longer or shorter than count shifts the rest of the line.
QString replaceAt(const QString& text, int position, int count, const QString& with)
{
    if (text.size() < position - 1)
        return text + with;
    QString out = text;
    out.replace(position - 1, count, with);
    return out;
}

// An empty name must stay empty: a bare folder with its backslash would pass the isEmpty tests by
// which romtextjob recognises a file the chip does not name.
QString chipFile(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return QString();
    return folder + QLatin1Char('\\') + name;
}

} // namespace

QStringList boardversionlines(const QString& v)
{
    // A field whose bytes did not arrive ("--") carries no version.
    auto field = [&v](std::initializer_list<int> positions) {
        const QString digits = pick(v, positions);
        // One missing byte voids the whole field: "00 01 -- ..." picks "01--" for SW, and the
        // label then stands without digits, while "00 01 02 ..." gives "0102".
        return digits.contains(QLatin1Char('-')) ? QString() : digits;
    };
    return {QStringLiteral("Board SW Version ") + field({4, 5, 7, 8}),
        QStringLiteral("Board HW Version ") + field({10, 11, 13, 14}),
        QStringLiteral("Board Xilinx Version ") + field({16, 17, 19, 20})};
}

QString versionline(const QByteArray& reply)
{
    QString line = QStringLiteral("00 ");
    for (int i = 0; i < 16; ++i)
        line += dumpentry(reply, i) + QLatin1Char(' ');
    return line;
}

QString autoromname(const QString& sourcepath)
{
    return korvan::outputPath(sourcepath, u".rom");
}

void touchpreview(QStringList& lines, int chiptype, const QString& functionnumber, const QString& selectchecksum)
{
    // The line index counts from 0 but the position from 1, so edit(9, 17, ...) changes the 17th
    // character of the tenth entry. Lines the list does not have are left out, not added.
    auto edit = [&lines](int line, int position, int count, const QString& text) {
        if (line < lines.size())
            lines[line] = replaceAt(lines[line], position, count, text);
    };
    if (chiptype == 40) {
        edit(9, 17, 1, functionnumber);
        edit(10, 26, 4, selectchecksum);
    } else if (chiptype == 42) {
        edit(17, 26, 4, selectchecksum);
    }
}

// Flags are true only for the exact text "true", and a bodytype that is missing or not a number
// becomes 0.
RomTextJob romtextjob(const korvan::TreeNode* chip, const rigdesk::ChipOptions& options, int chiptype,
                      const QString& touchprogramon)
{
    RomTextJob job;
    rigdesk::RomBuildInput& in = job.input;
    const QString folder = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    in.chipType = chiptype;
    in.bodytype = korvan::keyValue(chip, QStringLiteral("bodytype")).toInt();
    in.subbody = korvan::keyValue(chip, QStringLiteral("subbody"), QStringLiteral("false")) == QLatin1String("true");
    in.motherrom = korvan::keyValue(chip, QStringLiteral("motherrom"));
    in.objectfileShown = korvan::keyValue(chip, QStringLiteral("confirmletterbody"));
    in.touchprogramonvalue = touchprogramon;
    in.functionnumber = korvan::keyValue(chip, QStringLiteral("function number"));
    in.selectchecksum = korvan::keyValue(chip, QStringLiteral("selectchecksum"));
    const QString cad = chipFile(folder, korvan::keyValue(chip, QStringLiteral("cadfile")));
    in.cadinformationfile = cad.isEmpty() ? QString() : korvan::localPath(cad);
    job.maskShown = chipFile(folder, korvan::keyValue(chip, QStringLiteral("mask")));
    in.maskoptionfileShown = job.maskShown;
    in.maskoptionfile = job.maskShown.isEmpty() ? QString() : korvan::localPath(job.maskShown);
    in.maskhiddenon = korvan::keyValue(chip, QStringLiteral("maskhiddenon")) == QLatin1String("true");
    in.maskaddfileShown = chipFile(folder, korvan::keyValue(chip, QStringLiteral("hiddenfilename")));
    in.maskaddfile = in.maskaddfileShown.isEmpty() ? QString() : korvan::localPath(in.maskaddfileShown);
    in.cad4bitfile = korvan::localPath(romtexts::cad4bitfile);
    in.maskKeys = rigdesk::MaskKeys::ofChip(chip);
    // The option text must be the chip's and choose what its option tree
    // chooses, from which the mask-option bytes are built.
    in.optionTemplateShown = chipFile(folder, korvan::keyValue(chip, QStringLiteral("optioncad")));
    // The template is either read whole or empty: no name, no such file and a failed read all end
    // in the clear.
    if (const QString local = korvan::localPath(in.optionTemplateShown);
        in.optionTemplateShown.isEmpty() || !QFileInfo(local).isFile() || !korvan::readTextLines(local, in.optionTemplate))
        in.optionTemplate.clear();
    in.options = rigdesk::TakenOptions(options);
    in.fixedOptionText = korvan::downloadedByProgrammer(chiptype, touchprogramon);
    in.optionTextShown = in.fixedOptionText ? korvan::customerOptionFile(chiptype)
                                            : korvan::keyValue(chip, QStringLiteral("confirmletteroption"));
    job.romname = korvan::keyValue(chip, QStringLiteral("romname"));
    // A chip that names no mask file counts as missing too, not only a name whose file is absent.
    job.missingMask = in.maskoptionfile.isEmpty() || !QFileInfo(in.maskoptionfile).isFile();
    return job;
}

bool touchmemoryread(IceContext& ctx, int chiptype, const StopFlag& shutdown)
{
    // An empty stop flag is tested first, since it cannot be called; it means no shutdown is asked
    // for.
    const auto closing = [&shutdown] { return shutdown && shutdown(); };
    // The build's read takes the line as every command does; refused, it is
    // told in the error window and the build goes on without the read.
    const LineHold hold = takeiceline(ctx, romtexts::buildCommand, shutdown);
    if (!hold)
        return false;
    ctx.view.post(UiChange::showWindow(icewin::preadmemory, false));
    // The read ends within its own bound; the build tells how: a board that
    // did not answer as a board without power, any other end in the read's
    // own words.
    const ReadStartResult r = startmemoryupload(ctx, chiptype, shutdown, true, ReadTeller::Sequence);
    // Checked before the outcome, so that a read cut short by the closing program puts no message
    // in the error window.
    if (closing())
        return false;
    // Returns here so that a timeout gets this one text and not the read's general message as
    // well.
    if (r.outcome.end() == TransferEnd::TimedOut) {
        ctx.showiceerror(romtexts::touchPowerOff);
        return false;
    }
    TransferWords words;
    words.command = readbacktexts::uploadMemoryItem;
    words.unit = QStringLiteral("read");
    const TransferMessage m = transferendmessage(r.outcome, words);
    if (!m.isEmpty())
        ctx.showiceerror(m.text);
    // Both are needed: the read must have started and its outcome must be whole.
    return r.start == ReadStart::Started && r.outcome.whole();
}

rigdesk::RomBuildResult buildromtext(const RomTextJob& job)
{
    // The removal below relies on buildRomText putting the missing mask's notice first; a notice
    // added ahead of it there would be dropped in its place.
    rigdesk::RomBuildResult r = rigdesk::buildRomText(job.input);
    // The missing mask option file goes to the error window, not to a box.
    if (job.missingMask && !r.notices.isEmpty())
        r.notices.removeFirst();
    if (r.ok() && r.rom.size() >= 3) {
        // The last three lines are overwritten in the order SW, HW, Xilinx: with 10 lines, indexes
        // 7, 8 and 9. The size test keeps the index from going negative. An empty version line
        // still replaces them, with labels that carry no digits.
        const QStringList versions = boardversionlines(job.versionline);
        for (int i = 0; i < 3; ++i)
            r.rom[r.rom.size() - 3 + i] = versions.at(i);
    }
    return r;
}

} // namespace emudesk
