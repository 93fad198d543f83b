/*
 * Serves download-window commands from what the pages already hold, and passes a few on to the
 * window layer, the controller or the port. Check Blank and Compare look an item up in a fixed
 * table, take the page's lines from the view, hand them to a scanning function and tell the result
 * through the prompter. A handler that returns a bool gives false for a name it does not know, so
 * true means handled, not that the data was good. Button1Click alone writes to the port itself,
 * and takes the line first.
 */
#include "rigdesk/transfer/pagecommands.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transfertexts.h"
#include "link/transferend.h"
#include "shared/hextext.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace rigdesk {

using korvan::Prompter;

namespace {

struct BlankMember {
    const char* item;
    const char* page;
    const char* list;
    // An address, so the text is read when it is shown and building the table does not depend on
    // that string having been constructed first.
    const QString* empty;
    bool words;
};

const BlankMember kBlankMembers[] = {
    {"checkblankbody", "bodycodesheet", "bodyreadeditbox", &transfertexts::emptyBodyUpload, false},
    {"checkblank4bit", "bit4cpusheet", "bit4readeditbox", &transfertexts::empty4bitUpload, true},
    {"checkblankmaskoption", "masksheet", "maskreadeditbox", &transfertexts::emptyMaskUpload, false},
    {"checkblankxilinx1", "circuitsheet", "circuitreadeditbox", &transfertexts::emptyXilinx1Upload, false},
    {"checkblankxilinx2", "circuit2sheet", "circuit2readeditbox", &transfertexts::emptyXilinx2Upload, false},
    {"checkblankotp", "otpexesheet", "otpexereadeditbox", &transfertexts::emptyOtpUpload, false},
};

// Bytes, Circuit2 and Words each choose a comparer in compare(). Otp leaves for otpcompare before
// the page names are used, and None claims the item without a message.
enum class CompareKind { Bytes, Circuit2, Words, Otp, None };

struct CompareMember {
    const char* item;
    // A second name for the same command. It is empty where there is none, and compare() tests for
    // that so an empty item matches no row.
    const char* popup;
    CompareKind kind;
    const char* write;
    int first;
    const char* read;
    // Null only in the Otp and None rows, which return before it is dereferenced.
    const QString* empty;
    const char* dialog;
    const char* edit;
};

const CompareMember kCompareMembers[] = {
    {"compare8bitbodycode", "bodyupcomparepop", CompareKind::Bytes, "bodywriteeditbox", 0, "bodyreadeditbox",
        &transfertexts::empty8bitCompare, "bodyupfinddialog", "bodyreadedit"},
    {"comparecircuitxilinxcode", "circuitupcomparepop", CompareKind::Bytes, "circuitwriteedit", 1, "circuitreadedit",
        &transfertexts::emptyCircuitCompare, "circuitupfinddialog", "circuitreadedit"},
    {"comparecircuitxilinxicecode", "circuit2upcomparepop", CompareKind::Circuit2, "circuit2writeeditbox", 1,
        "circuit2readeditbox", &transfertexts::emptyCircuit2Compare, "circuit2upfinddialog", "circuit2readedit"},
    {"compare4bitbodycode", "bit4upcomparepop", CompareKind::Words, "bit4writebox", 1, "bit4readeditbox",
        &transfertexts::empty4bitCompare, "bit4upfinddialog", "bit4read"},
    {"compareotpexecode", "", CompareKind::Otp, "", 0, "", nullptr, "", ""},
    // "OTP Body Code" has no compare.
    {"compareotpbodycode", "", CompareKind::None, "", 0, "", nullptr, "", ""},
};

// A button that changes which of two texts is in front. Its caption is the only record of the
// state kept here, so the two captions of a row must differ.
struct SwitchMember {
    const char* button;
    const char* first;   // caption and text of the first state
    const char* firstText;
    const char* second;
    const char* secondText;
};

const SwitchMember kSwitchMembers[] = {
    {"otpbutton", "OTP EXE", "otpexewriteedit", "OTP Information", "otpcommandwriteedit"},
    {"otpupbutton", "OTP EXE", "otpexereadedit", "OTP Information", "otpcommandreadedit"},
    {"maskhiddenbutton", "mask original", "maskwriteedit", "mask add file", "maskhiddenwrite"},
    {"maskhiddenupbutton", "mask original", "maskreadedit", "mask add file", "maskhiddenread"},
};

QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// The number in the not-blank message; beyond 64 KB it keeps all its letters.
QString addressText(int value)
{
    // Check Blank passes (index + 1) * 16: index 4094 gives 65520 and still takes inttohex, index
    // 4095 gives 65536 and takes longtohex.
    return value > 0xFFFF ? korvan::longtohex(value) : korvan::inttohex(value);
}

} // namespace

