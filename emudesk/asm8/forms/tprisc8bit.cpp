/*
 * Builds the assembler window and runs its command. dosclickClick reads the source file into the
 * editor, has Risc8Assembler work from commandstate, and passes the messages and HEX lines to the
 * holders given by bind. The assembler gets the file name and not the editor's text, so changes
 * typed into the editor do not reach it. m_lastResult keeps the outcome until the next command.
 */
#include "emudesk/asm8/forms/tprisc8bit.h"

#include "emudesk/asm8/forms/tpdos.h"
#include "emudesk/asm8/forms/tphex.h"

#include "shared/usertext.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace emudesk {

Tprisc8bit::Tprisc8bit(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("prisc8bit"));
    setWindowTitle(QStringLiteral("prisc8bit"));
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    korvan::commands::addItem(menu, QStringLiteral("fileinputclick"), QStringLiteral("file input        "));
    QAction* dosclick = korvan::commands::addItem(menu, QStringLiteral("dosclick"), QStringLiteral("assembler"));
    korvan::commands::onRun(dosclick, this, [this] {
        (void)dosclickClick(); // the command tells its own failure in a box and the DOS window
    });
    layout->setMenuBar(menu);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel);
    m_inputfilenameedit = new QLineEdit(panel);
    m_inputfilenameedit->setObjectName(QStringLiteral("inputfilenameedit"));
    // commandstate is a member and so already constructed here; the edit starts with its default
    // name.
    m_inputfilenameedit->setText(commandstate.sourcefilename);
    panelLayout->addWidget(m_inputfilenameedit);
    layout->addWidget(panel);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    m_programedit = new korvan::TextEdit(splitter);
    m_programedit->setObjectName(QStringLiteral("programedit"));
    m_programedit->setAcceptRichText(false);
    m_programedit->setLineWrapMode(QTextEdit::NoWrap);
    m_programedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_programedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    splitter->addWidget(m_programedit);
    // The stretch factor gives the spare height to the editor, while the file name panel keeps its
    // own.
    layout->addWidget(splitter, 1);
}

void Tprisc8bit::bind(korvan::Prompter* prompter, korvan::Clock* clock, Tpdos* pdos, Tphex* phex)
{
    m_prompter = prompter;
    m_clock = clock;
    m_pdos = pdos;
    m_phex = phex;
}

void Tprisc8bit::setSourceFileName(const QString& path)
{
    // The command reads the name from commandstate and not from the edit, so both are set
    // together.
    commandstate.sourcefilename = path;
    m_inputfilenameedit->setText(path);
}

bool Tprisc8bit::dosclickClick()
{
    // Cleared first, so that a command ending early does not leave the messages of the one before
    // on view.
    if (m_pdos)
        m_pdos->setLines({});
    // The source goes into the editor first; a source that cannot be read
    // ends the command before any output file is made.
    const QString source = korvan::localPath(commandstate.sourcefilename);
    QStringList sourceLines;
    QString error;
    if (!korvan::readTextLines(source, sourceLines, &error)) {
        // The assembler does not run on this path, so the error flag and the result are filled in
        // here. Starting from a fresh result drops whatever an earlier command left.
        commandstate.asm8errorsfound = 1;
        m_lastResult = asm8::Risc8AssemblyResult();
        m_lastResult.errorsFound = true;
        m_lastResult.sourceUnreadable = true;
        m_lastResult.sourceError = error;
        if (m_prompter)
            m_prompter->messageBox(korvan::Prompter::Critical, QStringLiteral("file not read"), error,
                                   korvan::Prompter::Ok);
        return false;
    }
    // The source, and the source lines among the messages, as the editor
    // shows the source.
    const korvan::TextForm::Encoding encoding = korvan::encodingOfLines(sourceLines);
    m_programedit->setPlainText(korvan::decodeLines(sourceLines, encoding).join(QLatin1Char('\n')));

    asm8::Risc8Assembler assembler;
    // The second argument is the folder of the source: for /work/test.asm it is /work.
    m_lastResult = assembler.runCommand(commandstate, QFileInfo(source).absolutePath(), m_clock);
    if (m_pdos)
        m_pdos->setLines(korvan::decodeLines(m_lastResult.messageLines, encoding));
    // Each box shows the texts of the earlier failures of this command too.
    for (const asm8::Risc8FileBox& box : m_lastResult.fileBoxes)
        if (m_prompter)
            m_prompter->messageBox(korvan::Prompter::Warning, box.caption, box.text, korvan::Prompter::Ok);
    if (m_phex)
        m_phex->setLines(m_lastResult.hexLines);
    // True means only that the source was read and the assembler ran. Errors in the source are
    // told by commandstate and m_lastResult.
    return true;
}

} // namespace emudesk
