/*
 * Both overrides hand a paste or drop on to Qt's own insertion only when there is a source and
 * canInsertFromMimeData accepts it.
 */
#include "shared/forms/textedits.h"

#include <QMimeData>

namespace korvan {

void TextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && canInsertFromMimeData(source))
        QTextEdit::insertFromMimeData(source);
}

void PlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && canInsertFromMimeData(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace korvan
