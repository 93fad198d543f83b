#pragma once
// The programmer's LCD graph window `plcddisplay` ("LCD Emulator V1.0"): the
// LCD graph window in its programmer variant, following the LCD RAM that
// the LCD upload window reads.
#include "emudesk/targetemu/forms/lcdgraphwindow.h"

namespace rigdesk {

class Tplcddisplay : public emudesk::LcdGraphWindow {
    Q_OBJECT
public:
    explicit Tplcddisplay(QWidget* parent = nullptr);
};

} // namespace rigdesk
