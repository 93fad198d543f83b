#pragma once
// The programmer's LCD graph window `plcddisplay` ("LCD Emulator V1.0"): the
// LCD graph window in its programmer variant, following the LCD RAM that
// the LCD upload window reads.
#include "chip/lcdgraph/forms/lcdgraphwindow.h"

namespace korvan {
class Prompter;
}

namespace rigdesk {

struct RigdeskState;

class Tplcddisplay : public emudesk::LcdGraphWindow {
    Q_OBJECT
public:
    explicit Tplcddisplay(QWidget* parent = nullptr);

    // The programmer's `lcdramimage`: the LCD upload's read writes it, the
    // graph's timer decodes it.
    emudesk::LcdRamImage& lcdramimage() { return m_lcdramimage; }

    // Binds the window to the programmer's selection: "lcdfilename" of
    // `selectedchipnode`, the selection tree's save, `chiptype` and the
    // chip's "lcdexe".
    void bindProgram(RigdeskState& state, korvan::Prompter& prompter);

    // "Upload LCD ": stop a run, then reload the chip's map.
    void reloadForUpload();

private:
    emudesk::LcdRamImage m_lcdramimage;
};

} // namespace rigdesk
