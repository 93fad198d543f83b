#pragma once
// The trace-memory read (`traceupthread`): the ICE board's circular trace
// memory into `tracebuffer`, listed as hex text in the Read Debug and Trace
// window and kept in "icetemp.dat" in the installation folder.
//
// Read 0 takes 4096 bytes from trace address 0 (planes 0 to 3); outside
// the 8-bit body of the outside assembler read 1 takes 3072 bytes from 0x1000
// (planes 4 to 6; plane 7 is not asked for and reads 0). A read's handshake
// ends by the answer, by the bound of the reply it asks for, by
// tracereadstop ("Upload Data Stop") or by the caller's stop (the waiting
// sequence's limit, the program closing).
#include "emudesk/icelink/icecontext.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace emudesk {

class TraceUpload : public TraceReading {
public:
    static constexpr int kReadSize = 4096;

    // context: the run control's context for each read. icetemppath: where
    // the text is kept (empty: "icetemp.dat" in the installation folder).
    explicit TraceUpload(std::function<IceContext()> context, QString icetemppath = QString());

    // The read in the calling thread; the starter holds the line, has
    // opened the port, probed the board, locked the upload commands and
    // cleared tracereadstop. Ended, Silent or Failed when it ended with its
    // end steps (text saved, tracereadstop 1, the upload commands enabled
    // again; Silent for a silent board, Failed for a reply above its receive
    // cap); Abandoned when it was stopped from outside before any read.
    ReadResult readtrace(const korvan::link::StopFlag& stop, ReadTeller teller = ReadTeller::Read) override;

    QString icetemppath() const;

private:
    std::function<IceContext()> m_context;
    QString m_path;
};

// The text lines of read `read` (0 or 1): 16 bytes a line, the first line
// starting "00 " (read 0) or "1000 " (read 1), the others with their address
// in hex; a byte that did not arrive (-1) shows as "-- ".
QStringList tracelines(const std::vector<int>& bytes, int read);

} // namespace emudesk
