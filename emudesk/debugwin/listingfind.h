#pragma once
// The search of the program sheet's two find forms ("Find" and "Find
// error") over the listing, and their start-line edit.
//
// A search starts after the start line and wraps around: forward it visits
// the lines start + 1 .. last, then 0 .. start; backward start - 1 .. 0, then
// last .. start. A line matches when it holds the text anywhere, case
// sensitive; an empty text matches the first line visited. A start line at
// or beyond the end of the listing is taken as lying beyond its last line:
// forward the search then begins at line 0, backward at the last line, and
// every line is visited once.
//
// Headless: QtCore only.
#include <QString>
#include <QStringList>

namespace emudesk {

// The index of the first matching line visited; -1 for none.
int findlistingline(const QStringList& lines, const QString& text, int startline, bool forward);

// The start edit: decimal digits only. A text with any other letter gives
// valid false and the start line 0; an empty text gives 0. A number too
// large for an integer is held at the largest one.
struct StartLineValue {
    int line = 0;
    bool valid = true;
};
StartLineValue parsestartline(const QString& text);

// Texts of the find forms.
namespace findtext {
inline const QString kEmptyListing =
    QStringLiteral("Please assembler to let the right side window with list file,otherwise it is empity now");
inline const QString kNotDigitCaption = QStringLiteral("number from 0 to 9 ");
inline const QString kNotDigit =
    QStringLiteral("There exists some ascii not the number from 0 to 9,and the passcount will be regarded as 0");
inline const QString kNothingCaption = QStringLiteral("find nothing ");
} // namespace findtext

} // namespace emudesk
