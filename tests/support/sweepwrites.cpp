#include "support/sweepwrites.h"

#include "support/assembledobject.h"
#include "support/testinstall.h"

#include "chip/romtext/optionlines.h"
#include "chip/romtext/romrows.h"
#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/assemblerkeys.h"
#include "emudesk/icelink/objlines.h"
#include "emudesk/state/windowplaces.h"
#include "rigdesk/builders/optiontoitem.h"
#include "rigdesk/builders/romtooptandobj.h"
#include "shared/installfolder.h"
#include "shared/messagebus.h"
#include "shared/process.h"
#include "shared/selectiontree.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan::test {

namespace {

// Which press may change which files in a sweep. A sweep answers every
// question Cancel (or No), cancels every file dialog and types nothing into
// an editor, so a command writes only what it writes unasked: a transfer's
// dump, a build's outputs, the tables a read-back fills, the tree a choice is
// recorded in, the window places a close keeps. A Save has nothing new to
// write in a sweep (its editor holds what it loaded, and in the C mode no
// source at all): no program file is given to any command. Showing a window
// writes nothing: no row gives a file to "show:<window>".
//
// program: the program's name ("*" any run of characters); commands: the
// presses, each "window/object name" (or "Ctrl+V", "show:<window>",
// "close:<window>", "wayout"), separated by blanks; files: separated by
// blanks, each a path relative to the installation folder, or one of the
// selected chip's files by its role:
//   <stem>.EXT     the program's name in each of its project folders with
//                  that extension (the Assembler's object, option, list, HEX
//                  and ROM files)
//   <project>/X    X in one of its project folders
//   <chipdata>/X   X in its folder of the installation ("emulatorpath")
//   <mask>         its mask-option file ("emulatorpath" + "mask")
//   <hexstem>.EXT  its C project's HEX file with that extension
//   <key:NAME>     the file its key NAME names
//   <cwd>/X        X in the program's current folder (the sweep's HOME
//                  until the program moves it)
// "*" matches any run of characters but "/". chips: the chip types the row
// holds for (blank-separated), or one condition on a key of the selected
// chip ("KEY!=VALUE"), empty for every chip. keys: where the row gives a
// selection tree (icselect.dat, icselectend.dat), the keys of the chip
// selected before or after the press whose values the press may change,
// separated by "|" (key names hold blanks), "*" any run of characters; a
// key no row of the press names keeps its value, and so does every key of a
// row that names none ("select" is the selection's marker: a chip choice
// moves it).
struct Write {
    const char* program;
    const char* commands;
    const char* files;
    const char* chips = "";
    const char* keys = "";
};

// The IDE's run commands and read-backs: each reads the board back into the
// register, memory and trace tables and the read-back file.
#define KORVAN_RUNS                                                                                               \
    "pmainwin/menureset pmainwin/menugo pmainwin/menustop pmainwin/menustepinto pmainwin/menuruntostop "         \
    "pmainwin/menuviewfocus pprogram/csinglestepkey preaddebug/* preadmemory/*"
// The IDE's board transfers of object files, versions and the function
// test: their dump beside the installation's or in the project folder.
#define KORVAN_IDE_TRANSFERS                                                                                      \
    "pmainwin/objdownloadshortkey pobjdownloadform/* pchex/menuobjupload pchex/hexcompare pversionup/* "          \
    "pfunctiontest/*"
// The programmer's board transfers, wherever they start (the download,
// LCD/memory, version and ID writer windows, the chip selection's keys).
#define KORVAN_RIG_TRANSFERS                                                                                      \
    "pdownloadtop/* pmainlcd/* pfunctiontest/* psupervisorforhw/* pkq01idwriter/* preadwritememory/* "            \
    "picselecttop/downloadmask* picselecttop/step2button"
// The commands that load the ID writer station's files for the chip.
#define KORVAN_STATION_LOAD                                                                                       \
    "picselecttop/idwriterbutton pkq01idwriter/menureadwritememory pkq01idwriter/enterbutton "                    \
    "pkq01idwriter/clearbutton preadwritememory/writememory*"
// The selection tree as the IDE saves it: the tree, its copy (as a chip
// selection leaves them) and the IDE's own check copy, which follows it.
#define KORVAN_IDE_SELECTION "icselect.dat icselectend.dat icselectcheck.dat"
// The Assembler's three paths.
#define KORVAN_ASSEMBLER "pmainwin/assemblermenu pmainwin/tbtnassembleranddownload prisc8bit/dosclick"
const char* const kAssemblerPresses = KORVAN_ASSEMBLER;

// The keys a chip choice writes in the chosen chip: the selection's marker
// moves to it, and the clock group's row it shows stands for a click on the
// group (the source, and for chip type 71 the divider it implies, written
// back before the mask option is built again).
#define KORVAN_CHIP_CHOICE_KEYS "select|clock source|clock number"
// The clock keys the mask build of chip types 66, 73 and 78 sets.
#define KORVAN_MASK_CLOCK_KEYS "clock source|clock number"

const Write kWrites[] = {
    // emudesk
    // The Assembler's outputs in the project folder (the work files, the
    // object, option, list, HEX and ROM files named after the program).
    {"emudesk", KORVAN_ASSEMBLER,
        "<project>/TEMP.* <project>/a.dat <stem>.obj <stem>.opt <stem>.list <stem>.rom <stem>.hex"},
    // The object and option files it wrote, recorded in the selected chip,
    // and the ROM text the build after the assembly saves beside the
    // program (on the word-line path), recorded as the chip's ROM text.
    {"emudesk", KORVAN_ASSEMBLER, KORVAN_IDE_SELECTION, "", "confirmletterbody|confirmletteroption|romname"},
    // The word-line back ends (every body but the table assembler's) keep
    // the build's code rows in "cad4bitfile.rom".
    {"emudesk", KORVAN_ASSEMBLER, "cad4bitfile.rom", "bodytype!=1"},
    {"emudesk", KORVAN_RUNS, "memorya.db registera.db tracenew.db icetemp.dat"},
    {"emudesk", "pmemory/memoryclear pregister/registerclearpop ptrace/traceclear",
        "memorya.db registera.db tracenew.db"},
    {"emudesk", KORVAN_IDE_TRANSFERS, "downloadtemp.dat <cwd>/downloadtemp.dat"},
    // "HEX download": the transform's report and lines and the object and
    // option files beside the C project's HEX file.
    {"emudesk", "pchex/menuobjdownload", "<hexstem>.tra <hexstem>.ins <hexstem>.obj <hexstem>.opt"},
    // "Generate .Rom" of the ROM File window: on the word-line path (a
    // body other than the table assembler's) the code rows go through
    // "cad4bitfile.rom".
    {"emudesk", "pobjandrom/menugenerate8bit", "cad4bitfile.rom", "bodytype!=1"},
    {"emudesk", "pwatch/savekf02rammemorybutton", "KFX/KF02/memory.dat KFX/KF02/lcd.dat"},
    // Save and Save As record the program in the selected chip: its folder
    // and file, and the object and option files named after it.
    {"emudesk", "pmainwin/menusave pmainwin/menusaveas", KORVAN_IDE_SELECTION, "",
        "filepath|fileload|confirmletterbody|confirmletteroption"},
    // The C button records the mode and, where the C project's HEX file
    // was found, the object and option files beside it.
    {"emudesk", "pprogram/clanguagebutton", KORVAN_IDE_SELECTION, "",
        "clanguage button|confirmletterbody|confirmletteroption"},
    // The C options' list format records the listing chosen.
    {"emudesk", "pcconfigure/listfileoptions*", KORVAN_IDE_SELECTION, "", "option in c"},
    // The C options (each saved at once in the C file-name tree); the tab
    // width also reads the module lines again through the expanded-text
    // file.
    {"emudesk",
        "pcconfigure/ctabcombobox pcconfigure/standardcincludedbutton pcconfigure/txtdisplaywhenrunbutton "
        "pcconfigure/prodisplaywhenrunbutton",
        "<key:cfilenametree>"},
    {"emudesk", "pcconfigure/ctabcombobox", "ctemp.dat"},
    // Exit (also when its question is cancelled) keeps the window places.
    {"emudesk", "pmainwin/menuexit", "icwinpos.dat icwinposinc.dat"},
    {"emudesk", "wayout", "icwinpos.dat icwinposinc.dat systemstatus.dat systemstatusend.dat"},
    // rigdesk
    {"rigdesk", KORVAN_RIG_TRANSFERS, "downloadtemp.dat <cwd>/downloadtemp.dat"},
    // The ID writer station's files, loaded for the chip by the commands
    // that open the station and before its uses: the body recorded in the
    // chip, the station's options made the chip's (Option To Item Option:
    // the option tree, the chip selection run again with its copy of the
    // selection tree, the mask option rebuilt).
    {"rigdesk", KORVAN_STATION_LOAD, "opticselect.dat <mask>"},
    {"rigdesk", KORVAN_STATION_LOAD, "icselect.dat icselectend.dat", "", "body4load|" KORVAN_CHIP_CHOICE_KEYS},
    // Option To Item Option of the ROM-to-OPT window, and the commands that
    // run it: the same, but the body (which Generate And Put To System
    // records as the chip's body download after it saved the object).
    {"rigdesk", "promtooptandobj/menuoptiontoitemoption promtooptandobj/menugenerateandputtosystem",
        "opticselect.dat <mask>"},
    {"rigdesk", "promtooptandobj/menuoptiontoitemoption", "icselect.dat icselectend.dat", "", KORVAN_CHIP_CHOICE_KEYS},
    {"rigdesk", "promtooptandobj/menugenerateandputtosystem", "icselect.dat icselectend.dat", "",
        "bodyload|body4load|" KORVAN_CHIP_CHOICE_KEYS},
    // Download builds the chip's mask option and OTP information files.
    {"rigdesk", "pkvice/maindownload picselecttop/* potpconfigure/*", "<mask> <key:otpcommandload> downloadtemp.dat"},
    // The mask build of these chips writes the clock keys it sets (the
    // divider of type 73, the clock of types 66 and 78) into the selected
    // chip and saves the selection tree.
    {"rigdesk", "pkvice/maindownload picselecttop/* potpconfigure/*", "icselect.dat", "66 73 78",
        KORVAN_MASK_CLOCK_KEYS},
    // "Generate .Rom After input *.obj and *.opt": on the word-line path
    // (a body other than the table assembler's) the object's code rows go
    // through "cad4bitfile.rom" (the ROM text itself only where the user
    // picks it in the save dialog).
    {"rigdesk", "pobjandrom/menugenerate8bit", "cad4bitfile.rom", "bodytype!=1"},
    // A chip chosen in the chip selection window, by a click on its line
    // or by keys: the selection files, the option tree and the chip's mask
    // option.
    {"rigdesk", "picselecttop/bodylistbox picselecttop/bodylistboxchoosekey", "opticselect.dat <mask>"},
    {"rigdesk", "picselecttop/bodylistbox picselecttop/bodylistboxchoosekey", "icselect.dat icselectend.dat", "",
        KORVAN_CHIP_CHOICE_KEYS},
    // The clock dividers chosen are recorded in the selected chip, each in
    // its own key (the mask option is built again, as above).
    {"rigdesk", "picselecttop/clocksourcecombobox", "icselect.dat", "", "clock number"},
    {"rigdesk", "picselecttop/clocksourcelowcombobox", "icselect.dat", "", "lowclock number"},
    // The installation folder chosen in the directory window is the chip's
    // folder of the installation.
    {"rigdesk", "pdirsetting/dirok", "icselect.dat", "", "emulatorpath"},
    // The OTP configuration's toggles: the lock and the burn bits.
    {"rigdesk", "potpconfigure/*", "icselect.dat", "", "otplock|otpburn"},
    // ICE records in the status file that it started the IDE.
    {"rigdesk", "pkvice/mainice", "systemstatus.dat systemstatusend.dat"},
    {"rigdesk", "wayout", "systemstatus.dat systemstatusend.dat"},
    // the confirmation sheets: View and Update fills the sheet's table.
    {"sheetdesk onesheet*", "pconfirmselection/subviewandupdateconfirm pconfirmselection/subprintconfirm",
        "confirm*.DB sheetdesk/confirm*.DB"},
    // A click on a live check row's value cell toggles it and posts the
    // sheet's table.
    {"sheetdesk", "*/check*grid", "sheetdesk/confirm*.DB"},
};

// The files a press may remove, of those it may write: the scratch files a
// build makes and removes again, and the outside assembler's outputs of an
// earlier run, which it removes before it runs. Any other file a press
// removes fails, though it may write it (a removed object is no object).
const Write kRemovals[] = {
    {"emudesk", KORVAN_ASSEMBLER, "<project>/TEMP.* <project>/a.dat <project>/GO.DOC"},
};

#undef KORVAN_RUNS
#undef KORVAN_IDE_TRANSFERS
#undef KORVAN_RIG_TRANSFERS
#undef KORVAN_ASSEMBLER
#undef KORVAN_IDE_SELECTION
#undef KORVAN_STATION_LOAD
#undef KORVAN_CHIP_CHOICE_KEYS
#undef KORVAN_MASK_CLOCK_KEYS

// "*" matches any run of characters but "/" (star crossing "/" only where
// the pattern has one), every other character itself.
bool matches(QStringView pattern, QStringView text, bool starCrossesSlash)
{
    if (pattern.isEmpty())
        return text.isEmpty();
    if (pattern.front() == QLatin1Char('*')) {
        for (qsizetype skip = 0; skip <= text.size(); ++skip) {
            if (matches(pattern.mid(1), text.mid(skip), starCrossesSlash))
                return true;
            if (skip < text.size() && !starCrossesSlash && text.at(skip) == QLatin1Char('/'))
                return false;
        }
        return false;
    }
    return !text.isEmpty() && pattern.front() == text.front() && matches(pattern.mid(1), text.mid(1), starCrossesSlash);
}

QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Whether one of the blank-separated patterns matches text (program and
// command names: a star there may cross "/").
bool matchesOne(const char* patterns, const QString& text)
{
    const QStringList list = words(patterns);
    return std::any_of(list.begin(), list.end(), [&text](const QString& p) { return matches(p, text, true); });
}

QString clean(const QString& path)
{
    return QDir::cleanPath(path);
}

// The absolute path patterns one file word of the list stands for, with chip
// selected (none when the chip lacks the key the role needs).
QStringList expand(const QString& word, const QString& install, const ChipFiles& chip)
{
    if (!word.startsWith(QLatin1Char('<')))
        return {clean(install + QLatin1Char('/') + word)};
    const qsizetype close = word.indexOf(QLatin1Char('>'));
    if (close < 0)
        return {};
    const QString role = word.mid(1, close - 1);
    const QString rest = word.mid(close + 1);
    QStringList bases;
    if (role == QLatin1String("cwd")) {
        // The current folder of the process, where a file named without a
        // folder lands (the read-backs' "downloadtemp.dat").
        bases << QDir::currentPath();
    } else if (!chip.valid) {
        return {};
    } else if (role == QLatin1String("stem")) {
        if (!chip.name.isEmpty())
            for (const QString& p : chip.projects)
                bases << p + QLatin1Char('/') + chip.name;
    } else if (role == QLatin1String("project")) {
        bases = chip.projects;
    } else if (role == QLatin1String("chipdata")) {
        bases << chip.chipData;
    } else if (role == QLatin1String("mask")) {
        bases << chip.mask;
    } else if (role == QLatin1String("hexstem")) {
        bases << chip.hexStem;
    } else if (role.startsWith(QLatin1String("key:"))) {
        bases << chip.keys.value(role.mid(4));
    }
    QStringList out;
    for (const QString& b : bases)
        if (!b.isEmpty())
            out << clean(b + rest);
    return out;
}

bool chipTypeHolds(const char* chips, const ChipFiles& chip)
{
    const QStringList list = words(chips);
    if (list.isEmpty())
        return true;
    if (!chip.valid)
        return false;
    const qsizetype unequal = list.first().indexOf(QLatin1String("!="));
    if (list.size() == 1 && unequal > 0)
        return chip.values.value(list.first().left(unequal)).trimmed() != list.first().mid(unequal + 2);
    return list.contains(QString::number(chip.type));
}

QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result().toHex().left(12);
}

QString sizeText(qint64 size)
{
    return QStringLiteral("%1 bytes").arg(size);
}

bool inside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// ---- the readers, one per kind of file ------------------------------------------------------------

// The selection trees: a tree that selects one chip.
QString selectionTreeFault(const QString& path)
{
    korvan::Tree tree;
    QString error;
    if (!tree.load(path, &error))
        return QStringLiteral("its tree cannot be read: ") + error;
    if (!korvan::findSelectedChip(tree).valid())
        return QStringLiteral("it selects no chip");
    return QString();
}

QString treeFault(const QString& path)
{
    korvan::Tree tree;
    QString error;
    if (!tree.load(path, &error))
        return QStringLiteral("its tree cannot be read: ") + error;
    if (tree.isEmpty())
        return QStringLiteral("its tree holds no node");
    return QString();
}

QString statusFault(const QString& path)
{
    korvan::StatusFile status;
    QString error;
    if (!status.load(path, &error))
        return QStringLiteral("its tree cannot be read: ") + error;
    for (int key = 0; key < korvan::StatusFile::KeyCount; ++key)
        if (status.value(key).isEmpty())
            return QStringLiteral("key %1 has no value").arg(key);
    if (!status.comPort())
        return QStringLiteral("key 3 is no port number");
    return QString();
}

QString windowPlacesFault(const QString& path)
{
    QStringList lines;
    QString error;
    if (!korvan::readTextLines(path, lines, &error))
        return error;
    for (int w = 0; w < emudesk::kMdiWindowCount; ++w)
        if (!emudesk::mdiWindowPlace(lines, w).valid)
            return QStringLiteral("window %1 has no place").arg(w);
    return QString();
}

QString cWindowPlacesFault(const QString& path)
{
    korvan::Tree tree;
    QString error;
    if (!tree.load(path, &error))
        return QStringLiteral("its tree cannot be read: ") + error;
    if (!emudesk::cWindowListNode(tree))
        return QStringLiteral("it has no list of the C windows");
    return QString();
}

// Intel HEX records to the end record (the record sums are not looked at:
// the mask-option file's are not kept up to date).
QString hexRecordsFault(const QStringList& lines)
{
    bool ended = false;
    int records = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        if (ended)
            return QStringLiteral("line %1 follows the end record").arg(i + 1);
        const std::optional<emudesk::HexRecordLine> r = emudesk::parsehexrecordline(line);
        if (!r)
            return QStringLiteral("line %1 is no Intel HEX record").arg(i + 1);
        ++records;
        ended = r->isEndRecord();
    }
    if (records == 0)
        return QStringLiteral("it holds no record");
    if (!ended)
        return QStringLiteral("it has no end record");
    return QString();
}

