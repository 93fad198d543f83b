#include "rigdesk/builders/maskbuilder.h"

#include "rigdesk/builders/maskbody.h"
#include "rigdesk/state/chipkeys.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace rigdesk {
namespace {

using korvan::Prompter;
using korvan::TreeNode;

const QString kNotFoundCaption = QStringLiteral("open file not found");
const QString kTrue = QStringLiteral("true");

// The class library's integer conversion: decimal, blanks around allowed.
[[nodiscard]] bool toInteger(const QString& text, int& out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

void reportNotANumber(Prompter& p, const QString& key, const QString& value)
{
    p.messageBox(Prompter::Critical, QStringLiteral("rigdesk"),
        QStringLiteral("'%1' is not a valid integer value (%2)").arg(value, key), Prompter::Ok);
}

// Lines the builder cannot edit at character 10: the file is left alone.
void reportMalformed(Prompter& p, const QString& path)
{
    p.messageBox(Prompter::Warning, QStringLiteral("mask option file"),
        korvan::shownPath(path)
            + QStringLiteral("\n is not a complete mask option file: its first two records need at least"
                             " nine characters each.\n the file is left unchanged.\n"),
        Prompter::Ok);
}

// A record that holds fewer option bytes than the chip's body writes.
void reportShortRecord(Prompter& p, const QString& path)
{
    p.messageBox(Prompter::Warning, QStringLiteral("mask option file"),
        korvan::shownPath(path)
            + QStringLiteral("\n is not a complete mask option file: its records hold fewer option bytes than"
                             " the chip's options are written to.\n the file is left unchanged.\n"),
        Prompter::Ok);
}

// A file of the chip's folder that the build would write, outside the
// installation folder once its path is resolved: it is left alone.
void reportOutside(Prompter& p, const QString& path)
{
    p.messageBox(Prompter::Warning, QStringLiteral("mask option file"),
        korvan::shownPath(path) + QStringLiteral("\n is outside the installation folder ") + korvan::korvanHome()
            + QStringLiteral(".\n the file is left unchanged.\n please check the chip's emulatorpath.\n"),
        Prompter::Ok);
}

} // namespace

bool confirmationTarget(const QString& key, QString& local, QString& why)
{
    const QString path = key.trimmed();
    local = korvan::localPath(path);
    const bool relative = QDir::isRelativePath(local);
    if (relative)
        local = korvan::localPath(korvan::korvanHome() + QLatin1Char('/') + path);
    if (korvan::extensionPart(local).compare(QLatin1String(".opt"), Qt::CaseInsensitive) != 0) {
        why = QStringLiteral("it is not an option file (.opt)");
        return false;
    }
    if ((relative || korvan::isInstallFolderPath(path)) && !korvan::isInsideInstallFolder(local)) {
        why = QStringLiteral("it is outside the installation folder ") + korvan::korvanHome();
        return false;
    }
    const QFileInfo info(local);
    if (!info.isSymLink() && info.exists() && !info.isFile()) {
        why = QStringLiteral("it is not a regular file");
        return false;
    }
    return true;
}

void reportConfirmationRefused(Prompter& p, const QString& local, const QString& why)
{
    p.messageBox(Prompter::Warning, QStringLiteral("option file"),
        local + QStringLiteral("\n is not written: ") + why
            + QStringLiteral(".\n the file is left unchanged.\n please check the chip's confirmletteroption.\n"),
        Prompter::Ok);
}

namespace {

// Reads "clock source" and "clock number" (the later of two equal keys
// wins) into a number byte and a flag byte. A key that is absent changes
// nothing; false (reported) when a value is not a decimal number.
[[nodiscard]] bool readClockKeys(const TreeNode* chip, std::uint8_t& number, std::uint8_t& flag, bool clearing, Prompter& p)
{
    const QString sourceKey = QStringLiteral("clock source");
    const QString numberKey = QStringLiteral("clock number");
    const std::optional<QString> source = korvan::readKey(chip, sourceKey);
    const std::optional<QString> count = korvan::readKey(chip, numberKey);
    int s = 0;
    int n = 0;
    if (source && !toInteger(*source, s)) {
        reportNotANumber(p, sourceKey, *source);
        return false;
    }
    if (count && !toInteger(*count, n)) {
        reportNotANumber(p, numberKey, *count);
        return false;
    }
    if (source) {
        if (s == 1)
            flag |= 0x40;
        else if (clearing)
            flag &= 0x01;
    }
    if (count) {
        // The window offers 0 to 511; a negative value is taken modulo 256
        // too, so the byte always stays two hex letters.
        number = std::uint8_t(((n % 256) + 256) % 256);
        if (n >= 256)
            flag |= 0x01;
    }
    return true;
}

// In record `line`, the `count` letters from character `start` (from 1) are
// replaced by text, and the record written again with the checksum of its
// new bytes (shared/hexrecord.h). False, nothing changed, when the line does
// not exist or its record holds no such bytes.
[[nodiscard]] bool editLine(QStringList& lines, int line, int start, int count, const QString& text)
{
    if (line < 0 || line >= lines.size() || text.size() != count)
        return false;
    return korvan::patchHexRecord(lines[line], start - 1, text);
}

QString hexByte(std::uint8_t value)
{
    return korvan::inttohex2(value);
}

[[nodiscard]] bool isMarked(const TreeNode* item, int choice)
{
    const TreeNode* c = item ? item->child(choice) : nullptr;
    return c && c->childCount() > 0;
}

// The choice whose case a rule applies, -1 for its none case.
int winningChoice(const ItemRule& rule, const TreeNode* item)
{
    int winner = -1;
    for (int c = 0; c < int(rule.cases.size()); ++c) {
        if (!isMarked(item, c))
            continue;
        winner = c;
        if (!rule.lastMarkedWins)
            break;
    }
    return winner;
}

struct BodyRun {
    BodyRun(const MaskBody& b, const MaskBuildInput& in, MaskBuilderState& st, Prompter& p, MaskBuildResult& r,
        QStringList& l, const QString& cad, const QString& confirm)
        : body(b), input(in), state(st), prompter(p), result(r), lines(l), cadPath(cad), confirmPath(confirm)
    {
    }

