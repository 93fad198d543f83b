#pragma once
// The bridge between Qt text edits and the programs' text positions, which
// count a line break as two characters (CR LF). Works on QPlainTextEdit and
// QTextEdit.
#include "shared/findstep.h"

#include <QString>

class QTextDocument;
class QWidget;

namespace korvan {

class Prompter;

// The edit's text with CR LF line breaks.
QString crlfText(const QTextDocument* doc);
// Document position <-> CR LF position.
int toCrlfPosition(const QTextDocument* doc, int documentPosition);
int fromCrlfPosition(const QTextDocument* doc, int crlfPosition);

struct CrlfSelection {
    int start = 0;
    int length = 0;
};
// Selection of a QPlainTextEdit or QTextEdit in CR LF positions.
CrlfSelection crlfSelection(const QWidget* edit);
void setCrlfSelection(QWidget* edit, int start, int length);

// One find step on the edit: on success the occurrence is selected and
// scrolled into view; otherwise "not find <text> word string!" is shown.
[[nodiscard]] bool runFindStep(QWidget* edit, const FindRequest& request, FindPair& pair, Prompter& prompter);

} // namespace korvan