// Word lines behind one empty line.
QString wordLinesFault(const QStringList& lines)
{
    if (lines.isEmpty() || !lines.first().trimmed().isEmpty())
        return QStringLiteral("its first line is not the empty line before the word lines");
    int rows = 0;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty() && i == lines.size() - 1)
            break;
        if (!emudesk::parsewordline(lines.at(i)))
            return QStringLiteral("line %1 is no word line").arg(i + 1);
        ++rows;
    }
    return rows == 0 ? QStringLiteral("it holds no word line") : QString();
}

// An object file in either of its forms.
QString objectFault(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        return line.startsWith(QLatin1Char(':')) ? hexRecordsFault(lines) : wordLinesFault(lines);
    }
    return QStringLiteral("it holds no line");
}

// The chip's option node of the option tree.
struct OptionNode {
    korvan::Tree tree;
    korvan::TreeNode* node = nullptr;
};

bool loadOptionNode(const QString& install, const ChipFiles& chip, OptionNode& out)
{
    if (!chip.valid || !out.tree.load(install + QStringLiteral("/opticselect.dat")))
        return false;
    out.node = korvan::chipAt(out.tree, chip.group, chip.place);
    return out.node != nullptr;
}

// An option file as the builders write it: the three header lines and the
// tail of the chip's option template around one line per option of the chip.
// An option line is empty where the code-option table has no text for the
// choice (a chip type without texts, or a table shorter than the chip's
// options); a file whose option lines all hold texts is read whole by
// Option To Item Option, as the programmer reads it.
QString optionListFault(const QStringList& lines, const QString& install, const ChipFiles& chip)
{
    OptionNode option;
    if (!loadOptionNode(install, chip, option))
        return QStringLiteral("the selected chip has no options to read it by");
    const int n = option.node->childCount();
    QStringList templ;
    if (!korvan::readTextLines(chip.chipData + QLatin1Char('/') + chip.values.value(QStringLiteral("optioncad")), templ))
        return QStringLiteral("the chip's option template cannot be read to compare it with");
    const QStringList tail = templ.mid(3 + n);
    if (lines.size() != 3 + n + tail.size())
        return QStringLiteral("it has %1 lines, the template's three header lines, %2 option lines and %3 lines after "
                              "them make %4")
            .arg(lines.size()).arg(n).arg(tail.size()).arg(3 + n + tail.size());
    if (lines.mid(0, 3) != templ.mid(0, 3))
        return QStringLiteral("its header lines are not the template's");
    if (lines.mid(3 + n) != tail)
        return QStringLiteral("its lines after the options are not the template's");
    bool allTexts = true;
    for (int i = 0; i < n; ++i) {
        const QString& line = lines.at(3 + i);
        const QString own = rigdesk::optionLabel(templ.value(3 + i));
        if (line.isEmpty())
            allTexts = false;
        else if (!line.startsWith(QLatin1String("OPTION")))
            return QStringLiteral("line %1 is no option line").arg(4 + i);
        // Every option keeps the template's place: its line carries the
        // option number the template's line there carries.
        if (!own.isEmpty() && own != QLatin1String("OPTION END") && rigdesk::optionLabel(line) != own)
            return QStringLiteral("line %1, \"%2\", stands where the template has %3").arg(4 + i).arg(line, own);
    }
    if (!allTexts)
        return QString();
    const rigdesk::OptionToItemResult r =
        rigdesk::checkOptionList(lines, chip.type, option.node, rigdesk::OptionListSource::RomToOpt);
    if (!r.ok())
        return r.error;
    // The values: an option line the code-option table wrote (one that is
    // not the template's own) names the choice the option tree marks.
    const rigdesk::OptionItems items = rigdesk::optionItems(option.node);
    if (rigdesk::firstOptionLine(lines, chip.type, n) != 3)
        return QString();
    const rigdesk::OptionReading reading = rigdesk::readOptionChoices(lines, chip.type, items);
    if (!reading.ok())
        return QStringLiteral("line %1 cannot be read: %2").arg(reading.line + 1).arg(reading.why);
    for (int i = 0; i < n && i < reading.choices.size(); ++i) {
        const rigdesk::OptionItem& item = items.at(i);
        if (lines.at(3 + i) == templ.value(3 + i) || item.marked < 0 || reading.choices.at(i) == item.marked)
            continue;
        return QStringLiteral("line %1, \"%2\", does not name the option tree's choice \"%3\"")
            .arg(4 + i)
            .arg(lines.at(3 + i), item.choices.value(item.marked));
    }
    return QString();
}

