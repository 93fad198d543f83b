#include "link/exchangeend.h"

namespace korvan::link {

bool meetexchange(TransferOutcome& outcome, const ReadExchange& exchange, int receivecap)
{
    if (exchange.handshake == HandshakeEnd::PortLost || exchange.reply.status == Reply::Status::PortLost) {
        outcome.lose();
        return false;
    }
    if (exchange.reply.status == Reply::Status::Oversized) {
        outcome.oversize(exchange.reply.queued, receivecap);
        return false;
    }
    // The bound passed with nothing queued: the board did not answer (a
    // part of a reply, read after the bound, is a short one).
    if (exchange.silent()) {
        outcome.silent(exchange.boundMs);
        return false;
    }
    return true;
}

PassReply meetpass(TransferOutcome& outcome, const ReadExchange& exchange, int expected, int receivecap)
{
    if (!meetexchange(outcome, exchange, receivecap))
        return PassReply::None;
    if (exchange.reply.bytes.size() < expected) {
        outcome.shortend();
        return PassReply::Short;
    }
    return PassReply::Whole;
}

} // namespace korvan::link
