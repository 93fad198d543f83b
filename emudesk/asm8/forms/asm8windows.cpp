/*
 * Constructs the assembler path's windows as bare top-level widgets: each constructor passes
 * Qt::Window, so that a window with a parent still gets a frame of its own, and leaves the object
 * name and the caption to setUp.
 */
#include "emudesk/asm8/forms/asm8windows.h"

namespace emudesk {

namespace {
void setUp(QWidget* w, const char* instance, const char* caption)
{
    w->setObjectName(QLatin1String(instance));
    w->setWindowTitle(QString::fromLatin1(caption));
}
} // namespace

Tprisc8bit::Tprisc8bit(QWidget* parent) : QWidget(parent, Qt::Window) { setUp(this, "prisc8bit", "prisc8bit"); }
Tpdos::Tpdos(QWidget* parent) : QWidget(parent, Qt::Window) { setUp(this, "pdos", "pdos"); }
Tplist::Tplist(QWidget* parent) : QWidget(parent, Qt::Window) { setUp(this, "plist", "plist"); }
Tphex::Tphex(QWidget* parent) : QWidget(parent, Qt::Window) { setUp(this, "phex", "phex"); }
Tpassemblerokerror::Tpassemblerokerror(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUp(this, "passemblerokerror", "message for ok or error of 8bit ");
}

} // namespace emudesk