// Keeps references only, so the context, view and controller must outlive this object.
PageCommands::PageCommands(ShellContext& context, DownloadView& view, TransferController& controller)
    : m_ctx(context), m_view(view), m_controller(controller)
{
}

bool PageCommands::checkblank(const QString& item)
{
    const BlankMember* member = nullptr;
    for (const BlankMember& m : kBlankMembers)
        if (item == QLatin1String(m.item))
            member = &m;
    if (!member)
        return false;
    Prompter& prompter = m_ctx.state.prompter;
    // closeClick can have hidden this sheet's tab, so it is made visible before showPage asks for
    // it.
    if (item == QLatin1String("checkblankotp")) {
        m_controller.showotpexesheet();
        m_view.setTabVisible(QStringLiteral("otpexesheet"), true);
    }
    m_view.showPage(L(member->page));
    const QStringList lines = m_view.lines(L(member->list));
    // An empty list is no proof of a blank chip, so it gets its own message and never reaches the
    // all-blank one.
    if (lines.isEmpty()) {
        prompter.showMessage(*member->empty);
        return true;
    }
    // No value means that every line passed as blank; otherwise this is a line index counted from
    // 0. The message names the address after that line's sixteen, not its start: index 2 gives (2
    // + 1) * 16 = 48, hex 30.
    const std::optional<int> line = firstnotblank(lines, member->words);
    if (!line)
        prompter.showMessage(transfertexts::allBlank);
    else
        prompter.showMessage(addressText((*line + 1) * 16) + transfertexts::notBlank);
    return true;
}

// Returns whether an error was told, so that callers say ok only on false. A write line that
// cannot be read also returns true, because it must not pass for equal data.
bool PageCommands::report(const CompareFinding& f, const QString& dialog, const QString& edit, const QString& text)
{
    Prompter& prompter = m_ctx.state.prompter;
    switch (f.status) {
    case CompareFinding::Same:
        return false;
    case CompareFinding::BadWriteLine:
        prompter.messageBox(Prompter::Warning, transfertexts::compareErrorCaption,
            transfertexts::compareLineError(f.writeLine), Prompter::Ok);
        return true;
    case CompareFinding::Different:
        break;
    }
    if (f.located && !f.field.isEmpty()) {
        // The caret has to lie on the side the search comes from, or the find would run past the
        // field. With position 20 and a field of 2, a downward search starts at 18 and an upward
        // one at 20.
        const int caret = m_view.findSearchDown(dialog) ? f.position - f.fieldLength : f.position;
        m_view.runFind(dialog, edit, caret, f.field);
    }
    prompter.messageBox(Prompter::NoIcon, transfertexts::compareErrorCaption, text, Prompter::Ok);
    return true;
}

bool PageCommands::compare(const QString& item)
{
    const CompareMember* member = nullptr;
    for (const CompareMember& m : kCompareMembers)
        if (item == QLatin1String(m.item) || (*m.popup && item == QLatin1String(m.popup)))
            member = &m;
    if (!member)
        return false;
    if (member->kind == CompareKind::None)
        return true;
    if (member->kind == CompareKind::Otp) {
        otpcompare(OtpCompareForm::Menu);
        return true;
    }
    Prompter& prompter = m_ctx.state.prompter;
    const QStringList dump = m_view.lines(L(member->read));
    // Only the read-back is tested for being empty; an empty write side goes on to the comparer.
    if (dump.isEmpty()) {
        prompter.showMessage(*member->empty);
        return true;
    }
    const QStringList write = m_view.lines(L(member->write));
    CompareFinding finding;
    switch (member->kind) {
    case CompareKind::Bytes:
        finding = comparebytes(write, member->first, dump, ByteDump::Addressed);
        break;
    case CompareKind::Circuit2:
        finding = comparecircuit2(write, dump);
        break;
    case CompareKind::Words:
        finding = comparewords(write, dump);
        break;
    default:
        break;
    }
    if (!report(finding, L(member->dialog), L(member->edit), transfertexts::compareError))
        prompter.messageBox(Prompter::NoIcon, transfertexts::compareOkCaption, transfertexts::compareOk, Prompter::Ok);
    return true;
}

