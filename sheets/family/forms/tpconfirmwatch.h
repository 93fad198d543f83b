#pragma once
// `Tpconfirmwatch`: the holder form of a sheet program, caption
// "pconfirmwatch", never shown by the programs themselves. Its trees and
// lists live in the program's SheetProgramState; shown, it displays them.
#include <QWidget>

class QListWidget;
class QTreeWidget;

namespace sheets {

struct SheetProgramState;

class Tpconfirmwatch : public QWidget {
    Q_OBJECT
public:
    explicit Tpconfirmwatch(SheetProgramState& state, QWidget* parent = nullptr);

    // Copies the state's trees and lists into the controls.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SheetProgramState& m_state;
    QTreeWidget* m_microtree;
    QListWidget* m_templistbox;
    QTreeWidget* m_selecttree;
    QListWidget* m_maskchecksumbox;
    QListWidget* m_addmaskchecksumbox;
};

} // namespace sheets
