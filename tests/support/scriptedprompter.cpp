/*
 * Answers a program's questions in a test without showing a window, from queues the test fills
 * beforehand. Message boxes and dialogs have their text checked, then get a button, are recorded,
 * and only then reach whileAsking. The other questions take the front of their queue, or count as
 * cancelled when it is empty, and are recorded too. The records pile up in the order asked, and
 * texts, boxes and count read them back.
 */
#include "support/scriptedprompter.h"

#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

namespace korvan {

QString ScriptedPrompter::buttonName(Button b)
{
    switch (b) {
    case Ok: return QStringLiteral("Ok");
    case Cancel: return QStringLiteral("Cancel");
    case Yes: return QStringLiteral("Yes");
    case No: return QStringLiteral("No");
    case Abort: return QStringLiteral("Abort");
    case Retry: return QStringLiteral("Retry");
    case Ignore: return QStringLiteral("Ignore");
    default: return QStringLiteral("None");
    }
}

// The scripted button is used up even when the box does not offer it, so the later answers still
// meet their own boxes. With Yes queued and Ok and Cancel offered, the mismatch is told and the
// answer is Ok, the first offered in the fixed order below.
Prompter::Button ScriptedPrompter::nextButton(const QString& caption, const QString& text, Buttons offered)
{
    // A box without buttons shows Ok.
    const Buttons shown = offered == NoButton ? Buttons(Ok) : offered;
    if (!m_buttons.isEmpty()) {
        const Button scripted = m_buttons.dequeue();
        if (shown & scripted)
            return scripted;
        QStringList names;
        for (Button b : {Ok, Yes, No, Cancel, Abort, Retry, Ignore})
            if (shown & b)
                names.append(buttonName(b));
        const QString what = QStringLiteral("the script answers %1 to the box \"%2\": \"%3\", which offers %4")
                                 .arg(buttonName(scripted), caption, text, names.join(QStringLiteral(", ")));
        if (unexpectedBox)
            unexpectedBox(what);
        else
            qWarning("%s", qPrintable(what));
    }
    for (Button b : {Ok, Yes, No, Cancel, Abort, Retry, Ignore})
        if (shown & b)
            return b;
    return Ok;
}

QStringList ScriptedPrompter::wordsRunIntoPaths(const QString& text)
{
    QStringList faults;
    // A path starts with "/" after a blank, a line's start or an opening
    // mark, and runs to the next blank.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('/') || (i > 0 && !text.at(i - 1).isSpace() && !QStringLiteral("\"'(<[").contains(text.at(i - 1))))
            continue;
        int end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString token = text.mid(i, end - i);
        // The longest part of it that names a file or folder there, ending
        // in a name (not a separator): a word (letters, and at most the
        // marks that end it) right after it is a word run into the path; a
        // longer name that is not there ("<folder>release.rom") is none.
        static const QRegularExpression word(QStringLiteral("^[A-Za-z]+[,.!?;:]*$"));
        // Tries the beginnings of the token from the longest down, leaving at least one character
        // for the word. With /tmp/a there but no /tmp/ah or /tmp/aha, the token /tmp/ahas splits
        // into /tmp/a and has, which is a fault.
        for (int n = token.size() - 1; n > 1; --n) {
            if (token.at(n - 1) == QLatin1Char('/'))
                continue;
            if (!QFileInfo::exists(token.left(n)))
                continue;
            if (word.match(token.mid(n)).hasMatch())
                faults.append(token.left(n) + QStringLiteral(" | ") + token.mid(n));
            // The longest beginning that exists decides alone: if only /tmp is there, the rest
            // starts with a slash and is no word.
            break;
        }
        // Goes on behind the token, so a slash inside a path does not start a second one.
        i = end;
    }
    return faults;
}

void ScriptedPrompter::checkText(const QString& caption, const QString& text)
{
    for (const QString& f : wordsRunIntoPaths(text)) {
        const QString what = QStringLiteral("the box \"%1\": \"%2\" runs a word into a path (%3)").arg(caption, text, f);
        if (unexpectedBox)
            unexpectedBox(what);
        else
            qWarning("%s", qPrintable(what));
    }
}

