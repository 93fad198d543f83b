#pragma once
#include <QMainWindow>

class QMdiArea;

namespace emudesk {

// The IDE's MDI main window.
class Tpmainwin : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpmainwin(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

} // namespace emudesk
