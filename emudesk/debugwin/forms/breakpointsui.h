#pragma once
// The breakpoints' side of the windows: the program window's listing (its
// clicks and its 100 ms click timer), the pass-count window's rows and
// button, and the message boxes, bound to the Breakpoints core.
#include "emudesk/debugwin/breakpoints.h"

#include <QObject>

#include <memory>

namespace korvan {
class Prompter;
} // namespace korvan

namespace emudesk {

class Tpprogram;
class Tppasscount;

class BreakpointsUi : public QObject, public BreakpointView {
    Q_OBJECT
public:
    BreakpointsUi(EmudeskState& state, RunControl& runcontrol, Tpprogram& program, Tppasscount& passcount,
        korvan::Prompter& prompter, QObject* parent = nullptr);
    ~BreakpointsUi() override;

    Breakpoints& core() { return *m_core; }

    // BreakpointView
    int listingCount() const override;
    ListingKind listingKind() const override;
    QString listingLine(int line) const override;
    [[nodiscard]] bool lineSelected(int line) const override;
    void setLineSelected(int line, bool selected) override;
    void deselectAllLines() override;
    void setListingEnabled(bool enabled) override;
    void setClickTimer(bool on) override;
    void setFindStartLine(int line) override;
    void setPassCountRow(int slot, const QString& address, const QString& passcount) override;
    void message(const QString& caption, const QString& text) override;

private:
    Tpprogram& m_program;
    Tppasscount& m_passcount;
    korvan::Prompter& m_prompter;
    std::unique_ptr<Breakpoints> m_core;
};

} // namespace emudesk
