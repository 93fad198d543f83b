/*
 * Fills one confirmation sheet from the program's trees and stores it in the first record of the
 * chip table. openTables must succeed first; until then fill, labelCopy, editAndPost and
 * toggleLiveCheck return false. fill reads the selected chip's keys, copies the labels from the
 * total table, and posts file names, dates and checksum one field at a time. Loaded text lines,
 * chip type and selected nodes live in the program's shared state, so each step works on what
 * earlier ones left there.
 */
#include "sheets/family/confirmsheet.h"

#include "chip/maskoption/maskfile.h"

#include "sheets/family/checksums.h"
#include "sheets/family/livechecks.h"
#include "sheets/family/sheetfields.h"
#include "sheets/family/sheetprogram.h"

#include "shared/clock.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace sheets {

namespace {
const QString kDataCaption = QStringLiteral("file not valid");

void dataProblem(korvan::Prompter& p, const QString& path, const QString& problem, const QString& consequence)
{
    p.messageBox(korvan::Prompter::Warning, kDataCaption,
        korvan::shownPath(path) + QStringLiteral("\n ") + problem + QStringLiteral(".\n ") + consequence + QStringLiteral("\n please confirm.\n"),
        korvan::Prompter::Ok);
}

QString windowsJoin(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('\\') + name;
}
} // namespace

std::array<std::array<QPoint, 4>, 4> blockMarkQuads()
{
    struct Q {
        int x, y, w, h, d;
    };
    static const Q quads[4] = {{60, 30, 49, 5, 4}, {70, 35, 6, 35, 10}, {82, 41, 20, 3, 3}, {89, 44, 5, 26, 8}};
    std::array<std::array<QPoint, 4>, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Q& q = quads[i];
        // The lower edge is moved left by d, which gives the slant: the first entry becomes (60,
        // 30), (109, 30), (105, 35), (56, 35).
        out[i] = {QPoint(q.x, q.y), QPoint(q.x + q.w, q.y), QPoint(q.x + q.w - q.d, q.y + q.h), QPoint(q.x - q.d, q.y + q.h)};
    }
    return out;
}

// The chip's keys as fill read them. A name that was not read gives an empty string, just like a
// key with an empty value, so callers cannot tell the two apart.
struct ConfirmSheet::Keys {
    QHash<QString, QString> values;
    QString operator[](const QString& name) const { return values.value(name); }
};

ConfirmSheet::ConfirmSheet(const Member& member, SheetProgram& program, QObject* parent)
    : QObject(parent)
    , m_member(member)
    , m_program(program)
{
    for (const CheckBoxDef& b : member.boxes)
        m_boxes.insert(b.name, b.checked);
}

ConfirmSheet::~ConfirmSheet()
{
    // What the user typed since the last post is kept.
    QString error;
    if (m_tablesOpen && m_chipTable.isEditing() && !m_chipTable.post(&error))
        (void)reportWriteError(error); // told; the sheet closes either way
}

namespace {
QString totalTablePath(const SheetProgram& program)
{
    return korvan::localPath(program.tablesFolder() + QStringLiteral("/confirmtotal.DB"));
}

QString chipTablePath(const Member& member, const SheetProgram& program)
{
    return korvan::localPath(program.tablesFolder() + QLatin1Char('/') + member.table);
}
} // namespace

bool ConfirmSheet::tablesPresent(const Member& member, const SheetProgram& program, QString* error)
{
    for (const QString& path : {totalTablePath(program), chipTablePath(member, program)}) {
        if (!QFileInfo(path).isFile()) {
            if (error)
                *error = ConfirmTable::notFoundText(path);
            return false;
        }
    }
    return true;
}

