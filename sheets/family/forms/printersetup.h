#pragma once
// `programprintersetupdialog`: the printer setup dialog the sheet programs
// print through (the prompter's printer choice), and the printing of a sheet
// form: the form's image, scaled in proportion to the page.
#include <QObject>

#include <memory>

class QPrinter;
class QWidget;

namespace korvan {
class Prompter;
}

namespace sheets {

class SheetForm;

class PrinterSetupDialog : public QObject {
    Q_OBJECT
public:
    PrinterSetupDialog(korvan::Prompter& prompter, QObject* parent = nullptr);
    ~PrinterSetupDialog() override;

    // Shows the printer choice; true when the user confirmed it. The chosen
    // printer becomes the program's printer.
    [[nodiscard]] bool execute();
    QPrinter& printer() { return *m_printer; }
    // Prints the sheet of the form, whole whatever its window shows of it
    // (printForm), on the program's printer. A print that failed is told (a
    // print to a file that could not be written whole leaves no empty file):
    // false.
    [[nodiscard]] bool print(SheetForm& form);

private:
    korvan::Prompter& m_prompter;
    std::unique_ptr<QPrinter> m_printer;
};

// Prints the form once, on one page: its client image scaled in proportion
// to the page's printable area. False when the printer could not be opened.
[[nodiscard]] bool printForm(QWidget& form, QPrinter& printer);

} // namespace sheets
