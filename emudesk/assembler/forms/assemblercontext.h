#pragma once
// What the Assembler command, its back ends and the error locator work on:
// the shared state, the prompter and clock of the program, and the windows
// whose controls they fill, enable and read. Controls are reached by their
// object names inside their own window.
#include "emudesk/asm4/assemblerstate.h"
#include "emudesk/assembler/errorlocator.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QObject;
class QWidget;

namespace korvan {
class Clock;
class Prompter;
} // namespace korvan

namespace emudesk {

class EmudeskState;
class Tpassemblerokerror;
class Tpdos;
class Tphex;
class Tpprogram;
class Tprisc8bit;

struct AssemblerWindows {
    QWidget* pmainwin = nullptr;         // menu items and tool buttons (QActions), programfinddialog
    Tpprogram* pprogram = nullptr;       // the listing, the editor, "Find asm error", the goto routines
    QWidget* plistfile = nullptr;        // listfileedit
    QWidget* pwatchcadx = nullptr;       // tempedit and the bank and ROM lists
    QWidget* pobjandrom = nullptr;       // cadsourceeditbox, cadmapeditbox, menugenerate8bit
    QWidget* pobjdownloadform = nullptr; // objdownloadwrite(box), objuploadread(box), menuobjdownload
    QWidget* pconfigure = nullptr;       // traceoptions
    QWidget* perrorice = nullptr;        // errorreadedit
    QWidget* pversionup = nullptr;       // iceversionupread(editbox), iceversionwrite
    QWidget* p8bitwatch = nullptr;       // templistbox
    Tprisc8bit* prisc8bit = nullptr;
    Tpdos* pdos = nullptr;
    Tphex* phex = nullptr;
    Tpassemblerokerror* passemblerokerror = nullptr;
};

struct AssemblerContext {
    EmudeskState& state;
    asm4::AssemblerState& asmstate;
    korvan::Prompter& prompter;
    korvan::Clock& clock;
    AssemblerWindows windows;
    // Shows the working folder in the directory window.
    std::function<void(const QString&)> showworkingfolder;
    // What the last assembly's assembler told of its listing's error lines
    // (emptied as each assembly starts; the outside assembler tells none).
    QList<asm8::ErrorLineAbout> errorlines;
};

// Access to a window's controls by object name. A control of another window
// (a child window owned by form) is never taken for form's own.
namespace controls {

QObject* find(QWidget* form, const QString& name);
// Menus, menu items, tool buttons and widgets; a missing control is passed
// over (the window may not carry it yet).
void setEnabled(QWidget* form, const QString& name, bool on);
void setEnabled(QWidget* form, std::initializer_list<const char*> names, bool on);
[[nodiscard]] bool isEnabled(QWidget* form, const QString& name);
// The lines of a list box, plain or rich text edit; setLines replaces them,
// clear empties the control.
QStringList lines(QWidget* form, const QString& name);
void setLines(QWidget* form, const QString& name, const QStringList& lines);
void clear(QWidget* form, const QString& name);
// Shows a top-level window and brings it to the front.
void showWindow(QWidget* window);
// Gives the focus to a control.
void focus(QWidget* form, const QString& name);

} // namespace controls

} // namespace emudesk