// The total table is opened read-only, since it only supplies label templates, and the chip table
// for writing. A failure after the total table is open closes that table again, and m_tablesOpen
// stays false, so the other methods go on refusing.
bool ConfirmSheet::openTables(QString* error)
{
    m_tablesOpen = false;
    const QString totalPath = totalTablePath(m_program);
    const QString chipPath = chipTablePath(m_member, m_program);
    QString e;
    if (!m_totalTable.open(totalPath, true, &e)) {
        if (error)
            *error = e;
        return false;
    }
    QStringList missing = m_totalTable.missingFields(m_member.labelFields());
    if (!missing.isEmpty()) {
        if (error)
            *error = totalPath + QStringLiteral("\n has no field ") + missing.join(QStringLiteral(", ")) + QLatin1Char('.');
        m_totalTable.close();
        return false;
    }
    if (!m_chipTable.open(chipPath, false, &e)) {
        if (error)
            *error = e;
        m_totalTable.close();
        return false;
    }
    missing = m_chipTable.missingFields(m_member.usedFields());
    if (!missing.isEmpty()) {
        if (error)
            *error = chipPath + QStringLiteral("\n has no field ") + missing.join(QStringLiteral(", ")) + QLatin1Char('.');
        m_chipTable.close();
        m_totalTable.close();
        return false;
    }
    // Loads record 1, so later edits have a current record. An empty table also passes: its
    // position is 0 and the first post inserts a record.
    if (!m_chipTable.first(error)) {
        m_chipTable.close();
        m_totalTable.close();
        return false;
    }
    m_tablesOpen = true;
    return true;
}

// An unknown name or an unchanged state emits nothing, so a control that answers boxesChanged by
// setting the same state again does not start a loop.
void ConfirmSheet::setBox(const QString& name, bool checked)
{
    if (!m_boxes.contains(name) || m_boxes.value(name) == checked)
        return;
    m_boxes[name] = checked;
    emit boxesChanged();
}

bool ConfirmSheet::reportWriteError(const QString& error)
{
    m_program.prompter().messageBox(korvan::Prompter::Critical, QStringLiteral("table not written"), error,
        korvan::Prompter::Ok);
    return false;
}

// Each call is one post, so a fill that stops at a later field leaves the earlier ones stored.
bool ConfirmSheet::writeField(const QString& field, const QString& value)
{
    m_chipTable.edit();
    m_chipTable.setValue(field, value);
    QString error;
    if (!m_chipTable.post(&error))
        return reportWriteError(error);
    return true;
}

bool ConfirmSheet::editAndPost()
{
    if (!m_tablesOpen)
        return false;
    m_chipTable.edit();
    QString error;
    if (!m_chipTable.post(&error))
        return reportWriteError(error);
    return true;
}

// Row 3 works on field CHECK3. The post writes every changed field of the record, so text typed
// elsewhere and not yet posted is stored along with the toggle.
bool ConfirmSheet::toggleLiveCheck(int row)
{
    if (!m_tablesOpen || row < 1 || row > m_member.handlers.liveCheckRows)
        return false;
    const QString field = QStringLiteral("CHECK%1").arg(row);
    m_chipTable.edit();
    m_chipTable.setValue(field, toggledLiveValue(m_chipTable.value(field)));
    QString error;
    if (!m_chipTable.post(&error))
        return reportWriteError(error);
    return true;
}

// Both tables go to their first record, then the total table is stepped to the one for the chip
// type. Moving the chip table posts an edit still open there, and a failure of that post ends the
// copy before any label is changed.
bool ConfirmSheet::labelCopy()
{
    if (!m_tablesOpen)
        return false;
    QString error;
    if (!m_chipTable.first(&error))
        return reportWriteError(error);
    if (!m_totalTable.first(&error) || m_totalTable.position() == 0) {
        m_program.prompter().messageBox(korvan::Prompter::Warning, kDataCaption,
            m_totalTable.path() + QStringLiteral("\n holds no label record.\n please confirm.\n"), korvan::Prompter::Ok);
        return false;
    }
    // Record chip type (first record, then chip type - 1 moves; the last
    // record stays current past the end).
    for (int i = 1; i < m_program.state.chiptype; ++i) {
        // next succeeds without moving at the last record, so only an unchanged position shows the
        // end. With three records and chip type 5 the position goes 1, 2, 3 and the loop stops
        // there; chip type 1 or less makes no move.
        const int before = m_totalTable.position();
        if (!m_totalTable.next(&error))
            return reportWriteError(error);
        if (m_totalTable.position() == before)
            break;
    }
    m_chipTable.edit();
    for (const QString& f : m_member.labelFields())
        m_chipTable.setValue(f, m_totalTable.value(f));
    if (!m_chipTable.post(&error))
        return reportWriteError(error);
    return true;
}

