#pragma once
// The program-wide state every sheet of a sheet program shares: the two
// trees and list buffers of the holder form `Tpconfirmwatch`, the selected
// chip found by `findconfirmchip`, the chip type and the running checksum;
// beside them the services the fill reports and waits through, and the
// folder the program keeps its tables in.
#include "shared/treefile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvan {
class Prompter;
class Clock;
}

namespace sheets {

struct SheetProgramState {
    // `pconfirmwatch`'s contents.
    korvan::Tree microtree;          // "opticselect.dat"
    korvan::Tree selecttree;         // "icselect.dat"
    QStringList templistbox;         // lines of the file being summed
    QStringList maskchecksumbox;     // lines of the mask-option file
    QStringList addmaskchecksumbox;  // lines of the mask add file

    // Found by `findconfirmchip` (null / -1 when no chip reads "true").
    korvan::TreeNode* selectedchipnode = nullptr;
    int selectedgroupindex = -1;
    int selectedchipindex = -1;
    korvan::TreeNode* selectedoptiongroupnode = nullptr;
    korvan::TreeNode* selectedoptionnode = nullptr;

    int chiptype = 0;                // the selected chip's "confirmid" as last read
    int sheetchecksum = 0;           // 0..65535
};

class SheetProgram {
public:
    SheetProgram(korvan::Prompter& prompter, korvan::Clock& clock, const QString& tablesFolder,
        const QString& programName);

    korvan::Prompter& prompter() const { return m_prompter; }
    korvan::Clock& clock() const { return m_clock; }
    QString tablesFolder() const { return m_tablesFolder; }
    QString programName() const { return m_programName; }

    // Today's date for the sheets (tests may fix it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    QDate today() const;

    SheetProgramState state;

    // Loads "opticselect.dat" into `microtree`; when it is missing, the
    // missing-file box and the tree stays as it was.
    void loadOptionTree();
    // At the start: what a save of an earlier run that was killed left in
    // the folders the program writes to (the installation folder, its
    // tables' folder) is removed (korvan::removeSaveLeftovers).
    void removeSaveLeftovers() const;
    // `loadicselecttree`: waits 50 ms, loads "icselect.dat" into
    // `selecttree` (missing: the box, the tree stays), runs findconfirmchip.
    void loadicselecttree();
    // `findconfirmchip`: the first chip whose first key's value reads "true"
    // exactly, and the option-tree group and chip at the same places.
    void findconfirmchip();

    // The selected chip's "confirmid" as an integer. Not a key of the chip:
    // nullopt with ok true (the chip type keeps its value); not an integer:
    // ok false and the class library's conversion text in error.
    struct ChipTypeRead {
        bool ok = true;
        bool present = false;
        int value = 0;
        QString error;
    };
    ChipTypeRead readChipType() const;
    // The application's exception box (a conversion error ends a command).
    void showException(const QString& text) const;
    // The warning that no chip of the selection tree reads "true".
    void noChipSelected() const;

    // The installation folder's Windows-form paths of the two trees, as the
    // messages name them.
    static QString optionTreePath();
    static QString selectionTreePath();

private:
    korvan::Prompter& m_prompter;
    korvan::Clock& m_clock;
    QString m_tablesFolder;
    QString m_programName;
    std::function<QDate()> m_today;
};

// The file-name part of a path: the text after its last "\", "/" or ":".
QString sheetFileNamePart(const QString& path);

} // namespace sheets