    const MaskBody& body;
    const MaskBuildInput& input;
    MaskBuilderState& state;
    Prompter& prompter;
    MaskBuildResult& result;
    QStringList& lines;
    QString cadPath;       // option CAD file, Windows form
    QString confirmPath;   // "confirmletteroption"

    std::vector<std::uint8_t> bytes;
    bool clockRequested = false;
    bool otpMoved = false;
    int writtenClockNumber = -1;
    bool saveSelection = false;
    std::optional<ClockWidgetsChange> widgetsAfterSave;
    std::optional<QStringList> cad;   // option CAD file lines, loaded by this run

    int itemCount() const
    {
        return input.selectedoptionnode ? input.selectedoptionnode->childCount() : 0;
    }
    const TreeNode* item(int k) const
    {
        return input.selectedoptionnode ? input.selectedoptionnode->child(k) : nullptr;
    }

    QString render(const OutEdit& edit) const
    {
        QString text;
        for (const OutPiece& piece : edit.pieces)
            text += piece.byte >= 0 ? hexByte(bytes.at(std::size_t(piece.byte))) : piece.literal;
        return text;
    }

    // The edits on a copy, before anything is changed or written: a file
    // whose lines are too short for them is refused as a whole.
    [[nodiscard]] bool editsFit() const
    {
        QStringList copy = lines;
        for (const OutEdit& edit : body.out) {
            if (!editLine(copy, edit.line, edit.start, edit.count, render(edit)))
                return false;
        }
        return true;
    }

    void startBytes()
    {
        bytes = body.start;
        if (body.startFromLine1 >= 0) {
            // Two hex letters at characters 10 and 11 of line 1; anything else
            // starts the byte at 00.
            const QString text = lines.value(1).mid(9, 2).toUpper();
            bytes[std::size_t(body.startFromLine1)] =
                std::uint8_t(text.size() == 2 && korvan::isUpperHexText(text) ? korvan::hextobyte(text) : 0);
        }
    }

    [[nodiscard]] bool bitOf(int byte, int bit) const { return (bytes.at(std::size_t(byte)) >> bit) & 1u; }
    void setBit(int byte, int bit, bool on)
    {
        std::uint8_t& b = bytes.at(std::size_t(byte));
        const std::uint8_t m = std::uint8_t(1u << bit);
        b = std::uint8_t(on ? (b | m) : (b & ~m));
    }

    void mergeWidgets(const ClockWidgetsChange& w)
    {
        ClockWidgetsChange merged = result.clockwidgets.value_or(ClockWidgetsChange{});
        if (w.sourceRow >= 0)
            merged.sourceRow = w.sourceRow;
        if (w.numberRow >= 0)
            merged.numberRow = w.numberRow;
        if (!w.resultText.isEmpty())
            merged.resultText = w.resultText;
        if (w.enabled)
            merged.enabled = w.enabled;
        result.clockwidgets = merged;
    }

