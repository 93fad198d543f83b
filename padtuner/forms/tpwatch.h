#pragma once
// The watch window (a test aid): the default configuration and the
// configuration in use, as trees.
#include <QWidget>

class QTreeWidget;

namespace padtuner {

class TouchpadTool;

class Tpwatch : public QWidget {
    Q_OBJECT
public:
    explicit Tpwatch(TouchpadTool& tool, QWidget* parent = nullptr);
    // Shows the two trees as they are now.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TouchpadTool& m_tool;
    QTreeWidget* m_defaulttree = nullptr;
    QTreeWidget* m_selecttree = nullptr;
};

} // namespace padtuner
