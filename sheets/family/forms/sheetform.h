#pragma once
// The sheet form of every member: a white, page-like window laid out from
// the member's row (grids, texts and signature edits bound to the chip
// table's first record, the block mark, the option check boxes) and driven
// by a ConfirmSheet. Its show event runs the fill (`FormShow`).
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace sheets {

class ConfirmSheet;
class PrinterSetupDialog;
class SheetGrid;
struct GridDef;

// `blockimage`: the picture the fill draws the block mark on.
class BlockImage : public QWidget {
    Q_OBJECT
public:
    explicit BlockImage(const QSize& size, QWidget* parent = nullptr);
    // Draws the four quadrilaterals again over what is there.
    void drawBlockMark();
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_image;
};

class SheetForm : public QWidget {
    Q_OBJECT
public:
    explicit SheetForm(ConfirmSheet& sheet, QWidget* parent = nullptr);
    ~SheetForm() override;

    ConfirmSheet& sheet() const { return m_sheet; }

    // `FormShow`: fills the sheet and shows the result (the show event runs it;
    // the selection form calls it directly on a visible sheet).
    void FormShow();

    // The printer setup dialog the "Print" popup runs (single-chip programs).
    void setPrinterSetup(PrinterSetupDialog* dialog) { m_printerSetup = dialog; }
    // "Print" of the popup `printpop`: printer setup, then the form printed.
    void printpopmenuClick();
    QMenu* printPopup() const { return m_printpop; }

    SheetGrid* grid(const QString& name) const { return m_grids.value(name); }
    // The pictures of the live check rows (members with live rows only):
    // 16 x 16, a black tick, a black cross and a blank square.
    const QPixmap& tickBitmap() const { return m_tick; }
    const QPixmap& crossBitmap() const { return m_cross; }
    const QPixmap& blankBitmap() const { return m_blank; }
    QCheckBox* box(const QString& name) const { return m_boxes.value(name); }
    BlockImage* blockImage() const { return m_blockimage; }
    // The sheet itself, at the size it was laid out for: what the window
    // scrolls, and what is printed.
    QWidget* page() const { return m_page; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshRecord();
    void refreshBoxes();
    void placeBoxes();
    // The column of a live check row's value cell in its grid (-1 for a
    // grid of no live check row), and whether a click on a cell of the grid
    // edits and posts the record.
    [[nodiscard]] int liveColumn(const GridDef& grid) const;
    [[nodiscard]] bool postsOnClick(const QString& gridName) const;
    void cellClicked(const QString& gridName, int column);
    void createLivePictures();

    ConfirmSheet& m_sheet;
    PrinterSetupDialog* m_printerSetup = nullptr;
    QWidget* m_page = nullptr;
    BlockImage* m_blockimage = nullptr;
    QMap<QString, SheetGrid*> m_grids;
    QList<QPair<QString, QLabel*>> m_texts;   // field, label
    QMap<QString, QPlainTextEdit*> m_memos;
    QMap<QString, QCheckBox*> m_boxes;
    QMenu* m_printpop = nullptr;
    QPixmap m_tick;
    QPixmap m_cross;
    QPixmap m_blank;
    QPushButton* m_button1 = nullptr;
    bool m_refreshing = false;
};

} // namespace sheets
