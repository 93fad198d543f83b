#pragma once
// The programmer's "Function Test " window and its "Test Panel": the
// controls the IDE's window has, bound to the programmer's function-test
// read (functionupload.h) on its own port and menus. Neither stays on top.
#include "rigdesk/transfer/functionupload.h"

#include "chip/functiontest/forms/functiontestcontrols.h"
#include "chip/functiontest/forms/tptestpanel.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace korvan {
class Prompter;
} // namespace korvan

namespace rigdesk {

class Tptestpanel : public emudesk::Tptestpanel {
    Q_OBJECT
public:
    explicit Tptestpanel(QWidget* parent = nullptr) : emudesk::Tptestpanel(false, parent) {}
};

class Tpfunctiontest : public QWidget {
    Q_OBJECT
public:
    explicit Tpfunctiontest(QWidget* parent = nullptr);
    ~Tpfunctiontest() override;

    // The port, the flags, the two stop bytes and the dialogs of the
    // programmer; the panel the read draws.
    void attach(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
        std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, Tptestpanel* panel);
    FunctionUpload* upload() const { return m_upload.get(); }
    const emudesk::FunctionTestControls& controls() const { return m_c; }

    // The menu lock of the download window; set by the program.
    std::function<void()> locktransfermenus;
    std::function<void()> unlocktransfermenus;

    // The commands.
    void subbeginClick();
    void subcontinuouslyClick();
    void subendClick();
    void mainmenuviewClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void afterStart(FunctionUpload::Start start);
    void refresh();

    emudesk::FunctionTestControls m_c;
    std::unique_ptr<FunctionUpload> m_upload;
    korvan::Prompter* m_prompter = nullptr;
    Tptestpanel* m_panel = nullptr;
    QStringList m_shownlist;
    QStringList m_shownedit;
};

} // namespace rigdesk
