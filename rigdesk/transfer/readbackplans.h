#pragma once
// What each read-back asks the board for and where the lines go: its
// passes, each a run of 4096-byte blocks of one flash area turned into dump
// lines, and the controls of the page side it fills.
#include "rigdesk/state/rigdeskstate.h"
#include "rigdesk/transfer/dumplines.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rigdesk {

// One block: the read frame op 00 (block * 16) 10 10 31, and the part of
// the reply that is shown.
struct ReadBlock {
    quint8 op = 0;
    int block = 0;           // asked at block * 4096 of its area
    int first = 0;           // the first byte of the reply shown
    int shown = 4096;        // how many bytes are shown
    quint32 address = 0;     // the address the first shown byte's line carries
    int mergeLine = 0;       // a merge pass: the line the block's bytes go into
};

struct ReadPass {
    QList<ReadBlock> blocks;
    DumpLayout layout = DumpLayout::Plain;
    QString target;          // the working list, or the rich edit written straight
    QStringList clears;      // emptied when the pass starts
    bool merge = false;      // RTS raised, bytes merged in front of the target's fields
    int labelStart = 0;      // lines counted before the pass's first line
    QString bar;
    QString label;
    QString frontAtEnd;      // brought in front when the pass ends (the target goes behind)
    bool hideMaskBytes = false;  // line 100 shows FF FF FF for the bytes 104 to 106
};

struct ReadbackPlan {
    QList<ReadPass> passes;
    QString workingList;     // saved to the dump file at the end ...
    QString finalView;       // ... and loaded into this view
    // The 4-bit read-backs show their first pass in the final view through
    // the current folder's dump file before the second pass merges.
    bool firstPassView = false;
};

// The facts of the selected chip a read-back depends on.
struct ReadbackOptions {
    QString chiptype;
    QString doublecpuvalue = QStringLiteral("false");
    QString maskhiddenon = QStringLiteral("false");
    quint8 maskfullview = 0;
};

// The plan of each of the eight read-backs of the Upload menu (an empty
// plan for any other class).
ReadbackPlan readbackplan(TransferThread kind, const ReadbackOptions& options);

// The two passes of the OTP writer's read-back (also run by the OTP
// writer's download-upload-compare).
ReadPass otpinformationpass();
ReadPass otpexepass();

// Every control a read-back of the download window fills (its working
// lists, its final views and the rich edits its passes write straight):
// what belongs to the chip it was read from.
QStringList readbackcontrols();

// The 6-byte read frame of a block.
QByteArray blockframe(const ReadBlock& block);

} // namespace rigdesk