QString romTextFault(const QStringList& lines, const QString& install, const ChipFiles& chip)
{
    if (!chip.valid)
        return QStringLiteral("no chip is selected to read it by");
    rigdesk::RomSplitInput in;
    in.rom = lines;
    in.chipType = chip.type;
    in.bodytype = chip.values.value(QStringLiteral("bodytype")).toInt();
    in.subbody = chip.values.value(QStringLiteral("subbody")) == QLatin1String("true");
    in.motherrom = chip.values.value(QStringLiteral("motherrom"));
    in.chipName = chip.name;
    // As the ROM-to-OPT window reads it: for the selected chip, its option
    // template, CAD information file and options.
    // (A file that cannot be read is left empty: the split then tells it.)
    if (!korvan::readTextLines(
            chip.chipData + QLatin1Char('/') + chip.values.value(QStringLiteral("optioncad")), in.optionTemplate))
        in.optionTemplate.clear();
    if (!korvan::readTextLines(chip.chipData + QLatin1Char('/') + chip.values.value(QStringLiteral("cadfile")), in.cadInfo))
        in.cadInfo.clear();
    if (OptionNode option; loadOptionNode(install, chip, option))
        in.optionItems = rigdesk::optionItems(option.node);
    const rigdesk::RomSplitResult r = rigdesk::splitRomText(in);
    return r.ok() ? QString() : r.error;
}

