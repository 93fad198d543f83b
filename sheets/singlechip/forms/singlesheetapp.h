#pragma once
// A single-chip sheet program as one object: the program state, its one
// sheet (the main form), the hidden selection form that lends the sheet its
// printer setup dialog and the hidden holder form, created in the program's
// order. main() and the tests build it the same way.
//
// The program is found by its name on the message bus (the name the
// programmer's "View Confirm" looks for): a request to come to the front
// raises the sheet as it stands, without filling it again.
#include <QString>

#include <memory>

namespace korvan {
class Clock;
class MessageBus;
class Prompter;
}

namespace sheets {

class ConfirmSheet;
class SheetForm;
class SheetProgram;
class Tpconfirmwatch;
struct Member;

namespace singlechip {

class Tpconfirmselection;

class SingleSheetApp {
public:
    SingleSheetApp(korvan::Prompter& prompter, korvan::Clock& clock, const QString& program, int build = 1);
    ~SingleSheetApp();

    // Creates the three forms and opens the sheet's tables. A program
    // without a member row, or a table that cannot be opened, ends the
    // start: the error is shown as the application's exception and false
    // comes back.
    [[nodiscard]] bool start();
    // Shows the sheet, whose show fills it, then registers the program's
    // name on the bus.
    void show();

    QString programName() const { return m_name; }
    int build() const { return m_build; }
    const Member* member() const { return m_member; }
    SheetProgram& program() { return *m_program; }
    ConfirmSheet* confirmSheet() const { return m_sheet.get(); }
    SheetForm* sheet() const { return m_form.get(); }
    Tpconfirmselection* selection() const { return m_selection.get(); }
    Tpconfirmwatch* watch() const { return m_watch.get(); }

    // Brings the sheet to the front (restored when minimised) as it stands.
    void raiseSheet();

private:
    QString m_name;
    int m_build;
    const Member* m_member = nullptr;
    std::unique_ptr<SheetProgram> m_program;
    std::unique_ptr<ConfirmSheet> m_sheet;
    std::unique_ptr<SheetForm> m_form;
    std::unique_ptr<Tpconfirmselection> m_selection;
    std::unique_ptr<Tpconfirmwatch> m_watch;
    std::unique_ptr<korvan::MessageBus> m_bus;
};

} // namespace singlechip

} // namespace sheets
