// The simulated board's frame parser and its control commands. The first
// byte picks the board and the mode switch; then each step is one of: a
// DTR or RTS edge, a run of host bytes, or a control command line.
#include "fuzzinput.h"
#include "tools/boardsim/boardcontrol.h"
#include "tools/boardsim/boardmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto kind = (data[0] & 1) ? boardsim::BoardKind::Download : boardsim::BoardKind::Ice;
    const auto mode = static_cast<boardsim::BoardMode>((data[0] >> 1) % 3);
    boardsim::BoardModel board(kind, mode);
    if (!board.connectHost())
        return 0;
    std::size_t at = 1;
    while (at < size) {
        const std::uint8_t step = data[at++];
        if (step < 0x04) {
            if (step & 2)
                board.hostRts(step & 1);
            else
                board.hostDtr(step & 1);
        } else if (step == 0x04) {
            // A control command up to the next line end.
            std::size_t end = at;
            while (end < size && data[end] != '\n')
                ++end;
            boardsim::runControlCommand(board, QString::fromLatin1(fuzz::bytes(data + at, end - at)));
            at = end + 1;
        } else {
            const std::size_t n = qMin<std::size_t>(step & 0x3F, size - at);
            board.hostBytes(fuzz::bytes(data + at, n));
            at += n;
        }
        board.takeEvents();
        board.currentLines();
    }
    board.disconnectHost();
    return 0;
}
