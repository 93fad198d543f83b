#include "rigdesk/transfer/forms/tplcdgraph.h"

namespace rigdesk {

namespace {

emudesk::LcdGraphLayout programmerLayout()
{
    emudesk::LcdGraphLayout l;
    l.caption = QStringLiteral("LCD Emulator V1.0");
    l.stayOnTop = false;
    l.position = QPoint(203, 120);
    l.size = QSize(652, 475);
    l.image = QRect(0, 24, 609, 457);
    l.label1x = 503;
    l.commonx = 528;
    l.label2x = 575;
    l.segmentx = 600;
    l.commonExtra = QStringList{QString(), QString(), QStringLiteral(" ")};
    return l;
}

} // namespace

Tplcddisplay::Tplcddisplay(QWidget* parent)
    : emudesk::LcdGraphWindow(emudesk::LcdGraphVariant::Programmer, programmerLayout(), parent)
{
}

} // namespace rigdesk
