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

} // namespace korvan::link
