#pragma once
// The Assembler command's own state: the work-file paths it sets for the
// assemblers and back ends, the chip keys every back end reads, and the
// hidden working lists of the 8-bit path. (The flags that other windows
// read live in the program's shared state.)
#include "emudesk/asm4/assemblerkeys.h"

#include "shared/usertext.h"

#include <QString>
#include <QStringList>

namespace emudesk::asm4 {

struct AssemblerState {
    // Full local paths in the project folder; each keeps its last value when
    // a path does not set it.
    QString tempasmpath;        // TEMP.ASM
    QString tempfalseasmpath;   // TEMPfalse.ASM (4-bit path)
    QString asmworkfilepath;    // TEMP.LST (outside assembler) or a.dat (4-bit)
    QString asmlistpath;        // TEMP.LIST (4-bit) or the 8-bit listing
    QString tempobjpath;        // TEMP.OBJ (outside assembler)
    AssemblerChipKeys assemblerchipkeys;
    // The project folder as the process's current folder reads back.
    QString workingfolder;
    // Set by the first CAD information file of more than six lines.
    bool cadsecondbank = false;
    // The text the next ok/error window request appends.
    QString assemblermessagetext;
    // The form the source was written in for the assembler: its listing's
    // source lines are shown in it.
    korvan::TextForm::Encoding sourceencoding = korvan::TextForm::Utf8;
    // The 8-bit path's object view rows and CAD information lines
    // (objedit and mapeditbox of the 8-bit holder store).
    QStringList objedit;
    QStringList mapeditbox;
};

} // namespace emudesk::asm4
