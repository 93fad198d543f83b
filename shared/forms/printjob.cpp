#include "shared/forms/printjob.h"

#include "shared/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvan {

namespace {

// A PDF document ends with its end-of-file marker: a document cut short by
// the disk has none.
bool wholeDocument(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= 0)
        return false;
    const qint64 tail = 64;
    if (f.size() > tail && !f.seek(f.size() - tail))
        return false;
    return f.readAll().contains("%%EOF");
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
    // As a save does, a print to a link replaces the file it points at.
    const QFileInfo info(target);
    const QString file = info.isSymLink() ? info.symLinkTarget() : target;
    QTemporaryFile temp(file + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        prompts::saveFailed(prompter, target + QStringLiteral(": ") + temp.errorString());
        return false;
    }
    temp.close();
    printer.setOutputFileName(temp.fileName());
    const bool painted = paint(printer);
    printer.setOutputFileName(target);
    if (!painted || !wholeDocument(temp.fileName())) {
        prompts::saveFailed(prompter,
            target + QStringLiteral(": the printed document could not be written whole (is the disk full?)"));
        return false;
    }
    QFile::setPermissions(temp.fileName(), QFileInfo::exists(file)
            ? QFile::permissions(file)
            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(file).constData()) != 0) {
        prompts::saveFailed(prompter, target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}

} // namespace korvan
