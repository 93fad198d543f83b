/*
 * Translates between a document's own positions, where a line break is one character, and CR LF
 * positions, where it is two: the two differ by the number of the block the position is in. The
 * selection functions and the find step stand on that translation, so offsets found in crlfText
 * can be selected in the edit. A widget that is neither kind of edit has no document, and
 * selecting or searching in it does nothing.
 */
#include "shared/forms/textview.h"
#include "shared/prompter.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace korvan {

namespace {
QTextDocument* documentOf(const QWidget* edit)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(edit))
        return p->document();
    if (auto* t = qobject_cast<const QTextEdit*>(edit))
        return t->document();
    return nullptr;
}

QTextCursor cursorOf(const QWidget* edit)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(edit))
        return p->textCursor();
    if (auto* t = qobject_cast<const QTextEdit*>(edit))
        return t->textCursor();
    return QTextCursor();
}

void setCursorOf(QWidget* edit, const QTextCursor& c)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(edit)) {
        p->setTextCursor(c);
        p->ensureCursorVisible();
    } else if (auto* t = qobject_cast<QTextEdit*>(edit)) {
        t->setTextCursor(c);
        t->ensureCursorVisible();
    }
}
} // namespace

QString crlfText(const QTextDocument* doc)
{
    if (!doc)
        return QString();
    QString out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The break goes between blocks, not after the last: blocks "ab" and "cd" give six
        // characters, with "cd" at 4.
        if (b != doc->begin())
            out += QLatin1String("\r\n");
        out += b.text();
    }
    return out;
}

int toCrlfPosition(const QTextDocument* doc, int documentPosition)
{
    if (!doc)
        return documentPosition;
    const QTextBlock b = doc->findBlock(documentPosition);
    // One is added for each break before the position: with "ab" and "cd", document position 4 is
    // in block 1 and becomes 5. A position in no block counts all the breaks.
    return documentPosition + (b.isValid() ? b.blockNumber() : doc->blockCount() - 1);
}

// Searches for the last block whose CR LF start is not past the position, then takes the offset
// inside it. A negative position gives 0, one past the text gives the end of the last block.
int fromCrlfPosition(const QTextDocument* doc, int crlfPosition)
{
    if (!doc)
        return crlfPosition;
    // Block n starts at document position p(n), i.e. CR LF position p(n) + n.
    int lo = 0, hi = doc->blockCount() - 1;
    while (lo < hi) {
        // Rounded up, because lo moves to mid itself: rounded down, two remaining blocks would
        // repeat forever.
        const int mid = (lo + hi + 1) / 2;
        const QTextBlock b = doc->findBlockByNumber(mid);
        if (b.position() + mid <= crlfPosition)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    // With "ab" and "cd", position 3 is the LF: block 0 is found, and the offset 3 is cut to 2,
    // the end of "ab".
    const int offset = crlfPosition - (b.position() + lo);
    // A position on the LF of a line break maps to the end of the line.
    return b.position() + std::clamp(offset, 0, b.length() - 1);
}

CrlfSelection crlfSelection(const QWidget* edit)
{
    const QTextDocument* doc = documentOf(edit);
    const QTextCursor c = cursorOf(edit);
    const int s = toCrlfPosition(doc, c.selectionStart());
    const int e = toCrlfPosition(doc, c.selectionEnd());
    return {s, e - s};
}

void setCrlfSelection(QWidget* edit, int start, int length)
{
    const QTextDocument* doc = documentOf(edit);
    if (!doc)
        return;
    QTextCursor c = cursorOf(edit);
    // characterCount also counts the closing paragraph separator, behind which the cursor cannot
    // stand.
    const int maxPos = std::max(0, doc->characterCount() - 1);
    const int s = std::clamp(fromCrlfPosition(doc, start), 0, maxPos);
    const int e = std::clamp(fromCrlfPosition(doc, start + length), 0, maxPos);
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    setCursorOf(edit, c);
}

bool runFindStep(QWidget* edit, const FindRequest& request, FindPair& pair, Prompter& prompter)
{
    const QTextDocument* doc = documentOf(edit);
    if (!doc)
        return false;
    const CrlfSelection sel = crlfSelection(edit);
    const FindOutcome out = findinrichedit(crlfText(doc), sel.start, sel.length, request, pair);
    if (out.found) {
        setCrlfSelection(edit, out.selStart, out.selLength);
        return true;
    }
    // Nothing found: the selection is touched only when the search gave back another length than
    // it was handed.
    if (out.selLength != sel.length)
        setCrlfSelection(edit, out.selStart, out.selLength);
    prompter.showMessage(notFoundMessage(request.text));
    return false;
}

} // namespace korvan