QString ConfirmSheet::checksumText(int sum) const
{
    return m_member.checksumText == ChecksumText::FourDigits ? korvan::inttohex4(sum) : korvan::inttohex(sum);
}

// Adds the member's adders to sum, in the member's order. A missing file is reported and adds
// nothing, and the sum still counts; a refused or damaged one sets failed and returns false, and
// sum must then be dropped, since earlier adders may already be in it.
bool ConfirmSheet::runAdders(const Keys& keys, int& sum, bool& failed)
{
    korvan::Prompter& p = m_program.prompter();
    SheetProgramState& s = m_program.state;
    failed = false;
    for (Adder adder : m_member.adders) {
        if (adder == Adder::MaskOption || adder == Adder::MaskOptionKi09) {
            // `addmaskoptionsum` (and `addmaskoptionsumki09`)
            const QString path = windowsJoin(keys[QStringLiteral("emulatorpath")], keys[QStringLiteral("mask")]);
            s.maskchecksumbox.clear();
            const QString local = korvan::localPath(path);
            rigdesk::MaskFileRead read;
            read.outcome = rigdesk::MaskFileRead::Missing;
            if (QFileInfo(local).isFile())
                read = rigdesk::readMaskOptionFile(local, s.maskchecksumbox);
            if (read.outcome == rigdesk::MaskFileRead::Refused) {
                // No bytes of a file that is no mask-option file go into a
                // sheet's checksum: it is told, and no sum is shown.
                rigdesk::tellMaskFileRefused(p, path, read);
                failed = true;
                return false;
            }
            if (read.ok()) {
                if (adder == Adder::MaskOptionKi09 && ki09PatchDecided()) {
                    // The first option byte with bit 3 cleared, in the loaded
                    // copy only; a byte that is not hex is left to the sum's
                    // own report.
                    int first = 0;
                    if (s.maskchecksumbox.size() > 1 && readUpperHexByte(s.maskchecksumbox.at(1), 10, first)) {
                        QString line = s.maskchecksumbox.at(1);
                        // Position 10 counts from 1 and is index 9 here, the first of the eight
                        // bytes maskOptionBytes adds. The mask F7 clears bit 3: 1F becomes 17 and
                        // the sum is 8 lower, while 17 stays as it is.
                        line.replace(9, 2, korvan::inttohex2(first & 0xF7));
                        s.maskchecksumbox[1] = line;
                    }
                    emit watchFormRequested();
                }
                const SumResult r = maskOptionBytes(s.maskchecksumbox);
                if (!r.ok) {
                    dataProblem(p, path, r.problem, QStringLiteral("the checksum is not computed."));
                    failed = true;
                    return false;
                }
                // Kept modulo 65536 after each addition: FFF0 plus 0020 gives 10010, kept as 0010.
                sum = (sum + r.sum) & 0xFFFF;
            } else {
                korvan::prompts::fileNotFound(p, path);
                m_program.clock().sleepMs(8);
            }
        } else {
            // `addmaskaddfilesum`
            s.addmaskchecksumbox.clear();
            // The comparison is exact, so an absent key, an empty one or "True" skips the file
            // without a message. The box was cleared before this, so it does not keep lines of an
            // earlier sheet.
            if (keys[QStringLiteral("maskhiddenon")] != QLatin1String("true"))
                continue;
            const QString path = windowsJoin(keys[QStringLiteral("emulatorpath")], keys[QStringLiteral("hiddenfilename")]);
            const QString local = korvan::localPath(path);
            if (QFileInfo(local).isFile() && korvan::readTextLines(local, s.addmaskchecksumbox)) {
                const SumResult r = maskAddFileWords(s.addmaskchecksumbox);
                if (!r.ok) {
                    dataProblem(p, path, r.problem, QStringLiteral("the checksum is not computed."));
                    failed = true;
                    return false;
                }
                sum = (sum + r.sum) & 0xFFFF;
            } else {
                p.messageBox(korvan::Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
                    korvan::shownPath(path) + QStringLiteral("\n mask add file not found.\n please confirm.\n"), korvan::Prompter::Ok);
            }
        }
    }
    return true;
}

