#pragma once
#include <QMainWindow>

namespace rigdesk {

// The programmer's menu-bar main window.
class Tpkvice : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpkvice(QWidget* parent = nullptr);
};

} // namespace rigdesk