QString tableFault(const QString& path)
{
    const QString table = QFileInfo(path).completeBaseName();
    const QString connection = QUuid::createUuid().toString();
    QString fault;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            fault = QStringLiteral("it does not open as a table");
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) || !q.next())
                fault = QStringLiteral("its table \"%1\" cannot be read").arg(table);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return fault;
}

// The files whose reader takes an empty file: a dump holds the rows a read
// brought, none when it was stopped before its first block (the function
// test's "downloadtemp.dat", the trace text "icetemp.dat", the saved memory
// and LCD lists); the 8-bit assembler's message file holds its messages,
// none after a clean assembly.
bool mayBeEmpty(const QString& name, const QString& ext)
{
    return name == QLatin1String("downloadtemp.dat") || name == QLatin1String("icetemp.dat")
        || name == QLatin1String("memory.dat") || name == QLatin1String("lcd.dat") || ext == QLatin1String("dos");
}

// For its life, the installation folder's Windows-form paths map to
// installFolder (as they do in the program swept, which runs on it).
class InstallPaths {
public:
    explicit InstallPaths(const QString& installFolder)
    {
        if (clean(korvan::korvanHome()) != clean(installFolder))
            m_home.emplace(installFolder);
    }

private:
    std::optional<AtHome> m_home;
};

QString lower(const QString& s)
{
    return s.toLower();
}

// The trees the programs keep of every chip, parallel: the selection trees
// (top / group / chip / key / value) and the option tree (top / group / chip /
// option / choice / marker). The depth below which a press may change a
// chip's nodes: the selection trees' values, the option tree's markers.
int treeFreeDepth(const QString& name)
{
    if (name == QLatin1String("icselect.dat") || name == QLatin1String("icselectend.dat")
        || name == QLatin1String("icselectcheck.dat"))
        return 4;
    if (name == QLatin1String("opticselect.dat"))
        return 5;
    return -1;
}

// Where now departs from was, a tree a press rewrote: every node the same
// but those from freeDepth down in the chips of free (group, place). depth
// 0 is the top node, 1 a group, 2 a chip.
// In the selection trees (keyed) only the values of the keys the press may
// change are free (keys: patterns of their names).
struct TreeFreedom {
    int freeDepth = -1;
    QList<QPair<int, int>> chips;
    bool keyed = false;
    QStringList keys;
    bool keyFree(const QString& name) const
    {
        return std::any_of(keys.begin(), keys.end(), [&name](const QString& k) { return matches(k, name, true); });
    }
};

// A key's values as one text: "a", or "a" | "b" where a key holds more.
QString valuesText(const korvan::TreeNode* key)
{
    QStringList values;
    for (int i = 0; i < key->childCount(); ++i)
        values << QLatin1Char('"') + key->child(i)->text() + QLatin1Char('"');
    return values.isEmpty() ? QStringLiteral("no value") : values.join(QStringLiteral(" | "));
}

bool sameTree(const korvan::TreeNode* a, const korvan::TreeNode* b)
{
    if (a->text() != b->text() || a->childCount() != b->childCount())
        return false;
    for (int i = 0; i < a->childCount(); ++i)
        if (!sameTree(a->child(i), b->child(i)))
            return false;
    return true;
}

