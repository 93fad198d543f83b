#pragma once
// The writes the headless cores ask of a window's controls (start-up changes
// and run-control changes alike), each applied the same way to whatever kind
// of control the name finds: a menu, a menu item or a widget.
#include <QStringList>

class QObject;

namespace emudesk::controlwrites {

void setEnabled(QObject* control, bool enabled);
// A menu or item shows or hides its entry; a widget itself.
void setVisible(QObject* control, bool visible);
// A menu's title, an item's text, a label's, button's or line edit's text.
void setText(QObject* control, const QString& text);
// A list's items or a text view's lines, replaced.
void setLines(QObject* control, const QStringList& lines);

} // namespace emudesk::controlwrites
