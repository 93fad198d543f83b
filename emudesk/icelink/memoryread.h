#pragma once
// The data-memory read: one read frame 50 00 00 10 blocks 31, whose block
// count (256 bytes a block) depends on the chip type, into `memoryimage`
// and the list of the Read Memory window; and its start checks.
#include "emudesk/icelink/debugread.h"
#include "emudesk/icelink/readbacktexts.h"

namespace emudesk {

// The Read Memory window's controls.
namespace readmemoryctl {
inline const QString memoryreadedit = QStringLiteral("memoryreadedit");
inline const QString memoryreadeditbox = QStringLiteral("memoryreadeditbox");
inline const QString readmemoryuplabel = QStringLiteral("readmemoryuplabel");
inline const QString readmemoryprogress = QStringLiteral("readmemoryprogress");
inline const QString uploadmemorysheet = QStringLiteral("uploadmemorysheet");
} // namespace readmemoryctl

// The fifth byte of the frame for a chip type: 3, 8, 2, 4 or 1 blocks.
int memoryblocks(int chiptype);
inline int memorybytes(int chiptype)
{
    return 256 * memoryblocks(chiptype);
}

// `readmemorydata`: the read in the calling thread, under its command's
// hold of the line, ended by memoryreadstop or extraStop (a program shutting
// down). Bytes of the chip's range that did not arrive are -1 (not read) in
// the image and "--" in the list; a reply that did not come posts no list,
// label or bar.
[[nodiscard]] ReadResult readmemorydata(IceContext& ctx, int chiptype, const korvan::link::StopFlag& extraStop = {},
    ReadTeller teller = ReadTeller::Read, const QString& command = readbacktexts::uploadMemoryItem);

enum class [[nodiscard]] StartCheck { Ok, LinkFailed, WrongMode };
// The start checks of every memory read: the port (linkfailed cleared when
// it did not open), then the DTR probe. The caller reports the wrong mode.
StartCheck memorystartchecks(IceContext& ctx);

// `startmemoryupload` (run threads, the ROM build, the user watch) and
// `readmemorynow` (the steps): the checks, then the read in the calling
// thread. The wrong mode goes to the error window when the read tells its
// own end (teller Read), else into the result for the read-back to tell.
// showPage: the "Memory " page to the front first (startmemoryupload).
// teller: who tells an early end (readmemorynow is a read-back's).
// command: what its message names, the command the user pressed ("Upload
// Memory Data", or the user watch's continuous refresh).
[[nodiscard]] ReadStartResult startmemoryupload(IceContext& ctx, int chiptype, const korvan::link::StopFlag& extraStop = {},
    bool showPage = true, ReadTeller teller = ReadTeller::Read, const QString& command = readbacktexts::uploadMemoryItem);
[[nodiscard]] inline ReadStartResult readmemorynow(IceContext& ctx, int chiptype, const korvan::link::StopFlag& extraStop = {})
{
    return startmemoryupload(ctx, chiptype, extraStop, false, ReadTeller::Sequence);
}

// `disablememoryupload` / `enablememoryupload`, with the end marker.
void disablememoryupload(IceContext& ctx);
void enablememoryupload(IceContext& ctx);
// What a memory read does before it runs: the upload command disabled, the
// edit emptied, the stop flag cleared.
void prepareMemoryRead(IceContext& ctx);

} // namespace emudesk
