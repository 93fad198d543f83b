#pragma once
// The Assembler command of emudesk's main window (`assemblermenuClick`): it
// reads the selected chip's keys, makes the project folder the current
// folder and takes one of three paths by "bodytype" and "cpu8bit": the
// outside table assembler started as a process, the built-in 4-bit
// assembler, or the built-in 8-bit RISC assembler, each followed by its back
// end. Every exit before a back end enables again what the command
// disabled, and a pending "Assembler & Download" request is dropped.
//
// A program without a name (File > New) is named first (Save As): an
// assembly writes its object, listing and option file under the program's
// name, and an unnamed text would write them over the files of the program
// the chip's keys name. Without a name nothing is assembled.
#include "emudesk/asm4/asmprocess.h"
#include "emudesk/asm4/assemblerkeys.h"
#include "emudesk/asm4/assemblerstate.h"
#include "emudesk/assembler/forms/assemblercontext.h"

#include <QObject>

#include <memory>

namespace emudesk {

class AsmErrorLocator;
class FourBitBackEnd;
class Risc8BackEnd;
class TasmBackEnd;

class AssemblerMenu : public QObject {
    Q_OBJECT
public:
    // nameprogram: gives the program in the editor a name when it has none
    // (File > New): the main window's Save As; true when it is named now.
    AssemblerMenu(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock,
                  const AssemblerWindows& windows, std::function<void(const QString&)> showworkingfolder,
                  std::function<bool()> nameprogram, QObject* parent = nullptr);
    ~AssemblerMenu() override;

    void assemblermenuClick();

    // The command's own state and its parts.
    asm4::AssemblerState& asmstate() { return m_asmstate; }
    AsmErrorLocator& locator() { return *m_locator; }
    TasmBackEnd& tasmBackEnd() { return *m_tasm; }
    FourBitBackEnd& fourBitBackEnd() { return *m_fourbit; }
    Risc8BackEnd& risc8BackEnd() { return *m_risc8; }
    // The path the last command took.
    asm4::AssemblyPath lastPath() const { return m_lastPath; }
    // True from the command until its back end has ended.
    [[nodiscard]] bool busy() const { return m_busy; }

    // How the outside assembler is started (tests may watch or replace it).
    void setProcessFactory(asm4::AsmProcessFactory factory) { m_processFactory = std::move(factory); }

private:
    void clearAtFirstUse(bool cpu8bit);
    void setWorkingFolder(const QString& filepath);
    void earlyExit();
    [[nodiscard]] bool saveSource(const QString& path);
    void runOutside(const asm4::AssemblerKeyRead& keys);
    void runFourBit(const asm4::AssemblerKeyRead& keys);
    void runRisc8(const asm4::AssemblerKeyRead& keys);
    void backEndEnded();

    asm4::AssemblerState m_asmstate;
    AssemblerContext m_ctx;
    std::unique_ptr<AsmErrorLocator> m_locator;
    TasmBackEnd* m_tasm;
    FourBitBackEnd* m_fourbit;
    Risc8BackEnd* m_risc8;
    asm4::AsmProcessFactory m_processFactory;
    asm4::AssemblyPath m_lastPath = asm4::AssemblyPath::None;
    bool m_busy = false;
    std::function<bool()> m_nameprogram;
};

} // namespace emudesk
