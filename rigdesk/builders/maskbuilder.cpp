#include "rigdesk/builders/maskbuilder.h"

#include "chip/maskoption/maskbytes.h"
#include "chip/maskoption/maskfile.h"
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

// The body's work besides its bytes (chip/maskoption builds those): the LVR
// line of the option CAD file, the fsys clock warning, the LCD flags, the
// clock keys a body writes and the clock widgets.
struct BodyEffects {
    BodyEffects(const MaskBody& b, const MaskBuildInput& in, MaskBuilderState& st, Prompter& p, MaskBuildResult& r,
        const QString& cad, const QString& confirm)
        : body(b), input(in), state(st), prompter(p), result(r), cadPath(cad), confirmPath(confirm)
    {
    }

    const MaskBody& body;
    const MaskBuildInput& input;
    MaskBuilderState& state;
    Prompter& prompter;
    MaskBuildResult& result;
    QString cadPath;       // option CAD file, Windows form
    QString confirmPath;   // "confirmletteroption"
    std::optional<QStringList> cad;   // option CAD file lines, loaded by this run

    const TreeNode* item(int k) const
    {
        return input.options.node() ? input.options.node()->child(k) : nullptr;
    }
    [[nodiscard]] static bool isMarked(const TreeNode* item, int choice)
    {
        const TreeNode* c = item ? item->child(choice) : nullptr;
        return c && c->childCount() > 0;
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
        QString key;
        QString value;
        if (!readMaskClockKeys(MaskKeys::ofChip(input.selectedchipnode), number, flag, true, &key, &value)) {
            reportNotANumber(prompter, key, value);
            return false;
        }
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
        if (input.options.node() && input.options.node()->childCount() > 0)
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

    // Every key of the chip named `name` gets `value`.
    void replaceKeyValues(const QString& name, const QString& value)
    {
        TreeNode* chip = input.selectedchipnode;
        for (int i = 0; chip && i < chip->childCount(); ++i) {
            TreeNode* key = chip->child(i);
            if (key->text() != name)
                continue;
            if (TreeNode* v = key->firstChild())
                v->setText(value);
            else
                key->addChild(value);
        }
    }

    // What the built lines ask for: the LCD flags, the clock widgets, the
    // clock keys a body writes (the selection tree saved with them; false
    // when that save failed, which ends the run).
    [[nodiscard]] bool carryOut(const MaskLines& built)
    {
        for (const MaskFlag& f : built.flags)
            if (std::uint8_t* entry = state.lcd.entry(f.family, f.entry))
                *entry = f.value;
        if (built.widgets)
            ClockWidgetsChange::mergeInto(result.clockwidgets, *built.widgets);
        if (!built.writesClockKeys)
            return true;
        for (const auto& [name, value] : built.clockkeys) {
            replaceKeyValues(name, value);
            result.clockkeys.append({name, value});
        }
        result.selecttreechanged = true;
        if (input.saveselecttree) {
            if (!input.saveselecttree())
                return false;
            result.selecttreesaved = true;
        }
        if (built.widgetsAfterSave)
            ClockWidgetsChange::mergeInto(result.clockwidgets, *built.widgetsAfterSave);
        return true;
    }
};

} // namespace

namespace {

void warnTimerClock(int chipType, std::uint8_t number, std::uint8_t flag, Prompter& prompter)
{
    if (chipType == 5 && (flag != 0 || number != 2)) {
        prompter.messageBox(Prompter::Warning, QStringLiteral("WARNING! system clock change timer and lcd display rate"),
            QStringLiteral("Timer and lcd display rate are changed with system clock")
                + QStringLiteral("\n and the normal system clock is 4M \n")
                + QStringLiteral("\n unless the external 32k clock and bit 6 of SCR register is selected\n"),
            Prompter::Ok);
    }
}

} // namespace

bool warnclockchange(int chipType, const TreeNode* selectedchipnode, QStringList& lines, Prompter& prompter)
{
    std::uint8_t number = 2;
    std::uint8_t flag = 0;
    QString key;
    QString value;
    if (!readMaskClockKeys(MaskKeys::ofChip(selectedchipnode), number, flag, true, &key, &value)) {
        reportNotANumber(prompter, key, value);
        return false;
    }
    warnTimerClock(chipType, number, flag, prompter);
    return !lines.isEmpty() && korvan::patchHexRecord(lines[0], 9, korvan::inttohex2(number) + korvan::inttohex2(flag));
}

