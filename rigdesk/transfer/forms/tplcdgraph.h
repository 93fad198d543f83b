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

    // Binds the window to the programmer: "lcdfilename" of
    // `selectedchipnode`, the selection tree's save, `chiptype`, the chip's
    // "lcdexe", the option facts of the mask-option build, and
    // `lcdramimage`, which the LCD upload's read writes and the graph's
    // timer decodes.
    void bindProgram(RigdeskState& state, korvan::Prompter& prompter, const emudesk::LcdRamImage& lcdramimage);

    // "Upload LCD ": stop a run, then reload the chip's map.
    void reloadForUpload();
};

} // namespace rigdesk
