/*
 * Paints the 40 x 20 dot matrix into an off-screen image and copies that image into a label, which
 * is what the user sees. The constructor draws the empty grid once; after that paintCell changes
 * single cells in the image, and its callers hand the finished picture to the label. Cell values
 * come from the model, whose own drawtestpanel must run first to turn its bytes into cells. A 20
 * ms timer repeats that cycle once testpanelrunClick has started it.
 */
#include "chip/functiontest/forms/tptestpanel.h"

#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace emudesk {

namespace {
const QColor kSilver(192, 192, 192);
constexpr int kImageWidth = 609;
constexpr int kImageHeight = 457;
} // namespace

Tptestpanel::Tptestpanel(bool stayOnTop, QWidget* parent)
    : QWidget(parent, stayOnTop ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Window),
      m_image(kImageWidth, kImageHeight, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("ptestpanel"));
    setWindowTitle(QStringLiteral("Test Panel"));
    resize(696, 480);
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, kImageWidth, kImageHeight);
    auto* run = new QPushButton(QStringLiteral("run"), this);
    run->setObjectName(QStringLiteral("testpanelrun"));
    run->setVisible(false);
    korvan::commands::onRun(korvan::commands::addButtonCommand(run), this, &Tptestpanel::testpanelrunClick);
    m_testtimer = new QTimer(this);
    m_testtimer->setObjectName(QStringLiteral("testtimer"));
    m_testtimer->setInterval(20);
    korvan::commands::connectNoCommand(m_testtimer, &QTimer::timeout, this, &Tptestpanel::drawtestpanel,
        "the pace of the panel's drawing of the test's lines");

    // The grid in silver over white cells.
    m_image.fill(Qt::white);
    {
        QPainter p(&m_image);
        p.setPen(kSilver);
        const int o = TestPanelModel::kOrigin;
        const int c = TestPanelModel::kCell;
        // Both loops include their upper bound, to close the last row and column: 21 horizontal
        // and 41 vertical lines, spanning x 8 to 328 and y 8 to 168.
        for (int i = 0; i <= TestPanelModel::kRows; ++i)
            p.drawLine(o, o + c * i, o + c * TestPanelModel::kColumns, o + c * i);
        for (int i = 0; i <= TestPanelModel::kColumns; ++i)
            p.drawLine(o + c * i, o, o + c * i, o + c * TestPanelModel::kRows);
    }
    m_image1->setPixmap(QPixmap::fromImage(m_image));
}

// Changes m_image only, so a caller must set the label's pixmap afterwards. Cell (2, 1) has its
// corners at (24, 16) and (32, 24); the silver outline lies on the grid lines shared with its
// neighbours, which keeps the grid whole.
void Tptestpanel::paintCell(int column, int row, const QColor& colour)
{
    QPainter p(&m_image);
    p.setPen(kSilver);
    p.setBrush(colour);
    const int x = TestPanelModel::kOrigin + TestPanelModel::kCell * column;
    const int y = TestPanelModel::kOrigin + TestPanelModel::kCell * row;
    const QPoint corners[4] = {{x, y}, {x + 8, y}, {x + 8, y + 8}, {x, y + 8}};
    p.drawPolygon(corners, 4);
}

QColor Tptestpanel::cellColour(int column, int row) const
{
    // The centre of the cell, inside its silver border.
    return m_image.pixelColor(TestPanelModel::kOrigin + TestPanelModel::kCell * column + 4,
                              TestPanelModel::kOrigin + TestPanelModel::kCell * row + 4);
}

void Tptestpanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model.testpanelpainted != 0)
        return;
    // The image starts white, so only cells holding 1 need paint. The model starts with every cell
    // at 1, hence a first show before any drawtestpanel gives a black matrix.
    for (int c = 0; c < TestPanelModel::kColumns; ++c)
        for (int r = 0; r < TestPanelModel::kRows; ++r)
            if (m_model.cell(c, r) == 1)
                paintCell(c, r, Qt::black);
    m_model.testpanelpainted = 1;
    m_image1->setPixmap(QPixmap::fromImage(m_image));
}

void Tptestpanel::showAndHide()
{
    if (isVisible())
        return;
    // show() delivers the show event before it returns, so hide() can follow at once.
    show();
    hide();
}

void Tptestpanel::testpanelrunClick()
{
    m_testtimer->start();
    drawtestpanel();
}

void Tptestpanel::drawtestpanel()
{
    m_model.drawtestpanel();
    // Cells at 0 are painted too, since they may still be black from the previous pass.
    for (int c = 0; c < TestPanelModel::kColumns; ++c)
        for (int r = 0; r < TestPanelModel::kRows; ++r)
            paintCell(c, r, m_model.cell(c, r) == 1 ? QColor(Qt::black) : QColor(Qt::white));
    m_image1->setPixmap(QPixmap::fromImage(m_image));
}

} // namespace emudesk
