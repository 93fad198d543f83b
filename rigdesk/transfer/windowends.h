#pragma once
// What a transfer's thread sends its window at the end (the menus given
// back, the window told), counted from when it is sent until the window has
// run it. The transfer counts as running until then: nothing that asks
// takes it for ended while the menus are still shut.
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <utility>

namespace rigdesk {

class WindowEnds {
public:
    // Runs end on window's thread, later (any thread may send).
    void send(QObject* window, std::function<void()> end)
    {
        ++m_onTheWay;
        QMetaObject::invokeMethod(
            window,
            [this, end = std::move(end)] {
                --m_onTheWay;
                end();
            },
            Qt::QueuedConnection);
    }
    // An end is sent that the window has not run yet.
    [[nodiscard]] bool onTheWay() const { return m_onTheWay.load() > 0; }

private:
    std::atomic<int> m_onTheWay{0};
};

} // namespace rigdesk
