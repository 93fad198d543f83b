#pragma once
// The 8-bit RISC assembler's own window ("8bit test"): the input-file edit,
// the source editor and the "assembler" command, which assembles the source
// file named by the command's source file name into its listing, message
// and HEX files, fills the message holder and the HEX holder, and leaves
// the error flag for the back end.
#include "emudesk/asm8/risc8assembler.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QTextEdit;

namespace korvan {
class Clock;
class Prompter;
} // namespace korvan

namespace emudesk {

class Tpdos;
class Tphex;

class Tprisc8bit : public QWidget {
    Q_OBJECT
public:
    explicit Tprisc8bit(QWidget* parent = nullptr);

    // The prompter and clock of the program and the two holders the
    // command fills; set once after the windows are created.
    void bind(korvan::Prompter* prompter, korvan::Clock* clock, Tpdos* pdos, Tphex* phex);

    QLineEdit* inputfilenameedit() const { return m_inputfilenameedit; }
    QTextEdit* programedit() const { return m_programedit; }

    // The command's state: the source file name ("test.asm" until the
    // Assembler menu names its TEMP.ASM) and asm8errorsfound.
    asm8::Risc8CommandState commandstate;
    void setSourceFileName(const QString& path);
    // The result of the last command (listing path, HEX lines, ...).
    const asm8::Risc8AssemblyResult& lastResult() const { return m_lastResult; }

public slots:
    // The "assembler" command. False when the source file could not be read
    // (the user has been told; nothing was assembled or written).
    [[nodiscard]] bool dosclickClick();

private:
    korvan::Prompter* m_prompter = nullptr;
    korvan::Clock* m_clock = nullptr;
    Tpdos* m_pdos = nullptr;
    Tphex* m_phex = nullptr;
    QLineEdit* m_inputfilenameedit;
    QTextEdit* m_programedit;
    asm8::Risc8AssemblyResult m_lastResult;
};

} // namespace emudesk
