#pragma once
// The ok/error window of the 8-bit path ("message for ok or error of 8bit "):
// the back end, the error locator and the C-source windows append their
// messages to okerrorreadedit.
#include <QStringList>
#include <QWidget>

class QTextEdit;

namespace emudesk {

class Tpassemblerokerror : public QWidget {
    Q_OBJECT
public:
    explicit Tpassemblerokerror(QWidget* parent = nullptr);
    QTextEdit* okerrorreadedit() const { return m_okerrorreadedit; }

    // The editor's lines; it starts with one empty line.
    QStringList lines() const;
    // Empties the editor (no line at all).
    void clearLines();
    // `showassemblermessage`: appends text as the next line(s) of the
    // editor. The text is taken when the request is made and the line is
    // added on the calling (UI) thread, so two requests in a row always give
    // their two texts in order. A line end closing the text ends its line.
    void showassemblermessage(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showWhole();
    QTextEdit* m_okerrorreadedit;
    bool m_empty = false;
};

} // namespace emudesk