    void apply(const RuleCase& c)
    {
        // Every source bit is read before any bit of the case is written.
        std::vector<bool> copied;
        for (const BitCopy& k : c.copies)
            copied.push_back(bitOf(k.fromByte, k.fromBit));
        for (std::size_t i = 0; i < c.copies.size(); ++i)
            setBit(c.copies[i].byte, c.copies[i].bit, copied[i]);
        for (const ByteWrite& w : c.writes) {
            std::uint8_t& b = bytes.at(w.byte);
            b = std::uint8_t((b & ~w.mask) | (w.value & w.mask));
        }
        for (const FlagWrite& f : c.flags) {
            if (std::uint8_t* entry = state.lcd.entry(f.family, f.entry))
                *entry = f.value;
        }
        if (c.readClock)
            clockRequested = true;
        if (c.moveOtp)
            otpMoved = true;
        if (c.clockNumber >= 0)
            writtenClockNumber = c.clockNumber;
        if (c.widgets)
            mergeWidgets(*c.widgets);
    }

    void walkItems()
    {
        const int n = itemCount();
        for (int k = 0; k < n; ++k) {
            const TreeNode* it = item(k);
            for (const ItemRule& rule : body.rules) {
                if (rule.item != k)
                    continue;
                const int w = winningChoice(rule, it);
                apply(w >= 0 ? rule.cases.at(std::size_t(w)) : rule.none);
            }
        }
    }

    [[nodiscard]] bool readClock()
    {
        const ClockSpec& c = body.clock;
        const bool wanted = c.when == ClockRead::Always || (c.when == ClockRead::OnRequest && clockRequested);
        if (!wanted)
            return true;
        return readClockKeys(input.selectedchipnode, bytes.at(std::size_t(c.numberByte)),
            bytes.at(std::size_t(c.flagByte)), c.clearing, prompter);
    }

    // Every key of the chip named `name` gets `value`; false when it has none.
    [[nodiscard]] bool replaceKeyValues(const QString& name, const QString& value)
    {
        TreeNode* chip = input.selectedchipnode;
        bool found = false;
        for (int i = 0; chip && i < chip->childCount(); ++i) {
            TreeNode* key = chip->child(i);
            if (key->text() != name)
                continue;
            if (TreeNode* v = key->firstChild())
                v->setText(value);
            else
                key->addChild(value);
            found = true;
        }
        if (found)
            result.clockkeys.append({name, value});
        return found;
    }

    void writeClockKeys()
    {
        if (!body.clockWrite)
            return;
        const ClockKeyWriteRule& rule = *body.clockWrite;
        if (rule.onlyWhenClockNotRead && clockRequested) {
            if (rule.widgetsWhenRead)
                mergeWidgets(*rule.widgetsWhenRead);
            return;
        }
        const int number = writtenClockNumber >= 0 ? writtenClockNumber : rule.number;
        if (replaceKeyValues(QStringLiteral("clock source"), QString::number(rule.source)))
            setBit(rule.flagByte, 6, rule.source == 1);
        if (replaceKeyValues(QStringLiteral("clock number"), QString::number(number))) {
            bytes.at(std::size_t(rule.numberByte)) = std::uint8_t(number % 256);
            if (number >= 256)
                setBit(rule.flagByte, 0, true);
        }
        saveSelection = true;
        result.selecttreechanged = true;
        widgetsAfterSave = rule.widgets;
    }

    // The selection tree is saved after the line edits; the widgets follow
    // the save. False: the save failed and the run ends.
    [[nodiscard]] bool saveSelectionTree()
    {
        if (!saveSelection)
            return true;
        if (input.saveselecttree) {
            if (!input.saveselecttree())
                return false;
            result.selecttreesaved = true;
        }
        if (widgetsAfterSave)
            mergeWidgets(*widgetsAfterSave);
        return true;
    }

    void applyOtpLock()
    {
        const bool locked = input.otplockflag != 0;
        if (otpMoved && body.otpMoved) {
            if (body.otp.byte >= 0)
                setBit(body.otp.byte, body.otp.bit, false);
            setBit(body.otpMoved->byte, body.otpMoved->bit, locked != body.otpMoved->inverted);
            return;
        }
        if (body.otp.byte >= 0)
            setBit(body.otp.byte, body.otp.bit, locked != body.otp.inverted);
    }

