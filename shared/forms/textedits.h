#pragma once
// The text edits of every program's windows. They take from the clipboard,
// the X selection or a drop only what they can insert: a clipboard that
// holds no data at all (an X clipboard nobody owns shows as data without a
// single format) is ignored, where the text control of Qt 6.4 would read
// past its empty format list and end the program. Menu Paste, Ctrl+V,
// Shift+Insert, the middle button and the context menu all come here.
#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace korvan {

class TextEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

class PlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace korvan
