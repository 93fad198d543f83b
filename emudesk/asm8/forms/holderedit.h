#pragma once
// The rich edits of the 8-bit holder windows: plain text, both scroll bars,
// no word wrap, the selection kept when unfocused; used as string lists.
#include <QString>
#include <QStringList>

class QTextEdit;
class QWidget;

namespace emudesk {

// A holder rich edit filling parent.
QTextEdit* makeHolderEdit(QWidget* parent, const char* name);
// Its lines, and its lines replaced (an empty list leaves it empty).
QStringList holderLines(const QTextEdit* edit);
void setHolderLines(QTextEdit* edit, const QStringList& lines);

} // namespace emudesk
