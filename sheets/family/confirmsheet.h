#pragma once
// One sheet of the confirmation-sheet family, headless: its member row, its
// two tables, its box states and the fill (`FormShow`) that every member runs
// from its row. The sheet form binds its controls to this object.
#include "sheets/family/boxrules.h"
#include "sheets/family/confirmtable.h"
#include "sheets/family/member.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>

namespace sheets {

class SheetProgram;

// The block mark: four slanted quadrilaterals, each (x, y, w, h, d) with the
// corners (x, y), (x + w, y), (x + w - d, y + h), (x - d, y + h).
std::array<std::array<QPoint, 4>, 4> blockMarkQuads();

class ConfirmSheet : public QObject {
    Q_OBJECT
public:
    ConfirmSheet(const Member& member, SheetProgram& program, QObject* parent = nullptr);
    ~ConfirmSheet() override;

    const Member& member() const { return m_member; }
    SheetProgram& program() const { return m_program; }

    // Opens "confirmtotal.DB" and the chip table in the program's table
    // folder and checks that they hold the member's fields. False with a
    // message naming the table when one is missing or lacks fields; a
    // missing table is never created.
    [[nodiscard]] bool openTables(QString* error);
    // Whether both tables of the member are in the program's table folder;
    // false with the message openTables gives for a missing one.
    [[nodiscard]] static bool tablesPresent(const Member& member, const SheetProgram& program, QString* error);
    [[nodiscard]] bool tablesOpen() const { return m_tablesOpen; }
    ConfirmTable& chipTable() { return m_chipTable; }
    ConfirmTable& totalTable() { return m_totalTable; }

    // `FormShow`: the fill, in the family's steps with the member's values.
    // Returns false when it ended early (no selected chip, a conversion
    // error, a table that could not be written); what it reported went
    // through the program's prompter.
    [[nodiscard]] bool fill();
    // The member's label copy (copyconfirmtotal + code): the template record
    // of the chip type into the chip table's first record, one post.
    [[nodiscard]] bool labelCopy();
    // The click handlers that post what the user typed: edit, post.
    [[nodiscard]] bool editAndPost();
    // The click on the value of live check row n (1..liveCheckRows): CHECKn
    // toggled between "True" and "False" and posted at once. False for a row
    // that is not live or a post that failed (reported).
    [[nodiscard]] bool toggleLiveCheck(int row);

    // Box states by control name; the form shows them and the user may
    // change them (setBox). They are never stored in the table.
    const BoxStates& boxes() const { return m_boxes; }
    [[nodiscard]] bool box(const QString& name) const { return m_boxes.value(name); }
    void setBox(const QString& name, bool checked);

    // How many times the fill has drawn the block mark.
    int blockDraws() const { return m_blockDraws; }

    // What the last fill worked on (for the form's and the tests' eyes).
    QString lastCodeFile() const { return m_lastCodeFile; }   // as built, Windows form
    QString lastChecksumText() const { return m_lastChecksumText; }

signals:
    void boxesChanged();
    void blockImageDrawn();
    // The ki09 mask adder changed the loaded mask lines: the holder form is
    // to be shown (not modal) with what it holds.
    void watchFormRequested();

private:
    struct Keys;
    [[nodiscard]] bool writeField(const QString& field, const QString& value);
    [[nodiscard]] bool reportWriteError(const QString& error);
    void setOptionBoxes();
    QString checksumText(int sum) const;
    QString computeChecksum(const Keys& keys);
    [[nodiscard]] bool runAdders(const Keys& keys, int& sum, bool& failed);
    [[nodiscard]] bool ki09PatchDecided() const;
    [[nodiscard]] bool needsOptionNode() const;

    const Member& m_member;
    SheetProgram& m_program;
    ConfirmTable m_chipTable;
    ConfirmTable m_totalTable;
    bool m_tablesOpen = false;
    BoxStates m_boxes;
    int m_blockDraws = 0;
    QString m_lastCodeFile;
    QString m_lastChecksumText;
};

} // namespace sheets
