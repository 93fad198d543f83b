#pragma once
// The run control's side of the windows: applies the ICE actions' window
// changes on the UI thread (posted in order from the workers, at once on
// the UI thread), feeds the error window, and binds the run commands (Reset,
// Go, Stop, Trace Go, Step, the C-line step, View Focus) and the read
// windows to the run control.
#include "emudesk/icelink/runcontrol.h"

#include <QMutex>
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace korvan {
class LineDoors;
} // namespace korvan

namespace emudesk {

class Emudesk;

class RunControlUi : public QObject, public IceView, public korvan::link::IceErrorSink {
    Q_OBJECT
public:
    explicit RunControlUi(Emudesk& desk);
    ~RunControlUi() override;

    // Makes the program's run control and binds the commands to it.
    void attach();

    // IceView
    void post(const UiChanges& changes) override;
    using IceView::post;
    // IceErrorSink: the error window, in order with the other changes.
    void clearIceErrors() override;
    void showIceError(const QString& text) override;
    void showIceNote(const QString& text) override;

    // The Run menu's commands and their tool buttons.
    void menuresetClick();
    void menugoClick();
    void menustopClick();
    void menuruntostopClick();
    void menustepintoClick();
    void menuviewfocusClick();
    // The C-line step (the program window's C single-step button).
    void icecstep();

    // What an ICE command takes from the IDE when it starts (UI thread): the
    // selected chip's facts (the link's port number brought up to date too).
    ChipFacts prepareCommand();
    ResetRequest resetRequest();
    RunRequest runRequest();
    // The program window shows its C buttons.
    [[nodiscard]] bool cmode() const;

    // Applies changes now (UI thread).
    void apply(const UiChanges& changes);

private:
    void onUiThread(std::function<void()> fn);
    // Runs what the workers handed over, in order.
    void takeHandedOver();
    void runCall(const UiChange& change);
    void showstopline();
    // Copies the read-back images into the program's target images (the
    // register, memory and user-watch windows are built from those).
    void syncTargetImages();
    QObject* find(const UiChange& change) const;

    Emudesk& m_desk;
    korvan::LineDoors* m_doors = nullptr; // shuts the read commands while the line is held
    // What the workers hand the UI thread: taken in one go whenever the
    // UI thread comes to it, so a transfer's bar and label never queue up
    // behind the board (one fitting and one paint for all changes that
    // came meanwhile, not one each).
    QMutex m_handMutex;
    std::vector<std::function<void()>> m_handedOver;
    bool m_handScheduled = false;
};

} // namespace emudesk