void PageCommands::otpexeallcompare()
{
    otpcompare(OtpCompareForm::AfterDownload);
}

// Compares the program first, then the information, each with its own error message. An empty
// program read-back does not stop the second compare, but an empty information read-back ends the
// method without an ok message.
void PageCommands::otpcompare(OtpCompareForm form)
{
    Prompter& prompter = m_ctx.state.prompter;
    bool differs = false;
    // The OTP writer program, read back from C000.
    const QStringList exeDump = m_view.lines(QStringLiteral("otpexereadeditbox"));
    if (exeDump.isEmpty()) {
        prompter.showMessage(transfertexts::emptyOtpExeCompare);
    } else {
        const CompareFinding f =
            comparebytes(m_view.lines(QStringLiteral("otpexewriteedit")), 0, exeDump, ByteDump::OtpExe, 0xC000);
        differs = report(f, QStringLiteral("otpexeupfinddialog"), QStringLiteral("otpexereadedit"),
            transfertexts::compareErrorOtpExe);
    }
    // The OTP information, read back from 0.
    m_view.bringToFront(QStringLiteral("otpcommandreadedit"));
    const QStringList infoDump = m_view.lines(QStringLiteral("otpcommandreadedit"));
    if (infoDump.isEmpty()) {
        prompter.showMessage(form == OtpCompareForm::Menu ? transfertexts::emptyOtpInformationCompare
                                                          : transfertexts::emptyOtpInformationAfterDownload);
        return;
    }
    const CompareFinding f =
        comparebytes(m_view.lines(QStringLiteral("otpcommandwriteedit")), 0, infoDump, ByteDump::Addressed);
    const bool infoDiffers = report(f, QStringLiteral("otpinformationfinddialog"), QStringLiteral("otpcommandreadedit"),
        transfertexts::compareErrorOtpInformation);
    // The menu's compare speaks of the information alone; after a download
    // only a clean run of both is ok.
    const bool ok = form == OtpCompareForm::Menu ? !infoDiffers : !infoDiffers && !differs;
    if (ok)
        prompter.messageBox(Prompter::NoIcon, transfertexts::compareOkCaption, transfertexts::compareOk, Prompter::Ok);
}

// The caption follows the outcome: the base text plus a not-found note, the base text alone after
// a refusal, or the base text plus the path on success. Cancelling the dialog changes nothing.
void PageCommands::loadbody(bool fourBit)
{
    RigdeskState& s = m_ctx.state;
    Prompter& prompter = s.prompter;
    const QString path =
        prompter.openFileName(QString(), chipdialogfolder(s.selectedchipnode), transfertexts::objFilter);
    if (path.isEmpty())
        return;
    // isFile turns down a folder as well as a missing path, before takebody is asked and before
    // any key is touched.
    if (!QFileInfo(path).isFile()) {
        m_ctx.windows.setDownloadCaption(
            s.downloadcaption + (fourBit ? transfertexts::body4NotFound : transfertexts::body8NotFound));
        korvan::prompts::fileNotFound(prompter, path);
        return;
    }
    // The keys a running IDE keeps in the selection file survive the save.
    reloadselectedfilekeys(s);
    // The body as every door takes it: a file that is not whole is refused
    // (told), leaves the window without a body and is not recorded.
    if (m_ctx.windows.takebody(path, fourBit) == BodyTake::Refused) {
        m_ctx.windows.setDownloadCaption(s.downloadcaption);
        return;
    }
    m_ctx.windows.setDownloadCaption(s.downloadcaption + path);
    // Without a selected chip there is no node to carry the key, so the body is loaded but not
    // recorded. The two widths use separate keys, so loading one leaves the other's path alone.
    if (s.selectedchipnode) {
        korvan::writeKey(s.selectedchipnode, fourBit ? QStringLiteral("body4load") : QStringLiteral("bodyload"), path);
        (void)saveSelectionTree(s, // a failed save is told; the loaded file stays shown
            QStringLiteral("The body is loaded, but the chip's keys do not name it."));
    }
}