MaskBuildResult buildmaskoption(const MaskBuildInput& input, MaskBuilderState& state, Prompter& prompter)
{
    MaskBuildResult result;
    int chipType = 0;
    if (!toInteger(input.chiptype, chipType)) {
        reportNotANumber(prompter, QStringLiteral("confirmid"), input.chiptype);
        return result;
    }

    // No byte from no options.
    if (!input.options.refusal().isEmpty()) {
        prompter.messageBox(Prompter::Warning, QStringLiteral("mask option"), optionsRefusedText(input.options.refusal()),
            Prompter::Ok);
        result.optionsRefused = true;
        return result;
    }

    const TreeNode* chip = input.selectedchipnode;
    const QString emulatorpath = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    const QString mask = korvan::keyValue(chip, QStringLiteral("mask"));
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
    // From here on the file is there: until its new bytes are saved, the
    // change this run is part of is refused with it.
    result.fileRefused = true;
    // The path comes from the chip's keys: the file is rewritten only where
    // it resolves to inside the installation folder.
    if (!korvan::isInsideInstallFolder(local)) {
        reportOutside(prompter, state.maskoptionpath);
        return result;
    }
    // A file that is no mask-option file (a huge one is refused unread) is
    // told once and left as it is.
    if (const MaskFileRead read = readMaskOptionFile(local, lines); !read.ok()) {
        if (read.outcome == MaskFileRead::Refused)
            tellMaskFileRefused(prompter, state.maskoptionpath, read);
        else
            prompter.messageBox(Prompter::Warning, kNotFoundCaption, read.error, Prompter::Ok);
        return result;
    }
    if (lines.isEmpty()) {
        result.fileRefused = false;   // an empty file holds no bytes to build
        return result;
    }

    // The bytes, from the options in memory and the chip's keys.
    MaskKeys keys = MaskKeys::ofChip(chip);
    keys.otpLock = input.otplockflag != 0;
    const MaskLines built = buildMaskLines(chipType, lines, MaskChoices::ofOptionNode(input.options.node()), keys);
    switch (built.fault) {
    case MaskLines::Fault::None:
        break;
    case MaskLines::Fault::Malformed:
        reportMalformed(prompter, state.maskoptionpath);
        return result;
    case MaskLines::Fault::NotARecord:
        prompter.messageBox(Prompter::Warning, QStringLiteral("mask option file"),
            korvan::shownPath(state.maskoptionpath)
                + QStringLiteral("\n is not a mask option file: line %1 is not a HEX record.\n"
                                 " the file is left unchanged.\n")
                      .arg(built.faultLine + 1),
            Prompter::Ok);
        return result;
    case MaskLines::Fault::NotANumber:
        reportNotANumber(prompter, built.key, built.value);
        return result;
    case MaskLines::Fault::ShortRecord:
        reportShortRecord(prompter, state.maskoptionpath);
        return result;
    }
    if (built.clockPair)
        warnTimerClock(chipType, built.clockPair->first, built.clockPair->second, prompter);

    // The LCD graph's option facts of this chip come with its option bytes.
    state.lcdfacts.readFrom(chipType, input.options.node());
    std::optional<BodyEffects> effects;
    if (const MaskBody* body = maskBodyFor(chipType)) {
        effects.emplace(*body, input, state, prompter, result, cadPath, confirmPath);
        effects->loadOptionCad();
        if (!effects->fsysWarning() || !effects->carryOut(built))
            return result;
    }

    const korvan::DataPath target = installDataPath(QStringLiteral("emulatorpath"), state.maskoptionpath);
    // Never a file the programs' reader refuses.
    const MaskFileText text = maskFileText(built.lines, state.maskoptionpath);
    if (!text.ok()) {
        prompter.messageBox(Prompter::Warning, QStringLiteral("mask option file"), text.refusal, Prompter::Ok);
        return result;
    }
    result.built = true;
    if (input.saveTogether) {
        if (!input.saveTogether(target, text.bytes))
            return result;
    } else if (!korvan::saveFileAtomic(target, text.bytes, &error)) {
        korvan::prompts::saveFailed(prompter, error);
        return result;
    }
    result.saved = true;
    result.fileRefused = false;
    // What the options give besides the bytes follows them once they are
    // saved: the LVR line of the option CAD file and its copy.
    if (effects)
        effects->saveOptionCad();
    QStringList saved;
    if (QFileInfo(local).isFile() && readMaskOptionFile(local, saved).ok()) {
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
