#pragma once
// Printing that tells when it failed. The printers' own painting reports
// nothing when the file it prints to cannot be written (a full disk leaves
// an empty PDF file and no message), so a print to a file goes to a
// temporary file beside it, which replaces the file only when it was
// written whole.
#include <functional>

class QPrinter;

namespace korvan {

class Prompter;

// Prints through printer: paint draws the document and returns whether it
// could (false: the printer could not be opened). Printing to a file, the
// file is replaced only by a whole document; otherwise it stays as it was
// (no empty file is left) and the save-failure box names it. A printer that
// could not print gets a box naming it. True when the document was printed.
[[nodiscard]] bool printWhole(QPrinter& printer, Prompter& prompter, const std::function<bool(QPrinter&)>& paint);

} // namespace korvan
