#pragma once
// The register window: the register grid and, beside it, the panel of texts
// for program counter, stack, status and working registers. An MDI child.
// Start-up lays the panel out for the ICE mode; the grid and the refresh come
// with the register-table work.
#include <QWidget>

class QTableWidget;

namespace emudesk {

class Tpregister : public QWidget {
    Q_OBJECT
public:
    explicit Tpregister(QWidget* parent = nullptr);
    QTableWidget* registergrid() const { return m_registergrid; }

private:
    QTableWidget* m_registergrid;
};

} // namespace emudesk
