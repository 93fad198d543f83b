#pragma once
// The writes the headless cores ask of a window's controls (start-up changes
// and run-control changes alike), each applied the same way to whatever kind
// of control the name finds: a menu, a menu item or a widget. A tool button
// or a bound push button stands for its command (shared/forms/commanddoors.h):
// what is written to it is written to the command, at all of its doors.
#include <QStringList>

class QObject;

namespace emudesk::controlwrites {

void setEnabled(QObject* control, bool enabled);
// A menu or item shows or hides its entry, a tool button its command; a
// widget itself.
void setVisible(QObject* control, bool visible);
// A menu's title, an item's text, a label's, button's or line edit's text.
void setText(QObject* control, const QString& text);
// A list's items or a text view's lines, replaced.
void setLines(QObject* control, const QStringList& lines);

} // namespace emudesk::controlwrites