QString treeDeparture(const korvan::TreeNode* was, const korvan::TreeNode* now, int depth, int group,
    bool chipFree, const TreeFreedom& freedom, const QString& where)
{
    if (chipFree && depth >= freedom.freeDepth)
        return QString();
    if (was->text() != now->text())
        return QStringLiteral("%1 was \"%2\" and is \"%3\"").arg(where, was->text(), now->text());
    // A key of a chip that may change: its values only where the press may
    // change that key.
    if (chipFree && freedom.keyed && depth == freedom.freeDepth - 1 && !freedom.keyFree(was->text())) {
        if (sameTree(was, now))
            return QString();
        const QString chip = where.section(QLatin1Char('/'), 0, -2);
        return QStringLiteral("the key \"%1\" of the chip %2 was %3 and is %4, and the press may change only %5")
            .arg(was->text(), chip, valuesText(was), valuesText(now),
                freedom.keys.isEmpty() ? QStringLiteral("no key of it")
                                       : QStringLiteral("\"") + freedom.keys.join(QStringLiteral("\", \"")) + QLatin1Char('"'));
    }
    // Below a chip that may change, the free nodes' count is free too.
    const bool countFree = chipFree && depth + 1 >= freedom.freeDepth;
    if (!countFree && was->childCount() != now->childCount())
        return QStringLiteral("%1 held %2 nodes and holds %3").arg(where).arg(was->childCount()).arg(now->childCount());
    for (int i = 0; i < was->childCount() && i < now->childCount(); ++i) {
        const korvan::TreeNode* child = was->child(i);
        const QString at = where + QLatin1Char('/') + child->text();
        const int childGroup = depth == 0 ? i : group;
        const bool free = chipFree || (depth == 1 && freedom.chips.contains(qMakePair(group, i)));
        const QString fault = treeDeparture(child, now->child(i), depth + 1, childGroup, free, freedom, at);
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

// The embedded touch-pad program's object lines the 4-bit Assembler lays
// over the chip's: the chip shows the embedded choice, has it chosen and its
// file reads; empty otherwise.
QStringList embeddedObject(const ChipFiles& chip)
{
    if (chip.values.value(QStringLiteral("embedded button")) != QLatin1String("true")
        || chip.values.value(QStringLiteral("embedded select")) != QLatin1String("true"))
        return {};
    QStringList lines;
    const QString file = chip.keys.value(QStringLiteral("embedded file"));
    if (file.isEmpty() || !QFileInfo(file).isFile() || !korvan::readTextLines(file, lines))
        return {};
    return lines;
}

// Chip type 71's upper 1K after an assembly: by the first of the first
// three choices of its fourth option that is marked, blank, kept or the
// lower 1K again.
FourBitChip::Upper upperRule71(const QString& install, const ChipFiles& chip)
{
    OptionNode option;
    if (chip.type != 71 || !loadOptionNode(install, chip, option) || option.node->childCount() < 4)
        return FourBitChip::Keep;
    const korvan::TreeNode* fourth = option.node->child(3);
    const auto marked = [fourth](int i) { return i < fourth->childCount() && fourth->child(i)->childCount() > 0; };
    if (marked(0))
        return FourBitChip::Blank;
    if (marked(1))
        return FourBitChip::Keep;
    return marked(2) ? FourBitChip::Mirror : FourBitChip::Keep;
}


} // namespace

QString FileChange::text() const
{
    switch (what) {
    case Made:
        return shown + QStringLiteral(" (made, ") + sizeText(after) + QLatin1Char(')');
    case Removed:
        return shown + QStringLiteral(" (removed)");
    case Changed:
        break;
    }
    return shown + QStringLiteral(" (") + sizeText(before) + QStringLiteral(" -> ") + sizeText(after)
        + QStringLiteral(", other bytes)");
}

FolderFiles::FolderFiles(const QString& folder, const QString& shownFrom, const QStringList& skipped)
    : m_folder(folder.isEmpty() ? QString() : clean(folder))
    , m_shownFrom(shownFrom.isEmpty() ? QString() : clean(shownFrom))
{
    for (const QString& f : skipped)
        m_skipped.append(QFile::encodeName(clean(f)));
    if (!m_folder.isEmpty())
        walk(QFile::encodeName(m_folder), m_files);
}

// Every entry below folder but the folders themselves (a link is taken as
// it stands, never followed), by the plain directory calls: the sweeps look
// after every press, and a look of a few hundred files must stay cheap.
void FolderFiles::walk(const QByteArray& folder, Files& now) const
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QByteArray path = folder + '/' + name;
        if (S_ISDIR(st.st_mode)) {
            if (!m_skipped.contains(path))
                walk(path, now);
            continue;
        }
        File f;
        f.socket = S_ISSOCK(st.st_mode);
        f.size = qint64(st.st_size);
        f.inode = quint64(st.st_ino);
        f.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        f.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        const auto before = m_files.constFind(path);
        if (before != m_files.constEnd() && before->sameStamp(f))
            f.sum = before->sum;
        else if (S_ISREG(st.st_mode))
            f.sum = checksum(QFile::decodeName(path));
        else
            f.sum = QByteArray("not a regular file: mode ") + QByteArray::number(uint(st.st_mode), 8);
        now.insert(path, f);
    }
    ::closedir(dir);
}

QList<FileChange> FolderFiles::changes()
{
    if (isNull())
        return {};
    Files now;
    walk(QFile::encodeName(m_folder), now);
    const auto change = [this](const QByteArray& key, FileChange::What what, qint64 before, qint64 after, bool socket) {
        const QString path = QFile::decodeName(key);
        const QString shown = !m_shownFrom.isEmpty() && path.startsWith(m_shownFrom + QLatin1Char('/'))
            ? path.mid(m_shownFrom.size() + 1) : path;
        return FileChange{path, shown, what, before, after, socket};
    };
    QList<FileChange> out;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        const auto before = m_files.constFind(it.key());
        if (before == m_files.constEnd())
            out.append(change(it.key(), FileChange::Made, -1, it->size, it->socket));
        else if (before->sum != it->sum)
            out.append(change(it.key(), FileChange::Changed, before->size, it->size, it->socket));
    }
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        if (!now.contains(it.key()))
            out.append(change(it.key(), FileChange::Removed, it->size, -1, it->socket));
    std::sort(out.begin(), out.end(), [](const FileChange& a, const FileChange& b) { return a.path < b.path; });
    m_files = now;
    return out;
}

