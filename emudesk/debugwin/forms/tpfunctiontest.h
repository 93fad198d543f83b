#pragma once
// The Function Test window: a live hex view of a 256-byte block of target
// memory, read over the ICE link, whose Test Panel draws 100 of its bytes
// as a 40 x 20 dot matrix.
#include "chip/functiontest/forms/tptestpanel.h"
#include "emudesk/debugwin/functiontest.h"
#include "link/linehold.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <thread>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace korvan {
class Prompter;
}

namespace emudesk {

// What the window reaches of the program around it.
struct FunctionTestLinks {
    std::function<korvan::link::PortLink*()> link;
    std::function<korvan::link::IceTicks*()> ticks;
    // Who holds the link: a read takes the line before its first frame and
    // gives it back at its end; while another command holds it, the read
    // does not start (the error window says so).
    std::function<korvan::link::LineHolder*()> line;
    korvan::Prompter* prompter = nullptr;
    std::function<void()> enablelcdrun;
    std::function<void()> disablelcdrun;
    // The error window (`showiceerror`): why a read ended early.
    std::function<void(const QString& text)> showiceerror;
    // The error window emptied: a read starts without an earlier read's error.
    std::function<void()> cleariceerrors;
};

class Tpfunctiontest : public QWidget {
    Q_OBJECT
public:
    explicit Tpfunctiontest(QWidget* parent = nullptr);
    ~Tpfunctiontest() override;

    void bind(const FunctionTestLinks& links, Tptestpanel* panel);
    const FunctionTestLinks& links() const { return m_links; }
    FunctionTestState& state() { return m_state; }
    [[nodiscard]] bool reading() const { return m_running.load(); }
    QTimer* functiontimergo() const { return m_timer; }

public slots:
    void subbeginClick();
    void subcontinuouslyClick();
    void subendClick();
    void mainmenuviewClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    [[nodiscard]] bool startchecks(const QString& command, const QString& wrongModeText);
    void startthread();
    void joinThread();
    void finishRead(const QStringList& rows);

    FunctionTestState m_state;
    FunctionTestLinks m_links;
    Tptestpanel* m_panel = nullptr;
    TestPanelModel m_ownpanel; // the panel's bytes when no panel is bound
    std::thread m_thread;
    korvan::link::LineHold m_hold; // the line, from a read's start to its thread's end
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_terminate{false};

    QTabWidget* m_pagememory;
    QWidget* m_uploadmemorysheet;
    QTextEdit* m_functionreadedit;
    QListWidget* m_functionreadeditbox;
    QLabel* m_functionuplabel;
    QProgressBar* m_progress;
    QScrollBar* m_displayscrollbar;
    QTimer* m_timer;
};

} // namespace emudesk