    [[nodiscard]] bool fsysWarning()
    {
        if (!body.fsysWarning || state.clockwarnrequest != 1)
            return true;
        const FsysWarningRule& rule = *body.fsysWarning;
        const TreeNode* first = item(0);
        const int noted = isMarked(first, 0) ? 0 : isMarked(first, 1) ? 1 : -1;
        std::uint8_t number = body.start.at(std::size_t(rule.numberByte));
        std::uint8_t flag = body.start.at(std::size_t(rule.flagByte));
        if (!readClockKeys(input.selectedchipnode, number, flag, true, prompter))
            return false;
        for (const FsysWarningRule::Case& c : rule.cases) {
            if (noted == c.choice && number == c.number && flag == c.flag) {
                result.warningLines = QStringList{c.text};
                break;
            }
        }
        state.clockwarnrequest = 0;
        return true;
    }

    // The option CAD file is loaded by this run only: when it cannot be
    // loaded nothing is written over it or over the confirmation option
    // file, whatever an earlier run held.
    void loadOptionCad()
    {
        if (!body.lvr)
            return;
        // The frame reads the option CAD keys only for the touch-pad path (and
        // chip types 40 and 42); without them there is no file to rewrite.
        if (cadPath.isEmpty())
            return;
        const QString local = korvan::localPath(cadPath);
        QStringList loaded;
        if (QFileInfo(local).isFile() && !korvan::isInsideInstallFolder(local)) {
            reportOutside(prompter, cadPath);
            return;
        }
        if (!QFileInfo(local).isFile() || !korvan::readTextLines(local, loaded)) {
            prompter.messageBox(Prompter::Warning, kNotFoundCaption,
                korvan::shownPath(cadPath)
                    + QStringLiteral("\n file not found.\n please confirm.\n otherwise no correct option file\n"),
                Prompter::Ok);
            return;
        }
        if (loaded.size() <= body.lvr->line) {
            prompter.messageBox(Prompter::Warning, QStringLiteral("option file"),
                korvan::shownPath(cadPath)
                    + QStringLiteral("\n has no line %1 for the LVR option.\n the file is left unchanged.\n")
                          .arg(body.lvr->line + 1),
                Prompter::Ok);
            return;
        }
        loaded.removeAt(body.lvr->line);
        cad = loaded;
    }

    void saveOptionCad()
    {
        if (!cad)
            return;
        if (itemCount() > 0)
            cad->insert(body.lvr->line, isMarked(item(0), 0) ? body.lvr->enableText : body.lvr->disableText);
        const QString local = korvan::localPath(cadPath);
        QString error;
        if (!korvan::writeTextLines(installDataPath(QStringLiteral("emulatorpath"), cadPath), *cad, &error)) {
            korvan::prompts::saveFailed(prompter, error);
            return;
        }
        // A failed or refused copy leaves the confirmation option file as it
        // was, and says so.
        if (confirmPath.isEmpty() || confirmPath == cadPath)
            return;
        QString target;
        QString why;
        if (!confirmationTarget(confirmPath, target, why))
            reportConfirmationRefused(prompter, target, why);
        else if (!korvan::copyFileOverwrite(local, dataPath(input.selectedchipnode, QStringLiteral("confirmletteroption"), target),
                     &error))
            korvan::prompts::saveFailed(prompter, error);
    }

