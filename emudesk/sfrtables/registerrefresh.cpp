/*
 * Redraws the register window from the images of the last read-back: rows are reset, panel texts
 * written, and then the chip's own rows filled in. refreshregisterwindow() runs these steps inside
 * one FillTransaction and puts the cursor back afterwards. The modes in the input choose which
 * image entries are read and which panel controls are written. A negative value stands for a
 * missing one throughout, and the local hex functions turn it into X letters.
 */
#include "emudesk/sfrtables/registerrefresh.h"

#include "emudesk/sfrtables/sfrdispatch.h"

#include "shared/hextext.h"

namespace emudesk {

namespace {

// A value the last read-back did not bring (-1 in the images, so a value
// made of one is negative too) shows as X letters, never as a number.
QString inttohex(int v)
{
    // These functions carry the same names as those in korvan, so an unqualified call in this file
    // gets the check for missing values. The number of X letters follows the digits asked for, one
    // where no width is given.
    return v < 0 ? QStringLiteral("X") : korvan::inttohex(v);
}
QString inttohex2(int v)
{
    return v < 0 ? QStringLiteral("XX") : korvan::inttohex2(v);
}
QString inttohex3(int v)
{
    return v < 0 ? QStringLiteral("XXX") : korvan::inttohex3(v);
}
QString inttohex4(int v)
{
    return v < 0 ? QStringLiteral("XXXX") : korvan::inttohex4(v);
}

const QString kSevenBlanks = QStringLiteral("       ");

QList<PanelLabel> makeFsrLabels()
{
    QList<PanelLabel> out;
    out.append({QStringLiteral("stackpointerfsr"), QStringLiteral("stack pointer:")});
    out.append({QStringLiteral("stackpointerfsrdata"), QStringLiteral("xx")});
    for (const char* part : {"low", "high"}) {
        const QString kind = QLatin1String(part);
        const QString byteName = kind == QLatin1String("low") ? QStringLiteral("PCL:") : QStringLiteral("PCH:");
        for (int k = 0; k < 16; ++k) {
            // Levels 3 and 9 carry two blanks in their captions.
            const QString gap = (k == 3 || k == 9) ? QStringLiteral("  ") : QStringLiteral(" ");
            // The names must match those showfsrstack() writes to. Level 3 gives stack3lowfsr with
            // the caption "stack3  PCL:" and stack3lowfsrdata with "xx"; two entries for the
            // pointer and four for each of 16 levels make 66.
            const QString base = QStringLiteral("stack%1%2fsr").arg(k).arg(kind);
            out.append({base, QStringLiteral("stack%1").arg(k) + gap + byteName});
            out.append({base + QStringLiteral("data"), QStringLiteral("xx")});
        }
    }
    return out;
}

} // namespace

const QList<PanelLabel>& fsrStackLabels()
{
    static const QList<PanelLabel> labels = makeFsrLabels();
    return labels;
}

int stopProgramCounter(const RegisterRefreshInput& input)
{
    const TargetImages& im = input.images;
    const int high = input.modes.bodytype1mode ? im.reg(5) : im.debug(11);
    const int low = input.modes.bodytype1mode ? im.reg(4) : im.debug(10);
    if (high < 0 || low < 0)
        return -1;
    int pc = composed({high, low}, 8);
    // With high 0x12 and low 0x34 the counter is 0x1234, which chip type 10 shows as 0x1A34.
    // 0x0FFF stays as it is and 0x1000 becomes 0x1800, so that chip yields nothing from 0x1000 to
    // 0x17FF.
    if (input.modes.chiptype == 10 && pc >= 0x1000)
        pc += 0x800;
    return pc;
}

// NUMBER keeps its text, and rows from 256 on are not touched. Rows already at "0" cost no write,
// since post() skips unchanged ones; outside a FillTransaction each changed row is written to the
// file at once.
void sfrtableclear(GridTable& table, RegisterPanelView& view)
{
    view.setGridVisible(false);
    table.first();
    for (int row = 0; row < 256; ++row) {
        table.edit();
        for (const char* f : {"NAME", "ADDRESS", "READ", "WRITE"})
            table.setFieldValue(QLatin1String(f), QStringLiteral("0"));
        table.post();
        if (row < 255)
            table.next();
    }
    view.setGridVisible(true);
    table.first();
}

void showfsrstack(RegisterPanelView& view, const TargetImages& images)
{
    for (const PanelLabel& l : fsrStackLabels())
        view.setPanelShown(l.name, true);
    view.setPanelText(QStringLiteral("stackpointerfsrdata"), inttohex(images.reg(991)));
    for (int k = 0; k < 16; ++k) {
        // Low bytes lie in entries 992 to 1007 and high bytes in 1008 to 1023, so level 15 reads
        // 1007 and 1023.
        view.setPanelText(QStringLiteral("stack%1lowfsrdata").arg(k), inttohex(images.reg(992 + k)));
        view.setPanelText(QStringLiteral("stack%1highfsrdata").arg(k), inttohex(images.reg(1008 + k)));
    }
}

void writeRegisterPanel(RegisterPanelView& view, const RegisterRefreshInput& input)
{
    const TargetImages& im = input.images;
    auto r = [&im](int k) { return im.reg(k); };
    view.setPanelText(QStringLiteral("programcounterinregistervalue"), inttohex4(stopProgramCounter(input)));

    // One of three layouts is written. This mode is tested first and so wins if risc8bitmode is
    // set too; both branches return, which leaves the FSR stack to the 4-bit body.
    if (input.modes.bodytype1mode) {
        view.setPanelText(QStringLiteral("accumulatorinregistervalue"), inttohex(r(0)));
        // If either byte is missing the composed value is negative, and the whole field shows XXXX
        // instead of half an address.
        view.setPanelText(QStringLiteral("stackinregistervalue"), inttohex4(composed({r(7), r(6)}, 8)));
        view.setPanelText(QStringLiteral("xregistervalue"), QStringLiteral("   ") + inttohex(r(1)));
        view.setPanelText(QStringLiteral("yregistervalue"), inttohex(r(2)));
        view.setPanelText(QStringLiteral("statusinregistervalue"), inttohex(r(3)));
        return;
    }

    if (input.modes.risc8bitmode) {
        view.setPanelTop(QStringLiteral("accumulatorinregistertitle"), 60);
        view.setPanelTop(QStringLiteral("accumulatorinregistervalue"), 60);
        view.setPanelText(QStringLiteral("accumulatorinregistervalue"), inttohex(r(0)));
        const int depth = r(991);
        view.setPanelText(QStringLiteral("stackinregistervalue"), kSevenBlanks + inttohex2(depth));
        const char* fields[4] = {"xregistervalue", "stack1pcvalue", "stack2pcvalue", "stack3pcvalue"};
        for (int k = 0; k < 4; ++k) {
            // A level shows when the depth reaches it. Depth 2 fills xregistervalue from entries
            // 993:992 and stack1pcvalue from 995:994, and the other two get XX. A missing depth is
            // negative and blanks all four.
            const QString text = depth >= k + 1 ? inttohex4(composed({r(993 + 2 * k), r(992 + 2 * k)}, 8)) : QStringLiteral("XX");
            view.setPanelText(QLatin1String(fields[k]), text);
        }
        return;
    }

    // 4-bit body: four stack levels of program counter (three nibbles) and status.
    view.setPanelText(QStringLiteral("statusinregistervalue"), QStringLiteral("  ") + inttohex(r(1023)));
    const int depth = r(1022);
    view.setPanelText(QStringLiteral("stackinregistervalue"), kSevenBlanks + inttohex(depth));
    const char* pcFields[4] = {"xregistervalue", "stack1pcvalue", "stack2pcvalue", "stack3pcvalue"};
    const char* statusFields[4] = {"yregistervalue", "stack1statusvalue", "stack2statusvalue", "stack3statusvalue"};
    for (int k = 0; k < 4; ++k) {
        const bool shown = depth >= k + 1;
        // Each level takes four entries, counted downwards: level 0 has its counter in 1021 to
        // 1019 and its status in 1018, level 3 in 1009 to 1007 and 1006.
        const QString pc = shown ? inttohex3(composed({r(1021 - 4 * k), r(1020 - 4 * k), r(1019 - 4 * k)}, 4))
                                 : QStringLiteral("XXX");
        QString status = shown ? inttohex(r(1018 - 4 * k)) : QStringLiteral("X");
        // The two blanks go to the first level's status when it is shown; its X and the other
        // levels have none.
        if (k == 0 && shown)
            status.prepend(QStringLiteral("  "));
        view.setPanelText(QLatin1String(pcFields[k]), pc);
        view.setPanelText(QLatin1String(statusFields[k]), status);
    }
    if (input.modes.fsrseriestext == QLatin1String("true"))
        showfsrstack(view, im);
}

int refreshregisterwindow(GridTable& table, RegisterPanelView& view, const RegisterRefreshInput& input)
{
    // Declared first so that it is destroyed last, after the cursor is back. Rows that are cleared
    // and then filled are pending once and reach the file with their final texts.
    FillTransaction transaction(table);
    // Has to be read before the clearing, which leaves the table on its first record.
    const int kept = table.recNo();
    sfrtableclear(table, view);
    const int pc = stopProgramCounter(input);
    writeRegisterPanel(view, input);
    // sfrtableclear() has made the grid visible again, so it is hidden a second time for the fill.
    view.setGridVisible(false);
    runSfrTables(table, input.modes.chiptype, input.images);
    view.setGridVisible(true);
    table.first();
    // Counts from record 1, so a kept record of 37 moves on by 36.
    table.moveBy(kept - 1);
    return pc;
}

} // namespace emudesk
