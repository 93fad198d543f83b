#pragma once
// The register window's refresh after a stop: the stop program counter, the
// panel texts for the ICE mode (program counter, stack, working registers,
// the 16-level FSR stack) and the rows of the chip's register table.
#include "emudesk/sfrtables/gridtable.h"
#include "emudesk/sfrtables/targetimages.h"

#include <QList>
#include <QString>

namespace emudesk {

// What the refresh does to the register window besides its table.
class RegisterPanelView {
public:
    virtual ~RegisterPanelView() = default;
    virtual void setGridVisible(bool visible) = 0;
    virtual void setPanelText(const QString& control, const QString& text) = 0;
    virtual void setPanelTop(const QString& control, int top) = 0;
    virtual void setPanelShown(const QString& control, bool shown) = 0;
};

struct PanelLabel {
    QString name;
    QString caption;
};

// The FSR stack texts of the panel with their captions: the stack pointer,
// then for levels 0..15 the low-byte title and value, then the high-byte
// titles and values.
const QList<PanelLabel>& fsrStackLabels();

// The program counter of the stop: image entries 5:4 in the 8-bit body, the
// debug block's entries 11:10 otherwise; chip type 10 adds 0x800 from 0x1000
// on. -1 when the last read-back did not bring it.
int stopProgramCounter(const RegisterRefreshInput& input);

// Rows 0..255 of the register table reset to "0" (NAME, ADDRESS, READ,
// WRITE) with the grid hidden; the table is left on its first record.
void sfrtableclear(GridTable& table, RegisterPanelView& view);

// Shows the FSR stack texts and writes the stack pointer and the 16 low and
// 16 high stack bytes into them.
void showfsrstack(RegisterPanelView& view, const TargetImages& images);

// The panel texts of the ICE mode (the program counter included).
void writeRegisterPanel(RegisterPanelView& view, const RegisterRefreshInput& input);

// The whole refresh: keeps the current record, clears rows 0..255, writes the
// panel, runs the chip's head rows and register table with the grid hidden
// and returns to the kept record; all rows reach the file in one
// transaction. Returns the stop program counter.
int refreshregisterwindow(GridTable& table, RegisterPanelView& view, const RegisterRefreshInput& input);

} // namespace emudesk