bool ConfirmSheet::ki09PatchDecided() const
{
    // Only the fourth option decides: choice 1 or 2 marked, no patch; else
    // choice 3 marked, patch. A chip with fewer options gets no patch.
    const korvan::TreeNode* chip = m_program.state.selectedoptionnode;
    // child counts from 0, so 3 is the fourth option, while choiceMarked takes choices counted
    // from 1.
    const korvan::TreeNode* option = chip ? chip->child(3) : nullptr;
    if (!option)
        return false;
    if (choiceMarked(option, 1) || choiceMarked(option, 2))
        return false;
    return choiceMarked(option, 3);
}

// Tells fill whether a missing option-tree chip deserves a message. A new use of
// selectedoptionnode must be added here, or its members get no warning when the node is missing.
bool ConfirmSheet::needsOptionNode() const
{
    return !m_member.rules.isEmpty() || m_member.checksum == ChecksumKind::RomDump
        || m_member.adders.contains(Adder::MaskOptionKi09);
}

// Gives XXXX whenever no full sum is reached, and fill stores that text and goes on.
// s.sheetchecksum is then 0, because it is cleared at the start and set only after the last adder.
QString ConfirmSheet::computeChecksum(const Keys& keys)
{
    korvan::Prompter& p = m_program.prompter();
    SheetProgramState& s = m_program.state;
    s.sheetchecksum = 0;
    const bool romDump = m_member.checksum == ChecksumKind::RomDump;
    // The ROM dump is read from the path in romname; the other kinds read m_lastCodeFile, which
    // fill must have set for this chip before.
    const QString source = romDump ? keys[QStringLiteral("romname")] : m_lastCodeFile;
    const QString local = korvan::localPath(source);
    s.templistbox.clear();
    if (source.isEmpty()) {
        // The key that names the file is missing or empty: there is no path
        // to show, so the key is named.
        dataProblem(p, SheetProgram::selectionTreePath(),
            QStringLiteral("the selected chip's key \"%1\" names no file")
                .arg(romDump ? QStringLiteral("romname") : QStringLiteral("confirmletterbody")),
            QStringLiteral("the checksum is XXXX."));
        return QStringLiteral("XXXX");
    }
    if (!QFileInfo(local).isFile() || !korvan::readTextLines(local, s.templistbox)) {
        korvan::prompts::fileNotFound(p, source);
        return QStringLiteral("XXXX");
    }
    SumResult r;
    switch (m_member.checksum) {
    case ChecksumKind::HexBytes:
        r = sumHexBytes(s.templistbox);
        break;
    case ChecksumKind::ObjWords:
        r = sumObjWords(s.templistbox);
        break;
    case ChecksumKind::RomDump:
        r = sumRomDump(s.templistbox, s.selectedoptionnode ? s.selectedoptionnode->childCount() : -1,
            m_member.romDumpLineShift);
        break;
    }
    if (!r.ok) {
        dataProblem(p, source, r.problem, QStringLiteral("the checksum is not computed."));
        return QStringLiteral("XXXX");
    }
    int sum = r.sum;
    bool failed = false;
    if (!runAdders(keys, sum, failed) || failed)
        return QStringLiteral("XXXX");
    s.sheetchecksum = sum;
    return checksumText(sum);
}

void ConfirmSheet::setOptionBoxes()
{
    SheetProgramState& s = m_program.state;
    if (m_member.boxesOnlyForChipType >= 0 && s.chiptype != m_member.boxesOnlyForChipType)
        return;
    if (!s.selectedoptionnode)
        return;   // reported when the chip node was looked for
    const BoxPassResult r = applyBoxRules(m_member.rules, s.selectedoptionnode, m_boxes);
    emit boxesChanged();
    if (!r.optionsWithoutChoices.isEmpty()) {
        QStringList numbers;
        for (int n : r.optionsWithoutChoices)
            numbers.append(QString::number(n));
        dataProblem(m_program.prompter(), SheetProgram::optionTreePath(),
            (numbers.size() == 1 ? QStringLiteral("option %1 of the chip has no choices")
                                 : QStringLiteral("options %1 of the chip have no choices"))
                .arg(numbers.join(QStringLiteral(", "))),
            QStringLiteral("its boxes are left as they were."));
    }
}

