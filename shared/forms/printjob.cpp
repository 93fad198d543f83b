#include "shared/forms/printjob.h"

#include "shared/prompter.h"

#include "shared/textfile.h"

#include <QPrinter>

namespace korvan {

namespace {

// A PDF document ends with its end-of-file marker: a document cut short by
// the disk has none.
[[nodiscard]] bool wholeDocument(const QString& path)
{
    QByteArray tail;
    return readFileTail(path, 64, tail) && tail.contains("%%EOF");
}

} // namespace

bool printWhole(QPrinter& printer, Prompter& prompter, const std::function<bool(QPrinter&)>& paint)
{
    const QString target = printer.outputFileName();
    if (target.isEmpty()) {
        if (paint(printer) && printer.printerState() != QPrinter::Error)
            return true;
        prompter.messageBox(Prompter::Critical, QStringLiteral("print failed"),
            printer.printerName() + QStringLiteral(": the document could not be printed.\n please confirm.\n"),
            Prompter::Ok);
        return false;
    }
    // The print dialog's file is the user's choice: as a Save As does, a
    // print to a link there replaces the file it points at. The printer
    // writes a scratch file beside it, which the file layer puts in place.
    ScratchFile scratch(Prompter::printFile(target));
    QString error;
    if (!scratch.create(&error)) {
        prompts::saveFailed(prompter, error);
        return false;
    }
    printer.setOutputFileName(scratch.fileName());
    const bool painted = paint(printer);
    printer.setOutputFileName(target);
    if (!painted || !wholeDocument(scratch.fileName())) {
        prompts::saveFailed(prompter,
            target + QStringLiteral(": the printed document could not be written whole (is the disk full?)"));
        return false;
    }
    if (!scratch.place(&error)) {
        prompts::saveFailed(prompter, error);
        return false;
    }
    return true;
}

} // namespace korvan
