#pragma once
// For tests: COM1 and COM2 wired to simulated boards in this process for the
// life of the object. Every port the programs open (createPort) is then a
// PeerPort on one of the two boards.
#include "support/peerport.h"
#include "link/serialport.h"
#include "tools/boardsim/boardmodel.h"

#include <memory>
#include <mutex>

namespace boardsim {

class InProcessBoards {
public:
    explicit InProcessBoards(BoardMode mode = BoardMode::Normal, BoardKind kind = BoardKind::Ice);
    InProcessBoards(const InProcessBoards&) = delete;
    InProcessBoards& operator=(const InProcessBoards&) = delete;

    // The board on port 1 (COM1) or 2 (COM2).
    BoardModel& board(int port = 1) { return *shared(port); }
    std::shared_ptr<BoardModel> shared(int port = 1) { return m_boards[port == 2 ? 1 : 0]; }

    // The next open of that port fails as given (NotOpened: the device
    // cannot be opened; NotConfigured: it refuses the line settings).
    void failNextOpen(int port, korvan::link::SerialPort::OpenResult result);

private:
    std::unique_ptr<korvan::link::SerialPort> makePort(int port);

    std::shared_ptr<BoardModel> m_boards[2];
    std::mutex m_mutex;
    korvan::link::SerialPort::OpenResult m_failNext[2] = {korvan::link::SerialPort::OpenResult::Opened,
        korvan::link::SerialPort::OpenResult::Opened};
    korvan::link::ScopedPortFactory m_factory;
};

} // namespace boardsim