ChipFiles selectedChipFiles(const QString& installFolder)
{
    ChipFiles out;
    korvan::Tree tree;
    if (!tree.load(installFolder + QStringLiteral("/icselect.dat")))
        return out;
    const korvan::SelectedChip selected = korvan::findSelectedChip(tree);
    if (!selected.valid())
        return out;
    // The keys' paths as the programs of this installation map them.
    const InstallPaths paths(installFolder);
    const korvan::TreeNode* chip = selected.chipNode;
    const auto local = [](const QString& value) {
        return value.trimmed().isEmpty() ? QString() : clean(korvan::localPath(value));
    };
    out.valid = true;
    out.group = selected.group;
    out.place = selected.chip;
    out.type = korvan::keyValue(chip, QStringLiteral("confirmid")).toInt();
    for (int k = 1; k < chip->childCount(); ++k) {
        const korvan::TreeNode* key = chip->child(k);
        const QString value = key->firstChild() ? key->firstChild()->text() : QString();
        out.keys.insert(key->text(), local(value));
        out.values.insert(key->text(), value);
    }
    QStringList projects = korvan::chipProjectFolders(chip);
    if (korvan::keyValue(chip, QStringLiteral("clanguage button")) == QLatin1String("true"))
        projects << korvan::folderPart(korvan::keyValue(chip, QStringLiteral("hexcode file in c")));
    for (const QString& p : projects) {
        const QString folder = local(p);
        if (!folder.isEmpty() && !out.projects.contains(folder))
            out.projects << folder;
    }
    out.name = korvan::baseNamePart(korvan::keyValue(chip, QStringLiteral("fileload")));
    out.chipData = local(korvan::keyValue(chip, QStringLiteral("emulatorpath")));
    const QString mask = korvan::keyValue(chip, QStringLiteral("mask"));
    if (!out.chipData.isEmpty() && !mask.isEmpty())
        out.mask = clean(korvan::localPath(korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\') + mask));
    const QString hex = korvan::keyValue(chip, QStringLiteral("hexcode file in c"));
    if (!hex.trimmed().isEmpty())
        out.hexStem = clean(korvan::withoutExtension(korvan::localPath(hex)));
    return out;
}

namespace {
// Whether the row lets the program's command touch the file.
bool rowGives(const Write& w, const QString& program, const QString& command, const QString& path,
    const QString& installFolder, const ChipFiles& chip)
{
    if (!matchesOne(w.program, program) || !matchesOne(w.commands, command) || !chipTypeHolds(w.chips, chip))
        return false;
    const QString install = clean(installFolder);
    const QString file = clean(path);
    for (const QString& word : words(w.files))
        for (const QString& pattern : expand(word, install, chip))
            if (matches(pattern, file, false))
                return true;
    return false;
}

// Whether a row of the table lets the program's command touch the file.
template <std::size_t N>
bool tableHolds(const Write (&table)[N], const QString& program, const QString& command, const QString& path,
    const QString& installFolder, const ChipFiles& chip)
{
    return std::any_of(std::begin(table), std::end(table),
        [&](const Write& w) { return rowGives(w, program, command, path, installFolder, chip); });
}

// The keys of the selected chip the press may change in the selection tree
// at path: those of every row that gives it the file.
QStringList treeKeys(const QString& program, const QString& command, const QString& path, const QString& installFolder,
    const ChipFiles& chip)
{
    QStringList keys;
    for (const Write& w : kWrites)
        if (rowGives(w, program, command, path, installFolder, chip))
            for (const QString& k : QString::fromLatin1(w.keys).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                if (!keys.contains(k))
                    keys << k;
    return keys;
}
} // namespace

bool mayWrite(const QString& program, const QString& command, const QString& path, const QString& installFolder,
    const ChipFiles& chip)
{
    return tableHolds(kWrites, program, command, path, installFolder, chip);
}

bool mayRemove(const QString& program, const QString& command, const QString& path, const QString& installFolder,
    const ChipFiles& chip)
{
    return tableHolds(kRemovals, program, command, path, installFolder, chip);
}

QString contentFault(const QString& program, const QString& command, const QString& path,
    const QString& installFolder, const ChipFiles& chip)
{
    // The Assembler's object: <stem>.obj in a project folder of the chip.
    if (program != QLatin1String("emudesk") || !matchesOne(kAssemblerPresses, command) || !chip.valid)
        return QString();
    const QFileInfo info(path);
    if (lower(info.suffix()) != QLatin1String("obj") || info.completeBaseName() != chip.name
        || !chip.projects.contains(clean(info.absolutePath())))
        return QString();
    const QString source = chip.keys.value(QStringLiteral("fileload"));
    QStringList sourceLines;
    if (!korvan::readTextLines(source, sourceLines))
        return QStringLiteral("the chip's program file %1 cannot be read to assemble it outside the program").arg(source);
    AssembledObject expected;
    const emudesk::asm4::AssemblyPath how = emudesk::asm4::chooseAssemblyPath(
        emudesk::asm4::decimalKeyValue(chip.values.value(QStringLiteral("bodytype"))),
        chip.values.value(QStringLiteral("cpu8bit")));
    // The chip's ROM, as its CAD information file gives it.
    const QString cadPath = chip.chipData + QLatin1Char('/') + chip.values.value(QStringLiteral("cadfile"));
    QStringList cad;
    if (how != emudesk::asm4::AssemblyPath::Outside && !korvan::readTextLines(cadPath, cad))
        return QStringLiteral("the chip's CAD information file %1 cannot be read to know its ROM").arg(cadPath);
    switch (how) {
    case emudesk::asm4::AssemblyPath::Outside: {
        const bool first = chip.values.value(QStringLiteral("instruction")).trimmed() == QLatin1String("1");
        expected = tableAssembled(sourceLines,
            clean(installFolder) + QLatin1Char('/') + (first ? emudesk::asm4::kTasm01 : emudesk::asm4::kTasm02));
        break;
    }
    case emudesk::asm4::AssemblyPath::FourBit: {
        const QString flag83ff = chip.values.value(QStringLiteral("flag83ff"));
        expected = fourBitAssembled(sourceLines, chip.type, flag83ff);
        if (!expected.error.isEmpty())
            break;
        FourBitChip rom;
        rom.rom = chipRom(cad);
        rom.fill = emudesk::asm4::fillWordText(chip.type, flag83ff).toInt(nullptr, 16);
        rom.embedded = embeddedObject(chip);
        rom.upper71 = upperRule71(installFolder, chip);
        expected = fourBitObject(expected.lines, rom);
        break;
    }
    case emudesk::asm4::AssemblyPath::Risc8: {
        // Outside TMPDIR, which the look watches for the programs' writes.
        const QTemporaryDir scratch(scratchRoot() + QStringLiteral("/korvan-judge-XXXXXX"));
        const ChipRom rom = chipRom(cad);
        expected.error = rom.error;
        if (rom.error.isEmpty())
            expected = riscObject(source, QString(), scratch.path(), rom.words);
        break;
    }
    case emudesk::asm4::AssemblyPath::None:
        return QStringLiteral("the chip's keys name no assembler, yet the Assembler wrote an object");
    }
    if (!expected.error.isEmpty())
        return QStringLiteral("the assembler makes no object of %1 for the chip (%2), yet the Assembler wrote one")
            .arg(source, expected.error);
    QStringList written;
    QString error;
    if (!korvan::readTextLines(path, written, &error))
        return error;
    const QString difference = objectDifference(written, expected.lines);
    return difference.isEmpty() ? QString()
                                : QStringLiteral("it is not the object the assembler makes of %1: ").arg(source) + difference;
}

QString unreadableFile(const QString& path, const QString& installFolder, const ChipFiles& chip)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("it is no regular file");
    const QString name = lower(info.fileName());
    const QString ext = lower(info.suffix());
    if (info.size() == 0)
        return mayBeEmpty(name, ext) ? QString() : QStringLiteral("left empty");
    if (ext == QLatin1String("db"))
        return tableFault(path);
    if (name == QLatin1String("icselect.dat") || name == QLatin1String("icselectend.dat")
        || name == QLatin1String("icselectcheck.dat"))
        return selectionTreeFault(path);
    if (name.startsWith(QLatin1String("systemstatus")) && ext == QLatin1String("dat"))
        return statusFault(path);
    if (name == QLatin1String("icwinpos.dat"))
        return windowPlacesFault(path);
    if (name == QLatin1String("icwinposinc.dat"))
        return cWindowPlacesFault(path);
    if (name == QLatin1String("opticselect.dat") || name.endsWith(QLatin1String("nametree.dat"))
        || ext == QLatin1String("cfg"))
        return treeFault(path);
    QStringList lines;
    QString error;
    if (!korvan::readTextLines(path, lines, &error))
        return error;
    if (name == QLatin1String("cad4bitfile.rom"))
        return wordLinesFault(lines);
    if (ext == QLatin1String("obj"))
        return objectFault(lines);
    if (ext == QLatin1String("hex"))
        return hexRecordsFault(lines);
    if (ext == QLatin1String("opt"))
        return optionListFault(lines, installFolder, chip);
    if (ext == QLatin1String("rom"))
        return romTextFault(lines, installFolder, chip);
    return QString();
}

class SweptPlaces::Touches {
public:
    explicit Touches(const QStringList& folders)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const QString& f : folders)
            add(QFile::encodeName(clean(f)));
    }
    ~Touches()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Touches(const Touches&) = delete;
    Touches& operator=(const Touches&) = delete;
    [[nodiscard]] bool watching() const { return m_fd >= 0 && !m_folders.isEmpty(); }

    // What was done since the last call, one line a path: "PATH (made,
    // written, removed)", in the order first told.
    QStringList take()
    {
        QList<QByteArray> order;
        QHash<QByteArray, QStringList> done;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = m_fd < 0 ? -1 : ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                const auto folder = m_folders.constFind(e->wd);
                if (folder == m_folders.constEnd() || e->len == 0)
                    continue;
                const QByteArray path = folder.value() + '/' + QByteArray(e->name);
                if ((e->mask & (IN_CREATE | IN_MOVED_TO)) && (e->mask & IN_ISDIR))
                    add(path);
                const char* what = (e->mask & (IN_CREATE | IN_MOVED_TO)) ? "made"
                    : (e->mask & (IN_DELETE | IN_MOVED_FROM))           ? "removed"
                                                                          : "written";
                if (!done.contains(path))
                    order.append(path);
                QStringList& list = done[path];
                if (!list.contains(QLatin1String(what)))
                    list << QLatin1String(what);
            }
        }
        QStringList out;
        for (const QByteArray& path : order)
            out << QFile::decodeName(path) + QStringLiteral(" (") + done.value(path).join(QStringLiteral(", "))
                    + QLatin1Char(')');
        return out;
    }

