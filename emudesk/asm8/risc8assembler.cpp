// The assembler command: reset, output files, the pass, totals, HEX file
// and symbol table.
#include "emudesk/asm8/risc8assembler.h"

#include "emudesk/asm8/engine.h"
#include "shared/clock.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace emudesk::asm8 {

namespace detail {

Engine::Engine()
{
    m_line[0] = 0;
    m_program.assign(kProgramCells, kEmpty);
    m_eeprom.assign(kEepromCells, kEmpty);
    for (std::uint32_t& w : m_idWords)
        w = kEmpty;
}

Risc8AssemblyResult Engine::run(const Risc8AssemblyRequest& request)
{
    Risc8AssemblyResult result;
    m_onMessageLine = request.onMessageLine;

    const QString sourceGiven = request.sourceFile;
    m_baseFolder = request.baseFolder;
    if (m_baseFolder.isEmpty()) {
        const QString local = QString(sourceGiven).replace(QLatin1Char('\\'), QLatin1Char('/'));
        m_baseFolder = QFileInfo(local).isAbsolute() ? QFileInfo(local).absolutePath() : QDir::currentPath();
    }
    // The engine names files by the bytes the file system knows them by.
    const QByteArray sourceBytes = korvan::pathBytes(sourceGiven);
    const std::string sourceName(sourceBytes.constData(), static_cast<std::size_t>(sourceBytes.size()));

    // The source is read before any output file is touched; an unreadable
    // source ends the command with nothing written.
    std::shared_ptr<const FileText> sourceText;
    QString sourcePath;
    QString readError;
    if (!loadFile(sourceName, sourceText, sourcePath, readError)) {
        result.sourcePath = sourcePath;
        result.sourceUnreadable = true;
        result.sourceError = sourcePath + QStringLiteral(": ") + readError;
        result.errorsFound = true;
        return result;
    }
    result.sourcePath = sourcePath;

    result.listPath = korvan::outputPath(sourcePath, u".lst");
    result.dosPath = korvan::outputPath(sourcePath, u".dos");
    result.hexPath = korvan::outputPath(sourcePath, u".hex");

    // Each file is written whole at the end and renamed over the old one.
    korvan::SaveFile listFile(result.listPath);
    korvan::SaveFile dosFile(result.dosPath);
    korvan::SaveFile hexFile(result.hexPath);
    QString boxText;
    // The files sit in the project folder, where nothing is written through
    // a symbolic link: a link is refused as a file that cannot be created.
    auto create = [&](korvan::SaveFile& file, bool& open, const char* caption, const char* text, const char* what) {
        QString error;
        if (file.create(&error)) {
            open = true;
            return;
        }
        boxText += QString::fromLatin1(text);
        result.fileBoxes.append(Risc8FileBox{QString::fromLatin1(caption), boxText});
        const QByteArray path = korvan::pathBytes(file.fileName());
        const QString prefix = file.fileName() + QStringLiteral(": ");
        const QString reason = error.startsWith(prefix) ? error.mid(prefix.size()) : error;
        // The diagnostic line is cut short; the ok/error window names the
        // link whole.
        if (reason == korvan::kThroughLink)
            result.writeErrors.append(error);
        fatal(format("Can't create %s file '%s': %s", what, path.constData(), reason.toLocal8Bit().constData()));
    };
    create(listFile, m_listingOpen, "list file create error", "\n can not create list file \n ", "listing");
    create(dosFile, m_dosOpen, "dos file create error", "\n can not create dos file \n ", "dos");
    create(hexFile, m_hexOpen, "hex file create error", "\n can not create hex file \n ", "hex");

    korvan::Clock& clock = request.clock ? *request.clock : korvan::Clock::system();
    const QDateTime stamp = request.stamp.isValid() ? request.stamp : QDateTime::currentDateTime();
    clock.sleepMs(20);
    if (m_listingOpen)
        writeHeader(sourceGiven, stamp);

    if (m_listingOpen)
        m_listingDevice = &listFile;
    if (m_dosOpen)
        m_dosDevice = &dosFile;
    if (!m_stop) {
        // The pass opens the source already read as its main input.
        if (openFile(sourceName, true))
            statementLoop();
    }

    writeTotals();
    writeSymbolTable(result);

    // A file that cannot be written whole keeps its old contents; the
    // assembly then counts as failed and says which file and why.
    auto finish = [&](korvan::SaveFile& file, bool open, std::string& bytes) {
        if (!open)
            return true;
        flush(bytes, &file);
        QString error;
        if (file.commit(&error))
            return true;
        result.writeErrors.append(error);
        return false;
    };
    // A file that could not be saved is in result.writeErrors, told below.
    (void)finish(listFile, m_listingOpen, m_listing);
    (void)finish(dosFile, m_dosOpen, m_dos); // (as above)
    std::string hexText = m_hex;
    const bool hexSaved = finish(hexFile, m_hexOpen, hexText);
    m_listingDevice = nullptr;
    m_dosDevice = nullptr;
    for (const QString& error : std::as_const(result.writeErrors))
        m_messageLines.append(writeErrorLine(error));

    result.errorCount = m_errors;
    result.warningCount = m_warnings;
    result.errorsFound = m_errors > 0 || !result.writeErrors.isEmpty();
    result.codeGenerated = m_codeGenerated;
    result.hexWritten = m_errors == 0 && m_codeGenerated && m_hexOpen && hexSaved;
    if (result.hexWritten) {
        std::size_t from = 0;
        while (from < m_hex.size()) {
            std::size_t end = m_hex.find("\r\n", from);
            if (end == std::string::npos)
                end = m_hex.size();
            result.hexLines.append(
                QString::fromLatin1(m_hex.data() + from, static_cast<qsizetype>(end - from)));
            from = end + 2;
        }
    }
    result.messageLines = m_messageLines;
    result.diagnostics = m_diagnostics;
    // A line the listing leaves out (a line of a macro expansion or an
    // include file read with the listing switched off, as CONFIG's are) is
    // shown by the line that called or included it.
    const auto listed = [this](int line) {
        for (std::size_t depth = 0; line > 0 && depth <= m_callerOf.size(); ++depth) {
            const std::size_t i = std::size_t(line) - 1;
            if (i < m_listingIndexOf.size() && m_listingIndexOf[i] >= 0)
                return m_listingIndexOf[i];
            line = i < m_callerOf.size() ? m_callerOf[i] : 0;
        }
        return -1;
    };
    for (qsizetype i = 0; i < result.diagnostics.size(); ++i)
        if (std::size_t(i) < m_diagnosticLines.size())
            result.diagnostics[i].lineListingIndex = listed(m_diagnosticLines[std::size_t(i)]);
    result.programImage = m_program;
    result.eepromImage = m_eeprom;
    for (int i = 0; i < 4; ++i)
        result.idWords[i] = m_idWords[i];
    result.configWord = m_configWord;
    result.programMemorySize = m_programSize;
    result.eepromSize = m_eepromSize;
    result.sourceLinesRead = m_sourceLines;
    result.expandedLinesRead = m_expandedLines;
    return result;
}

} // namespace detail

Risc8AssemblyResult Risc8Assembler::assemble(const Risc8AssemblyRequest& request)
{
    auto engine = std::make_unique<detail::Engine>();
    return engine->run(request);
}

Risc8AssemblyResult Risc8Assembler::runCommand(Risc8CommandState& state, const QString& baseFolder,
                                               korvan::Clock* clock,
                                               std::function<void(const QString&)> onMessageLine)
{
    Risc8AssemblyRequest request;
    request.sourceFile = state.sourcefilename;
    request.baseFolder = baseFolder;
    request.clock = clock;
    request.onMessageLine = std::move(onMessageLine);
    Risc8AssemblyResult result = assemble(request);
    state.asm8errorsfound = result.errorsFound ? 1 : 0;
    return result;
}

} // namespace emudesk::asm8