// The order matters: the labels need the chip type, the checksum needs the code file name, and the
// field writes need the chip table on its first record. An early return does not undo what was
// posted before it.
bool ConfirmSheet::fill()
{
    if (!m_tablesOpen)
        return false;
    korvan::Prompter& p = m_program.prompter();
    SheetProgramState& s = m_program.state;

    // 1, 2: the trees and the selected chip.
    m_program.loadOptionTree();
    m_program.loadicselecttree();
    if (!s.selectedchipnode) {
        m_program.noChipSelected();
        return false;
    }

    // 3: the option-tree chip node.
    if (m_member.chipNode.fixed) {
        // A fixed member puts its own chip into the shared state in place of the selected one; a
        // missing root or group gives a null node and the fill goes on.
        const korvan::TreeNode* root = s.microtree.first();
        s.selectedoptiongroupnode = root ? root->child(m_member.chipNode.group) : nullptr;
        s.selectedoptionnode = s.selectedoptiongroupnode ? s.selectedoptiongroupnode->child(m_member.chipNode.chip) : nullptr;
    }
    if (!s.selectedoptionnode && needsOptionNode()) {
        const int g = m_member.chipNode.fixed ? m_member.chipNode.group : s.selectedgroupindex;
        const int c = m_member.chipNode.fixed ? m_member.chipNode.chip : s.selectedchipindex;
        dataProblem(p, SheetProgram::optionTreePath(), QStringLiteral("has no chip at group %1, chip %2").arg(g).arg(c),
            QStringLiteral("the option boxes are left as they were."));
    }
    // Here s.chiptype is still the value held before readChipType's result is stored further down,
    // and a chip-type limit in setOptionBoxes is tested against that one.
    if (m_member.boxStep == BoxStep::BeforeKeys)
        setOptionBoxes();

    // 4: the keys of the selected chip.
    Keys keys;
    for (const QString& name : m_member.keyNames())
        keys.values.insert(name, korvan::keyValue(s.selectedchipnode, name));
    const SheetProgram::ChipTypeRead type = m_program.readChipType();
    if (!type.ok) {
        m_program.showException(type.error);
        return false;
    }
    if (type.present)
        s.chiptype = type.value;

    // 5: the labels of the chip type.
    if (!labelCopy())
        return false;

    // 6: the file names.
    QString codeFile, maskFile;
    // With FileLoad one key gives both names, differing in extension, and the folder comes from
    // filepath. Otherwise each name has its own key, and confirmletterbody is used as the whole
    // path.
    if (m_member.names == NameSource::FileLoad) {
        const QString name = sheetFileNamePart(keys[QStringLiteral("fileload")]);
        codeFile = korvan::outputFileName(name, u".obj");
        maskFile = korvan::outputFileName(name, u".opt");
        m_lastCodeFile = windowsJoin(keys[QStringLiteral("filepath")], codeFile);
    } else {
        codeFile = sheetFileNamePart(keys[QStringLiteral("confirmletterbody")]);
        maskFile = sheetFileNamePart(keys[m_member.maskFileKey]);
        m_lastCodeFile = keys[QStringLiteral("confirmletterbody")];
    }
    const QString codeNo = sheetFileNamePart(keys[QStringLiteral("romname")]);
    QString error;
    if (!m_chipTable.first(&error))
        return reportWriteError(error);
    if (!writeField(QStringLiteral("CODEFILE"), codeFile) || !writeField(QStringLiteral("MASKFILE"), maskFile)
        || !writeField(QStringLiteral("CODENO"), codeNo))
        return false;

    // 7: the dates.
    const QString date = QLocale::system().toString(m_program.today(), QLocale::ShortFormat);
    if (!writeField(QStringLiteral("DATE"), date) || !writeField(QStringLiteral("BOTTOMDATE"), date))
        return false;

    // 8: the checksum.
    m_lastChecksumText = computeChecksum(keys);
    if (!writeField(QStringLiteral("CHECKSUM"), m_lastChecksumText))
        return false;

    // 9: the block mark.
    ++m_blockDraws;
    emit blockImageDrawn();

    // 10: the option boxes.
    if (m_member.boxStep == BoxStep::Last)
        setOptionBoxes();
    return true;
}

} // namespace sheets
