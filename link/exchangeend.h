#pragma once
// What one read exchange tells the outcome of the transfer it belongs to,
// when the transfer cannot go on after it: the port lost, a reply above the
// receive cap (purged unread), a board silent past the bound of its wait.
#include "link/handshake.h"
#include "link/transferend.h"

namespace korvan::link {

// Records the end a failed exchange brings about; true when its reply can
// be used (whole, short, or what was queued at the bound).
[[nodiscard]] bool meetexchange(TransferOutcome& outcome, const ReadExchange& exchange, int receivecap);

// What one pass of a read of passes brought: the reads of the running board
// that ask for the same bytes once ("Run Once") or over and over until
// stopped ("Run Continuously", the LCD displays).
enum class [[nodiscard]] PassReply {
    Whole, // every byte asked for came: the read goes on (the caller counts it)
    Short, // fewer came (also what was queued at the bound): what came is
           // shown, the rest as not read, and the read ends there
    None   // nothing to show (the port lost, a reply above the cap, a board
           // silent past the bound): the read ends there
};
// Records the pass in outcome; every end but Whole is the read's end, told
// once at its end in the read's words. expected: the bytes the pass asks
// for.
PassReply meetpass(TransferOutcome& outcome, const ReadExchange& exchange, int expected, int receivecap);

} // namespace korvan::link
