#pragma once
// Every message box, question, and file, folder, font, colour or printer
// choice goes through a Prompter. The programs use QtPrompter (real
// dialogs); tests use ScriptedPrompter, which answers from a script and
// records what was asked.
#include "shared/textfile.h"

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QFont;
class QColor;

namespace korvan {

class Prompter {
public:
    enum Icon { NoIcon, Information, Warning, Critical, Question };
    enum Button {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
    };
    using Buttons = int;

    virtual ~Prompter() = default;

    // A message box with its own caption (the system message box).
    virtual Button messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons) = 0;
    // The class library's message dialog: a caption of its kind, a text.
    virtual Button messageDialog(Icon icon, const QString& text, Buttons buttons) = 0;
    // File and folder choices; an empty text means the user cancelled. A
    // save choice given a file's path for its folder starts on that file,
    // its name filled in.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
    // A line of text; ok is false when the user cancelled.
    virtual QString inputText(const QString& caption, const QString& label, const QString& text, bool* ok) = 0;
    // Choices that change the object passed; false when the user cancelled.
    [[nodiscard]] virtual bool choosePrinter(QPrinter& printer) = 0;
    [[nodiscard]] virtual bool chooseFont(QFont& font) = 0;
    [[nodiscard]] virtual bool chooseColor(QColor& color) = 0;

    // ShowMessage: a plain message with an OK button.
    void showMessage(const QString& text) { messageDialog(NoIcon, text, Ok); }

    // The save dialog's answer as a path a save may follow a link at: the
    // user picked that very file. Empty when the user cancelled. With an
    // extension (without its dot, "rom"), a name typed without one gets it,
    // and a file that is there under the extended name is replaced only
    // after a Yes to "... already exists. Do you want to replace it?" (the
    // dialog asked only about the name as typed).
    ChosenPath chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
        const QString& extension = QString());

private:
    // The file a print dialog (choosePrinter) set a printer to print to, its
    // output file name. Only the print itself may take it for the user's
    // choice, so no other name can pass for one.
    friend bool printWhole(QPrinter& printer, Prompter& prompter, const std::function<bool(QPrinter&)>& paint);
    static ChosenPath printFile(const QString& outputFileName) { return ChosenPath(outputFileName); }
};

// The suite's standard texts.
namespace prompts {
// A missing file: warning box "open file not found", path + "\n file not found.\n please confirm.\n";
// a path that is there but cannot be reached gives the system's reason in
// place of "file not found".
void fileNotFound(Prompter& p, const QString& path);
QString fileNotFoundText(const QString& path);
inline const QString kFileNotFoundCaption = QStringLiteral("open file not found");
// A file that a load refused, with the error of the load ("<local path>:
// <reason>"): a missing file, one out of reach and one that is no regular
// file get the box above; a file that is there but holds what cannot be
// read (a tree nested beyond any tree file) gets a warning box "file not
// read" with the path and the reason.
void fileNotRead(Prompter& p, const QString& path, const QString& error);
// The lines of the text file at path; nothing, told as fileNotRead tells it,
// when it cannot be read.
[[nodiscard]] std::optional<QStringList> readLinesOrTell(Prompter& p, const QString& path);
inline const QString kFileNotReadCaption = QStringLiteral("file not read");
inline const QString kConfirmCaption = QStringLiteral("confirm ");
// Whether to go on without saving the changed text, with OK and Cancel;
// true for OK. The text says what each answer does.
[[nodiscard]] bool continueWithoutSaving(Prompter& p);
QString continueWithoutSavingText();
// Whether to save the changed program before it closes, with Yes and No
// (and Cancel when withCancel); the text says what each answer does.
Prompter::Button saveOrNot(Prompter& p, const QString& caption, bool withCancel);
QString saveOrNotText(bool withCancel);
// A file that could not be written: an error box naming the file and why.
void saveFailed(Prompter& p, const QString& error);
// Prompter::chooseSaveFile with a default extension; empty for a cancelled
// dialog or a No.
inline ChosenPath saveFileNameWithExtension(Prompter& p, const QString& caption, const QString& startPath,
    const QString& filter, const QString& extension)
{
    return p.chooseSaveFile(caption, startPath, filter, extension);
}
// No chip is selected (none of the selection tree reads "true", or the one
// that did is gone): the selection tree's path + "\n no chip is selected.\n "
// + what to do + "\n", in a warning box "chip not selected".
inline const QString kNoChipCaption = QStringLiteral("chip not selected");
QString noChipSelectedText(const QString& selectionTreePath, const QString& remedy);
void noChipSelected(Prompter& p, const QString& selectionTreePath, const QString& remedy);
} // namespace prompts

} // namespace korvan
