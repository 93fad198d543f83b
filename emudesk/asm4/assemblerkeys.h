#pragma once
// What the Assembler command reads and decides before any assembler runs:
// the selected chip's keys, the assembly path chosen by "bodytype" and
// "cpu8bit", the work files of each path in the project folder and the
// outside assembler's command line. Headless.
#include <QString>
#include <QStringList>

#include <optional>

namespace korvan {
class TreeNode;
}

namespace emudesk::asm4 {

// `assemblerchipkeys`: the six chip keys every back end reads. A key the
// chip lacks keeps the value of the last command.
struct AssemblerChipKeys {
    QString fileload;       // the program file
    QString filepath;       // the project folder
    QString emulatorpath;   // folder of the chip's files
    QString cadfile;        // CAD information file under emulatorpath
    QString optioncad;      // option template under emulatorpath
    QString confirmid;      // chip type, as text
};

// The keys as one Assembler command reads them: walking the chip's key nodes
// in tree order, comparing names exactly; a key met twice takes its last
// value.
struct AssemblerKeyRead {
    AssemblerChipKeys keys;
    std::optional<int> chiptype;   // "confirmid"
    std::optional<int> bodytype;   // "bodytype"; nullopt when missing
    std::optional<int> lcdexe;     // "lcdexe"
    int instruction = 2;           // "instruction"; 2 when missing
    QString cpu8bit = QStringLiteral("false");
    // The first key whose value is not a decimal integer ("confirmid",
    // "bodytype", "lcdexe", "instruction"): the command ends there. Empty
    // when every number read.
    QString badKey;
    QString badValue;
    [[nodiscard]] bool ok() const { return badKey.isEmpty(); }
};

// Reads the keys of chip (its children, key node then value node). The
// reading stops at the first key whose number does not convert; the keys
// after it are then not read, as the command ends at that key.
AssemblerKeyRead readAssemblerKeys(const korvan::TreeNode* chip, const AssemblerChipKeys& previous);

// A decimal integer with an optional sign and no other letters.
[[nodiscard]] std::optional<int> decimalKeyValue(const QString& text);

enum class AssemblyPath {
    None,       // no path for the pair of keys
    Outside,    // bodytype 1, cpu8bit "false": the outside table assembler
    FourBit,    // bodytype 2, cpu8bit "false": the built-in 4-bit assembler
    Risc8,      // bodytype 2, cpu8bit "true": the built-in 8-bit RISC assembler
};
AssemblyPath chooseAssemblyPath(std::optional<int> bodytype, const QString& cpu8bit);

// File names of the work files in the project folder.
inline const QString kTempAsm = QStringLiteral("TEMP.ASM");
inline const QString kTempFalseAsm = QStringLiteral("TEMPfalse.ASM");
inline const QString kTempList = QStringLiteral("TEMP.LIST");     // 4-bit listing
inline const QString kTempLst = QStringLiteral("TEMP.LST");       // outside assembler's listing
inline const QString kTempObj = QStringLiteral("TEMP.OBJ");
inline const QString kWorkDat = QStringLiteral("a.dat");
inline const QString kGoDoc = QStringLiteral("GO.DOC");
inline const QString kRomDat = QStringLiteral("ROM.dat");

// What a 4-bit assembly killed before its back end ended leaves in a
// project folder: TEMPfalse.ASM, a copy of the source that only that back
// end removes. Removed from each folder given (a link at the name goes
// itself; a folder of that name stays); called at the IDE's start with the
// chip's project folders, as the other scratch files are. The paths removed.
QStringList removeKilledAssemblyScratch(const QStringList& folders);
inline const QString kTasmExe = QStringLiteral("TASM.EXE");
inline const QString kTasm01 = QStringLiteral("Tasm01.tab");
inline const QString kTasm02 = QStringLiteral("Tasm02.tab");
inline const QString kCad4bitFile = QStringLiteral("cad4bitfile.rom");

// The outside assembler or one of its tables could not be copied from the
// installation folder into the project folder (paths as shown, the reason
// as the system gave it): nothing is run, so no older copy in the project
// folder runs in its place.
QString tasmCopyFailed(const QString& from, const QString& to, const QString& reason);

// The outside assembler's arguments: table 01 when "instruction" is 1,
// table 02 otherwise, then the source. (The program splits the Windows
// parameter text "-01  TEMP.ASM " into exactly these two.)
QStringList tasmArguments(int instruction);

// A file in a folder written the way the selection tree holds paths: the
// folder's own separator kind, and no second separator when the folder
// already ends in one ("c:\x\" + "a.obj" gives "c:\x\a.obj").
QString joinTreePath(const QString& folder, const QString& fileName);

} // namespace emudesk::asm4
