#pragma once
// The multi-chip sheet program as one object: the program state, the
// selection form, the holder form and one sheet form per member, created in
// the program's order. main() and the tests build it the same way.
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace korvan {
class Clock;
class Prompter;
}

namespace sheets {

class ConfirmSheet;
class SheetForm;
class SheetProgram;
class Tpconfirmselection;
class Tpconfirmwatch;
struct Member;

class SheetdeskApp {
public:
    SheetdeskApp(korvan::Prompter& prompter, korvan::Clock& clock);
    ~SheetdeskApp();

    // Creates the forms and opens every sheet's tables. A table that cannot
    // be opened ends the start: the error is shown as the application's
    // exception and false comes back.
    bool start();

    SheetProgram& program() { return *m_program; }
    Tpconfirmselection* selection() const { return m_selection.get(); }
    Tpconfirmwatch* watch() const { return m_watch.get(); }
    SheetForm* sheet(const QString& objectName) const;
    ConfirmSheet* confirmSheet(const QString& objectName) const;

private:
    std::unique_ptr<SheetProgram> m_program;
    std::unique_ptr<Tpconfirmselection> m_selection;
    std::unique_ptr<Tpconfirmwatch> m_watch;
    std::vector<std::unique_ptr<ConfirmSheet>> m_sheets;
    std::vector<std::unique_ptr<SheetForm>> m_forms;
};

} // namespace sheets
