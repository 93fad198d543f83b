#pragma once
// The 72-key matrix window `KeyPad`: 64 matrix keys, 8 Vss keys, the latch
// switch and the row-level and column-state labels, bound to KeyMatrixState.
#include "emudesk/targetemu/keymatrix.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace emudesk {

class TKeyPad : public QWidget {
    Q_OBJECT
public:
    explicit TKeyPad(QWidget* parent = nullptr);

    KeyMatrixState& keys() { return m_keys; }
    // `refreshkeymatrix`: from any thread; the labels change on the UI thread.
    void refreshkeymatrix();
    void Button73Click();

protected:
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow(int row);
    void showColumns();
    void showAllRows();
    static void setLevel(QLabel* label, const char* text, bool lime);

    KeyMatrixState m_keys;
    std::array<QLabel*, 8> m_rowLabels{};    // Label1..Label8: PA7..PA0
    std::array<QLabel*, 8> m_columnLabels{}; // Label26..Label33: PB7..PB0
    QPushButton* m_lock = nullptr;
};

} // namespace emudesk
