#pragma once
// The multi-chip sheet program as one object: the program state, the
// selection form, the holder form and the sheet forms, in the program's
// order. A sheet form is built, and its tables opened, when its sheet is
// first chosen, so the program starts with its selection form alone. main()
// and the tests build it the same way.
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace korvan {
class Clock;
class MessageBus;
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

    // Creates the selection and holder forms and checks that every sheet's
    // tables are there. A missing table ends the start: the error is shown
    // as the application's exception and false comes back.
    [[nodiscard]] bool start();
    // Shows the selection form and puts the program's name on the message
    // bus, where the programmer finds it and asks it to the front.
    void show();

    SheetProgram& program() { return *m_program; }
    Tpconfirmselection* selection() const { return m_selection.get(); }
    Tpconfirmwatch* watch() const { return m_watch.get(); }
    // The sheet form of a member, built (and its tables opened) when first
    // asked for; nullptr, after the application's exception box, when its
    // tables cannot be opened.
    SheetForm* sheetFor(const Member* member);
    // A sheet form built already, by its object name; nullptr when not yet.
    SheetForm* sheet(const QString& objectName) const;
    ConfirmSheet* confirmSheet(const QString& objectName) const;
    // The program's windows: the selection form, the holder form and the
    // sheet forms built so far, in the order they were built.
    QList<QWidget*> windows() const;

private:
    void raise();

    std::unique_ptr<SheetProgram> m_program;
    std::unique_ptr<Tpconfirmselection> m_selection;
    std::unique_ptr<Tpconfirmwatch> m_watch;
    std::unique_ptr<korvan::MessageBus> m_bus;
    std::vector<std::unique_ptr<ConfirmSheet>> m_sheets;
    std::vector<std::unique_ptr<SheetForm>> m_forms;
};

} // namespace sheets
