/*
 * Gives each port made through the factory one of two in-process boards, handing it any open
 * failure armed for that board beforehand.
 */
#include "support/boardports.h"

namespace boardsim {

// m_factory is declared last because its callback uses the other members, which must outlive it.
InProcessBoards::InProcessBoards(BoardMode mode, BoardKind kind)
    : m_boards{std::make_shared<BoardModel>(kind, mode), std::make_shared<BoardModel>(kind, mode)},
      m_factory([this](int port) { return makePort(port); })
{
}

void InProcessBoards::failNextOpen(int port, korvan::link::SerialPort::OpenResult result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNext[port == 2 ? 1 : 0] = result;
}

std::unique_ptr<korvan::link::SerialPort> InProcessBoards::makePort(int port)
{
    // Any port but 2, even 3, maps to index 0.
    const int i = port == 2 ? 1 : 0;
    auto p = std::make_unique<emudesk::PeerPort>(m_boards[i]);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failNext[i] != korvan::link::SerialPort::OpenResult::Opened) {
        p->failNextOpen(m_failNext[i]);
        // Disarmed here, so one armed failure reaches one port.
        m_failNext[i] = korvan::link::SerialPort::OpenResult::Opened;
    }
    return p;
}

} // namespace boardsim
