#include "emudesk/targetemu/forms/targetwindows.h"

namespace emudesk {

TKeyPad::TKeyPad(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("KeyPad"));
    setWindowTitle(QStringLiteral("72-Key Matrix"));
    resize(311, 301);
}

Tplcddisplay::Tplcddisplay(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("plcddisplay"));
    setWindowTitle(QStringLiteral("plcddisplay"));
    resize(696, 480);
}

} // namespace emudesk
