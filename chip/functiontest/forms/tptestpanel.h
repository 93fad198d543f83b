#pragma once
// The Test Panel window: the 40 x 20 dot matrix of the function test,
// drawn from its panel bytes every 20 ms while a read runs.
#include "chip/functiontest/functiontestcore.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

namespace emudesk {

class Tptestpanel : public QWidget {
    Q_OBJECT
public:
    // The IDE's panel stays on top of the other windows.
    explicit Tptestpanel(QWidget* parent = nullptr) : Tptestpanel(true, parent) {}
    TestPanelModel& model() { return m_model; }
    QTimer* testtimer() const { return m_testtimer; }
    // The panel's picture (`Image1`): the grid and its cells.
    const QImage& image() const { return m_image; }
    // The colour of a cell as painted.
    QColor cellColour(int column, int row) const;
    // The function test window's show: a hidden panel is shown and hidden
    // again, so that its first painting is done.
    void showAndHide();

public slots:
    void testpanelrunClick();
    void drawtestpanel();

protected:
    Tptestpanel(bool stayOnTop, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void paintCell(int column, int row, const QColor& colour);

    TestPanelModel m_model;
    QImage m_image;
    QLabel* m_image1;
    QTimer* m_testtimer;
};

} // namespace emudesk