private:
    // The folder and every folder below it.
    void add(const QByteArray& folder)
    {
        if (m_fd < 0)
            return;
        const int wd = ::inotify_add_watch(m_fd, folder.constData(),
            IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB
                | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (wd < 0)
            return;
        m_folders.insert(wd, folder);
        DIR* dir = ::opendir(folder.constData());
        if (!dir)
            return;
        while (const dirent* entry = ::readdir(dir)) {
            if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
                continue;
            const QByteArray path = folder + '/' + entry->d_name;
            struct stat st {};
            if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                add(path);
        }
        ::closedir(dir);
    }

    int m_fd = -1;
    QHash<int, QByteArray> m_folders;
};

// A program of another process on the bus: a socket listening in the bus
// folder under the name a program registered there would have, of a process
// that runs (the one that started the test), so that the programs take it
// for a live program's.
class SweptPlaces::OtherProgram {
public:
    explicit OtherProgram(const QString& busFolder)
    {
        const korvan::ProcessId other = korvan::ProcessId::of(qint64(::getppid()));
        if (busFolder.isEmpty() || other.isNull())
            return;
        const QString key = QString::fromLatin1(
            QCryptographicHash::hash(QUuid::createUuid().toByteArray(), QCryptographicHash::Sha1).toHex().left(32));
        const QString name = key + QStringLiteral("-%1-%2-1").arg(other.pid).arg(other.started);
        const korvan::SocketAddress address(busFolder, name);
        if (!address.valid())
            return;
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        if (::bind(m_fd, address.address(), address.size()) != 0 || ::listen(m_fd, 4) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        m_path = busFolder + QLatin1Char('/') + name;
        m_pid = other.pid;
    }
    ~OtherProgram()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty())
            ::unlink(QFile::encodeName(m_path).constData());
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    const QString& path() const { return m_path; }

private:
    int m_fd = -1;
    QString m_path;
    qint64 m_pid = 0;
};

SweptPlaces::~SweptPlaces() = default;

QString SweptPlaces::otherProgramSocket() const { return m_other ? m_other->path() : QString(); }

SweptPlaces::SweptPlaces(const QString& installFolder) : m_install(clean(installFolder))
{
    m_folders.push_back(std::make_unique<FolderFiles>(m_install, m_install));
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || clean(home) != clean(privateHome()))
        m_faults << QStringLiteral("HOME (%1) is not a private folder of the sweep: hold a korvan::test::PrivateHome "
                                   "while the program runs, so that what it writes there is seen")
                        .arg(home);
    else
        m_folders.push_back(std::make_unique<FolderFiles>(home));
    const QStringList temps = privateTemp();
    const QString tmp = qEnvironmentVariable("TMPDIR");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (temps.size() != 2 || clean(tmp) != clean(temps.at(0)) || clean(runtime) != clean(temps.at(1)))
        m_faults << QStringLiteral("TMPDIR (%1) and XDG_RUNTIME_DIR (%2) are not private folders of the sweep: hold a "
                                   "korvan::test::PrivateTemp while the program runs, so that what it writes there is "
                                   "seen")
                        .arg(tmp, runtime);
    else {
        m_touches = std::make_unique<Touches>(temps);
        if (!m_touches->watching())
            m_faults << QStringLiteral("TMPDIR and XDG_RUNTIME_DIR cannot be watched (inotify)");
    }
    const QString bus = qEnvironmentVariable("KORVAN_BUS_DIR");
    if (bus.isEmpty() || !QFileInfo(bus).isDir()) {
        m_faults << QStringLiteral("KORVAN_BUS_DIR names no folder: the bus folder cannot be looked at");
    } else {
        m_other = std::make_unique<OtherProgram>(clean(bus));
        if (m_other->path().isEmpty())
            m_faults << QStringLiteral("no socket of another program could be put into the bus folder %1").arg(bus);
        m_folders.push_back(std::make_unique<FolderFiles>(bus));
    }
    // Beside the installation: the private folder that holds it (and the
    // project folders a row moved out of it).
    const QString beside = QFileInfo(m_install).absolutePath();
    if (!QFileInfo(beside).fileName().startsWith(QLatin1String("korvan-test-")))
        m_faults << QStringLiteral("the installation's folder %1 is not a private folder of the sweep: copy the "
                                   "installation with a korvan::test::TestInstall")
                        .arg(beside);
    else
        m_folders.push_back(std::make_unique<FolderFiles>(beside, m_install, QStringList{m_install, bus}));
    for (const char* name : {"icselect.dat", "icselectend.dat", "icselectcheck.dat", "opticselect.dat"}) {
        QByteArray bytes;
        if (korvan::readFileBytes(m_install + QLatin1Char('/') + QLatin1String(name), bytes))
            m_trees.insert(m_install + QLatin1Char('/') + QLatin1String(name), bytes);
    }
    readSelection();
}

