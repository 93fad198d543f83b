#pragma once
// A Prompter for tests: answers come from queues the test fills, every
// question is recorded. With an empty queue a message box answers with its
// first button in the order Ok, Yes, No, Cancel, Abort, Retry, Ignore; file
// choices, text input, fonts, colours and printers answer "cancelled". A
// box that does not offer the answer the script holds for it is not the box
// the test expected: unexpectedBox is told (the test watch fails the running
// test, naming the box), and the box answers as with an empty queue.
#include "shared/prompter.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace korvan {

class ScriptedPrompter : public Prompter {
public:
    struct Record {
        QString kind;      // "box", "dialog", "open", "save", "folder", "input", "printer", "font", "color"
        Icon icon = NoIcon;
        QString caption;
        QString text;
        Buttons buttons = NoButton;
        QString answer;    // the button name or the text given back
    };

    Button messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons) override;
    Button messageDialog(Icon icon, const QString& text, Buttons buttons) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
    QString inputText(const QString& caption, const QString& label, const QString& text, bool* ok) override;
    bool choosePrinter(QPrinter& printer) override;
    bool chooseFont(QFont& font) override;
    bool chooseColor(QColor& color) override;

    // Script.
    void answerButton(Button b) { m_buttons.enqueue(b); }
    void answerFile(const QString& path) { m_files.enqueue(path); }   // empty = cancel
    void answerText(const QString& text, bool ok = true) { m_texts.enqueue({text, ok}); }
    // The next printer choice prints to this PDF file; an empty path cancels.
    void answerPrinterPdf(const QString& pdfPath) { m_printers.enqueue(pdfPath); }
    void answerFont(const QFont& f) { m_fonts.enqueue(f); }
    void answerColor(const QColor& c) { m_colors.enqueue(c); }

    // Runs as each message box or dialog comes up, before it is answered:
    // a test looks there at what the program has done by that moment.
    std::function<void(const Record&)> whileAsking;

    // What was asked.
    QList<Record> records;
    QStringList texts() const;          // the text of every record, in order
    // Every message box and dialog, in order, as "<caption>: <text>".
    QStringList boxes() const;
    int count(const QString& kind) const;
    const Record* last() const { return records.isEmpty() ? nullptr : &records.last(); }
    void clear() { records.clear(); }

    static QString buttonName(Button b);

    // The words of a box text that run into a path ("<path>has been
    // changed"): a path of a file or folder that is there, followed at once
    // by a letter. Every box and dialog a test sees is looked at: one is
    // told as unexpectedBox tells a box the test did not expect.
    static QStringList wordsRunIntoPaths(const QString& text);

    // Where a box the test did not expect is told (what it was and why);
    // the test watch (programwatch.h) fails the running test there. Unset:
    // a warning on standard error.
    static inline std::function<void(const QString&)> unexpectedBox;

private:
    Button nextButton(const QString& caption, const QString& text, Buttons offered);
    static void checkText(const QString& caption, const QString& text);
    QQueue<Button> m_buttons;
    QQueue<QString> m_files;
    QQueue<QPair<QString, bool>> m_texts;
    QQueue<QString> m_printers;
    QQueue<QFont> m_fonts;
    QQueue<QColor> m_colors;
};

} // namespace korvan
