#pragma once
// The run state of the debugger: the flags of `runstate` (owned by the
// program's state object and reached here through RunFlags), the facts of
// the selected chip an action works with, and the read-back state: the stop
// flags and end markers of the reads and the target images they fill.
#include <QtGlobal>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace emudesk {

// The flags of `runstate` and the mode bytes, shared by the UI thread and
// the action threads. Each is 0 or 1.
struct RunFlags {
    std::atomic<int>& assembleok;         // the program was assembled or imported without error
    std::atomic<int>& resetdone;          // the ICE answered a Reset since the last assembly
    std::atomic<int>& resetbusy;          // a reset thread has not finished
    std::atomic<int>& gobusy;             // a Go thread has not finished
    std::atomic<int>& tracebusy;          // a Trace Go thread has not finished
    std::atomic<int>& stepbusy;           // a step is under way
    std::atomic<int>& gorunning;          // a Go or Trace Go run is under way (Stop may act)
    std::atomic<int>& gothreadrunning;    // the Go thread is inside its run
    std::atomic<int>& tracerunning;       // the Trace Go thread is inside its run
    std::atomic<int>& stoprequest;        // the user pressed Stop
    std::atomic<int>& steprefreshpending; // a step's stop-line display has not run yet
    std::atomic<int>& viewfocusrequest;   // View Focus asked for the stop-line display
    std::atomic<int>& icenoresponse;      // no stop signal after a Stop or Reset frame
    std::atomic<int>& debugreadfailed;    // the last stop's debug read did not complete
    std::atomic<int>& firstresetdone;     // the first Reset since start-up has waited its 650 ms
    std::atomic<int>& bodytype1mode;      // the 8-bit body of the outside assembler
    std::atomic<int>& risc8bitmode;       // the 8-bit RISC body
    std::atomic<int>& lcdrunstop;         // 1: no single LCD read runs (setting it asks one to stop)
    std::atomic<int>& lcdcontinuousstop;  // 1: no continuous LCD read runs
};

// How many polls a run command (Reset, Go, Trace Go, Step) makes at most
// while it waits for its own previous thread's busy flag to drop.
constexpr int kBusyPolls = 250;

// The keys of the selected chip an action reads, taken on the UI thread
// when the command starts (workers never walk the selection tree).
struct ChipFacts {
    int chiptype = 0;            // "confirmid"; -1 when it is not a number
    int lcdexevalue = 0;         // "lcdexe": 1 when the chip has an LCD
    int bodytype = 0;            // "bodytype"
    bool fsrseriesfalse = false; // "fsrseries" reads "false": a 4-bit body keeps low nibbles only
};

// `debugstateblock`, `registerimage`, `memoryimage` and `tracebuffer`: one
// byte (0..255) an entry, or -1 for one the last read did not bring (the
// windows show it as not read). Written by a read, read by the windows
// after the read has ended.
class ReadBackImages {
public:
    static constexpr int kDebugBlockSize = 16;
    static constexpr int kRegisterImageSize = 1024;
    static constexpr int kMemoryImageSize = 2048;
    // Eight planes of 1024 entries; the trace window decodes planes 0 to 6.
    static constexpr int kTracePlaneSize = 1024;
    static constexpr int kTraceBufferSize = 8 * kTracePlaneSize;

    std::array<int, kDebugBlockSize> debugstateblock() const;
    std::vector<int> registerimage() const;
    std::vector<int> memoryimage() const;
    std::vector<int> tracebuffer() const;
    // One entry; 0 outside the image.
    int debugstate(int index) const;
    int registerbyte(int index) const;
    int memorybyte(int index) const;
    int tracebyte(int index) const;

    void setDebugstateblock(const std::array<int, kDebugBlockSize>& block);
    // Entries first .. first + values.size() - 1; the rest keep their values.
    void setRegisters(int first, const std::vector<int>& values);
    void setMemory(int first, const std::vector<int>& values);
    void setTrace(int first, const std::vector<int>& values);

    // The program counter of the last stop as the debug block gives it:
    // entry 11 * 256 + entry 10; -1 when either was not read.
    int debugprogramcounter() const;
    // Every entry of the debug block, of the first `registers` register
    // entries and of the first `memory` memory entries not read (-1): a
    // read-back marks what it is about to read, so that what it does not
    // bring never shows an earlier read's value.
    void unread(int registers, int memory);

private:
    mutable std::mutex m_mutex;
    std::array<int, kDebugBlockSize> m_debug{};
    std::vector<int> m_registers = std::vector<int>(kRegisterImageSize, 0);
    std::vector<int> m_memory = std::vector<int>(kMemoryImageSize, 0);
    std::vector<int> m_trace = std::vector<int>(kTraceBufferSize, 0);
};

// The stop flags and end markers of the reads. A stop flag is 1 while no
// read runs or one is asked to stop; an end marker is 1 while its window's
// upload command is enabled (no read runs, or the last one ended).
struct ReadBackState {
    std::atomic<int> debugreadstop{1};
    std::atomic<int> tracereadstop{1};
    std::atomic<int> memoryreadstop{1};
    // "Upload Debug Data" and "Upload Trace Data" enabled: the end marker of
    // the debug read and of the trace read (both are locked together).
    std::atomic<int> debugreadended{1};
    std::atomic<int> memoryreadended{1}; // "Upload Memory Data" enabled
    // A Stop the board did not take left the target running with no run
    // thread: 1 after Go, 2 after Trace Go (Stop then sends the Stop frame
    // again); 0 otherwise. Cleared by that Stop and by a Reset the board
    // answered.
    std::atomic<int> runleft{0};

    ReadBackImages images;
};

} // namespace emudesk