void PageCommands::bodycodeloadfileClick()
{
    loadbody(false);
}

void PageCommands::load4bitfileClick()
{
    loadbody(true);
}

bool PageCommands::switchClick(const QString& button)
{
    for (const SwitchMember& m : kSwitchMembers) {
        if (button != QLatin1String(m.button))
            continue;
        // Any caption but the second counts as the first state. With otpbutton at "OTP EXE", a
        // click brings otpcommandwriteedit to the front and sets "OTP Information"; the next click
        // reverses both.
        if (m_view.caption(button) == QLatin1String(m.second)) {
            m_view.bringToFront(L(m.firstText));
            m_view.setCaption(button, L(m.first));
        } else {
            m_view.bringToFront(L(m.secondText));
            m_view.setCaption(button, L(m.second));
        }
        return true;
    }
    return false;
}

bool PageCommands::closeClick(const QString& item)
{
    if (item == QLatin1String("otpexeclose") || item == QLatin1String("otpexeupclose")) {
        m_view.setTabVisible(QStringLiteral("otpexesheet"), false);
        return true;
    }
    if (item == QLatin1String("otpbodyupclose") || item == QLatin1String("otpinformationclose")) {
        m_view.setTabVisible(QStringLiteral("otpbodycodesheet"), false);
        return true;
    }
    return false;
}

void PageCommands::subotpconfigureClick()
{
    m_ctx.windows.showOtpConfigure();
}

void PageCommands::viewforotptransferfileClick()
{
    m_ctx.windows.showOtpTransferView();
}

// Transfers nothing itself: it loads the ROM, puts it to the system and then sets the queue state,
// which must come last so that no download is queued for a ROM that was turned down.
void PageCommands::ROMdownloadtoICEBoardClick()
{
    RigdeskWindows& windows = m_ctx.windows;
    const QString path = windows.loadRomForDownload();
    if (path.isEmpty())
        return;
    // Stored before the put, so a ROM that is then turned down still leaves its path here.
    m_ctx.state.romfilepath = path;
    // Only the body and options this ROM text gave are downloaded: a ROM
    // that is empty, cannot be split or was not put whole starts nothing.
    if (!windows.putRomToSystem())
        return;
    // The timer then runs "Mask Option Code" and, after it, the body
    // download of the chip.
    m_controller.flags().queuedchainstate.store(0);
}

void PageCommands::downloadloadoptionfileClick()
{
    m_ctx.windows.loadOptionFileToSystem();
}

void PageCommands::hiddenchord()
{
    m_controller.maskfullview = 1;
}

QByteArray PageCommands::maskcodeframe()
{
    // A record of ten test bytes into the board's RAM, which holds no code.
    QByteArray frame;
    // These five bytes and the ten from the loop, values 0 to 9, make the 15 that Button1Click
    // expects to be written.
    for (int b : {0x10, 0x00, 0x00, 0x0A, 0x00})
        frame.append(char(b));
    for (int i = 0; i < 10; ++i)
        frame.append(char(i));
    return frame;
}

void PageCommands::Button1Click()
{
    // A frame of its own on the open port, never into another command's
    // exchange.
    korvan::link::LineHold turn = m_controller.link().line().take(QStringLiteral("mask code"));
    const std::shared_ptr<korvan::link::SerialPort> port = m_controller.link().port();
    // A line held by another command or a missing port ends the click without a message.
    if (!turn || !port)
        return;
    (void)port->setRts(true); // a port that went fails the write that follows
    const QByteArray frame = maskcodeframe();
    const bool written = port->write(frame) == frame.size();
    // Given back before the message box, so the line is not held while the user reads it.
    turn.giveback(korvan::link::PortOnGiveback::AsItIs);
    if (!written) {
        // Told as every transfer tells a port that went under it.
        korvan::link::TransferOutcome outcome;
        outcome.lose();
        korvan::link::TransferWords words;
        words.command = QStringLiteral("Mask Code");
        words.writes = true;
        const korvan::link::TransferMessage message = korvan::link::transferendmessage(outcome, words);
        m_ctx.state.prompter.messageBox(Prompter::NoIcon, message.caption, message.text, Prompter::Ok);
    }
}

} // namespace rigdesk
