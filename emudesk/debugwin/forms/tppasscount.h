#pragma once
// The pass-count window: the address of each of the eight breakpoint slots
// beside an edit for its pass count. Every change of a pass-count edit,
// typed or written by the breakpoint routines, is checked and stored at once
// as the slot's pass count; the button sends all eight slots.
#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace korvan {
class Prompter;
} // namespace korvan

namespace emudesk {

class EmudeskState;

class Tppasscount : public QWidget {
    Q_OBJECT
public:
    Tppasscount(EmudeskState& state, korvan::Prompter& prompter, QWidget* parent = nullptr);

    // Set when the windows are wired: stores a slot's pass count, gives the
    // listing the focus, sends all eight slots (`startbreaksendall`).
    std::function<void(int slot, qint64 passcount)> storepasscount;
    std::function<void()> focuslisting;
    std::function<void()> startbreaksendall;

    QLineEdit* address(int slot) const { return m_address[std::size_t(slot)]; }
    QLineEdit* passcount(int slot) const { return m_passcount[std::size_t(slot)]; }
    QPushButton* passcountselectok() const { return m_send; }

    // Row `slot`: its address text and pass-count text (the change handler runs).
    void setRow(int slot, const QString& address, const QString& passcount);

public slots:
    void onepasscountChange() { passcountChange(0); }
    void twopasscountChange() { passcountChange(1); }
    void threepasscountChange() { passcountChange(2); }
    void fourpasscountChange() { passcountChange(3); }
    void fivepasscountChange() { passcountChange(4); }
    void sixpasscountChange() { passcountChange(5); }
    void sevenpasscountChange() { passcountChange(6); }
    void eighthpasscountChange() { passcountChange(7); }
    void passcountselectokClick();

private:
    void passcountChange(int slot);

    EmudeskState& m_state;
    korvan::Prompter& m_prompter;
    std::array<QLineEdit*, 8> m_address{};
    std::array<QLineEdit*, 8> m_passcount{};
    QPushButton* m_send = nullptr;
};

} // namespace emudesk
