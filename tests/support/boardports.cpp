#include "support/boardports.h"

namespace boardsim {

InProcessBoards::InProcessBoards(BoardMode mode, BoardKind kind)
    : m_boards{std::make_shared<BoardModel>(kind, mode), std::make_shared<BoardModel>(kind, mode)},
      m_factory([this](int port) { return makePort(port); })
{
}

void InProcessBoards::failNextOpen(int port, emudesk::SerialPort::OpenResult result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNext[port == 2 ? 1 : 0] = result;
}

std::unique_ptr<emudesk::SerialPort> InProcessBoards::makePort(int port)
{
    const int i = port == 2 ? 1 : 0;
    auto p = std::make_unique<emudesk::PeerPort>(m_boards[i]);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failNext[i] != emudesk::SerialPort::OpenResult::Opened) {
        p->failNextOpen(m_failNext[i]);
        m_failNext[i] = emudesk::SerialPort::OpenResult::Opened;
    }
    return p;
}

} // namespace boardsim
