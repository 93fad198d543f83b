/*
 * Builds the tables that describe the read-backs, as plain data: nothing here talks to the board
 * or touches a control. readbackplan picks the plan by thread kind and puts it together from
 * passes, which the small helpers fill with block lists, control names and label counts. Its
 * callers get a fresh value each time, since no state is shared. readbackcontrols runs the same
 * function over the read-back kinds to collect the control names, so these are spelled out only in
 * the plans. blockframe turns one block of a plan into its request.
 */
#include "rigdesk/transfer/readbackplans.h"

#include "link/frames.h"

namespace rigdesk {

using T = TransferThread;

namespace {

// Blocks from..to of one op, whole, each line carrying block * 4096 + offset.
QList<ReadBlock> wholeBlocks(quint8 op, int from, int to)
{
    // Both ends are included, so 12 to 15 gives four blocks with addresses 0xC000 to 0xF000; from
    // above to gives an empty list.
    QList<ReadBlock> out;
    for (int b = from; b <= to; ++b) {
        ReadBlock r;
        r.op = op;
        r.block = b;
        r.address = quint32(b * 4096);
        out.append(r);
    }
    return out;
}

// Both the working list and the view are emptied at the start of the pass. The remaining fields
// keep their defaults (plain layout, no merge, label count from 0), and callers override them
// afterwards.
ReadPass plainPass(const QList<ReadBlock>& blocks, const QString& list, const QString& view, const QString& bar,
    const QString& label)
{
    ReadPass p;
    p.blocks = blocks;
    p.target = list;
    p.clears = {list, view};
    p.bar = bar;
    p.label = label;
    return p;
}

// The 4-bit body's two blocks: the first whole (lines 000 to FF0), of the
// second only 2048 bytes, shown as 1800 to 1FF0 (its upper half when
// upperHalf).
QList<ReadBlock> bodyBlocks(quint8 op, int firstBlock, bool upperHalf)
{
    ReadBlock a;
    a.op = op;
    a.block = firstBlock;
    a.address = 0x000;
    a.mergeLine = 0;
    ReadBlock b;
    b.op = op;
    b.block = firstBlock + 1;
    // Only the part of the reply that is taken moves, bytes 2048 to 4095 or 0 to 2047; the shown
    // address stays 0x1800 in both cases.
    b.first = upperHalf ? 2048 : 0;
    b.shown = 2048;
    b.address = 0x1800;
    // The first block fills 256 lines of 16 bytes, 000 to FF0, so the second block's bytes merge
    // from the line right after them.
    b.mergeLine = 256;
    return {a, b};
}

// The first pass always reads op 0x40 from block 0 and empties the controls. The second names
// nothing to clear, because it merges into the lines the first has just written, and it shares the
// bar and label.
ReadbackPlan fourBitPlan(quint8 secondOp, int secondFirstBlock, bool upperHalf)
{
    const QString list = QStringLiteral("bit4readeditbox");
    const QString view = QStringLiteral("bit4read");
    ReadbackPlan plan;
    ReadPass first = plainPass(bodyBlocks(0x40, 0, upperHalf), list, view, QStringLiteral("cpu4upprogress"),
        QStringLiteral("cpu4uplabel"));
    first.layout = DumpLayout::ThreeDigit;
    ReadPass second;
    second.blocks = bodyBlocks(secondOp, secondFirstBlock, upperHalf);
    second.layout = DumpLayout::ThreeDigit;
    second.target = list;
    second.merge = true;
    second.bar = first.bar;
    second.label = first.label;
    plan.passes = {first, second};
    plan.workingList = list;
    plan.finalView = view;
    plan.firstPassView = true;
    return plan;
}

} // namespace

ReadPass otpinformationpass()
{
    ReadPass p;
    p.blocks = wholeBlocks(0x41, 0, 0);
    p.target = QStringLiteral("otpcommandreadedit");
    p.clears = {p.target};
    p.bar = QStringLiteral("otpexeupprogress");
    p.label = QStringLiteral("otpexeuplabel");
    p.frontAtEnd = QStringLiteral("otpexereadedit");
    return p;
}

ReadPass otpexepass()
{
    ReadPass p = plainPass(wholeBlocks(0xC7, 12, 15), QStringLiteral("otpexereadeditbox"),
        QStringLiteral("otpexereadedit"), QStringLiteral("otpexeupprogress"), QStringLiteral("otpexeuplabel"));
    // Blocks 0 to 11 are not read but still count for the label: 12 blocks of 256 lines make 3072.
    p.labelStart = 3072;
    return p;
}

ReadbackPlan readbackplan(TransferThread kind, const ReadbackOptions& o)
{
    ReadbackPlan plan;
    switch (kind) {
    case T::serialcircuitup:
        plan.passes = {plainPass(wholeBlocks(0x44, 0, 15), QStringLiteral("circuitreadeditbox"),
            QStringLiteral("circuitreadedit"), QStringLiteral("circuitupprogress"), QStringLiteral("xilinxuplabel"))};
        plan.workingList = QStringLiteral("circuitreadeditbox");
        plan.finalView = QStringLiteral("circuitreadedit");
        break;
    case T::bodyupthread:
        plan.passes = {plainPass(wholeBlocks(0x40, 0, 15), QStringLiteral("bodyreadeditbox"),
            QStringLiteral("bodyreadedit"), QStringLiteral("bodyupprogress"), QStringLiteral("bodyuplabel"))};
        plan.workingList = QStringLiteral("bodyreadeditbox");
        plan.finalView = QStringLiteral("bodyreadedit");
        break;
    case T::otpexeupthread:
        // The information pass writes its own control; only the second pass fills the working list
        // named below.
        plan.passes = {otpinformationpass(), otpexepass()};
        plan.workingList = QStringLiteral("otpexereadeditbox");
        plan.finalView = QStringLiteral("otpexereadedit");
        break;
    case T::cpu4upthread:
        plan = fourBitPlan(0xC0, 0, o.chiptype == QLatin1String("46"));
        break;
    case T::cpu4upforotpthread:
        // Both passes use op 0x40 here; the second takes blocks 8 and 9 of the same area.
        plan = fourBitPlan(0x40, 8, false);
        break;
    case T::serial2circuitup: {
        const int blocks = o.doublecpuvalue == QLatin1String("true") ? 48 : 32;
        QList<ReadBlock> list;
        for (int b = 0; b < blocks; ++b) {
            ReadBlock r;
            // Each op covers 16 blocks, so the op changes and the block number restarts while the
            // address runs on: b = 35 gives op 0xC4, block 3, address 0x23000. The restart also
            // keeps block * 16 within one byte of the frame.
            r.op = b < 16 ? 0x44 : b < 32 ? 0x45 : 0xC4;
            r.block = b % 16;
            r.address = quint32(b * 4096);
            list.append(r);
        }
        ReadPass p = plainPass(list, QStringLiteral("circuit2readeditbox"), QStringLiteral("circuit2readedit"),
            QStringLiteral("circuit2upprogress"), QStringLiteral("xilinx2uplabel"));
        plan.passes = {p};
        plan.workingList = QStringLiteral("circuit2readeditbox");
        plan.finalView = QStringLiteral("circuit2readedit");
        break;
    }
    case T::maskupthread: {
        ReadPass option = plainPass(wholeBlocks(0x46, 0, 0), QStringLiteral("maskreadeditbox"),
            QStringLiteral("maskreadedit"), QStringLiteral("maskupprogress"), QStringLiteral("maskuplabel"));
        option.hideMaskBytes = o.chiptype == QLatin1String("16") && o.maskfullview == 0;
        plan.passes = {option};
        if (o.maskhiddenon == QLatin1String("true")) {
            ReadPass low;
            low.blocks = wholeBlocks(0x43, 0, 0);
            low.layout = DumpLayout::ThreeDigit;
            low.target = QStringLiteral("maskhiddenread");
            low.clears = {low.target};
            low.bar = option.bar;
            low.label = option.label;
            ReadPass high = low;
            high.blocks = wholeBlocks(0xC3, 0, 0);
            // The copy would otherwise empty the target again and lose the lines of the low pass,
            // which this pass merges into.
            high.clears.clear();
            high.merge = true;
            plan.passes.append(low);
            plan.passes.append(high);
        }
        plan.workingList = QStringLiteral("maskreadeditbox");
        plan.finalView = QStringLiteral("maskreadedit");
        break;
    }
    case T::otpbodyupthread: {
        ReadPass information;
        information.blocks = wholeBlocks(0x43, 0, 0);
        information.target = QStringLiteral("otpinformationread");
        information.clears = {information.target};
        information.bar = QStringLiteral("otpinformationprogress");
        information.label = QStringLiteral("otpinformationlabel");
        ReadPass body = plainPass(wholeBlocks(0x42, 8, 15), QStringLiteral("otpbodyreadeditbox"),
            QStringLiteral("otpbodyreadedit"), QStringLiteral("otpbodyupprogress"), QStringLiteral("otpbodyuplabel"));
        // Eight unread blocks of 256 lines come before block 8.
        body.labelStart = 2048;
        plan.passes = {information, body};
        plan.workingList = QStringLiteral("otpbodyreadeditbox");
        plan.finalView = QStringLiteral("otpbodyreadedit");
        break;
    }
    default:
        break;
    }
    return plan;
}

QStringList readbackcontrols()
{
    ReadbackOptions all;
    // Without this the plan leaves out maskhiddenread. The other options change only blocks and
    // the hiding of bytes, not names; a new option that adds a control has to be switched on here
    // as well.
    all.maskhiddenon = QStringLiteral("true");
    QStringList out;
    const auto add = [&out](const QString& name) {
        // Names recur within a plan and between the two 4-bit plans; each is kept once, in the
        // order first met.
        if (!name.isEmpty() && !out.contains(name))
            out.append(name);
    };
    for (T t : {T::serialcircuitup, T::bodyupthread, T::otpexeupthread, T::cpu4upthread, T::serial2circuitup,
             T::maskupthread, T::otpbodyupthread, T::cpu4upforotpthread}) {
        const ReadbackPlan plan = readbackplan(t, all);
        for (const ReadPass& p : plan.passes) {
            add(p.target);
            for (const QString& c : p.clears)
                add(c);
        }
        add(plan.workingList);
        add(plan.finalView);
    }
    return out;
}

QByteArray blockframe(const ReadBlock& block)
{
    // Only op and block go into the request; first, shown and address matter only when the reply
    // is shown.
    return korvan::link::flashblockpacket(block.op, block.block);
}

} // namespace rigdesk
