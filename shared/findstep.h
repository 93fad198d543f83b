#pragma once
// The find step that every find dialog of the programs runs when the user
// presses Find Next. Positions count the characters of the text as the
// programs' text views do: a line break counts as two characters (CR LF).
#include <QString>

namespace korvan {

// Per dialog: where the last search was measured from and what it found.
struct FindPair {
    int findstart = 0;
    int findposition = -1;
};

struct FindRequest {
    QString text;          // the dialog's find text
    bool down = true;      // search down, else up
    bool matchCase = false;
};

struct [[nodiscard]] FindOutcome {
    bool found = false;
    int selStart = 0;      // the text view's selection after the step
    int selLength = 0;
};

// The text view's find operation: the first occurrence of what that starts
// inside [start, start + length) and lies wholly in the text; -1 for none.
int findInRange(const QString& text, const QString& what, int start, int length, bool matchCase);

// One step for a text, its selection (start and length) and the dialog's
// request. The outcome is the new selection; found is false when the
// not-found message is due (the selection length may still have changed in
// an up search, as the outcome shows).
FindOutcome findinrichedit(const QString& text, int selStart, int selLength, const FindRequest& request,
    FindPair& pair);

// "not find " + text + " word string!"
QString notFoundMessage(const QString& findText);

} // namespace korvan