// The answer is settled and recorded before whileAsking runs: a button the hook queues goes to the
// next box.
Prompter::Button ScriptedPrompter::messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons)
{
    checkText(caption, text);
    const Button b = nextButton(caption, text, buttons);
    records.append({QStringLiteral("box"), icon, caption, text, buttons, buttonName(b)});
    if (whileAsking)
        whileAsking(records.last());
    return b;
}

Prompter::Button ScriptedPrompter::messageDialog(Icon icon, const QString& text, Buttons buttons)
{
    checkText(QString(), text);
    const Button b = nextButton(QString(), text, buttons);
    records.append({QStringLiteral("dialog"), icon, QString(), text, buttons, buttonName(b)});
    if (whileAsking)
        whileAsking(records.last());
    return b;
}

// Shares one queue with saveFileName and folderName, so a test queues its paths in the order the
// questions come, whatever their kind. The record's text is the folder and the filter, joined by a
// bar.
QString ScriptedPrompter::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    const QString f = m_files.isEmpty() ? QString() : m_files.dequeue();
    records.append({QStringLiteral("open"), NoIcon, caption, folder + QLatin1Char('|') + filter, NoButton, f});
    return f;
}

QString ScriptedPrompter::saveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    const QString f = m_files.isEmpty() ? QString() : m_files.dequeue();
    records.append({QStringLiteral("save"), NoIcon, caption, folder + QLatin1Char('|') + filter, NoButton, f});
    return f;
}

QString ScriptedPrompter::folderName(const QString& caption, const QString& folder)
{
    const QString f = m_files.isEmpty() ? QString() : m_files.dequeue();
    records.append({QStringLiteral("folder"), NoIcon, caption, folder, NoButton, f});
    return f;
}

QString ScriptedPrompter::inputText(const QString& caption, const QString& label, const QString& text, bool* ok)
{
    QPair<QString, bool> a = m_texts.isEmpty() ? qMakePair(QString(), false) : m_texts.dequeue();
    if (ok)
        *ok = a.second;
    // The record keeps the scripted text even for a cancelled input, while the caller gets its own
    // text back: after answerText with "x" and false, the record says x.
    records.append({QStringLiteral("input"), NoIcon, caption, label, NoButton, a.first});
    return a.second ? a.first : text;
}

bool ScriptedPrompter::choosePrinter(QPrinter& printer)
{
    const QString pdf = m_printers.isEmpty() ? QString() : m_printers.dequeue();
    records.append({QStringLiteral("printer"), NoIcon, QString(), QString(), NoButton, pdf});
    // An empty path, whether queued or standing for an empty queue, cancels and leaves the
    // caller's printer as it was.
    if (pdf.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
}

bool ScriptedPrompter::chooseFont(QFont& font)
{
    const bool ok = !m_fonts.isEmpty();
    if (ok)
        font = m_fonts.dequeue();
    // On a cancel the font still holds the caller's value, so an empty answer is recorded instead
    // of its family.
    records.append({QStringLiteral("font"), NoIcon, QString(), QString(), NoButton, ok ? font.family() : QString()});
    return ok;
}

bool ScriptedPrompter::chooseColor(QColor& color)
{
    const bool ok = !m_colors.isEmpty();
    if (ok)
        color = m_colors.dequeue();
    records.append({QStringLiteral("color"), NoIcon, QString(), QString(), NoButton, ok ? color.name() : QString()});
    return ok;
}

// Has one entry for each record, so an index fits both lists: printer, font and colour questions
// give empty strings.
QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Record& r : records)
        out.append(r.text);
    return out;
}

QStringList ScriptedPrompter::boxes() const
{
    QStringList out;
    // A dialog is recorded without a caption, so its entry starts with the colon.
    for (const Record& r : records)
        if (r.kind == QLatin1String("box") || r.kind == QLatin1String("dialog"))
            out.append(r.caption + QStringLiteral(": ") + r.text);
    return out;
}

int ScriptedPrompter::count(const QString& kind) const
{
    int n = 0;
    for (const Record& r : records)
        if (r.kind == kind)
            ++n;
    return n;
}

} // namespace korvan