    [[nodiscard]] bool run()
    {
        startBytes();
        if (!editsFit()) {
            reportShortRecord(prompter, result.maskoptionpath);
            return false;
        }
        loadOptionCad();
        if (!fsysWarning())
            return false;
        walkItems();
        if (!readClock())
            return false;
        writeClockKeys();
        saveOptionCad();
        applyOtpLock();
        // They fit (editsFit): each edit rewrites its record.
        for (const OutEdit& edit : body.out)
            if (!editLine(lines, edit.line, edit.start, edit.count, render(edit)))
                return false;
        return saveSelectionTree();
    }
};

} // namespace

bool warnclockchange(int chipType, const TreeNode* selectedchipnode, QStringList& lines, Prompter& prompter)
{
    std::uint8_t number = 2;
    std::uint8_t flag = 0;
    if (!readClockKeys(selectedchipnode, number, flag, true, prompter))
        return false;
    if (chipType == 5 && (flag != 0 || number != 2)) {
        prompter.messageBox(Prompter::Warning, QStringLiteral("WARNING! system clock change timer and lcd display rate"),
            QStringLiteral("Timer and lcd display rate are changed with system clock")
                + QStringLiteral("\n and the normal system clock is 4M \n")
                + QStringLiteral("\n unless the external 32k clock and bit 6 of SCR register is selected\n"),
            Prompter::Ok);
    }
    return editLine(lines, 0, 10, 4, hexByte(number) + hexByte(flag));
}

MaskBuildResult buildmaskoption(const MaskBuildInput& input, MaskBuilderState& state, Prompter& prompter)
{
    MaskBuildResult result;
    int chipType = 0;
    if (!toInteger(input.chiptype, chipType)) {
        reportNotANumber(prompter, QStringLiteral("confirmid"), input.chiptype);
        return result;
    }

    const TreeNode* chip = input.selectedchipnode;
    const QString emulatorpath = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    const QString mask = korvan::keyValue(chip, QStringLiteral("mask"));
    const bool clockWanted = korvan::keyValue(chip, QStringLiteral("clock select")) == kTrue;
    const bool optionFiles = chipType == 40 || chipType == 42 || input.touchprogramonvalue == kTrue;
    QString cadPath;
    QString confirmPath;
    if (optionFiles) {
        cadPath = emulatorpath + QLatin1Char('\\') + korvan::keyValue(chip, QStringLiteral("optioncad"));
        confirmPath = korvan::keyValue(chip, QStringLiteral("confirmletteroption"));
    }

    // The backslash is added even when emulatorpath ends with one; the path
    // mapping reads the doubled separator as one.
    state.maskoptionpath = emulatorpath + QLatin1Char('\\') + mask;
    result.maskoptionpath = state.maskoptionpath;
    const QString local = korvan::localPath(state.maskoptionpath);

    QStringList lines;
    QString error;
    if (!QFileInfo(local).isFile()) {
        prompter.messageBox(Prompter::Warning, kNotFoundCaption,
            korvan::shownPath(state.maskoptionpath)
                + QStringLiteral("\n file not found.\n please confirm.\n otherwise no mask option\n"),
            Prompter::Ok);
        return result;
    }
    // The path comes from the chip's keys: the file is rewritten only where
    // it resolves to inside the installation folder.
    if (!korvan::isInsideInstallFolder(local)) {
        reportOutside(prompter, state.maskoptionpath);
        return result;
    }
    if (!korvan::readTextLines(local, lines, &error)) {
        prompter.messageBox(Prompter::Warning, kNotFoundCaption, error, Prompter::Ok);
        return result;
    }
    if (lines.isEmpty())
        return result;
    if (lines.size() < 2 || lines.at(0).size() < 9 || lines.at(1).size() < 9) {
        reportMalformed(prompter, state.maskoptionpath);
        return result;
    }
    // Every line is a whole record (its checksum aside: the file is written
    // again record by record, each with the checksum of its bytes, which
    // also mends one an earlier build left wrong).
    for (int i = 0; i < lines.size(); ++i) {
        if (!korvan::HexRecord::read(lines.at(i), korvan::HexSum::Recomputed)) {
            prompter.messageBox(Prompter::Warning, QStringLiteral("mask option file"),
                korvan::shownPath(state.maskoptionpath)
                    + QStringLiteral("\n is not a mask option file: line %1 is not a HEX record.\n"
                                     " the file is left unchanged.\n")
                          .arg(i + 1),
                Prompter::Ok);
            return result;
        }
    }

    if (clockWanted && !warnclockchange(chipType, chip, lines, prompter)) {
        // A clock value that is not a number was told; a line 0 too short
        // for the clock bytes is told here.
        if (std::optional<korvan::HexRecord> r = korvan::HexRecord::read(lines.at(0), korvan::HexSum::Recomputed);
            r && r->count() < 2)
            reportShortRecord(prompter, state.maskoptionpath);
        return result;
    }

    // The LCD graph's option facts of this chip come with its option bytes.
    state.lcdfacts.readFrom(chipType, input.selectedoptionnode);
    if (const MaskBody* body = maskBodyFor(chipType)) {
        BodyRun run(*body, input, state, prompter, result, lines, cadPath, confirmPath);
        if (!run.run())
            return result;
    }

    for (QString& line : lines)
        line = korvan::HexRecord::read(line, korvan::HexSum::Recomputed)->text();
    if (!korvan::writeTextLines(installDataPath(QStringLiteral("emulatorpath"), state.maskoptionpath), lines, &error)) {
        korvan::prompts::saveFailed(prompter, error);
        return result;
    }
    result.saved = true;
    QStringList saved;
    if (QFileInfo(local).isFile() && korvan::readTextLines(local, saved)) {
        result.lines = saved;
        result.shown = true;
    } else {
        prompter.messageBox(Prompter::Warning, kNotFoundCaption,
            korvan::shownPath(state.maskoptionpath) + QStringLiteral("\n mask file not found.\n please confirm.\n"),
            Prompter::Ok);
    }
    return result;
}

} // namespace rigdesk