QString SweptPlaces::treeChangeFault(const QString& program, const QString& command, const QString& path,
    const ChipFiles& before)
{
    const auto kept = m_trees.find(path);
    if (kept == m_trees.end())
        return QString();
    QByteArray bytes;
    const bool readNow = korvan::readFileBytes(path, bytes);
    // The selection tree's copies are judged against the selection tree as
    // it stands (its changes of this press are judged first: they sort
    // first).
    const bool copy = QFileInfo(path).fileName() == QLatin1String("icselectend.dat")
        || QFileInfo(path).fileName() == QLatin1String("icselectcheck.dat");
    const QByteArray old = copy ? m_trees.value(m_install + QStringLiteral("/icselect.dat")) : *kept;
    *kept = bytes;
    korvan::Tree was;
    korvan::Tree now;
    if (!readNow || old.isEmpty() || !was.fromBytes(old) || !now.fromBytes(bytes))
        return QString();   // the readers have judged a file they cannot read
    TreeFreedom freedom;
    freedom.freeDepth = treeFreeDepth(QFileInfo(path).fileName());
    freedom.keyed = freedom.freeDepth == 4;
    for (const ChipFiles* chip : {&before, static_cast<const ChipFiles*>(&m_chip)}) {
        if (!chip->valid)
            continue;
        freedom.chips << qMakePair(chip->group, chip->place);
        if (freedom.keyed)
            for (const QString& k : treeKeys(program, command, path, m_install, *chip))
                if (!freedom.keys.contains(k))
                    freedom.keys << k;
    }
    if (was.topCount() != now.topCount())
        return QStringLiteral("it held %1 trees and holds %2").arg(was.topCount()).arg(now.topCount());
    for (int t = 0; t < was.topCount(); ++t) {
        const QString fault = treeDeparture(was.top(t), now.top(t), t == 0 ? 0 : -100, -1, false, freedom,
            was.top(t)->text());
        if (!fault.isEmpty())
            return QStringLiteral("only the nodes of the chip selected before or after the press may change, yet ")
                + fault;
    }
    return QString();
}

bool SweptPlaces::readSelection()
{
    // The selection tree is read again only when it changed: most presses
    // leave it alone, and reading it (a few hundred kilobytes) and mapping
    // its paths after every press would cost more than the look at the
    // files.
    const QString path = m_install + QStringLiteral("/icselect.dat");
    struct stat st {};
    QByteArray stamp;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        stamp = QByteArray::number(qint64(st.st_ino)) + ':' + QByteArray::number(qint64(st.st_size)) + ':'
            + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec));
    if (!stamp.isEmpty() && stamp == m_selectionStamp)
        return false;
    m_selectionStamp = stamp;
    m_chip = selectedChipFiles(m_install);
    watchProjects();
    return true;
}

void SweptPlaces::watchProjects()
{
    // Every chip's project folders, not only the selected one's: a press that
    // selects another chip and writes into its folder is seen too.
    korvan::Tree tree;
    if (!tree.load(m_install + QStringLiteral("/icselect.dat")) || !tree.first())
        return;
    const InstallPaths paths(m_install);
    const korvan::TreeNode* root = tree.first();
    for (int g = 0; g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            const korvan::TreeNode* chip = root->child(g)->child(c);
            QStringList folders = korvan::chipProjectFolders(chip);
            folders << korvan::folderPart(korvan::keyValue(chip, QStringLiteral("hexcode file in c")));
            for (const QString& f : folders) {
                if (f.trimmed().isEmpty())
                    continue;
                const QString folder = clean(korvan::localPath(f));
                if (!QFileInfo(folder).isDir())
                    continue;
                const bool watched = std::any_of(m_folders.begin(), m_folders.end(),
                    [&folder](const std::unique_ptr<FolderFiles>& w) { return inside(folder, w->folder()); });
                if (!watched)
                    m_folders.push_back(std::make_unique<FolderFiles>(folder, m_install));
            }
        }
}

QStringList SweptPlaces::folders() const
{
    QStringList out;
    for (const auto& f : m_folders)
        out << f->folder();
    return out;
}

QStringList SweptPlaces::check(const QString& program, const QString& press, const QString& command)
{
    const QStringList touched = m_touches ? m_touches->take() : QStringList();
    QList<FileChange> changes;
    for (const auto& f : m_folders)
        changes += f->changes();
    // The press may have selected another chip: it may write the files of
    // the chip selected before it or after it.
    const ChipFiles before = m_chip;
    // (A key may name a folder now that was not named before: it is
    // watched from now on.)
    readSelection();
    QStringList out;
    const QString by = program + QStringLiteral(": ") + press;
    for (const QString& t : touched)
        out << by + QStringLiteral(" wrote into TMPDIR or XDG_RUNTIME_DIR: ") + t;
    for (const FileChange& change : changes) {
        if (change.socket) {
            const QString fault = socketFault(change);
            if (!fault.isEmpty())
                out << by + (change.what == FileChange::Removed ? QStringLiteral(" removed ") : QStringLiteral(" left "))
                        + change.shown + QStringLiteral(", ") + fault;
            continue;
        }
        const bool given = mayWrite(program, command, change.path, m_install, before)
            || mayWrite(program, command, change.path, m_install, m_chip);
        if (!given) {
            out << by + QStringLiteral(" changed ") + change.text();
            continue;
        }
        if (change.what == FileChange::Removed) {
            if (!mayRemove(program, command, change.path, m_install, before)
                && !mayRemove(program, command, change.path, m_install, m_chip))
                out << by + QStringLiteral(" removed ") + change.shown
                        + QStringLiteral(", which it may write but never remove");
            continue;
        }
        const ChipFiles& chip = m_chip.valid ? m_chip : before;
        QString fault = unreadableFile(change.path, m_install, chip);
        if (fault.isEmpty())
            fault = contentFault(program, command, change.path, m_install, chip);
        if (m_trees.contains(change.path)) {
            const QString departure = treeChangeFault(program, command, change.path, before);
            if (fault.isEmpty())
                fault = departure;
        }
        if (!fault.isEmpty())
            out << by + QStringLiteral(" wrote ") + change.text() + QStringLiteral(", which is wrong: ") + fault;
    }
    // What the readers above wrote for themselves is no press's.
    if (m_touches)
        m_touches->take();
    return out;
}

QString SweptPlaces::socketFault(const FileChange& change) const
{
    // <caption key>-<process id>-<process start>-<serial>, or hidden while
    // it is bound: .<that>.new
    QString name = QFileInfo(change.path).fileName();
    if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".new")))
        name = name.mid(1, name.size() - 5);
    const QStringList parts = name.split(QLatin1Char('-'));
    bool pidOk = false;
    bool startOk = false;
    const korvan::ProcessId owner{parts.size() == 4 ? parts.at(1).toLongLong(&pidOk) : 0,
        parts.size() == 4 ? parts.at(2).toULongLong(&startOk) : 0};
    const bool own = owner.pid == qint64(::getpid());
    const bool held = korvan::MessageBus::heldSockets().contains(change.path);
    if (change.what != FileChange::Removed) {
        // A program's socket made as its window shows: one a bus of this
        // process listens on, or one of another program that runs.
        if (!pidOk || !startOk)
            return QStringLiteral("a socket of no program's name");
        if (own ? !held : !owner.alive())
            return QStringLiteral("a socket no program listens on, left behind");
        return QString();
    }
    if (!pidOk || !startOk || !owner.alive())
        return QString();  // one a program that ended left behind
    if (!own)
        return QStringLiteral("the socket of a program that still runs (process %1): it is cut off the bus")
            .arg(owner.pid);
    if (held)
        return QStringLiteral("a socket this program still listens on: it is cut off the bus");
    return QString();
}

} // namespace korvan::test
